/*
 * Describes the fields of the controller asset's types to the reflection system, turns the names
 * that link them into indices, and reports broken links and unusable values. Resolve and Validate
 * both rest on the same Find functions, which give a list position or -1. Resolve stores those
 * positions in the asset, while Validate only reads the asset and reports to the LoadContext.
 * Validate walks the asset and its content tree side by side, so that a message can point at the
 * node the value came from.
 */
#include "engine/anim/AnimatorController.h"

#include <cstdio>

#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

// The key strings in these tables are spelled again in Validate and CheckState, which look up the
// same keys to place their messages. A key renamed in only one of the two places makes that lookup
// fall back to the enclosing node, so the message loses its exact position.
void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
  t.about("A named value the state machine reads and game code writes")
      .field("name", &AnimatorParameter::name).about("Name game code and conditions use")
      .field("type", &AnimatorParameter::type).about("Float, Int, Bool or Trigger")
      .field("default", &AnimatorParameter::defaultValue).about("Starting value; 0 or 1 for a bool");
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& t) {
  t.about("An operation called on the animator's object when the clip passes a time")
      .field("time", &AnimationEvent::time).about("Clip time of the call").unit("s")
      .field("function", &AnimationEvent::function).about("Operation called on the object's components")
      .field("parameter", &AnimationEvent::parameter).about("String argument handed to the operation");
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
  t.about("A clip: its length, looping, root motion and events")
      .field("name", &AnimationClip::name).about("Name states use")
      .field("length", &AnimationClip::length).about("Length of the clip, above 0").unit("s")
      .field("loop", &AnimationClip::loop).about("Whether the clip repeats; otherwise it holds its last pose")
      .field("velocity", &AnimationClip::velocity).about("Root motion in the object's own frame").unit("m/s")
      .field("turnRate", &AnimationClip::turnRate).about("Root turn about the up axis").unit("degrees/s")
      .field("events", &AnimationClip::events).about("Calls made as the clip passes their times");
}

void BlendMotion::Reflect(TypeBuilder<BlendMotion>& t) {
  t.about("One clip of a blend and where it sits on the blend's axes")
      .field("clip", &BlendMotion::clip).about("Name of the clip")
      .field("position", &BlendMotion::position).about("Values of the blend parameters at which this clip plays alone");
}

void BlendTree::Reflect(TypeBuilder<BlendTree>& t) {
  t.about("Clips mixed by one or two float parameters")
      .field("parameterX", &BlendTree::parameterX).about("Float parameter of the first axis")
      .field("parameterY", &BlendTree::parameterY).about("Float parameter of the second axis; empty for a 1-D blend")
      .field("motions", &BlendTree::motions).about("The clips mixed");
}

void StateCallback::Reflect(TypeBuilder<StateCallback>& t) {
  t.about("Sets a parameter when its state is entered, updated or left")
      .field("on", &StateCallback::on).about("Enter, Update or Exit")
      .field("parameter", &StateCallback::parameter).about("Parameter set")
      .field("value", &StateCallback::value).about("Value written; 0 or 1 for a bool");
}

// The indices that Resolve fills in (clipIndex, parameterXIndex, parameterIndex and the like) are
// left out of the field tables, because they are derived from the names listed here.
void AnimatorState::Reflect(TypeBuilder<AnimatorState>& t) {
  t.about("A state of a layer: a clip or a blend, its speed and callbacks")
      .field("name", &AnimatorState::name).about("Name transitions and cross-fades use")
      .field("clip", &AnimatorState::clip).about("Clip played; empty when the state blends")
      .field("blend", &AnimatorState::blend).about("Clips mixed by parameters, used when no clip is named")
      .field("speed", &AnimatorState::speed).about("Playback speed of the state").unit("x")
      .field("callbacks", &AnimatorState::callbacks).about("Parameters set on entering, updating and leaving")
      .field("behaviours", &AnimatorState::behaviours).about("Code run on entering, updating and leaving, after the callbacks");
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
  t.about("A test of one parameter that a transition needs")
      .field("parameter", &AnimatorCondition::parameter).about("Parameter tested")
      .field("mode", &AnimatorCondition::mode).about("If / IfNot for bools and triggers; Greater, Less, Equals, NotEqual for numbers")
      .field("threshold", &AnimatorCondition::threshold).about("Value compared with");
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
  t.about("A cross-fade from one state to another when its conditions hold")
      .field("from", &AnimatorTransition::from).about("Source state; empty for any state")
      .field("to", &AnimatorTransition::to).about("Destination state")
      .field("duration", &AnimatorTransition::duration).about("Length of the cross-fade").unit("s")
      .field("hasExitTime", &AnimatorTransition::hasExitTime).about("Whether the source must first reach exitTime")
      .field("exitTime", &AnimatorTransition::exitTime).about("Normalised time of the source state from which it may leave")
      .field("conditions", &AnimatorTransition::conditions).about("Tests that must all hold");
}

