#pragma once
// Where the 3-D view looks from. Until the scene carries a camera rig, the view follows the object
// tagged "Player" from behind and above; with no player it overlooks the origin.

#include "engine/math/Math.h"

namespace engine {
class SceneGraph;
}

namespace frontend {

struct ViewPose {
  engine::Vec3 position{0.0f};
  engine::Vec3 target{0.0f, 0.0f, 1.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
};

// Behind a pose at `position` facing `forward` (only its horizontal part counts).
ViewPose FollowBehind(engine::Vec3 position, engine::Vec3 forward);
ViewPose MainCamera(const engine::SceneGraph& graph);
// Projection times view for a picture `aspect` wide per unit of height (left-handed, Y up).
engine::Mat4 ViewProjection(const ViewPose& pose, float aspect);

}  // namespace frontend
