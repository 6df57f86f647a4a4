#pragma once
// FreeLookCamera: a virtual camera that orbits its follow target. The pivot is the target's
// position + `pivotOffset`; the camera sits `radius` metres from it, at heading `xAxis` (degrees
// about the world up; 0 is behind a target facing +Z) and pitch `yAxis` (degrees; positive is
// above, looking down), and looks at the pivot, or at the look-at target's position +
// `pivotOffset` when one is set. Without a follow target it stays where its object is, as a
// plain VirtualCamera does.

#include "engine/camera/CameraAxis.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

class FreeLookCamera : public VirtualCamera {
 public:
  FreeLookCamera();

  // Heading (horizontal) and pitch (vertical) axes.
  CameraAxis& XAxis() { return xAxis_; }
  CameraAxis& YAxis() { return yAxis_; }
  const CameraAxis& XAxis() const { return xAxis_; }
  const CameraAxis& YAxis() const { return yAxis_; }

  static void Reflect(TypeBuilder<FreeLookCamera>& t);

 protected:
  CameraPose ComputePose(const Input& input, float deltaTime) override;

 private:
  CameraAxis xAxis_;
  CameraAxis yAxis_;
  float radius_ = 4.0f;
  Vec3 pivotOffset_{0.0f, 1.6f, 0.0f};
};

}  // namespace engine