void AnimatorLayer::Reflect(TypeBuilder<AnimatorLayer>& t) {
  t.about("A layer: its states and transitions")
      .field("name", &AnimatorLayer::name).about("Name of the layer")
      .field("defaultState", &AnimatorLayer::defaultState).about("State entered first; empty for the first state")
      .field("states", &AnimatorLayer::states).about("States of the layer")
      .field("transitions", &AnimatorLayer::transitions).about("Transitions, tested in order");
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
  t.about("The state machine an Animator runs: parameters, clips and layers")
      .field("parameters", &AnimatorController::parameters).about("Named values")
      .field("clips", &AnimatorController::clips).about("Clips the states play")
      .field("layers", &AnimatorController::layers).about("Layers; the first one carries the root motion");
}
REGISTER_ASSET(AnimatorController);

// Linear search by exact, case-sensitive name. When two entries share a name the first one wins,
// and -1 means there is no match.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Stores list positions beside the names. With clips Idle, Walk, Run, a state whose clip is "Run"
// gets clipIndex 2, and an unknown name gets -1 with no message, since reporting is left to
// Validate. The positions hold only while the lists keep their order, so after adding, removing or
// reordering clips, parameters or states this has to run again.
void AnimatorController::Resolve(AnimatorController& c) {
  // An empty name gives -1 without a search, so an optional reference such as parameterY stays
  // unset even if some parameter's own name is empty.
  const auto parameter = [&](const std::string& name) { return name.empty() ? -1 : c.FindParameter(name); };
  for (AnimatorLayer& layer : c.layers) {
    for (AnimatorState& state : layer.states) {
      state.clipIndex = state.clip.empty() ? -1 : c.FindClip(state.clip);
      // The blend is resolved even when the state names a clip; choosing between the two is not
      // done here.
      for (BlendMotion& motion : state.blend.motions) motion.clipIndex = c.FindClip(motion.clip);
      state.blend.parameterXIndex = parameter(state.blend.parameterX);
      state.blend.parameterYIndex = parameter(state.blend.parameterY);
      for (StateCallback& cb : state.callbacks) cb.parameterIndex = parameter(cb.parameter);
    }
    for (AnimatorTransition& tr : layer.transitions) {
      // An empty source, which stands for any state, is stored as -1, and FindState gives the same
      // -1 for a name the layer lacks. The index alone cannot tell the two apart; the name in
      // tr.from can, and Validate uses it to report the unknown one.
      tr.fromState = tr.from.empty() ? -1 : FindState(layer, tr.from);
      tr.toState = FindState(layer, tr.to);
      for (AnimatorCondition& cond : tr.conditions) cond.parameterIndex = parameter(cond.parameter);
    }
  }
}

// Searches the given layer only, so equal state names in different layers do not clash and a
// transition cannot reach into another layer.
int AnimatorController::FindState(const AnimatorLayer& layer, std::string_view name) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// The node of `key` in item `index` of the list at `key` of `parent`, falling back outward so
// every message still has a line.
const ContentNode& ItemNode(const ContentNode& parent, std::string_view list, size_t index) {
  // Find is called only on a map; a parent of another kind is treated like one without the list.
  const ContentNode* items = parent.IsMap() ? parent.Find(list) : nullptr;
  if (!items || !items->IsSequence() || index >= items->Items().size()) return parent;
  return items->Items()[index];
}

// Narrows a message to one key, or keeps the whole item when the key is absent, as with a field
// left at its default. Nested with ItemNode, a bad event time lands on the "time" node if there is
// one, else on the event, else on the clip. The result refers into the content tree and is not a
// copy.
const ContentNode& KeyNode(const ContentNode& item, std::string_view key) {
  const ContentNode* node = item.IsMap() ? item.Find(key) : nullptr;
  return node ? *node : item;
}

