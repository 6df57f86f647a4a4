/*
 * Runs an animator controller: Advance takes transitions, plays the current state and any state
 * being faded to, fires clip events and state callbacks, and ends by handing out the root motion
 * of layer 0. Progress lives in `layers_` and `parameters_`, which run parallel to the
 * controller's own lists, so Restart rebuilds both from it. Callbacks and events can change the
 * controller in mid-step; Restart therefore raises `generation_`, and code here saves that number
 * and asks Swapped whether to stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/World.h"

namespace engine {

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.about("Plays an animator controller on its object: states, blends, root motion and events")
      .field("controller", &Animator::controller_).about("The animator controller asset played")
      .field("avatar", &Animator::avatar_).about("The humanoid avatar asset: which transforms of the model are its bones")
      .field("applyRootMotion", &Animator::applyRootMotion).about("Moves the object by the clips' root motion when no component on it takes the root motion")
      .field("speed", &Animator::speed).about("Playback speed of every layer").unit("x").range(0, 3)
      .op("SetTrigger", &Animator::SetTrigger).about("Sets the trigger parameter of that name");
}
REGISTER_COMPONENT(Animator);

// Playback starts over on Awake but not on OnEnable, so disabling and enabling again resumes the
// same states.
void Animator::Awake() { Restart(); }

void Animator::OnEnable() {
  if (AnimationSystem* system = AnimationSystem::Of(World())) {
    system->Add(*this);
  } else {
    Log::Error("Animator: this world has no AnimationSystem, so the animator stands still", this);
  }
}

void Animator::OnDisable() {
  if (AnimationSystem* system = AnimationSystem::Of(World())) system->Remove(*this);
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
  controller_ = std::move(controller);
  Restart();
}

void Animator::SetAvatar(AssetRef<Avatar> avatar) {
  avatar_ = std::move(avatar);
  // The cached bones were found by the old avatar's names.
  bones_ = {};
}

namespace {
// Depth first, parent before children, and the first match wins. An inactive object ends the
// search of its whole subtree.
Transform* FindActive(Transform& t, std::string_view name) {
  if (!t.GetGameObject().ActiveInHierarchy()) return nullptr;
  if (t.GetGameObject().Name() == name) return &t;
  for (Transform* child : t.Children()) {
    if (Transform* found = FindActive(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
  Ref<Transform>& cached = bones_[static_cast<size_t>(bone)];
  // A cached bone is used only while its object is active; once that is switched off, the search
  // runs again and can find an active transform of the same name.
  if (Transform* t = cached.Get(); t && t->GetGameObject().ActiveInHierarchy()) return t;
  const Avatar* avatar = avatar_.Get();
  if (!avatar) return nullptr;
  const std::string& name = avatar->TransformName(bone);
  if (name.empty()) return nullptr;
  cached = FindActive(GetTransform(), name);
  // FirstWarning records its key, so it is asked only after a failed search. The "bone " prefix
  // keeps these keys apart from parameter names, which share `warned_`.
  if (const std::string boneName(BoneName(bone)); !cached && FirstWarning("bone " + boneName)) {
    Log::Warning("Animator: avatar '" + avatar_.Path() + "' maps " + boneName + " to '" + name +
                     "', which is not among the object's active transforms",
                 this);
  }
  return cached.Get();
}

// Resets playback to the default states and values, and raises `generation_` so that a step in
// progress can tell that its layer references are void. With no controller both lists stay empty.
void Animator::Restart() {
  ++generation_;
  parameters_.clear();
  layers_.clear();
  deltaPosition_ = kVecZero;
  deltaRotation_ = glm::identity<Quat>();
  const AnimatorController* c = controller_.Get();
  if (!c) return;
  for (const AnimatorParameter& p : c->parameters) {
    // A trigger starts unset whatever default the asset gives.
    parameters_.push_back({p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue, 0.0f});
  }
  for (const AnimatorLayer& layer : c->layers) {
    const int state = layer.defaultState.empty() ? 0 : AnimatorController::FindState(layer, layer.defaultState);
    // A default state that is unnamed or not found falls back to the first one; a layer without
    // states gets -1, which Advance skips.
    layers_.push_back(Layer{.state = layer.states.empty() ? -1 : std::max(state, 0)});
  }
}

// --- parameters ---

const Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController* c = controller_.Get();
  // Without a controller there are no parameters to miss: a cutscene takes the controller away
  // while its character's scripts keep writing theirs.
  if (!c) return nullptr;
  const int index = c->FindParameter(name);
  if (index < 0 || c->parameters[index].type != type) {
    Warn(name);
    return nullptr;
  }
  return &parameters_[index];
}

Animator::Parameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  return const_cast<Parameter*>(static_cast<const Animator&>(*this).Find(name, type));
}

void Animator::Warn(std::string_view name) const {
  if (!FirstWarning(name)) return;
  Log::Warning("Animator: no parameter '" + std::string(name) + "' of that type in '" + controller_.Path() + "'", this);
}

bool Animator::FirstWarning(std::string_view key) const {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
  warned_.emplace_back(key);
  return true;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Bool);
  return p && p->value != 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->value : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Float)) {
    p->value = value;
    // Drops the speed left by damped calls, so that a later one starts from rest.
    p->velocity = 0.0f;
  }
}
// Damped form: the value approaches the target over several calls, with `velocity` kept in the
// parameter in between. A zero or negative dampTime sets the value at once; otherwise a deltaTime
// of zero leaves it alone.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Parameter* p = Find(name, AnimatorParameterType::Float);
  if (!p) return;
  if (dampTime <= 0.0f) {
    p->value = value;
    p->velocity = 0.0f;
  } else if (deltaTime > 0.0f) {
    p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
  }
}
int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name, AnimatorParameterType::Int);
  return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Find(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Find(name, AnimatorParameterType::Trigger)) p->value = 0.0f;
}

// --- states ---

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[layer].state < 0) return {};
  const AnimatorState& state = controller_->layers[layer].states[layers_[layer].state];
  return {state.name, layers_[layer].time, StateLength(state)};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const AnimatorState& state = controller_->layers[layer].states[layers_[layer].next];
  return {state.name, layers_[layer].nextTime, StateLength(state)};
}

bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < LayerCount() && layers_[layer].next >= 0; }

// A negative `layer` searches the layers in order and fades in the first that has the state. A
// fade already heading there is left running, so repeated calls do not restart it. `duration` and
// the offset are in seconds, not normalized.
void Animator::CrossFadeInFixedTime(std::string_view stateName, float duration, int layer, float fixedTimeOffset) {
  const AnimatorController* c = controller_.Get();
  for (int l = 0; c && l < LayerCount(); ++l) {
    if (layer >= 0 && l != layer) continue;
    const int state = AnimatorController::FindState(c->layers[l], stateName);
    if (state < 0) continue;
    if (layers_[l].next == state) return;
    StartFade(l, state, duration, fixedTimeOffset);
    return;
  }
  Log::Warning("Animator: no state '" + std::string(stateName) + "' to cross-fade to", this);
}

// Enter callbacks of the destination run at the start of a fade, Exit callbacks of the state it
// leaves at the end, in Advance. With a duration of zero or less both happen here and the switch
// is complete on return.
void Animator::StartFade(int l, int state, float duration, float offsetSeconds) {
  Layer& run = layers_[l];
  const AnimatorLayer& layer = controller_->layers[l];
  const uint32_t generation = generation_;
  // A fade that is cut off leaves its destination without ever having been current.
  if (run.next >= 0) RunCallbacks(layer.states[run.next], StateCallbackMoment::Exit);
  if (Swapped(generation)) return;
  const float length = StateLength(layer.states[state]);
  run.next = state;
  // Seconds become normalized time: 0.5 s into a 2 s state is 0.25.
  run.nextTime = length > 0.0f ? offsetSeconds / length : 0.0f;
  run.fade = std::max(duration, 0.0f);
  run.fadeElapsed = 0.0f;
  RunCallbacks(layer.states[state], StateCallbackMoment::Enter);
  // Swapped is asked first, since after a restart `run` refers to a layer that is gone.
  if (Swapped(generation) || run.fade > 0.0f) return;
  RunCallbacks(layer.states[run.state], StateCallbackMoment::Exit);
  if (Swapped(generation)) return;
  run.state = run.next;
  run.time = run.nextTime;
  run.next = -1;
}

// Fills the shared buffer `weights_` with one weight per motion, adding up to 1 unless there are
// no motions. The result lasts only until the next call, for whichever state.
void Animator::BlendWeights(const AnimatorState& state) const {
  const BlendTree& blend = state.blend;
  const size_t n = blend.motions.size();
  weights_.assign(n, 0.0f);
  if (n == 0) return;
  const auto value = [&](int index) { return index >= 0 ? parameters_[index].value : 0.0f; };
  const Vec2 at{value(blend.parameterXIndex), value(blend.parameterYIndex)};
  if (blend.parameterY.empty()) {
    // 1-D: linear between the two neighbouring thresholds, clamped at the ends.
    size_t lo = n, hi = n;
    for (size_t i = 0; i < n; ++i) {
      const float x = blend.motions[i].position.x;
      // `lo` becomes the highest threshold at or below the value, `hi` the lowest at or above it,
      // so the motions need not be sorted.
      if (x <= at.x && (lo == n || x > blend.motions[lo].position.x)) lo = i;
      if (x >= at.x && (hi == n || x < blend.motions[hi].position.x)) hi = i;
    }
    // Beyond either end only one neighbour exists and serves as both: with thresholds 0, 1 and 3,
    // a value of 5 plays the last motion alone.
    if (lo == n) lo = hi;
    if (hi == n) hi = lo;
    const float span = blend.motions[hi].position.x - blend.motions[lo].position.x;
    const float t = span > 0.0f ? (at.x - blend.motions[lo].position.x) / span : 0.0f;
    // A value of 2 between thresholds 1 and 3 gives 0.5 each. Adding matters when `lo` and `hi`
    // are the same motion: plain assignment would overwrite its 1 with 0.
    weights_[lo] += 1.0f - t;
    weights_[hi] += t;
    return;
  }
  // 2-D: inverse squared distance over axes scaled to the motions' extent; a motion the point
  // sits on plays alone.
  Vec2 lo = blend.motions[0].position, hi = lo;
  for (const BlendMotion& m : blend.motions) {
    lo = glm::min(lo, m.position);
    hi = glm::max(hi, m.position);
  }
  // Each axis is scaled to length 1 so that a wide-ranging parameter does not dominate; an axis
  // without extent keeps scale 1, which avoids a division by zero.
  const Vec2 scale{hi.x > lo.x ? 1.0f / (hi.x - lo.x) : 1.0f, hi.y > lo.y ? 1.0f / (hi.y - lo.y) : 1.0f};
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 d = (blend.motions[i].position - at) * scale;
    const float d2 = glm::dot(d, d);
    if (d2 < 1e-8f) {
      std::fill(weights_.begin(), weights_.end(), 0.0f);
      weights_[i] = 1.0f;
      return;
    }
    // Scaled distances of 0.5 and 1 give 4 and 1, which become 0.8 and 0.2 after the division by
    // `sum`.
    weights_[i] = 1.0f / d2;
    sum += weights_[i];
  }
  for (float& w : weights_) w /= sum;
}

// A blend's length is the weighted mean of its clips, so it changes with the parameters: equal
// weights over 1 s and 2 s give 1.5 s. For a blend the call also overwrites `weights_`.
float Animator::StateLength(const AnimatorState& state) const {
  const AnimatorController& c = *controller_.Get();
  if (state.clipIndex >= 0) return c.clips[state.clipIndex].length;
  BlendWeights(state);
  float length = 0.0f;
  for (size_t i = 0; i < weights_.size(); ++i) length += weights_[i] * c.clips[state.blend.motions[i].clipIndex].length;
  return length;
}

// Moves `time` on in normalized units and gathers the step's root motion, weighted over the clips.
// Time is not wrapped at 1: its whole part counts finished loops, which FireEvents relies on.
Animator::Played Animator::PlayState(const AnimatorState& state, float& time, float deltaTime) {
  const AnimatorController& c = *controller_.Get();
  const float length = StateLength(state);  // leaves the blend's weights in weights_
  const float clipDelta = deltaTime * state.speed;
  const float before = time;
  time += length > 0.0f ? clipDelta / length : 0.0f;
  Played played;
  const AnimationClip* heaviest = nullptr;
  float heaviestWeight = -1.0f;
  const auto add = [&](const AnimationClip& clip, float weight) {
    // A clip that does not loop stops moving the root once it has played through.
    float seconds = clipDelta;
    // From 0.9 to 1.2 in a 2 s state, only the 0.1 before the end counts, which is 0.2 s of
    // movement.
    if (!clip.loop) seconds = (std::min(time, 1.0f) - std::min(before, 1.0f)) * length;
    played.displacement += clip.velocity * (seconds * weight);
    played.yaw += clip.turnRate * seconds * weight;
    if (weight > heaviestWeight) {
      heaviest = &clip;
      heaviestWeight = weight;
    }
  };
  if (state.clipIndex >= 0) {
    add(c.clips[state.clipIndex], 1.0f);
  } else {
    for (size_t i = 0; i < state.blend.motions.size(); ++i) add(c.clips[state.blend.motions[i].clipIndex], weights_[i]);
  }
  // Events come from the clip that weighs most, so a blend does not call each step twice.
  if (heaviest) FireEvents(*heaviest, before, time, heaviest->loop);
  return played;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool loop) {
  if (clip.events.empty() || to <= from) return;
  const uint32_t generation = generation_;
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const AnimationEvent& e : clip.events) {
    const float at = e.time / clip.length;
    // Each pass of the event's time inside (from, to].
    int passes = 0;
    if (loop) {
      // An event at 0.25 in a step from 0.9 to 2.3 fires twice, for 1.25 and 2.25: floor(2.05) -
      // floor(0.65) = 2.
      passes = static_cast<int>(std::floor(to - at) - std::floor(from - at));
    } else {
      passes = from < at && at <= to ? 1 : 0;
    }
    for (int p = 0; p < passes; ++p) {
      bool received = false;
      Argument argument;
      argument.stringValue = e.parameter;
      for (const auto& component : GetGameObject().Components()) {
        if (!component->IsActiveAndEnabled()) continue;
        const TypeInfo* type = registry.Find(component->TypeName());
        const OpInfo* op = type ? type->FindOp(e.function, ArgKind::String) : nullptr;
        if (!op && type) op = type->FindOp(e.function, ArgKind::None);
        if (!op) continue;
        received = true;
        argument.kind = op->arg;
        op->call(component.get(), argument);
        // The call may have restarted the animator, so the remaining receivers and events are
        // dropped.
        if (Swapped(generation)) return;
      }
      if (!received) {
        Log::Warning("Animator: animation event '" + e.function + "' of clip '" + clip.name + "' has no receiver", this);
      }
    }
  }
}

void Animator::RunCallbacks(const AnimatorState& state, StateCallbackMoment moment) {
  const AnimatorController& c = *controller_.Get();
  for (const StateCallback& cb : state.callbacks) {
    if (cb.on != moment) continue;
    const int index = cb.parameterIndex;
    if (index < 0) continue;
    const bool trigger = c.parameters[index].type == AnimatorParameterType::Trigger;
    parameters_[index].value = trigger ? 1.0f : cb.value;
    parameters_[index].velocity = 0.0f;
  }
  if (state.behaviours.empty()) return;
  // A behaviour may swap the controller: `state` lives in it, so it is kept alive, and the rest
  // of the old state's behaviours do not run.
  const AssetRef<AnimatorController> keep = controller_;
  const uint32_t generation = generation_;
  for (const StateBehaviourRef& b : state.behaviours) {
    if (Swapped(generation)) return;
    if (!b.behaviour) continue;
    switch (moment) {
      case StateCallbackMoment::Enter: b.behaviour->OnStateEnter(*this); break;
      case StateCallbackMoment::Update: b.behaviour->OnStateUpdate(*this); break;
      case StateCallbackMoment::Exit: b.behaviour->OnStateExit(*this); break;
    }
  }
}

// All conditions must hold; an empty list holds, which lets a transition run on exit time alone.
bool Animator::Conditions(const AnimatorTransition& transition) {
  for (const AnimatorCondition& cond : transition.conditions) {
    const float v = parameters_[cond.parameterIndex].value;
    bool holds = false;
    switch (cond.mode) {
      case AnimatorConditionMode::If: holds = v != 0.0f; break;
      case AnimatorConditionMode::IfNot: holds = v == 0.0f; break;
      case AnimatorConditionMode::Greater: holds = v > cond.threshold; break;
      case AnimatorConditionMode::Less: holds = v < cond.threshold; break;
      case AnimatorConditionMode::Equals: holds = v == cond.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = v != cond.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Takes at most one transition, the first in the layer's order that qualifies, so that order is
// the priority.
void Animator::TakeTransitions(int l) {
  const AnimatorController& c = *controller_.Get();
  const AnimatorLayer& layer = c.layers[l];
  Layer& run = layers_[l];
  for (const AnimatorTransition& tr : layer.transitions) {
    if (!tr.from.empty() && tr.fromState != run.state) continue;
    if (tr.from.empty() && tr.toState == run.state) continue;  // any-state transitions do not restart their own target
    // `run.time` keeps growing over loops, so once past an exit time of 0.9 the state stays
    // eligible in later loops too.
    if (tr.hasExitTime && run.time < tr.exitTime) continue;
    if (!tr.hasExitTime && tr.conditions.empty()) continue;  // would fire every update
    if (!Conditions(tr)) continue;
    // Triggers are used up only once the whole transition qualifies, and before StartFade, whose
    // callbacks may set them again.
    for (const AnimatorCondition& cond : tr.conditions) {
      const int p = cond.parameterIndex;
      if (c.parameters[p].type == AnimatorParameterType::Trigger) parameters_[p].value = 0.0f;
    }
    StartFade(l, tr.toState, tr.duration, 0.0f);
    return;
  }
}

void Animator::Advance(float deltaTime) {
  // Cleared before the early return, so a step without time reports no movement.
  deltaPosition_ = kVecZero;
  deltaRotation_ = glm::identity<Quat>();
  const AnimatorController* c = controller_.Get();
  if (!c || deltaTime <= 0.0f) return;
  const AssetRef<AnimatorController> keep = controller_;  // alive even if a callback swaps it
  const uint32_t generation = generation_;
  const float dt = deltaTime * speed;
  Played root;
  for (int l = 0; l < LayerCount(); ++l) {
    Layer& run = layers_[l];
    if (run.state < 0) continue;
    const AnimatorLayer& layer = c->layers[l];
    // Restart only picks the default state; its Enter callbacks wait for the first step.
    if (!run.entered) {
      run.entered = true;
      RunCallbacks(layer.states[run.state], StateCallbackMoment::Enter);
    }
    // No transition is considered during a fade; only a direct cross-fade can redirect it.
    if (run.next < 0) TakeTransitions(l);
    if (Swapped(generation)) return;
    Played played = PlayState(layer.states[run.state], run.time, dt);
    if (Swapped(generation)) return;
    if (run.next >= 0) {
      Played next = PlayState(layer.states[run.next], run.nextTime, dt);
      if (Swapped(generation)) return;
      run.fadeElapsed += dt;
      // 0.1 s into a 0.25 s fade gives 0.4. The elapsed time includes `speed`, so a slowed
      // animator also fades more slowly.
      const float w = run.fade > 0.0f ? Clamp01(run.fadeElapsed / run.fade) : 1.0f;
      played.displacement = glm::mix(played.displacement, next.displacement, w);
      played.yaw = played.yaw + (next.yaw - played.yaw) * w;
      if (run.fadeElapsed >= run.fade) {
        RunCallbacks(layer.states[run.state], StateCallbackMoment::Exit);
        run.state = run.next;
        run.time = run.nextTime;
        run.next = -1;
      }
    }
    RunCallbacks(layer.states[run.state], StateCallbackMoment::Update);
    if (run.next >= 0) RunCallbacks(layer.states[run.next], StateCallbackMoment::Update);
    // Movement from the other layers is discarded, though their events and callbacks still ran.
    if (l == 0) root = played;
  }
  const Transform& transform = GetTransform();
  // Clip movement is relative to the object, so it is turned into world space; yaw is in degrees.
  deltaPosition_ = transform.Rotation() * root.displacement;
  deltaRotation_ = glm::angleAxis(glm::radians(root.yaw), kVecUp);
  DeliverRootMotion();
}

// Enabled components that take root motion receive it in place of the transform; the object is
// moved here only when there is none and applyRootMotion is set. A disabled taker does not count.
void Animator::DeliverRootMotion() {
  bool taken = false;
  for (const auto& component : GetGameObject().Components()) {
    if (!component->TakesRootMotion() || !component->IsActiveAndEnabled()) continue;
    taken = true;
    component->OnAnimatorMove();
  }
  if (taken || !applyRootMotion) return;
  Transform& transform = GetTransform();
  // The turn is multiplied on the left, so it is about the world's up axis.
  transform.SetPositionAndRotation(transform.Position() + deltaPosition_, deltaRotation_ * transform.Rotation());
}

void Animator::AddWatchFields(TraceRecord& sample) const {
  if (!controller_) return;
  const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
  sample.fields.emplace_back("Animator.state", std::string(info.name));
  sample.fields.emplace_back("Animator.normalizedTime", static_cast<double>(info.normalizedTime));
}

}  // namespace engine
