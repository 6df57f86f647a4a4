/*
 * Holds one current director and a cutscene mode that are switched separately: PlayFromTimelines
 * stores and starts the director, isTimeLine flips the scene between cutscene and normal mode. The
 * stored director ties them together, since isTimeLine switches its object, SkipCutscene moves its
 * time and the log names it. Init finds the player's handler, and until it has run the mode switch
 * leaves the player alone.
 */
#include "game/cutscenes/TimelineManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/camera/CameraManager.h"
#include "game/cutscenes/TimelineHandler.h"
#include "game/hub/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void TimelineManager::Reflect(engine::TypeBuilder<TimelineManager>& t) {
  t.about("The scene's cutscenes: plays them, switches cutscene mode on and off, owns the skip button")
      .field("InitFromGameManager", &TimelineManager::InitFromGameManager).about("Initialise from the GameManager's first frame instead of its own")
      .field("SkipButton", &TimelineManager::SkipButton).about("The HUD's skip button, shown during skippable cutscenes")
      .op("SkipCutscene", &TimelineManager::SkipCutscene).about("Jumps the current cutscene to just before its end")
      .op("SkipButtonHandler", &TimelineManager::SkipButtonHandler).about("Shows (true) or hides (false) the skip button");
}
REGISTER_COMPONENT(TimelineManager);

// Depth-first search: an object's own components are tested before its children, and one child's
// whole subtree before the next child. The match is on the registered type name, so callers get a
// plain Component.
engine::Component* TimelineManager::FindLookAtIK(engine::GameObject& object) {
  for (const auto& component : object.Components()) {
    if (component->TypeName() == kLookAtIK) return component.get();
  }
  for (engine::Transform* child : object.GetTransform().Children()) {
    if (engine::Component* found = FindLookAtIK(child->GetGameObject())) return found;
  }
  return nullptr;
}

void TimelineManager::Init() {
  GameManager* hub = GameManager::Instance(World());
  TimelineHandler* handler = hub && hub->Player ? hub->Player->GetComponent<TimelineHandler>() : nullptr;
  player_ = engine::Ref<TimelineHandler>(handler);
  lookAtIK_ = engine::Ref<engine::Component>(handler ? FindLookAtIK(handler->GetGameObject()) : nullptr);
  // Hidden from the start; SkipButtonHandler(true) brings it up.
  SkipButtonHandler(false);
}

void TimelineManager::PlayFromTimelines(engine::PlayableDirector* director) {
  if (!director) return;
  // Stored before the object is activated, because activation can run a TimelineEvents that calls
  // isTimeLine, and that reads this reference for the object it switches and the name it logs.
  // Stored later, the previous director would be used.
  playableDirector_ = engine::Ref<engine::PlayableDirector>(director);
  director->GetGameObject().SetActive(true);
  director->Play();
  if (SkipButton) {
    // Cleared first so that listeners do not pile up: after three cutscenes one press still calls
    // SkipCutscene once.
    SkipButton->OnClick().RemoveAllListeners();
    SkipButton->OnClick().AddListener(this, &TimelineManager::SkipCutscene);
  }
}

void TimelineManager::isTimeLine(bool status) {
  isTimelinePlaying_ = status;
  if (engine::PlayableDirector* director = playableDirector_.Get()) director->GetGameObject().SetActive(status);
  lookAtIK_ = engine::Ref<engine::Component>(player_ ? FindLookAtIK(player_->GetGameObject()) : nullptr);
  if (lookAtIK_) lookAtIK_->SetEnabled(!status);
  if (player_) player_->IsTimeLine(status);
  if (UIManager* hud = UIManager::Instance(World())) hud->Focus(status);
  if (CameraManager* cameras = CameraManager::Instance(World())) {
    cameras->ChangeCameraUpdateMode(status ? engine::CameraUpdateMethod::SmartUpdate : engine::CameraUpdateMethod::FixedUpdate);
  }
  engine::Log::Info(std::string(status ? "Cutscene started: " : "Cutscene ended: ") + DirectorName(), this);
}

void TimelineManager::SkipButtonHandler(bool skippable) {
  if (SkipButton) SkipButton->GetGameObject().SetActive(skippable);
}

void TimelineManager::SkipCutscene() {
  engine::PlayableDirector* director = playableDirector_.Get();
  if (!director) return;
  engine::Log::Info("Cutscene skipped: " + DirectorName(), this);
  // The constant is negated as a float and then widened, so its rounding is kept: a 10 s director
  // lands at about 9.8999999985 s.
  director->SetTime(director->Duration() + static_cast<double>(-kSkipBeforeEnd));
}

// Gives a placeholder when there is no director, so the log and the watch fields need no check of
// their own.
std::string TimelineManager::DirectorName() const {
  const engine::PlayableDirector* director = playableDirector_.Get();
  return director ? director->GetGameObject().Path() : std::string("(no director)");
}

// The director's name stays after a cutscene ends, since nothing here resets it; IsTimelinePlaying
// tells whether cutscene mode is on.
void TimelineManager::AddWatchFields(engine::TraceRecord& sample) const {
  sample.fields.emplace_back("TimelineManager.IsTimelinePlaying", isTimelinePlaying_);
  sample.fields.emplace_back("TimelineManager.playableDirector", DirectorName());
}

}  // namespace game
