/*
 * Works out an orbiting camera's pose from two input-driven angles, a pivot above the follow
 * target and a radius. The base class's Step calls ComputePose, stores the result and moves the
 * object there.
 */
#include "engine/camera/FreeLookCamera.h"

#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void FreeLookCamera::Reflect(TypeBuilder<FreeLookCamera>& t) {
  t.about("A camera that orbits its follow target, steered by a heading and a pitch axis")
      .base<VirtualCamera>()
      .field("xAxis", &FreeLookCamera::xAxis_).about("Heading around the target; 0 is behind a target facing +Z")
      .field("yAxis", &FreeLookCamera::yAxis_).about("Pitch above the target; positive looks down")
      .field("radius", &FreeLookCamera::radius_).about("Distance from the pivot").unit("m").range(0.1f, 100.0f)
      .field("pivotOffset", &FreeLookCamera::pivotOffset_).about("Pivot above the follow target, in world axes").unit("m");
}
REGISTER_COMPONENT(FreeLookCamera);

FreeLookCamera::FreeLookCamera() {
  yAxis_.value = 20.0f;
  yAxis_.speed = 90.0f;
  yAxis_.min = -10.0f;
  yAxis_.max = 70.0f;
  yAxis_.wrap = false;
}

CameraPose FreeLookCamera::ComputePose(const Input& input, float deltaTime) {
  // Both axes step before the follow check, so they keep taking input while there is nothing to
  // orbit.
  xAxis_.Step(input, deltaTime);
  yAxis_.Step(input, deltaTime);
  const Transform* follow = Follow();
  if (!follow) return OwnPose();
  const Vec3 pivot = follow->Position() + pivotOffset_;
  // Pitch applies first and heading second, which keeps the horizon level. At heading 0, pitch 20
  // and radius 4 the camera sits about 1.37 above the pivot and 3.76 behind it.
  const Quat orbit = AngleAxis(xAxis_.value, kVecUp) * AngleAxis(yAxis_.value, kVecRight);
  CameraPose pose{pivot + orbit * Vec3(0.0f, 0.0f, -radius_), orbit, FieldOfView()};
  if (const Transform* target = LookAt()) {
    const Vec3 toTarget = target->Position() + pivotOffset_ - pose.position;
    if (glm::length(toTarget) > 1e-5f) pose.rotation = LookRotation(toTarget);
  }
  return pose;
}

}  // namespace engine
