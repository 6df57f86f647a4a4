#pragma once
// CameraBrain: sits on the real camera and shows the live virtual camera: the active one of
// highest priority, the most recently activated winning a tie (VirtualCamera.h).
//
// When the live camera changes, the brain blends with `defaultBlend` as it stands at that moment
// (whoever wrote it last decides): from the view at the moment of the change, held still, to the
// new live camera as it moves. A change during a blend starts the new blend from the view shown
// then. The first live camera, a Cut and a blend time of 0 switch at once. With no live camera
// the view stays where it was, and the next live camera blends from there.
//
// Output() is the view: the blended pose plus the shake of the impulses alive (ImpulseSource.h).
// The brain's object carries it (its transform, and the fieldOfView of a Camera on it), so the
// player's input reads the brain's transform as the main camera and the window draws from it.
//
// updateMethod: the brain steps at the rig's moment of every frame (after the late hooks) in
// FixedUpdate, LateUpdate and SmartUpdate modes alike, since nothing draws between physics steps
// here; in ManualUpdate mode it steps only when ManualUpdate() is called. Blends run on scaled
// game time.

#include <string_view>
#include <utility>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class VirtualCamera;

enum class CameraUpdateMethod { FixedUpdate, LateUpdate, SmartUpdate, ManualUpdate };

template <>
struct EnumNames<CameraUpdateMethod> {
  static constexpr std::pair<CameraUpdateMethod, std::string_view> kValues[] = {
      {CameraUpdateMethod::FixedUpdate, "FixedUpdate"},
      {CameraUpdateMethod::LateUpdate, "LateUpdate"},
      {CameraUpdateMethod::SmartUpdate, "SmartUpdate"},
      {CameraUpdateMethod::ManualUpdate, "ManualUpdate"}};
};

class CameraBrain : public Component {
 public:
  const CameraBlendDefinition& DefaultBlend() const { return defaultBlend_; }
  void SetDefaultBlend(const CameraBlendDefinition& blend) { defaultBlend_ = blend; }
  CameraUpdateMethod UpdateMethod() const { return updateMethod_; }
  void SetUpdateMethod(CameraUpdateMethod method) { updateMethod_ = method; }

  // The view of the last step: position, rotation, field of view.
  const CameraPose& Output() const { return output_; }
  // May be absent (no active camera yet, or it was destroyed).
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // The blend in progress (meaningful while IsBlending()).
  const CameraBlendDefinition& ActiveBlend() const { return activeBlend_; }
  float BlendElapsed() const { return blendElapsed_; }

  // Steps now, by this frame's delta time, whatever the update method.
  void ManualUpdate();
  // One step by `deltaTime`: choose the live camera, blend, shake, move the object. Called by
  // the rig (the cameras have stepped already) and by ManualUpdate.
  void Step(float deltaTime);

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<CameraBrain>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ChangeLive(VirtualCamera* live);
  CameraPose Blended(const CameraPose& target, float deltaTime);

  CameraBlendDefinition defaultBlend_;
  CameraUpdateMethod updateMethod_ = CameraUpdateMethod::SmartUpdate;

  Ref<VirtualCamera> live_;
  bool hadLive_ = false;  // some camera was live once: later changes blend
  CameraPose output_;
  CameraPose unshaken_;
  CameraPose blendFrom_;
  CameraBlendDefinition activeBlend_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
};

}  // namespace engine
