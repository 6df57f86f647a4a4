/*
 * Looks up the player's model and the camera brain at the moment of the call, writes them into the
 * director's matching tracks, then passes the director to the scene's TimelineManager. Binding
 * comes before playback, so the cutscene starts on the objects in use now. PlayerSet is also an
 * operation of its own and changes bindings only.
 */
#include "game/cutscenes/TimelineController.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "game/camera/CameraManager.h"
#include "game/movement/CharacterController.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/hub/GameManager.h"

namespace game {

void TimelineController::Reflect(engine::TypeBuilder<TimelineController>& t) {
  t.about("Plays a cutscene director, first binding its \"Player\" and \"Camera\" tracks")
      .field("SetPlayer", &TimelineController::SetPlayer).about("Bind the \"Player\" and \"Camera\" tracks before playing")
      .field("playableDirector", &TimelineController::playableDirector).about("The director played")
      .op("Play", &TimelineController::Play).about("Starts the cutscene")
      .op("PlayerSet", &TimelineController::PlayerSet).about("Binds the \"Player\" and \"Camera\" tracks without playing");
}
REGISTER_COMPONENT(TimelineController);

void TimelineController::Play() {
  if (SetPlayer) PlayerSet();
  // Without a manager nothing plays, though the tracks are already bound. An empty
  // playableDirector is passed on as null, which PlayFromTimelines ignores.
  if (TimelineManager* manager = TimelineManager::Instance(World())) manager->PlayFromTimelines(playableDirector.Get());
}

void TimelineController::PlayerSet() {
  engine::PlayableDirector* director = playableDirector.Get();
  if (!director) return;
  GameManager* hub = GameManager::Instance(World());
  // No hub, no Player or no CharacterController all give null here, and the binding below carries
  // on with it.
  CharacterController* character = hub && hub->Player ? hub->Player->GetComponent<CharacterController>() : nullptr;
  engine::Animator* model = character ? character->m_Character.Get() : nullptr;
  CameraManager* cameras = CameraManager::Instance(World());
  engine::CameraBrain* brain = cameras ? cameras->CameraBrain.Get() : nullptr;
  for (const engine::TimelineTrack& track : director->Outputs()) {
    // A missing model or brain is passed as null; the track is not skipped.
    if (track.name == kPlayerTrack) director->SetBinding(track.name, model ? &model->GetGameObject() : nullptr);
    if (track.name == kCameraTrack) director->SetBinding(track.name, brain ? &brain->GetGameObject() : nullptr);
  }
}

}  // namespace game
