#pragma once
// Autopilot: plays through the same UI a person uses, pressing through the scene's EventSystem
// (so it is blocked whenever a player's touches would be). Each frame it looks at what is on
// screen and, after a human-like pause of a second, presses what a player would press:
// - the main menu's Play;
// - on the level selection, Next or Previous until the chosen level's page has come to rest,
//   then that level's button (the chosen level: `level`, or the highest unlocked one). A page
//   offers the level its button's Select_Level call names. When no page offers the chosen level,
//   or its page shows it locked, the autopilot says so and stops the run (World::RequestStop),
//   and Failed() is true: the run did not do what was asked;
// - in gameplay, the action button when it is shown, and Next on the completion panel; while
//   neither is up it walks the player with the stick (AutopilotStick.h) to the nearest trigger
//   zone that has something to do when the player enters and that it has not reached yet, along
//   the guidance line's corners when the line leads there;
// - in a conversation, the dialogue panel's continue button (the one wired to
//   DialogueManager.DisplayNextSentence), once the line shown is fully typed;
// - in a skippable cutscene, the skip button, only when asked to (`skipCutscenes`).
// Next comes first, then the continue button, the skip button and the action button.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {
class Button;
class GameObject;
class InputRecorder;
class World;
}

namespace game {
class ScrollSnapRect;
class TriggerEvents;
}

namespace app {

class AutopilotStick;

class Autopilot final : public engine::EngineSystem {
 public:
  static constexpr double kReactionSeconds = 1.0;
  // Plays `world`, whose system it becomes: world.AddSystem<Autopilot>(world). Its presses are
  // reported to `recorder` (play --record) as clicks, when there is one; it must outlive them.
  // `level` is the level to choose on the level selection (a level index, as "Activity" holds
  // it); negative: the highest unlocked one a page offers.
  // `skipCutscenes`: press the skip button of skippable cutscenes (otherwise they play through).
  // Zones and the guidance line's corners count as reached within this distance, along the ground.
  static constexpr float kReachedMetres = 0.5f;
  // The guidance line is followed when it ends this close to the zone walked to.
  static constexpr float kLineToZoneMetres = 2.0f;
  explicit Autopilot(engine::World& world, engine::InputRecorder* recorder = nullptr, int level = -1,
                     bool skipCutscenes = false);
  void AfterLateUpdate(float deltaTime) override;
  // Whether the chosen level could not be chosen (no page offers it, or it is locked).
  bool Failed() const { return failed_; }

 private:
  void ChooseLevel(game::ScrollSnapRect& selection, double now);
  // Says why the chosen level cannot be played and stops the run.
  void GiveUp(const std::string& why);
  // The continue button of an open conversation whose line is fully typed; absent otherwise.
  engine::Button* ContinueButton();
  // The skip button of the cutscene playing, when it is shown and skipping is asked for.
  engine::Button* SkipButton();
  // Presses `button` once it has been pressable for kReactionSeconds; `again`: a control a
  // player presses repeatedly (paging), otherwise each button is pressed once while it stays
  // shown (in gameplay, once per showing).
  void Consider(engine::Button* button, const std::string& what, double now, bool again = false);
  // Walks the player toward the next zone, or releases the stick when there is none.
  void Steer();
  game::TriggerEvents* NextZone(const engine::GameObject& player) const;
  // Where to walk from `at` toward `zone`: the guidance line's next corner when the line leads
  // there, else the zone itself.
  engine::Vec3 Waypoint(engine::Vec3 at, engine::Vec3 zone);

  engine::World& world_;
  engine::InputRecorder* recorder_;
  int level_;
  bool skipCutscenes_;
  engine::Ref<engine::Button> waitingFor_;
  engine::Ref<engine::Button> pressed_;
  double seenSince_ = 0.0;
  bool failed_ = false;
  AutopilotStick& stick_;
  std::vector<engine::Ref<game::TriggerEvents>> reached_;
  engine::Ref<game::TriggerEvents> walkingTo_;
  std::vector<engine::Vec3> route_;  // the guidance line's corners being followed
  size_t corner_ = 1;
};

}  // namespace app
