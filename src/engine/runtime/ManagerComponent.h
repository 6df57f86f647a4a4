#pragma once
// ManagerComponent<T, read>: the base of a scene-wide manager, a component of which its World
// keeps one Instance (stored by engine/core/ManagerInstance.h).
//
//   class DataManager : public engine::ManagerComponent<DataManager, engine::InstanceRead::Searching>
//
//   Instance(world)   `world`'s manager in the read form the manager chose; may be absent.
//                       Plain:      what is stored. Before a manager's Awake, nothing.
//                       Searching:  what is stored if live, otherwise the first active T in the
//                                   loaded scenes, which is then stored (so a manager created
//                                   early finds one whose Awake has not run yet).
//   Awake             claims Instance: this manager becomes Instance unless a live one is stored.
//                     A second manager of the type claims nothing and otherwise works as the
//                     first does; Instance still names the first.
//   ClaimInstance()   that claim, returning whether this manager is Instance afterwards, for a
//                     manager whose Awake does more (work before the claim, or destroying a
//                     second manager): it overrides Awake and claims where it chooses.
//
// Not a singleton: a World may hold several managers of a type, and Instance says which one the
// others talk to. The base adds no state, no field and no operation: what content sees of a
// manager is its own.

#include "engine/core/Component.h"
#include "engine/core/ManagerInstance.h"

namespace engine {

class World;

namespace detail {
// World::Graph(), for this header, which many include and so does not include World.h.
SceneGraph& GraphOf(World& world);
}  // namespace detail

template <class T, InstanceRead kRead>
class ManagerComponent : public Component {
 public:
  static T* Instance(engine::World& world) {
    return ManagerInstance<T>::template Read<kRead>(detail::GraphOf(world));
  }

 protected:
  void Awake() override { ClaimInstance(); }
  bool ClaimInstance() { return ManagerInstance<T>::Claim(static_cast<T&>(*this)); }
};

}  // namespace engine
