/*
 * Installs the standard systems in a world: physics first, then the UI with the world's time.
 */
#include "platform/systems/StandardSystems.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/World.h"
#include "platform/ui/UISystem.h"

namespace engine {

void AddStandardSystems(World& world) {
  world.AddSystem<PhysicsWorld>();
  world.AddSystem<UISystem>(world.GetTime());
}

}  // namespace engine
