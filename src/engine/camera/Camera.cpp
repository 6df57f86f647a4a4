/*
 * Exposes the camera's lens settings to reflection with their units and ranges. The ranges belong
 * to the field table; SetFieldOfView in the header stores its argument without clamping.
 */
#include "engine/camera/Camera.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.about("The real camera the picture is drawn from; a CameraBrain on its object steers it")
      .field("fieldOfView", &Camera::fieldOfView_).about("Vertical field of view").unit("deg").range(1.0f, 179.0f)
      .field("nearClip", &Camera::nearClip_).about("Nearest distance drawn").unit("m").range(0.01f, 10.0f)
      .field("farClip", &Camera::farClip_).about("Farthest distance drawn").unit("m").range(1.0f, 10000.0f);
}
REGISTER_COMPONENT(Camera);

}  // namespace engine
