/*
 * Fills a World with its engine systems and picks one of two HTTP clients by the network argument.
 */
#include "engine/systems/StandardSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/camera/CameraRig.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/RecordingHttpClient.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/World.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {

void AddStandardSystems(World& world, Network network) {
  world.AddSystem<PhysicsWorld>(world);
  world.AddSystem<NavigationSystem>(world);
  world.AddSystem<AnimationSystem>();
  // After the animators, so that a cutscene's poses overwrite theirs in the same frame; swapping
  // the two would let the animators win.
  world.AddSystem<TimelineSystem>();
  world.AddSystem<CameraRig>(world);
  world.AddSystem<UISystem>(world.GetTime());
  if (network == Network::Live) {
    world.AddSystem<CurlHttpClient>();
  } else {
    world.AddSystem<RecordingHttpClient>();
  }
}

}  // namespace engine
