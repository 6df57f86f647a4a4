#include "game/movement/ControllerInputManager.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/movement/CharacterController.h"

namespace game {

namespace {

constexpr float kFlatEpsilon = 1e-5f;

// The main camera whose heading the stick follows: the camera rig's brain, whose object carries
// the view the player sees (the camera manager's brain is the scene's one brain).
engine::Transform* MainCamera(const engine::Component& self) {
  engine::CameraBrain* brain = self.Graph().FindObjectOfType<engine::CameraBrain>();
  return brain ? &brain->GetTransform() : nullptr;
}

}  // namespace

void ControllerInputManager::Reflect(engine::TypeBuilder<ControllerInputManager>& t) {
  t.about("Reads the stick and the Jump and Run buttons and moves the player character")
      .field("CanControl", &ControllerInputManager::CanControl).about("Whether the player may move; false sends a zero motion every frame");
}
REGISTER_COMPONENT(ControllerInputManager);

void ControllerInputManager::Init() {
  m_Cam = MainCamera(*this);
  if (!m_Cam) {
    engine::Log::Warning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for camera-relative controls.",
        this);
  }
  m_Character = GetComponent<CharacterController>();
}

void ControllerInputManager::InputHandler() {
  CharacterController* character = m_Character.Get();
  if (!CanControl) {
    if (character) character->Move(engine::kVecZero, false);
    return;
  }
  const engine::Input& input = World().GetInput();
  const float h = input.GetAxis("Horizontal");
  const float v = input.GetAxis("Vertical");
  m_Jump = input.GetButtonDown("Jump");
  if (const engine::Transform* cam = m_Cam.Get()) {
    const engine::Vec3 forward = cam->Forward();
    const engine::Vec3 flat{forward.x, 0.0f, forward.z};
    // A camera looking straight down leaves only rounding noise after flattening, which must not
    // become a full-length heading.
    m_CamForward = glm::length(flat) > kFlatEpsilon ? glm::normalize(flat) : engine::kVecZero;
    m_Move = v * m_CamForward + h * cam->Right();
  } else {
    m_Move = v * engine::kVecForward + h * engine::kVecRight;
  }
  if (input.GetButtonDown("Run")) m_Run = !m_Run;
  m_Move *= m_Run ? 1.0f : 0.5f;
  if (character) character->Move(m_Move, m_Jump);
  m_Jump = false;
}

void ControllerInputManager::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("ControllerInputManager.CanControl", CanControl);
}

}  // namespace game