// Finds the printable name by searching the enum's name table. A value missing from the table
// yields "?", so a message can still be built.
template <class E>
std::string_view EnumName(E value) {
  for (const auto& [v, name] : EnumNames<E>::kValues) {
    if (v == value) return name;
  }
  return "?";
}

// %g keeps up to six significant digits and drops trailing zeros, so 0.5 prints as "0.5" and 10 as
// "10". The longest result is far shorter than the buffer.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Looks up the names of one controller and reports those that do not fit, at the node the caller
// passes. It keeps references to the controller and the context, so both must outlive it.
class Checker {
 public:
  Checker(const AnimatorController& c, LoadContext& ctx) : c_(c), ctx_(ctx) {}

  void Clip(const ContentNode& where, const std::string& name) {
    if (c_.FindClip(name) < 0) ctx_.Error(where, "no clip named '" + name + "' in this controller");
  }
  // `numeric` is set for blend axes, which accept a Float and nothing else, not even an Int.
  // Callbacks and conditions pass false, as they may name a parameter of any type.
  void Parameter(const ContentNode& where, const std::string& name, bool numeric) {
    const int p = c_.FindParameter(name);
    if (p < 0) {
      ctx_.Error(where, "no parameter named '" + name + "' in this controller");
    } else if (numeric && c_.parameters[p].type != AnimatorParameterType::Float) {
      ctx_.Error(where, "blend parameter '" + name + "' must be a Float");
    }
  }
  // A Bool is tested with If / IfNot, a Trigger with If, a Float is compared by Greater / Less
  // (floats are never exactly equal), an Int by any comparison.
  void Mode(const ContentNode& where, const AnimatorCondition& cond) {
    const int p = c_.FindParameter(cond.parameter);
    if (p < 0) return;  // reported by Parameter
    using M = AnimatorConditionMode;
    const AnimatorParameterType type = c_.parameters[p].type;
    const M mode = cond.mode;
    // Both start at the failing case, so a type that no case below handles is reported instead of
    // being accepted.
    bool fits = false;
    const char* allowed = "";
    switch (type) {
      case AnimatorParameterType::Bool: fits = mode == M::If || mode == M::IfNot; allowed = "If or IfNot"; break;
      case AnimatorParameterType::Trigger: fits = mode == M::If; allowed = "If"; break;
      case AnimatorParameterType::Float: fits = mode == M::Greater || mode == M::Less; allowed = "Greater or Less"; break;
      // Written as an exclusion, unlike the other cases: a mode added to the enum later would be
      // accepted for an Int without a change here.
      case AnimatorParameterType::Int: fits = mode != M::If && mode != M::IfNot; allowed = "Greater, Less, Equals or NotEqual"; break;
    }
    if (!fits) {
      // For a Float named Speed tested with Equals this reads "parameter 'Speed' is a Float; test
      // it with Greater or Less, not Equals". Int is the one type name that takes "an".
      ctx_.Error(where, "parameter '" + cond.parameter + "' is " + (type == AnimatorParameterType::Int ? "an " : "a ") + std::string(EnumName(type)) + "; test it with " +
                            allowed + ", not " + std::string(EnumName(mode)));
    }
  }
  void State(const ContentNode& where, const AnimatorLayer& layer, const std::string& name) {
    if (AnimatorController::FindState(layer, name) < 0) {
      ctx_.Error(where, "no state named '" + name + "' in layer '" + layer.name + "'");
    }
  }

 private:
  const AnimatorController& c_;
  LoadContext& ctx_;
};

