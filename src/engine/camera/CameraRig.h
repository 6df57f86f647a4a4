#pragma once
// CameraRig: the camera rig's step, run by the frame loop after the late hooks (before UI).
// Each frame, in order:
//   1. every enabled virtual camera works out its pose (free-look cameras read their axes)
//   2. every enabled brain not in ManualUpdate mode chooses its live camera and blends
//   3. impulses that have died away are dropped
// Cameras and brains join while enabled; one that joins during a step waits for the next.
//
// The World owns it: world.AddSystem<CameraRig>(world), before any scene loads.

#include <cstdint>
#include <vector>

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Object.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class CameraBrain;
class VirtualCamera;
class World;

class CameraRig final : public EngineSystem {
 public:
  explicit CameraRig(World& world) : world_(world) {}

  // `world`'s; absent when it has none.
  static CameraRig* Of(const World& world);

  void AfterLateUpdate(float deltaTime) override;

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void Add(const CameraImpulse& impulse) { impulses_.push_back(impulse); }

  // The enabled camera of highest priority, the latest enabled among equals; may be absent.
  VirtualCamera* LiveCamera() const;
  // The sum of the live impulses' displacements at game time `now`.
  Vec3 ShakeOffset(double now) const;
  size_t CameraCount() const { return cameras_.size(); }
  size_t ImpulseCount() const { return impulses_.size(); }

 private:
  World& world_;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::vector<CameraImpulse> impulses_;
  uint64_t activations_ = 0;
};

}  // namespace engine
