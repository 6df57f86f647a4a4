#pragma once
// The engine systems a running game has, in frame-loop order: physics, the camera rig, then the
// user interface.
// Add them right after creating the World and before loading any scene, since components join
// their systems as they are enabled.

namespace engine {

class World;

void AddStandardSystems(World& world);

}  // namespace engine
