#pragma once
// AnimatorController: the state machine an Animator runs, an asset under content/assets.
//
//   AnimatorController:
//     parameters: [{name: Walk, type: Float}, {name: Jumping, type: Bool}, {name: Go, type: Trigger}]
//     clips:
//       - {name: Walk, length: 1, velocity: [0, 0, 1.5], events: [{time: 0.5, function: Step, parameter: left}]}
//     layers:
//       - name: Base Layer
//         defaultState: Idle
//         states:
//           - {name: Idle, clip: Idle}
//           - name: Move
//             blend: {parameterX: Turn, parameterY: Run, motions: [{clip: Walk, position: [0, 3]}, ...]}
//             callbacks: [{on: Enter, parameter: Jumping, value: 0}]
//             behaviours: [{m_AnimatorExitBool: {BoolString: Interacting}}]   (StateMachineBehaviour.h)
//         transitions:
//           - {from: Idle, to: Move, duration: 0.2, conditions: [{parameter: Walk, mode: Greater, threshold: 0.5}]}
//
// Clips carry their root motion as a velocity (metres per second of clip time, in the object's
// own frame) and a turn rate (degrees per second about its up axis). A state plays one clip or a
// blend of clips: 1-D by `parameterX` alone, 2-D when `parameterY` is named too. A transition
// whose `from` is empty leaves any state. Bool parameters take 0 / 1 as their default and value.
// Names are checked when the asset loads: every clip, state and parameter named must exist.
// So are values: clip lengths in bounds, events within their clip, and each condition's mode one
// its parameter's type takes (Bool: If / IfNot; Trigger: If; Float: Greater / Less; Int: any
// comparison).

#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class LoadContext;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
enum class StateCallbackMoment { Enter, Update, Exit };

template <>
struct EnumNames<AnimatorParameterType> {
  static constexpr std::pair<AnimatorParameterType, std::string_view> kValues[] = {
      {AnimatorParameterType::Float, "Float"},
      {AnimatorParameterType::Int, "Int"},
      {AnimatorParameterType::Bool, "Bool"},
      {AnimatorParameterType::Trigger, "Trigger"}};
};
template <>
struct EnumNames<AnimatorConditionMode> {
  static constexpr std::pair<AnimatorConditionMode, std::string_view> kValues[] = {
      {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
      {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
      {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
};
template <>
struct EnumNames<StateCallbackMoment> {
  static constexpr std::pair<StateCallbackMoment, std::string_view> kValues[] = {
      {StateCallbackMoment::Enter, "Enter"}, {StateCallbackMoment::Update, "Update"}, {StateCallbackMoment::Exit, "Exit"}};
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0.0f;
  static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

// Calls `function` with `parameter` on the components of the animator's object when the clip
// passes `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  std::string parameter;
  static void Reflect(TypeBuilder<AnimationEvent>& t);
};

struct AnimationClip {
  std::string name;
  // Lengths outside these bounds are refused when the asset loads: shorter than a millisecond
  // or longer than a day, a clip's normalised time means nothing a designer could have meant.
  static constexpr float kMinClipLength = 0.001f;
  static constexpr float kMaxClipLength = 86400.0f;

  float length = 1.0f;  // seconds, kMinClipLength to kMaxClipLength
  bool loop = true;
  Vec3 velocity{0.0f};
  float turnRate = 0.0f;
  std::vector<AnimationEvent> events;
  static void Reflect(TypeBuilder<AnimationClip>& t);
};

struct BlendMotion {
  std::string clip;
  int clipIndex = -1;  // resolved when read (AnimatorController::Resolve)
  Vec2 position{0.0f};  // where the clip sits on the blend's parameter axes (y unused in 1-D)
  static void Reflect(TypeBuilder<BlendMotion>& t);
};

struct BlendTree {
  std::string parameterX;
  std::string parameterY;  // empty: a 1-D blend
  int parameterXIndex = -1, parameterYIndex = -1;  // resolved when read
  std::vector<BlendMotion> motions;
  static void Reflect(TypeBuilder<BlendTree>& t);
};

// Sets `parameter` to `value` at the moment (a trigger is set by any value).
struct StateCallback {
  StateCallbackMoment on = StateCallbackMoment::Enter;
  std::string parameter;
  float value = 0.0f;
  int parameterIndex = -1;  // resolved when read
  static void Reflect(TypeBuilder<StateCallback>& t);
};

struct AnimatorState {
  std::string name;
  std::string clip;  // empty when the state blends
  int clipIndex = -1;  // resolved when read
  BlendTree blend;
  float speed = 1.0f;
  std::vector<StateCallback> callbacks;
  std::vector<StateBehaviourRef> behaviours;  // run after the callbacks of the same moment
  static void Reflect(TypeBuilder<AnimatorState>& t);
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved when read
  static void Reflect(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  int fromState = -1, toState = -1;  // resolved when read; fromState -1 with `from` empty: any state
  float duration = 0.1f;  // seconds of cross-fade
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalised time of the source state at which it may leave
  std::vector<AnimatorCondition> conditions;
  static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

struct AnimatorLayer {
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  static void Reflect(TypeBuilder<AnimatorLayer>& t);
};

struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  // -1 when absent.
  int FindParameter(std::string_view name) const;
  int FindClip(std::string_view name) const;
  static int FindState(const AnimatorLayer& layer, std::string_view name);

  static void Reflect(TypeBuilder<AnimatorController>& t);
  static void Validate(const AnimatorController& controller, const ContentNode& body, LoadContext& ctx);
  // Turns the names states, blends, callbacks and transitions give into indices, once, so that
  // an animator's update compares no strings. A name that is not found stays -1 (Validate has
  // reported it, and the asset is not used).
  static void Resolve(AnimatorController& controller);
};

}  // namespace engine
