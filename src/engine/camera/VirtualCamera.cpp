/*
 * Joins the world's CameraRig while enabled and turns the follow and look-at targets into a pose.
 * The rig calls Step, which gets the pose from the virtual ComputePose, keeps it in state_ and
 * writes it to the object's transform. A position or rotation with no target is read from that
 * same transform on the next step, so it carries over.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& t) {
  t.about("A view the camera brain can show: the active camera of highest priority is live")
      .field("priority", &VirtualCamera::priority_)
      .about("Rank among active cameras; the highest is live, the most recently activated wins a tie")
      .range(-1000.0f, 1000.0f)
      .field("follow", &VirtualCamera::follow_).about("Object whose position the camera keeps to; none keeps its own")
      .field("lookAt", &VirtualCamera::lookAt_).about("Object the camera turns to face; none keeps its own rotation")
      .field("followOffset", &VirtualCamera::followOffset_).about("Offset from the follow target, in world axes").unit("m")
      .field("fieldOfView", &VirtualCamera::fieldOfView_).about("Vertical field of view").unit("deg").range(1.0f, 179.0f);
}
REGISTER_COMPONENT(VirtualCamera);

// Until the rig's first step State() would otherwise return a default pose.
void VirtualCamera::Awake() { state_ = OwnPose(); }

void VirtualCamera::OnEnable() {
  if (CameraRig* rig = CameraRig::Of(World())) {
    rig->Add(*this);
  } else {
    Log::Error(std::string(TypeName()) + ": the world has no CameraRig (add it with AddStandardSystems before loading scenes); this camera is never shown",
               this);
  }
}

void VirtualCamera::OnDisable() {
  if (CameraRig* rig = CameraRig::Of(World())) rig->Remove(*this);
}

void VirtualCamera::SetFollow(Transform* target) { follow_ = Ref<Transform>(target); }

void VirtualCamera::SetLookAt(Transform* target) { lookAt_ = Ref<Transform>(target); }

CameraPose VirtualCamera::OwnPose() const {
  const Transform& own = GetTransform();
  return {own.Position(), own.Rotation(), fieldOfView_};
}

CameraPose VirtualCamera::ComputePose(const Input&, float) {
  CameraPose pose = OwnPose();
  // Position is settled before rotation, because the direction to the look-at target is measured
  // from where the camera will stand, not from where its object is now.
  if (const Transform* follow = follow_.Get()) pose.position = follow->Position() + followOffset_;
  if (const Transform* target = lookAt_.Get()) {
    const Vec3 toTarget = target->Position() - pose.position;
    // Two points this close give no usable direction, so the object's own rotation stays.
    if (glm::length(toTarget) > 1e-5f) pose.rotation = LookRotation(toTarget);
  }
  return pose;
}

void VirtualCamera::Step(const Input& input, float deltaTime) {
  state_ = ComputePose(input, deltaTime);
  GetTransform().SetPositionAndRotation(state_.position, state_.rotation);
}

}  // namespace engine
