#pragma once
// GeneralManager: the hospital missions' small scene actions, wired from event lists and
// animation events: the mission brief banner (the HUD's missionBrief panel: its first child holds
// the text label, its animator has the states "Up" and "Down"), the current character model's
// props and wheelchair, and moving the player onto a marked spot.
//
// The banner goes down 7 s (game time) after each UpdateMissionBrief or MissionBrief_Up; a later
// call does not cancel an earlier one's "Down", so two calls 3 s apart play "Down" 7 s after each.
// "Down" leaves the panel active.
//
// The current model, for the props and the wheelchair alike: the first Player_Props on the player
// object or its active children (the visible model). Missing objects skip the step; a prop or
// rider that does not exist is logged.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class Player_Props;

class GeneralManager : public engine::Component {
 public:
  static constexpr float kMissionBriefTime = 7.0f;  // s the banner stays up
  static constexpr engine::Vec3 kWheelChairPosition{0.0f, 0.57f, 0.75f};

  void UpdateMissionBrief(const std::string& t);
  void MissionBrief_Up();
  void MissionBriefDown();
  void PlayerPropsActivation(const std::string& name);
  void PlayerPropsOff(const std::string& name);
  void SetPlayerPosition(engine::Transform* t);
  void WheelChairActiveFalse(bool a);
  void WheelChairCharacterActive(int a);

  static void Reflect(engine::TypeBuilder<GeneralManager>& t);

 private:
  void PlayBrief(const char* state);
  void SetProp(const std::string& name, bool active);
  // May be absent.
  engine::Transform* WheelChair();
};

}  // namespace game
