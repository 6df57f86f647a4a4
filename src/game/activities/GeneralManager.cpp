/*
 * Carries out small scene actions on objects it does not own, finding them anew on each call
 * through the HUD, the CharactersManager or the GameManager. No pointer is kept between calls, so
 * a switched character model or a replaced HUD is picked up by the next action. The banner methods
 * meet in PlayBrief, the prop methods in SetProp and the wheelchair methods in WheelChair, and
 * each of these does without an object that is absent.
 */
#include "game/activities/GeneralManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/Text.h"
#include "game/movement/CharactersManager.h"
#include "game/actions/Player_Props.h"
#include "game/hub/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void GeneralManager::Reflect(engine::TypeBuilder<GeneralManager>& t) {
  t.about("Hospital mission actions: the mission brief banner, the player's props and wheelchair, placing the player")
      .op("UpdateMissionBrief", &GeneralManager::UpdateMissionBrief).about("Shows the mission brief with this text; it goes down 7 s later")
      .op("MissionBrief_Up", &GeneralManager::MissionBrief_Up).about("Shows the mission brief again; it goes down 7 s later")
      .op("MissionBriefDown", &GeneralManager::MissionBriefDown).about("Plays the mission brief's \"Down\" state")
      .op("PlayerPropsActivation", &GeneralManager::PlayerPropsActivation).about("Shows the current character's prop of this name")
      .op("PlayerPropsOff", &GeneralManager::PlayerPropsOff).about("Hides the current character's prop of this name")
      .op("SetPlayerPosition", &GeneralManager::SetPlayerPosition).about("Moves and turns the player onto the given transform")
      .op("WheelChairActiveFalse", &GeneralManager::WheelChairActiveFalse).about("Shows (true) or hides (false) the current character's wheelchair")
      .op("WheelChairCharacterActive", &GeneralManager::WheelChairCharacterActive).about("Shows rider variant number n in the current wheelchair");
}
REGISTER_COMPONENT(GeneralManager);

namespace {

// Null when there is no HUD or it has no brief panel; callers treat both cases alike.
engine::GameObject* Brief(engine::World& world) {
  UIManager* hud = UIManager::Instance(world);
  return hud ? hud->missionBrief.Get() : nullptr;
}

}  // namespace

void GeneralManager::UpdateMissionBrief(const std::string& t) {
  engine::GameObject* panel = Brief(World());
  if (!panel) return;
  engine::Transform* first = panel->GetTransform().GetChild(0);
  engine::Text* label = first ? first->GetGameObject().GetComponent<engine::Text>() : nullptr;
  // The old text is cleared before the panel is shown, so the previous brief does not appear with
  // the new one. A panel without a label still plays its banner.
  if (label) label->SetText("");
  panel->SetActive(true);
  PlayBrief("Up");
  if (label) label->SetText(t);
  engine::Log::Info("Mission brief: " + t, this);
  // The method is named by a string, so renaming MissionBriefDown means changing it here and in
  // MissionBrief_Up too.
  Invoke("MissionBriefDown", kMissionBriefTime);
}

// Replays the banner with the text it already holds. It does not activate the panel, so it relies
// on an earlier UpdateMissionBrief, or the scene, having done so.
void GeneralManager::MissionBrief_Up() {
  PlayBrief("Up");
  Invoke("MissionBriefDown", kMissionBriefTime);
}

void GeneralManager::MissionBriefDown() { PlayBrief("Down"); }

void GeneralManager::PlayBrief(const char* state) {
  engine::GameObject* panel = Brief(World());
  engine::Animator* animator = panel ? panel->GetComponent<engine::Animator>() : nullptr;
  // A fade of 0 seconds enters the state at once, without blending from the one before.
  if (animator) animator->CrossFadeInFixedTime(state, 0.0f);
}

void GeneralManager::PlayerPropsActivation(const std::string& name) { SetProp(name, true); }
void GeneralManager::PlayerPropsOff(const std::string& name) { SetProp(name, false); }

// Only direct children of the props root are searched, by exact name, and the first match is the
// one changed. Other props keep their state, so swapping one for another takes a PlayerPropsOff
// and a PlayerPropsActivation.
void GeneralManager::SetProp(const std::string& name, bool active) {
  CharactersManager* characters = CharactersManager::Instance(World());
  if (!characters || !characters->player) return;
  const Player_Props* props = characters->player->GetGameObject().GetComponentInChildren<Player_Props>();
  if (!props || !props->props) return;
  for (engine::Transform* child : props->props->Children()) {
    if (child->GetGameObject().Name() != name) continue;
    child->GetGameObject().SetActive(active);
    return;
  }
  engine::Log::Warning("GeneralManager: " + props->props->GetGameObject().Path() + " has no prop '" + name + "'", this);
}

void GeneralManager::SetPlayerPosition(engine::Transform* t) {
  if (GameManager* hub = GameManager::Instance(World())) hub->SetPlayerPosition(t);
}

engine::Transform* GeneralManager::WheelChair() {
  GameManager* hub = GameManager::Instance(World());
  if (!hub || !hub->Player) return nullptr;
  // The visible model, as for the props: child number "PlayerCharacter" is another once a switch
  // has put the chosen model first.
  const Player_Props* props = hub->Player->GetGameObject().GetComponentInChildren<Player_Props>();
  return props ? props->wheelChair.Get() : nullptr;
}

void GeneralManager::WheelChairActiveFalse(bool a) {
  engine::Transform* chair = WheelChair();
  if (!chair) return;
  chair->GetGameObject().SetActive(a);
  // The local position is reset on each showing, which undoes any shift the chair had picked up
  // against its parent; its rotation is left alone.
  if (a) chair->SetLocalPosition(kWheelChairPosition);
}

// The variants are the children of the chair's first child, counted from 0: with three riders, 2
// shows the third and 3 is logged. Riders shown earlier are not hidden, so a second call with
// another number adds to the first.
void GeneralManager::WheelChairCharacterActive(int a) {
  engine::Transform* chair = WheelChair();
  engine::Transform* riders = chair ? chair->GetChild(0) : nullptr;
  if (!riders) return;
  // The sign is tested before the cast, since -1 as a size_t would become a huge index.
  engine::Transform* rider = a >= 0 ? riders->GetChild(static_cast<size_t>(a)) : nullptr;
  if (!rider) {
    engine::Log::Warning("GeneralManager: " + riders->GetGameObject().Path() + " has no rider variant " + std::to_string(a), this);
    return;
  }
  rider->GetGameObject().SetActive(true);
}

}  // namespace game
