/*
 * Drives scene objects from a timeline in two stages. Resolve turns the names in the asset and the
 * bindings into references, stored in tracks_ in the same order as the asset's tracks and clips;
 * Step then moves the time and Evaluate hands each track with its state to the function for its
 * kind. Camera and agent clips also remember there what they have already done, so they act on a
 * change and not on each frame. A change of asset or binding clears resolved_, and the next
 * Evaluate or Play rebuilds the states.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/timeline/TimelineSystem.h"

namespace engine {

void TimelineBinding::Reflect(TypeBuilder<TimelineBinding>& t) {
  t.about("Which scene object a track of the cutscene acts on")
      .field("track", &TimelineBinding::track).about("Name of the track")
      .field("object", &TimelineBinding::object).about("The object the track acts on; none leaves the track idle");
}

void PlayableDirector::Reflect(TypeBuilder<PlayableDirector>& t) {
  t.about("Plays a cutscene timeline, each track acting on the object bound to its name")
      .field("playableAsset", &PlayableDirector::playableAsset_).about("The timeline played")
      .field("playOnAwake", &PlayableDirector::playOnAwake_).about("Play as soon as the object is first active")
      .field("bindings", &PlayableDirector::bindings_).about("Track name to scene object")
      .op("Play", &PlayableDirector::Play).about("Plays the timeline from its start")
      .op("Pause", &PlayableDirector::Pause).about("Holds playback where it is")
      .op("Resume", &PlayableDirector::Resume).about("Goes on after a pause")
      .op("Stop", &PlayableDirector::Stop).about("Stops playback");
}
REGISTER_COMPONENT(PlayableDirector);

void PlayableDirector::Awake() {
  if (playOnAwake_) Play();
}

void PlayableDirector::OnEnable() {
  if (TimelineSystem* system = TimelineSystem::Of(World())) {
    system->Add(*this);
  } else {
    Log::Error("PlayableDirector: this world has no TimelineSystem, so the cutscene never plays", this);
  }
}

// State and time are left alone, so a director disabled while Playing goes on from the same time
// when it is enabled again.
void PlayableDirector::OnDisable() {
  if (TimelineSystem* system = TimelineSystem::Of(World())) system->Remove(*this);
}

void PlayableDirector::SetAsset(AssetRef<TimelineAsset> asset) {
  // The priorities to restore live in tracks_, which the next Resolve wipes, so raised cameras
  // have to be lowered before that.
  LowerCameras();
  playableAsset_ = std::move(asset);
  resolved_ = false;
  state_ = DirectorState::Stopped;
  time_ = 0.0;
}

void PlayableDirector::Play() {
  if (!playableAsset_) {
    Log::Warning("PlayableDirector: Play without a playableAsset; nothing plays", this);
    return;
  }
  // Runs even when nothing was rebound, because fresh clip states clear destinationSet and let the
  // agent clips fire again.
  Resolve();
  state_ = DirectorState::Playing;
  time_ = 0.0;
  // Without this the first Step would add its delta time before evaluating, and the pose at time 0
  // would be skipped.
  holdThisFrame_ = true;
}

void PlayableDirector::Pause() {
  if (state_ == DirectorState::Playing) state_ = DirectorState::Paused;
}

void PlayableDirector::Resume() {
  if (state_ == DirectorState::Paused) state_ = DirectorState::Playing;
}

void PlayableDirector::Stop() {
  LowerCameras();
  state_ = DirectorState::Stopped;
  time_ = 0.0;
}

// Leaves the state as it is: a paused director stays paused at the new time, and a stopped one
// loses it again, since Play starts from 0. Agent clips that have already fired stay fired after a
// jump back.
void PlayableDirector::SetTime(double time) {
  time_ = std::clamp(time, 0.0, Duration());
  holdThisFrame_ = true;
}

const std::vector<TimelineTrack>& PlayableDirector::Outputs() const {
  // Gives the reference something to refer to when there is no asset.
  static const std::vector<TimelineTrack> kNone;
  return playableAsset_ ? playableAsset_->tracks : kNone;
}

// Null means either no binding for the name or a binding without an object. If a name occurs twice
// the first entry counts, and SetBinding changes that same entry.
GameObject* PlayableDirector::GetBinding(std::string_view track) const {
  for (const TimelineBinding& binding : bindings_) {
    if (binding.track == track) return binding.object.Get();
  }
  return nullptr;
}

void PlayableDirector::SetBinding(std::string_view track, GameObject* object) {
  auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const TimelineBinding& b) { return b.track == track; });
  if (it == bindings_.end()) {
    bindings_.push_back({std::string(track), Ref<GameObject>(object)});
  } else {
    it->object = Ref<GameObject>(object);
  }
  // Lowered now, while the saved priorities exist; the rebuild that follows also lets agent clips
  // fire again.
  LowerCameras();
  resolved_ = false;
}

// Rebuilds the states from nothing. A name that finds no camera or destination is logged and
// leaves that clip idle, while an unbound track is skipped silently.
void PlayableDirector::Resolve() {
  const std::vector<TimelineTrack>& tracks = Outputs();
  tracks_.assign(tracks.size(), {});
  for (size_t i = 0; i < tracks.size(); ++i) {
    const TimelineTrack& track = tracks[i];
    TrackState& state = tracks_[i];
    GameObject* bound = GetBinding(track.name);
    state.bound = Ref<GameObject>(bound);
    state.brain = Ref<CameraBrain>(bound ? bound->GetComponent<CameraBrain>() : nullptr);
    if (bound && track.kind == TimelineTrackKind::AgentControl) ResolveController(*bound, state);
    state.clips.resize(track.clips.size());
    for (size_t c = 0; c < track.clips.size(); ++c) {
      const TimelineClip& clip = track.clips[c];
      ClipState& clipState = state.clips[c];
      if (!clip.camera.empty()) {
        // A path below the director's own object wins over one in the whole scene, so a cutscene
        // can carry its own cameras.
        Transform* at = GetTransform().Find(clip.camera);
        GameObject* object = at ? &at->GetGameObject() : Graph().Find(clip.camera);
        clipState.camera = Ref<VirtualCamera>(object ? object->GetComponent<VirtualCamera>() : nullptr);
        if (!clipState.camera) Log::Warning("PlayableDirector: no virtual camera at '" + clip.camera + "' for track '" + track.name + "'", this);
      }
      if (!clip.destination.empty()) {
        GameObject* object = Graph().Find(clip.destination);
        clipState.destination = Ref<Transform>(object ? &object->GetTransform() : nullptr);
        if (!clipState.destination) {
          Log::Warning("PlayableDirector: no active object at '" + clip.destination + "' for track '" + track.name + "'", this);
        }
      }
    }
  }
  resolved_ = true;
}

// Takes the first component, in component order, whose registered type has a SetTarget operation
// on a Transform. Controller and setTarget are set together, so a non-null controller implies a
// usable operation, which EvaluateAgent relies on.
void PlayableDirector::ResolveController(GameObject& bound, TrackState& state) {
  state.agent = Ref<NavMeshAgent>(bound.GetComponentInChildren<NavMeshAgent>(true));
  for (const auto& component : bound.Components()) {
    const TypeInfo* type = TypeRegistry::Instance().Find(component->TypeName());
    const OpInfo* op = type ? type->FindOp(kSetTarget, ArgKind::Object) : nullptr;
    if (op && op->argTypeName == "Transform") {
      state.controller = Ref<Component>(component.get());
      state.setTarget = op;
      return;
    }
  }
}

void PlayableDirector::Step(float deltaTime) {
  if (state_ != DirectorState::Playing) return;
  // Clamped so that the end itself is evaluated: with a duration of 5.0, a time of 4.99 and a step
  // of 0.02, the tracks are applied at 5.0 and not at 5.01.
  if (!holdThisFrame_) time_ = std::min(time_ + static_cast<double>(deltaTime), Duration());
  holdThisFrame_ = false;
  Evaluate();
  // The state is tested again because evaluating can run other components' code, which may have
  // paused or stopped this director. Unlike Stop, reaching the end leaves the time at the
  // duration.
  if (time_ >= Duration() && state_ == DirectorState::Playing) {
    state_ = DirectorState::Stopped;
    LowerCameras();
  }
}

void PlayableDirector::Evaluate() {
  if (!playableAsset_) return;
  if (!resolved_) Resolve();
  const std::vector<TimelineTrack>& tracks = playableAsset_->tracks;
  // The index pairs each track with its state, and the functions below pair clips the same way, so
  // the asset's clips must keep their number and order between two calls of Resolve.
  for (size_t i = 0; i < tracks.size() && i < tracks_.size(); ++i) {
    switch (tracks[i].kind) {
      case TimelineTrackKind::Animation: EvaluateAnimation(tracks[i], tracks_[i]); break;
      case TimelineTrackKind::Camera: EvaluateCamera(tracks[i], tracks_[i]); break;
      case TimelineTrackKind::Activation: EvaluateActivation(tracks[i], tracks_[i]); break;
      case TimelineTrackKind::AgentControl: EvaluateAgent(tracks[i], tracks_[i]); break;
    }
  }
}

void PlayableDirector::EvaluateAnimation(const TimelineTrack& track, TrackState& state) const {
  GameObject* bound = state.bound.Get();
  if (!bound || track.keys.empty()) return;
  // Needs keys sorted by time. For keys at 1.0 and 3.0 and a time of 1.5, previous is the first,
  // next the second, and t is 0.5 / 2.0 = 0.25.
  auto after = std::upper_bound(track.keys.begin(), track.keys.end(), time_,
                                [](double t, const TimelineKey& key) { return t < key.time; });
  const TimelineKey& next = after == track.keys.end() ? track.keys.back() : *after;
  const TimelineKey& previous = after == track.keys.begin() ? track.keys.front() : *(after - 1);
  const double span = next.time - previous.time;
  // The span is zero before the first key and from the last one on, where both neighbours are the
  // same key; t = 1 then holds that key's pose and avoids a division by zero.
  const float t = span > 0.0 ? static_cast<float>((time_ - previous.time) / span) : 1.0f;
  bound->GetTransform().SetPositionAndRotation(Lerp(previous.position, next.position, t),
                                               Slerp(Euler(previous.rotation), Euler(next.rotation), t));
}

void PlayableDirector::EvaluateCamera(const TimelineTrack& track, TrackState& state) const {
  CameraBrain* brain = state.brain.Get();
  if (!brain) return;
  for (size_t c = 0; c < track.clips.size(); ++c) {
    ClipState& clip = state.clips[c];
    VirtualCamera* camera = clip.camera.Get();
    if (!camera) continue;
    const bool live = track.clips[c].Covers(time_);
    // Only the frames where a clip begins or ends go further, so ownPriority is not overwritten
    // with the live priority on the clip's second frame.
    if (live == clip.raised) continue;
    if (live) {
      clip.ownPriority = camera->Priority();
      // Set before the priority rises, so the brain already has this clip's blend when it next
      // chooses a camera.
      brain->SetDefaultBlend(track.clips[c].blend);
      camera->SetPriority(TimelineAsset::kLivePriority);
    } else {
      camera->SetPriority(clip.ownPriority);
    }
    clip.raised = live;
  }
}

void PlayableDirector::EvaluateActivation(const TimelineTrack& track, TrackState& state) const {
  GameObject* bound = state.bound.Get();
  if (!bound) return;
  // The object is active exactly while some clip covers the time, so a track without clips keeps
  // it switched off.
  const bool active = std::any_of(track.clips.begin(), track.clips.end(), [&](const TimelineClip& clip) { return clip.Covers(time_); });
  if (bound->ActiveSelf() != active) bound->SetActive(active);
}

void PlayableDirector::EvaluateAgent(const TimelineTrack& track, TrackState& state) const {
  NavMeshAgent* agent = state.agent.Get();
  // Returning here marks nothing as sent, so a clip whose agent is not yet on the mesh is tried
  // again on later frames.
  if (!agent || !agent->IsOnNavMesh()) return;
  Component* controller = state.controller.Get();
  for (size_t c = 0; c < track.clips.size(); ++c) {
    ClipState& clip = state.clips[c];
    Transform* destination = clip.destination.Get();
    // Fires once per Resolve, on the first evaluation where the clip's weight is above one half.
    if (clip.destinationSet || !destination || track.clips[c].Weight(time_) <= 0.5f) continue;
    // A controller is preferred and receives the Transform itself; the bare agent gets only the
    // position the destination has at this moment.
    if (controller) {
      Argument target;
      target.kind = ArgKind::Object;
      target.objectValue = Ref<Object>(destination);
      state.setTarget->call(static_cast<Object*>(controller), target);
    } else {
      agent->SetDestination(destination->Position());
    }
    clip.destinationSet = true;
  }
}

// Works from the stored states alone and clears raised, so a second call changes nothing.
void PlayableDirector::LowerCameras() {
  for (TrackState& state : tracks_) {
    for (ClipState& clip : state.clips) {
      if (!clip.raised) continue;
      if (VirtualCamera* camera = clip.camera.Get()) camera->SetPriority(clip.ownPriority);
      clip.raised = false;
    }
  }
}

void PlayableDirector::AddWatchFields(TraceRecord& sample) const {
  // Indexed by the value of DirectorState, so the names must keep the order of that enum.
  static constexpr const char* kStates[] = {"Stopped", "Playing", "Paused"};
  sample.fields.emplace_back("PlayableDirector.state", std::string(kStates[static_cast<int>(state_)]));
  sample.fields.emplace_back("PlayableDirector.time", time_);
}

}  // namespace engine
