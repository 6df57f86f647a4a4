/*
 * Chooses the eye and target for the 3-D view and turns them into a matrix. MainCamera tries the
 * camera brain, then the tagged player, then a fixed overview, and ViewProjection accepts the pose
 * from any of them.
 */
#include "frontend/CameraSource.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneGraph.h"

namespace frontend {
namespace {
constexpr float kBehind = 6.0f;
constexpr float kAbove = 3.5f;
constexpr float kLookHeight = 1.0f;
}  // namespace

ViewPose FollowBehind(engine::Vec3 position, engine::Vec3 forward) {
  engine::Vec3 flat(forward.x, 0.0f, forward.z);
  // A forward that is almost vertical has no usable horizontal direction and cannot be normalized,
  // so +Z stands in. At the origin facing +Z, the eye is at (0, 3.5, -6) and the target at (0, 1,
  // 0).
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : engine::Vec3(0, 0, 1);
  ViewPose pose;
  pose.position = position - flat * kBehind + engine::Vec3(0, kAbove, 0);
  pose.target = position + engine::Vec3(0, kLookHeight, 0);
  return pose;
}

ViewPose MainCamera(const engine::SceneGraph& graph) {
  if (const engine::CameraBrain* brain = graph.FindObjectOfType<engine::CameraBrain>()) {
    const engine::CameraPose& view = brain->Output();
    ViewPose pose;
    pose.position = view.position;
    // The pose stores a point to look at, so the rotation becomes a point one unit along its +Z.
    pose.target = view.position + view.rotation * engine::Vec3(0, 0, 1);
    pose.fieldOfView = view.fieldOfView;
    return pose;
  }
  if (engine::GameObject* player = graph.FindWithTag("Player")) {
    const engine::Transform& t = player->GetTransform();
    return FollowBehind(t.Position(), t.Forward());
  }
  ViewPose overview;
  overview.position = engine::Vec3(0, 18, -24);
  overview.target = engine::Vec3(0.0f);
  return overview;
}

engine::Mat4 ViewProjection(const ViewPose& pose, float aspect) {
  const engine::Mat4 view = glm::lookAtLH(pose.position, pose.target, engine::Vec3(0, 1, 0));
  // The NO variant maps depth to -1..1, so the graphics API's clip space must match. Only depths
  // from 0.1 to 500 are visible.
  const engine::Mat4 projection = glm::perspectiveLH_NO(glm::radians(pose.fieldOfView), aspect, 0.1f, 500.0f);
  return projection * view;
}

}  // namespace frontend