// A named clip takes precedence: the blend is then not checked at all. Without a clip the blend
// needs at least one motion and a Float parameterX, while parameterY is checked only when given,
// since an empty one means a 1-D blend. Callbacks are checked in either case.
void CheckState(Checker& check, const AnimatorState& state, const ContentNode& node, LoadContext& ctx) {
  if (!state.clip.empty()) {
    check.Clip(KeyNode(node, "clip"), state.clip);
  } else if (state.blend.motions.empty()) {
    ctx.Error(node, "state '" + state.name + "' needs a clip or a blend with motions");
  } else {
    const ContentNode& blend = KeyNode(node, "blend");
    check.Parameter(KeyNode(blend, "parameterX"), state.blend.parameterX, true);
    if (!state.blend.parameterY.empty()) check.Parameter(KeyNode(blend, "parameterY"), state.blend.parameterY, true);
    for (size_t m = 0; m < state.blend.motions.size(); ++m) {
      check.Clip(KeyNode(ItemNode(blend, "motions", m), "clip"), state.blend.motions[m].clip);
    }
  }
  for (size_t k = 0; k < state.callbacks.size(); ++k) {
    check.Parameter(KeyNode(ItemNode(node, "callbacks", k), "parameter"), state.callbacks[k].parameter, false);
  }
}

}  // namespace

// Works from the names and not from the indices Resolve stores, so it gives the same result
// whether or not Resolve has run. Checking goes on after a reported problem, which lets one load
// list several mistakes.
void AnimatorController::Validate(const AnimatorController& c, const ContentNode& body, LoadContext& ctx) {
  if (!body.IsMap()) return;  // already reported by the field table
  Checker check(c, ctx);
  for (size_t i = 0; i < c.clips.size(); ++i) {
    const AnimationClip& clip = c.clips[i];
    // Item i of the content list is taken to be the source of c.clips[i]; the layers, states,
    // transitions and other lists below are paired by position in the same way.
    const ContentNode& clipNode = ItemNode(body, "clips", i);
    // The comparisons are written so that NaN fails them.
    const bool lengthOk = clip.length >= AnimationClip::kMinClipLength && clip.length <= AnimationClip::kMaxClipLength;
    if (!lengthOk) {
      ctx.Error(KeyNode(clipNode, "length"), "clip length must be between " + Number(AnimationClip::kMinClipLength) + " and " +
                                                 Number(AnimationClip::kMaxClipLength) + " seconds");
    }
    for (size_t e = 0; e < clip.events.size(); ++e) {
      const float time = clip.events[e].time;
      // Both ends count as inside: in a valid 2 s clip an event at 0 or 2 passes and one at 2.1 is
      // reported. When the length itself was rejected, the longest permitted length is the limit
      // instead, so one bad length does not also condemn its events. The negated test makes a NaN
      // time fail.
      if (!(time >= 0.0f && time <= (lengthOk ? clip.length : AnimationClip::kMaxClipLength))) {
        ctx.Error(KeyNode(ItemNode(clipNode, "events", e), "time"),
                  "event time must be within the clip (0 to " + Number(clip.length) + " s), or it never fires");
      }
    }
  }
  if (c.layers.empty()) ctx.Error(body, "a controller needs at least one layer");
  for (size_t l = 0; l < c.layers.size(); ++l) {
    const AnimatorLayer& layer = c.layers[l];
    const ContentNode& layerNode = ItemNode(body, "layers", l);
    // An empty layer still has its transitions checked below, so their destinations are reported
    // as well.
    if (layer.states.empty()) ctx.Error(layerNode, "layer '" + layer.name + "' has no states");
    // An empty defaultState is valid and selects the first state, so only a given name is looked
    // up.
    if (!layer.defaultState.empty()) check.State(KeyNode(layerNode, "defaultState"), layer, layer.defaultState);
    for (size_t s = 0; s < layer.states.size(); ++s) {
      CheckState(check, layer.states[s], ItemNode(layerNode, "states", s), ctx);
    }
    for (size_t t = 0; t < layer.transitions.size(); ++t) {
      const AnimatorTransition& tr = layer.transitions[t];
      const ContentNode& node = ItemNode(layerNode, "transitions", t);
      if (!tr.from.empty()) check.State(KeyNode(node, "from"), layer, tr.from);
      // Unlike the source, the destination is required: an empty name is looked up like any other
      // and reported when no state matches it.
      check.State(KeyNode(node, "to"), layer, tr.to);
      for (size_t k = 0; k < tr.conditions.size(); ++k) {
        const ContentNode& condNode = ItemNode(node, "conditions", k);
        // Parameter has to accompany Mode here, because Mode stays silent about an unknown name
        // and would let the condition pass unreported.
        check.Parameter(KeyNode(condNode, "parameter"), tr.conditions[k].parameter, false);
        check.Mode(KeyNode(condNode, "mode"), tr.conditions[k]);
      }
    }
  }
}

}  // namespace engine
