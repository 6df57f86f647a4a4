#include "engine/systems/StandardSystems.h"

#include "engine/net/CurlHttpClient.h"
#include "engine/net/RecordingHttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void AddStandardSystems(World& world, Network network) {
  world.AddSystem<PhysicsWorld>(world);
  world.AddSystem<UISystem>(world.GetTime());
  if (network == Network::Live) {
    world.AddSystem<CurlHttpClient>();
  } else {
    world.AddSystem<RecordingHttpClient>();
  }
}

}  // namespace engine
