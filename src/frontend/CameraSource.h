#pragma once
// Where the 3-D view looks from: the output of the first active camera brain (the rig's view, the
// one the player's input reads). A scene without a rig is seen from behind and above the object
// tagged "Player", or from above the origin without one.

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
