/*
 * Keeps the world's virtual cameras, brains and impulses, and drives them once late updates are
 * done. Cameras step first, so the brains that follow read this frame's poses; spent impulses are
 * dropped last. LiveCamera picks the winner afresh on each call, so a change of priority or
 * activity needs no notice.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {
template <class T>
void Erase(std::vector<Ref<T>>& list, T& item) {
  // Also sweeps out references whose target is gone, so dead entries do not gather in the list.
  std::erase_if(list, [&](const Ref<T>& entry) { return entry.Get() == &item || !entry; });
}
}  // namespace

CameraRig* CameraRig::Of(const World& world) { return world.GetSystem<CameraRig>(); }

void CameraRig::Add(VirtualCamera& camera) {
  // Numbered before the duplicate check, so adding a registered camera again makes it the most
  // recent without listing it twice.
  camera.activation_ = ++activations_;
  if (camera.registered_) return;
  camera.registered_ = true;
  cameras_.emplace_back(&camera);
}

void CameraRig::Remove(VirtualCamera& camera) {
  camera.registered_ = false;
  Erase(cameras_, camera);
}

void CameraRig::Add(CameraBrain& brain) {
  if (std::ranges::find(brains_, &brain, [](const Ref<CameraBrain>& b) { return b.Get(); }) == brains_.end()) {
    brains_.emplace_back(&brain);
  }
}

void CameraRig::Remove(CameraBrain& brain) { Erase(brains_, brain); }

VirtualCamera* CameraRig::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& entry : cameras_) {
    VirtualCamera* camera = entry.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    // Higher priority wins, then the later activation: of two cameras at priority 10 with
    // activations 3 and 7, the one with 7 is live.
    if (!best || camera->Priority() > best->Priority() ||
        (camera->Priority() == best->Priority() && camera->ActivationOrder() > best->ActivationOrder())) {
      best = camera;
    }
  }
  return best;
}

Vec3 CameraRig::ShakeOffset(double now) const {
  Vec3 offset(0.0f);
  for (const CameraImpulse& impulse : impulses_) offset += impulse.Offset(now);
  return offset;
}

void CameraRig::AfterLateUpdate(float deltaTime) {
  const Input& input = world_.GetInput();
  // Counts taken up front and entries read by index: a step may enable more (and reallocate).
  for (size_t i = 0, count = cameras_.size(); i < count && i < cameras_.size(); ++i) {
    // The second bound in the loop covers a step that removes cameras and shortens the list.
    // Entries added meanwhile wait for the next frame.
    if (VirtualCamera* camera = cameras_[i].Get(); camera && camera->IsActiveAndEnabled()) camera->Step(input, deltaTime);
  }
  for (size_t i = 0, count = brains_.size(); i < count && i < brains_.size(); ++i) {
    CameraBrain* brain = brains_[i].Get();
    // Brains in ManualUpdate mode are passed over, otherwise they would advance their blend twice
    // in a frame where ManualUpdate is called.
    if (brain && brain->IsActiveAndEnabled() && brain->UpdateMethod() != CameraUpdateMethod::ManualUpdate) {
      brain->Step(deltaTime);
    }
  }
  const double now = world_.GetTime().GameTime();
  std::erase_if(impulses_, [now](const CameraImpulse& impulse) { return impulse.Over(now); });
}

}  // namespace engine
