#pragma once
// PlayableDirector: plays a TimelineAsset on the scene. Each track acts on the object bound to
// its name (TimelineAsset.h says what each kind does); bindings are scene data and may be
// changed at run time, taking effect at the next evaluation.
//
// States: Stopped (never played, stopped, or run to the end), Playing, Paused.
//   Play   from time 0: every AgentControl clip may send its agent again
//   Pause  holds the time; Resume goes on from it
//   Stop   back to Stopped; cutscene cameras drop to their own priorities
// While it plays and is enabled on an active object, the TimelineSystem evaluates it once per
// frame, after the animators (so its poses are the frame's last word before the late hooks):
// the time advances by the frame's scaled delta time, except in the frame it was played or its
// time was set, which is evaluated where it stands. Reaching the duration evaluates the end and
// stops; the director does nothing else at its end (whatever must happen then is authored as a
// track, such as an Activation track switching an object off).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/assets/AssetRef.h"

namespace engine {

class CameraBrain;
class NavMeshAgent;
class VirtualCamera;
struct OpInfo;

enum class DirectorState { Stopped, Playing, Paused };

// A track's output: the scene object its name is bound to.
struct TimelineBinding {
  std::string track;
  Ref<GameObject> object;
  static void Reflect(TypeBuilder<TimelineBinding>& t);
};

class PlayableDirector : public Component {
 public:
  const TimelineAsset* Asset() const { return playableAsset_.Get(); }
  void SetAsset(AssetRef<TimelineAsset> asset);

  void Play();
  void Pause();
  void Resume();
  void Stop();
  DirectorState State() const { return state_; }
  double Time() const { return time_; }
  // Moves playback to `time` (clamped to 0..duration); the next evaluation is there.
  void SetTime(double time);
  // 0 without an asset.
  double Duration() const { return playableAsset_ ? playableAsset_->duration : 0.0; }

  // The asset's tracks, in order: each one's name is the output a binding names.
  const std::vector<TimelineTrack>& Outputs() const;
  // The object bound to `track`; absent when none is.
  GameObject* GetBinding(std::string_view track) const;
  // Binds `track` to `object` (none to unbind), adding a binding when there is none yet.
  void SetBinding(std::string_view track, GameObject* object);
  const std::vector<TimelineBinding>& Bindings() const { return bindings_; }

  // Applies every track at the current time. Called by the TimelineSystem.
  void Evaluate();
  // One frame of playback by `deltaTime` seconds. Called by the TimelineSystem.
  void Step(float deltaTime);

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<PlayableDirector>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // What a track acts on, found once per binding change, so evaluation neither searches nor
  // allocates.
  struct ClipState {
    Ref<VirtualCamera> camera;
    int ownPriority = 0;
    bool raised = false;
    Ref<Transform> destination;
    bool destinationSet = false;
  };
  struct TrackState {
    Ref<GameObject> bound;
    Ref<CameraBrain> brain;
    Ref<NavMeshAgent> agent;
    Ref<Component> controller;          // AgentControl: what offers SetTarget(Transform)
    const OpInfo* setTarget = nullptr;  // that operation, from the type registry
    std::vector<ClipState> clips;
  };

  static constexpr const char* kSetTarget = "SetTarget";

  void Resolve();
  static void ResolveController(GameObject& bound, TrackState& state);
  void EvaluateAnimation(const TimelineTrack& track, TrackState& state) const;
  void EvaluateCamera(const TimelineTrack& track, TrackState& state) const;
  void EvaluateActivation(const TimelineTrack& track, TrackState& state) const;
  void EvaluateAgent(const TimelineTrack& track, TrackState& state) const;
  void LowerCameras();

  AssetRef<TimelineAsset> playableAsset_;
  bool playOnAwake_ = false;
  std::vector<TimelineBinding> bindings_;

  DirectorState state_ = DirectorState::Stopped;
  double time_ = 0.0;
  bool holdThisFrame_ = false;  // played or time set: evaluate without advancing
  bool resolved_ = false;
  std::vector<TrackState> tracks_;
};

}  // namespace engine
