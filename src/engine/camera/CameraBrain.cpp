/*
 * Carries the rig's chosen virtual camera onto the real one. Each step asks the rig for the live
 * camera, starts a blend if it changed, computes the unshaken view, adds the shake and writes the
 * result to the object's transform and Camera. The unshaken view is kept apart from the output
 * because later blends start from it.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& t) {
  t.about("Shows the live virtual camera on the real camera, blending when the live camera changes")
      .field("defaultBlend", &CameraBrain::defaultBlend_).about("Blend used whenever the live camera changes")
      .field("updateMethod", &CameraBrain::updateMethod_)
      .about("FixedUpdate, LateUpdate or SmartUpdate step every frame after the late hooks; ManualUpdate only on request")
      .op("ManualUpdate", &CameraBrain::ManualUpdate).about("Steps the brain now");
}
REGISTER_COMPONENT(CameraBrain);

void CameraBrain::Awake() {
  const Transform& own = GetTransform();
  // Starting from the object's own pose means the view holds there until a virtual camera goes
  // live.
  output_ = unshaken_ = {own.Position(), own.Rotation(), output_.fieldOfView};
  if (const Camera* camera = GetComponent<Camera>()) output_.fieldOfView = unshaken_.fieldOfView = camera->FieldOfView();
}

void CameraBrain::OnEnable() {
  if (CameraRig* rig = CameraRig::Of(World())) {
    rig->Add(*this);
  } else {
    Log::Error("CameraBrain: the world has no CameraRig (add it with AddStandardSystems before loading scenes); the view stands still",
               this);
  }
}

void CameraBrain::OnDisable() {
  if (CameraRig* rig = CameraRig::Of(World())) rig->Remove(*this);
}

void CameraBrain::ManualUpdate() { Step(Time().DeltaTime()); }

void CameraBrain::Step(float deltaTime) {
  const CameraRig* rig = CameraRig::Of(World());
  if (!rig) return;
  VirtualCamera* live = rig->LiveCamera();
  if (live != live_.Get()) ChangeLive(live);
  // With no live camera unshaken_ is left alone, so the view holds while shake still applies.
  if (live) unshaken_ = Blended(live->State(), deltaTime);
  output_ = unshaken_;
  // Shake is added to a fresh copy each step, so offsets never pile up in unshaken_.
  output_.position += rig->ShakeOffset(Time().GameTime());
  GetTransform().SetPositionAndRotation(output_.position, output_.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(output_.fieldOfView);
}

void CameraBrain::ChangeLive(VirtualCamera* live) {
  // The first live camera has no earlier one to blend from. Excluding cuts also guarantees a time
  // above 0, which Blended divides by.
  blending_ = live && hadLive_ && !defaultBlend_.IsCut();
  if (blending_) {
    // Taken without shake, or an offset of that instant would stay frozen into the blend's start.
    blendFrom_ = unshaken_;
    // A copy, so changing defaultBlend_ midway does not alter the running blend.
    activeBlend_ = defaultBlend_;
    blendElapsed_ = 0.0f;
  }
  live_ = Ref<VirtualCamera>(live);
  hadLive_ = hadLive_ || live;
}

CameraPose CameraBrain::Blended(const CameraPose& target, float deltaTime) {
  if (!blending_) return target;
  // The frame of the change shows the view it starts from; time runs from the next.
  const float progress = blendElapsed_ / activeBlend_.time;
  // Advanced after progress is read: with a time of 2 and steps of 0.5, progress runs 0, 0.25,
  // 0.5, 0.75, and at 1 the blend ends on the target itself.
  blendElapsed_ += deltaTime;
  if (progress >= 1.0f) {
    blending_ = false;
    return target;
  }
  return CameraPose::Mix(blendFrom_, target, activeBlend_.Weight(progress));
}

void CameraBrain::AddWatchFields(TraceRecord& sample) const {
  const VirtualCamera* live = live_.Get();
  sample.fields.emplace_back("CameraBrain.live", live ? live->GetGameObject().Path() : std::string());
}

}  // namespace engine
