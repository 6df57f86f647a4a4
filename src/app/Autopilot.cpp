/*
 * Runs once per frame after the world's late update and does at most one thing: choose a level,
 * press a button or move the stick. AfterLateUpdate asks which screen is up, in a fixed order, and
 * hands the button it finds to Consider, which makes the press. Consider spreads a press over
 * several frames: waitingFor_ and seenSince_ hold the button being watched and since when, and
 * pressed_ blocks a second press of the same button. With nothing to press in gameplay, Steer
 * walks toward the zone NextZone picks, past the corners Waypoint keeps in route_ and corner_, and
 * reached_ remembers the zones done.
 */
#include "app/Autopilot.h"

#include "app/AutopilotStick.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/World.h"
#include "engine/inputscript/InputRecorder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/activities/TriggerEvents.h"
#include "game/movement/ControllerInputManager.h"
#include "game/flow/MainMenu.h"
#include "game/hub/GameManager.h"
#include "game/navigation/PathManager.h"
#include "game/flow/ScrollSnapRect.h"
#include "game/progress/PrefKeys.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {
// Null goes in and comes out as null, so lookups can be chained without a check between them; a
// hidden, disabled or greyed-out button counts as no button.
engine::Button* Pressable(engine::Button* button) {
  return button && button->IsActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

engine::Button* ButtonOn(const engine::GameObject* object) {
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

engine::Button* NextButtonOf(const engine::GameObject* panel) {
  if (!panel || !panel->ActiveInHierarchy()) return nullptr;
  const engine::Transform* next = panel->GetTransform().Find("Next");
  return next ? next->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

// The button the designer wired to `type`.`operation`.
engine::Button* WiredButton(engine::SceneGraph& graph, std::string_view type, std::string_view operation) {
  // The first button with a matching call decides: when it cannot be pressed the answer is null,
  // and later buttons are not tried.
  for (engine::Button* button : graph.FindObjectsOfType<engine::Button>()) {
    for (const engine::PersistentCall& call : button->OnClick().PersistentCalls()) {
      if (call.type && call.op && call.type->Name() == type && call.op->name == operation) return Pressable(button);
    }
  }
  return nullptr;
}

// Whether entering `zone` does anything for `player`.
bool HasWorkFor(const game::TriggerEvents& zone, const engine::GameObject& player) {
  // The tag test comes first: a zone that does not react to the player's tag is no target,
  // whatever is wired to it.
  const auto& tags = zone.TriggerTags;
  if (std::find(tags.begin(), tags.end(), player.Tag()) == tags.end()) return false;
  return !zone.OnTriggerEnterEvent.PersistentCalls().empty() || zone.OnEnterConditionalEvents.Get();
}

// Drops the height, so that a zone whose origin sits above or below the player's feet can still
// come within reach.
engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0.0f, v.z}; }

// The level a level-selection page offers: the argument of its button's Select_Level call; -1
// for a page without one.
int LevelOffered(const engine::GameObject* page) {
  // Goes through ButtonOn and not Pressable, so that a page with a locked button still tells its
  // level. ChooseLevel needs this to tell a locked level from one that no page offers.
  engine::Button* button = ButtonOn(page);
  if (!button) return -1;
  for (const engine::PersistentCall& call : button->OnClick().PersistentCalls()) {
    if (call.type && call.op && call.type->Name() == "ScrollSnapRect" && call.op->name == "Select_Level" &&
        call.argument.kind == engine::ArgKind::Int) {
      return call.argument.intValue;
    }
  }
  return -1;
}

// "0, 1, 2 and 3".
std::string ListOf(const std::vector<int>& levels) {
  // The separator goes before each entry but the first: for levels 4 and 7, i = 1 is the last
  // index, so the text is "4 and 7" without a comma.
  std::string text;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i) text += i + 1 == levels.size() ? " and " : ", ";
    text += std::to_string(levels[i]);
  }
  return text.empty() ? "none" : text;
}
}  // namespace

Autopilot::Autopilot(engine::World& world, engine::InputRecorder* recorder, int level, bool skipCutscenes)
    : world_(world),
      recorder_(recorder),
      level_(level),
      skipCutscenes_(skipCutscenes),
      stick_(world.GetInput().AddSource(std::make_unique<AutopilotStick>())) {}

