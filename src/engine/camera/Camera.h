#pragma once
// Camera: the real camera a picture is drawn from. Its object's pose and `fieldOfView` are the
// view; a CameraBrain on the same object writes both every rig step.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Camera : public Component {
 public:
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float NearClip() const { return nearClip_; }
  float FarClip() const { return farClip_; }

  static void Reflect(TypeBuilder<Camera>& t);

 private:
  float fieldOfView_ = 60.0f;
  float nearClip_ = 0.1f;
  float farClip_ = 500.0f;
};

}  // namespace engine
