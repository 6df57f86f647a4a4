#pragma once
// Animator: runs an AnimatorController on its object. The frame loop advances every enabled
// animator once per frame, after the routines (AnimationSystem): transitions are taken, states
// play, state callbacks and animation events are delivered, and the update's root motion is
// handed over.
//
// Root motion: each update's displacement and turn come from the playing clips' velocity and turn
// rate (layer 0 only, blended through cross-fades). When a component on the object overrides
// Component::OnAnimatorMove, that hook is called and reads DeltaPosition()/DeltaRotation(); the
// animator then moves nothing itself. Otherwise, with applyRootMotion on, it moves its object.
//
// Parameters are read and written by name. A name the controller does not have reads as 0 /
// false, and writing it does nothing; each such name is logged once per animator. Without a
// controller (a cutscene takes it away while it plays) every name reads as 0 / false and writes do
// nothing, silently; the parameters start again at their defaults with the next controller. A
// trigger stays set until a transition uses it or ResetTrigger clears it.
//
// Re-entry: callbacks and events run inside Advance. They may write parameters and cross-fade
// (taking effect in this update or the next); swapping the controller from inside ends the
// update at once, and the new controller starts on the next one.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"

namespace engine {

struct AnimatorStateInfo {
  std::string_view name;       // empty when the layer has no state
  float normalizedTime = 0.0f;  // 1 per pass of the state's length; keeps growing while it loops
  float length = 0.0f;          // seconds

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Component {
 public:
  bool applyRootMotion = true;
  float speed = 1.0f;  // playback speed of every layer

  const AnimatorController* Controller() const { return controller_.Get(); }
  const AssetRef<AnimatorController>& ControllerRef() const { return controller_; }
  // Swapping restarts the state machine: parameters back to their defaults, layers at their
  // default states.
  void SetController(AssetRef<AnimatorController> controller);
  const AssetRef<Avatar>& GetAvatar() const { return avatar_; }
  void SetAvatar(AssetRef<Avatar> avatar);
  // The transform that stands for `bone`: the avatar's transform name, looked up among this
  // object's active descendants (itself included, depth first). Absent without an avatar, for a
  // bone it does not map, or when no active transform has the name (logged once per bone).
  // Found transforms are remembered until the avatar changes or the transform stops being active.
  Transform* GetBoneTransform(HumanBodyBones bone) const;

  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // Critically damped smoothing toward `value`, reaching it in about `dampTime` seconds; the
  // parameter keeps its own rate of change between calls.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Cross-fades `layer` (-1: the first layer that has the state) to `stateName` over
  // `duration` seconds, starting the state `fixedTimeOffset` seconds in. A cross-fade to the
  // state already being faded to is ignored; one to the current state restarts it. An unknown
  // state is logged and ignored.
  void CrossFadeInFixedTime(std::string_view stateName, float duration, int layer = -1, float fixedTimeOffset = 0.0f);
  // The state a layer is in (during a cross-fade: the one being left).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }

  // The last update's root motion, world space.
  Vec3 DeltaPosition() const { return deltaPosition_; }
  Quat DeltaRotation() const { return deltaRotation_; }

  // One update of `deltaTime` seconds (scaled by `speed`). Called by the AnimationSystem.
  void Advance(float deltaTime);

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<Animator>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    float value = 0.0f;
    float velocity = 0.0f;  // of damped setting
  };
  struct Layer {
    int state = -1;
    float time = 0.0f;  // normalised
    int next = -1;
    float nextTime = 0.0f;
    float fade = 0.0f;
    float fadeElapsed = 0.0f;
    bool entered = false;
  };
  struct Played {
    Vec3 displacement{0.0f};  // object frame
    float yaw = 0.0f;         // degrees
  };

  void Restart();
  Parameter* Find(std::string_view name, AnimatorParameterType type);
  const Parameter* Find(std::string_view name, AnimatorParameterType type) const;
  void Warn(std::string_view name) const;
  // True the first time `key` is asked about on this animator: its warning is logged once.
  bool FirstWarning(std::string_view key) const;
  void BlendWeights(const AnimatorState& state) const;
  float StateLength(const AnimatorState& state) const;
  Played PlayState(const AnimatorState& state, float& time, float deltaTime);
  void FireEvents(const AnimationClip& clip, float from, float to, bool loop);
  void RunCallbacks(const AnimatorState& state, StateCallbackMoment moment);
  bool Conditions(const AnimatorTransition& transition);
  void TakeTransitions(int layer);
  void StartFade(int layer, int state, float duration, float offsetSeconds);
  void DeliverRootMotion();
  bool Swapped(uint32_t generation) const { return generation != generation_; }

  AssetRef<AnimatorController> controller_;
  AssetRef<Avatar> avatar_;
  mutable std::array<Ref<Transform>, kHumanBoneCount> bones_;
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
  mutable std::vector<float> weights_;  // scratch: blend weights of the state last measured
  mutable std::vector<std::string> warned_;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_ = glm::identity<Quat>();
  uint32_t generation_ = 0;
};

}  // namespace engine