void Autopilot::AfterLateUpdate(float) {
  const double now = world_.GetTime().UnscaledTime();
  // The level selection and the main menu both end the frame here, even when nothing on them can
  // be pressed yet, so the gameplay code below does not run behind them.
  if (game::ScrollSnapRect* selection = game::ScrollSnapRect::Instance(world_)) {
    ChooseLevel(*selection, now);
    return;
  }
  if (world_.Graph().FindObjectOfType<game::MainMenu>()) {
    if (engine::Button* play = WiredButton(world_.Graph(), "MainMenu", "Play")) Consider(play, "Play", now);
    return;
  }
  game::UIManager* hud = game::UIManager::Instance(world_);
  if (!hud) return;
  // The branches release the stick before the pause starts, because its axes keep their last
  // values: the player would otherwise walk on while the button is being considered.
  if (engine::Button* next = Pressable(NextButtonOf(hud->MissionCompletePanel.Get()))) {
    stick_.Release();
    Consider(next, "Next", now);
  } else if (engine::Button* more = ContinueButton()) {
    // Passes `again`, since one button continues every sentence of a conversation; with a single
    // press allowed, the second sentence would stay up.
    stick_.Release();
    Consider(more, "continue", now, true);
  } else if (engine::Button* skip = SkipButton()) {
    stick_.Release();
    Consider(skip, "skip", now, true);
  } else if (engine::Button* action = Pressable(hud->ActionButton.Get())) {
    stick_.Release();
    Consider(action, "the action button", now);
  } else {
    // Nothing to press: a button pressed before and hidden since may be armed again later (the
    // action button of a level's next interaction point), and is pressed again when it shows.
    waitingFor_.Reset();
    pressed_.Reset();
    Steer();
  }
}

engine::Button* Autopilot::ContinueButton() {
  const game::DialogueManager* dialogue = game::DialogueManager::Instance(world_);
  if (!dialogue || !dialogue->IsDialoging() || !dialogue->SentenceTyped()) return nullptr;
  return WiredButton(world_.Graph(), "DialogueManager", "DisplayNextSentence");
}

engine::Button* Autopilot::SkipButton() {
  const game::TimelineManager* cutscenes = skipCutscenes_ ? game::TimelineManager::Instance(world_) : nullptr;
  if (!cutscenes || !cutscenes->IsTimelinePlaying()) return nullptr;
  return Pressable(cutscenes->SkipButton.Get());
}

void Autopilot::Steer() {
  const game::GameManager* hub = game::GameManager::Instance(world_);
  // A missing hub, player or controller ends up as no zone, so all of these release the stick
  // below.
  const engine::GameObject* player = hub && hub->Player ? &hub->Player->GetGameObject() : nullptr;
  const auto* controller = player ? player->GetComponent<game::ControllerInputManager>() : nullptr;
  game::TriggerEvents* zone = controller ? NextZone(*player) : nullptr;
  if (!zone) {
    stick_.Release();
    walkingTo_.Reset();
    return;
  }
  if (walkingTo_.Get() != zone) {
    walkingTo_ = engine::Ref<game::TriggerEvents>(zone);
    engine::Log::Info("Autopilot walks to " + zone->GetGameObject().Path());
  }
  const engine::Vec3 at = player->GetTransform().Position();
  // Arrival is noted here and not when the zone fires. NextZone skips the zone from the next frame
  // on, and as nothing is taken out of reached_, the autopilot does not head for it again.
  if (glm::length(Flat(zone->GetTransform().Position() - at)) <= kReachedMetres) {
    reached_.emplace_back(zone);
    stick_.Release();
    return;
  }
  const engine::Vec3 way = Flat(Waypoint(at, zone->GetTransform().Position()) - at);
  // Normalizing a zero-length vector would give NaN axes; the stick keeps its last push for this
  // frame instead.
  if (glm::length(way) < 1e-4f) return;
  // The stick is read relative to the camera's heading (world axes without a camera).
  const engine::Transform* camera = controller->Camera();
  // The camera's axes are flattened and normalized again, so that a camera tilted down does not
  // weaken the push.
  const engine::Vec3 forward = camera ? engine::SafeNormalize(Flat(camera->Forward())) : engine::Vec3(0, 0, 1);
  const engine::Vec3 right = camera ? engine::SafeNormalize(Flat(camera->Right())) : engine::Vec3(1, 0, 0);
  const engine::Vec3 heading = glm::normalize(way);
  // Without a camera, a way of (3, 0, 4) has the heading (0.6, 0, 0.8) and pushes 0.6 horizontally
  // and 0.8 vertically.
  stick_.Push(glm::dot(heading, right), glm::dot(heading, forward));
}

engine::Vec3 Autopilot::Waypoint(engine::Vec3 at, engine::Vec3 zone) {
  const game::PathManager* guide = game::PathManager::Instance(world_);
  if (!guide || guide->corners.size() < 2 || glm::length(Flat(guide->corners.back() - zone)) > kLineToZoneMetres) {
    return zone;
  }
  // Progress along the line is kept while its corners stay equal; a changed line starts over at
  // corner 1, past its starting point. Corners within reach are then skipped: with corners 0, 3
  // and 6 m along a straight line and the player at 2.7 m, corner 1 is 0.3 m away, so corner 2 is
  // the target.
  if (guide->corners != route_) {
    route_ = guide->corners;
    corner_ = 1;
  }
  while (corner_ < route_.size() && glm::length(Flat(route_[corner_] - at)) <= kReachedMetres) ++corner_;
  return corner_ < route_.size() ? route_[corner_] : zone;
}

