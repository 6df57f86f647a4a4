#pragma once
// Dialogues: one conversation, a record inside its DialogueTrigger: the speaker, the lines in
// order, the camera that frames it and the blends into and out of that camera.

#include <vector>

#include "engine/camera/CameraBlendDefinition.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/dialogue/Dialogue.h"

namespace game {

struct Dialogues {
  // The speaker: the object of its HumanoidBehavior (Speaker.h).
  engine::Ref<engine::GameObject> Human;
  bool AtEndDefaultState = true;
  std::vector<Dialogue> dialogue;
  engine::EventList DialogueEndEvent;
  engine::Ref<engine::VirtualCamera> Focus;
  float FiledOfview = 22.0f;
  engine::CameraBlendDefinition BlendModeStart{engine::CameraBlendStyle::EaseInOut, 2.0f, {}};
  engine::CameraBlendDefinition BlendModeEnd{engine::CameraBlendStyle::EaseInOut, 2.0f, {}};

  static void Reflect(engine::TypeBuilder<Dialogues>& t);
};

}  // namespace game
