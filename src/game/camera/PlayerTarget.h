#pragma once
// The player as a camera target: the transform of the hub's Player, whatever form that reference
// takes. Absent while there is no hub or it has no player.

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

engine::Transform* PlayerTransform(engine::World& world);

}  // namespace game