// The nearest zone with something to do on entering that has not been reached yet.
game::TriggerEvents* Autopilot::NextZone(const engine::GameObject& player) const {
  game::TriggerEvents* nearest = nullptr;
  float best = 0.0f;
  for (game::TriggerEvents* zone : world_.Graph().FindObjectsOfType<game::TriggerEvents>()) {
    if (!zone->IsActiveAndEnabled() || !HasWorkFor(*zone, player)) continue;
    if (std::any_of(reached_.begin(), reached_.end(), [&](const auto& r) { return r.Get() == zone; })) continue;
    const float distance = glm::length(Flat(zone->GetTransform().Position() - player.GetTransform().Position()));
    // `!nearest` lets the first candidate in whatever its distance, as best starts at 0; on a tie
    // the earlier zone stays.
    if (!nearest || distance < best) {
      nearest = zone;
      best = distance;
    }
  }
  return nearest;
}

void Autopilot::ChooseLevel(game::ScrollSnapRect& selection, double now) {
  // While the pages still slide nothing is considered, so the pause before the next press starts
  // after the page has come to rest.
  if (failed_ || selection.Levels.empty() || selection.IsEasing()) return;
  std::vector<int> offered;  // by page
  for (const engine::Ref<engine::GameObject>& page : selection.Levels) offered.push_back(LevelOffered(page.Get()));
  int wanted = -1;  // the page
  if (level_ >= 0) {
    const auto found = std::find(offered.begin(), offered.end(), level_);
    if (found == offered.end()) {
      std::vector<int> levels;
      std::copy_if(offered.begin(), offered.end(), std::back_inserter(levels), [](int l) { return l >= 0; });
      GiveUp("no page offers level " + std::to_string(level_) + " (the pages offer levels " + ListOf(levels) + ")");
      return;
    }
    wanted = static_cast<int>(found - offered.begin());
  } else {
    // The highest unlocked level a page offers; past every page, the last page.
    const int unlocked = game::ReadPref(world_, game::PrefKeys::UnLockedActivity);
    // With pages offering 0, 1, 2, 3 and level 2 unlocked, wanted moves through pages 0, 1 and 2
    // and stays there, since 3 is above the limit. Of two pages with the same level the first is
    // kept.
    for (size_t page = 0; page < offered.size(); ++page) {
      if (offered[page] >= 0 && offered[page] <= unlocked && (wanted < 0 || offered[page] > offered[static_cast<size_t>(wanted)])) {
        wanted = static_cast<int>(page);
      }
    }
    // Reached when no page offers an unlocked level: the unlocked number then serves as the page
    // index, so 7 with four pages gives page 3. Levels is not empty here, which keeps the clamp's
    // upper bound at 0 or more.
    if (wanted < 0) wanted = std::clamp(unlocked, 0, static_cast<int>(offered.size()) - 1);
  }
  const int page = selection.CurrentPage();
  if (page < wanted) {
    Consider(Pressable(ButtonOn(selection.nextButton.Get())), "the next page", now, true);
    return;
  }
  if (page > wanted) {
    Consider(Pressable(ButtonOn(selection.prevButton.Get())), "the previous page", now, true);
    return;
  }
  const int level = offered[static_cast<size_t>(wanted)];
  const std::string name = "level " + std::to_string(level >= 0 ? level : wanted);
  engine::Button* button = ButtonOn(selection.Levels[static_cast<size_t>(wanted)].Get());
  // A button that is there but cannot be pressed means locked. A page without a button is not a
  // failure: Consider gets null and waits.
  if (button && !Pressable(button)) {
    GiveUp(name + " is locked");
    return;
  }
  Consider(Pressable(button), name, now);
}

void Autopilot::GiveUp(const std::string& why) {
  // Keeps ChooseLevel from giving up again, and logging again, in frames that still run before the
  // stop takes effect.
  failed_ = true;
  waitingFor_.Reset();
  engine::Log::Info("Autopilot: " + why + "; stopping");
  world_.RequestStop();
}

void Autopilot::Consider(engine::Button* button, const std::string& what, double now, bool again) {
  // Losing sight of the button drops the wait, so the full pause starts again when it comes back.
  if (!button) {
    waitingFor_.Reset();
    return;
  }
  if (pressed_.Get() == button) return;  // once is enough: the scene it acts on may still be unloading
  // The first sighting only starts the clock: a button seen at 10.0 s is pressed in the first
  // frame at 11.0 s or later. A different button restarts it.
  if (waitingFor_.Get() != button) {
    waitingFor_ = engine::Ref<engine::Button>(button);
    seenSince_ = now;
    engine::Log::Info("Autopilot sees " + what);
    return;
  }
  if (now - seenSince_ < kReactionSeconds) return;
  engine::EventSystem* events = engine::EventSystem::Current(world_.Graph());
  if (!events) return;  // input is blocked, for a player too
  // With `again`, the same button has to be seen anew before its next press, which keeps repeated
  // presses at least kReactionSeconds apart.
  waitingFor_.Reset();
  if (!again) pressed_ = engine::Ref<engine::Button>(button);
  engine::Log::Info("Autopilot presses " + what);
  // Recorded after the checks above, so that the file holds no click that was held back, and
  // before the press, whose handlers may change the scene the path is read from.
  if (recorder_) recorder_->Click(button->GetGameObject().Path());
  events->Press(button->GetGameObject());
}

}  // namespace app
