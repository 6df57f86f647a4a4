#pragma once
// StateMachineBehaviour: a piece of code attached to a state of an AnimatorController asset. The
// animator calls it when it enters the state, on every update while in it, and when it leaves,
// at the same moments as the state's callbacks and just after them. Written in the asset as a
// list of single-key maps, kind then fields:
//
//   states:
//     - name: Jump
//       clip: Jump
//       behaviours: [{m_AnimatorSetBool: {BoolString: Jumping, BoolEnterValue: true}}]
//
// Behaviours are part of the immutable asset, shared by every animator that runs it: they keep
// no state, and act only on the animator they are handed. A kind registers once, next to its
// type, with REGISTER_STATE_BEHAVIOUR(Type); its fields are read through its reflection table.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator) const { (void)animator; }
  virtual void OnStateUpdate(Animator& animator) const { (void)animator; }
  virtual void OnStateExit(Animator& animator) const { (void)animator; }
};

// One behaviour of a state, with the kind it was written as.
struct StateBehaviourRef {
  std::string kind;
  std::shared_ptr<const StateMachineBehaviour> behaviour;
};

class StateBehaviourKinds {
 public:
  using Load = std::function<std::shared_ptr<const StateMachineBehaviour>(const ContentNode& fields, LoadContext& ctx)>;
  using Write = std::function<ContentNode(const StateMachineBehaviour& behaviour)>;
  struct Kind {
    std::string name;
    Load load;
    Write write;
  };

  template <class T>
  static bool Register(std::string_view name);
  // Absent when no kind of that name is registered.
  static const Kind* Find(std::string_view name);

 private:
  static void Add(Kind kind);
};

template <class T>
bool StateBehaviourKinds::Register(std::string_view name) {
  static_assert(std::is_base_of_v<StateMachineBehaviour, T> && ReflectedStruct<T>,
                "a state behaviour derives from StateMachineBehaviour and has a static Reflect(TypeBuilder<T>&)");
  Add(Kind{std::string(name),
           [](const ContentNode& fields, LoadContext& ctx) -> std::shared_ptr<const StateMachineBehaviour> {
             auto behaviour = std::make_shared<T>();
             FieldCodec<T>::Read(fields, *behaviour, ctx);
             return behaviour;
           },
           [](const StateMachineBehaviour& behaviour) { return FieldCodec<T>::Write(static_cast<const T&>(behaviour)); }});
  return true;
}

template <>
struct FieldCodec<StateBehaviourRef> {
  static std::string TypeName() { return "state behaviour"; }
  static void Read(const ContentNode& n, StateBehaviourRef& out, LoadContext& ctx);
  static ContentNode Write(const StateBehaviourRef& v);
  static FieldShape Shape() { return {FieldShape::Kind::Any}; }
};

}  // namespace engine

// Registers a state behaviour kind under its type's name. Place it in the type's .cpp.
#define REGISTER_STATE_BEHAVIOUR(Type)                                            \
  [[maybe_unused]] static const bool WR_CONCAT(kBehaviourRegistered_, __LINE__) = \
      ::engine::StateBehaviourKinds::Register<Type>(#Type)
