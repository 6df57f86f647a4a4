#pragma once
// TimelineController: plays one cutscene director from an event list. With SetPlayer it first
// binds the director's tracks named "Player" (to the player's visible model: the m_Character
// animator of the CharacterController on the hub's Player) and "Camera" (to the camera brain of
// the CameraManager); both names are tested for every track, and other tracks keep the
// bindings authored on the director. Then TimelineManager.PlayFromTimelines.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/timeline/PlayableDirector.h"

namespace game {

class TimelineController : public engine::Component {
 public:
  static constexpr const char* kPlayerTrack = "Player";
  static constexpr const char* kCameraTrack = "Camera";

  bool SetPlayer = true;
  engine::Ref<engine::PlayableDirector> playableDirector;

  void Play();
  void PlayerSet();

  static void Reflect(engine::TypeBuilder<TimelineController>& t);
};

}  // namespace game
