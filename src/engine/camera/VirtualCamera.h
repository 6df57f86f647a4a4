#pragma once
// VirtualCamera: one view the camera brain can show. While enabled on an active object it is a
// candidate; the brain shows the candidate of highest `priority`, and of those the one enabled
// most recently (so activating a camera makes it win a tie).
//
// Each rig step (after the late hooks) it works out its pose, then moves its own object there:
//   position  `follow`'s position + `followOffset` (world axes), or its own when no follow
//   rotation  looking at `lookAt`'s position, or its own when no look-at target
// A follow or look-at target that is destroyed reads as none. FreeLookCamera orbits instead.
//
// Cameras need the World's CameraRig; enabled in a world without one, a camera logs an error
// naming the fix and is never shown.

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class CameraRig;
class Input;

class VirtualCamera : public Component {
 public:
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  // May be absent.
  Transform* Follow() const { return follow_.Get(); }
  Transform* LookAt() const { return lookAt_.Get(); }
  void SetFollow(Transform* target);
  void SetLookAt(Transform* target);
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

  // The pose of the last rig step (the object's pose before the first).
  const CameraPose& State() const { return state_; }
  // Orders candidates of equal priority: higher was enabled later. Set by the rig.
  uint64_t ActivationOrder() const { return activation_; }

  // One rig step. Called by CameraRig.
  void Step(const Input& input, float deltaTime);

  static void Reflect(TypeBuilder<VirtualCamera>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The pose this camera wants now; a free-look camera orbits here.
  virtual CameraPose ComputePose(const Input& input, float deltaTime);
  // Position and rotation of the object as a pose, with this camera's field of view.
  CameraPose OwnPose() const;

 private:
  friend class CameraRig;

  int priority_ = 10;
  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  Vec3 followOffset_{0.0f};
  float fieldOfView_ = 60.0f;

  CameraPose state_;
  uint64_t activation_ = 0;
  bool registered_ = false;
};

}  // namespace engine
