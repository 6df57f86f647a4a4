#pragma once
// A hub and an acting player, as the game's humanoids are built: the Player carries an Animator
// (a controller with the bool "Action", the states "Idle", "None", "Check" and "Wave", and an
// avatar mapping the hands and head to its model's transforms), a HumanoidBehavior, a FullBodyIK,
// a LookAtIK with its handler and a Rigidbody without gravity. "Spot" is a placement at
// (2, 0, 3) facing +X. Tests add their own root objects; `Tally` components record the calls
// that event lists make to them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/FullBodyIK.h"
#include "game/actions/ActionTrigger.h"
#include "game/actions/HumanoidBehavior.h"
#include "game/hub/GameManager.h"
#include "support/GameFixture.h"

namespace characters_test {

// Records what event lists call on it, in one list shared by every Tally.
class Tally : public engine::Component {
 public:
  static std::vector<std::string>& Notes();
  void Note(const std::string& what) { Notes().push_back(what); }
  static void Reflect(engine::TypeBuilder<Tally>& t);
};

inline constexpr std::string_view kActorController = R"(AnimatorController:
  parameters: [{name: Action, type: Bool}]
  clips:
    - {name: Idle, length: 1}
    - {name: Check, length: 2, loop: false, events: [{time: 1.8, function: ActionEvents, parameter: Done}]}
  layers:
    - name: Base Layer
      defaultState: Idle
      states:
        - {name: Idle, clip: Idle}
        - {name: None, clip: Idle}
        - {name: Check, clip: Check}
        - {name: Wave, clip: Idle}
)";

inline constexpr std::string_view kActorAvatar =
    "Avatar:\n  bones: [{bone: RightHand, transform: Hand_R}, {bone: LeftHand, transform: Hand_L}, {bone: Head, transform: Head}]\n";

class ActionTest : public testing_support::GameFixture {
 protected:
  ActionTest() {
    WriteAsset("c/Actor.yaml", kActorController);
    WriteAsset("c/Avatar.yaml", kActorAvatar);
    Tally::Notes().clear();
  }

  // `playerComponents`: further components of the Player, each "      - Type: {...}\n".
  void Build(std::string_view moreObjects, std::string_view playerComponents = {}) {
    LoadScene("A", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    tag: Player
    components:
      - Animator: {controller: c/Actor.yaml, avatar: c/Avatar.yaml}
      - HumanoidBehavior: {CharacterName: Doctor}
      - Rigidbody: {useGravity: false}
      - FullBodyIK: {}
)" + std::string(playerComponents) + R"(    children:
      - name: Model
        transform: {position: [0, 1, 0]}
        children:
          - {name: Hand_R, transform: {position: [0.3, 0, 0.2]}}
          - {name: Hand_L, transform: {position: [-0.3, 0, 0.2]}}
          - {name: Head, transform: {position: [0, 0.7, 0]}}
  - name: Spot
    transform: {position: [2, 0, 3], rotation: [0, 90, 0]}
  - name: Probe
    components: [Tally: {}]
)" + std::string(moreObjects));
  }

  game::GameManager& Hub() { return *Object("Hub").GetComponent<game::GameManager>(); }
  size_t Ticks() { return Hub().m_TickUpdate.Count(); }
  engine::Transform& Player() { return Object("Player").GetTransform(); }
  engine::Animator& Anim() { return *Object("Player").GetComponent<engine::Animator>(); }
  game::HumanoidBehavior& Behavior() { return *Object("Player").GetComponent<game::HumanoidBehavior>(); }
  engine::FullBodyIK& Body() { return *Object("Player").GetComponent<engine::FullBodyIK>(); }
  game::ActionTrigger& Trigger(std::string_view path) { return *Object(path).GetComponent<game::ActionTrigger>(); }
  static std::vector<std::string>& Notes() { return Tally::Notes(); }
};

}  // namespace characters_test
