#pragma once
// A character on a 40 m floor, as the game's characters are built: an Animator with a small
// controller that has every parameter and state the controller's contract names, a Rigidbody, a
// capsule standing on the object's origin, a CharacterController with a three-probe Grounder,
// and a GrounderIK on a child. A driver component calls Move every frame, as the player's input
// does. A wall on layer 9 (the forward mask) can be added ahead.

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ik/GrounderIK.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/CharacterController.h"
#include "support/GameFixture.h"

namespace characters_test {

// Calls Move(move, jump) in its Update; `jump` is sent once.
class MoveDriver : public engine::Component {
 public:
  engine::Vec3 move{0.0f};
  bool jump = false;
  bool on = true;
  static void Reflect(engine::TypeBuilder<MoveDriver>&) {}

 protected:
  void Update() override {
    if (!on) return;
    GetComponent<game::CharacterController>()->Move(move, jump);
    jump = false;
  }
};

inline constexpr std::string_view kController = R"(AnimatorController:
  parameters:
    - {name: Jumping, type: Bool}
    - {name: Interacting, type: Bool}
    - {name: Walk, type: Float}
    - {name: Run, type: Float, default: 50}
    - {name: Turn, type: Float}
    - {name: OnGround, type: Bool}
    - {name: CanMove, type: Bool}
    - {name: JumpHeight, type: Float}
    - {name: JumpForward, type: Float}
    - {name: AngleDeltaRad, type: Float}
  clips:
    - {name: Idle, length: 1}
    - {name: Walk, length: 1, velocity: [0, 0, 1.5]}
    - {name: Jump, length: 0.5, loop: false}
    - {name: Land, length: 2, loop: false}
  layers:
    - name: Base Layer
      states:
        - {name: Idle, clip: Idle}
        - {name: Walking, clip: Walk}
        - {name: Jump, clip: Jump, callbacks: [{on: Enter, parameter: Jumping, value: 1}]}
        - {name: Land, clip: Land}
        - {name: RunLand, clip: Land}
)";

class CharacterTest : public testing_support::GameFixture {
 protected:
  CharacterTest() {
    WriteAsset("c/Doc.yaml", kController);
    WriteAsset("c/Grounder.yaml", "Grounder: {GroundCheckOffset: [[0, 0, 0.2], [-0.15, 0, -0.1], [0.15, 0, -0.1]]}\n");
    WriteAsset("c/NoProbes.yaml", "Grounder: {GroundCheckOffset: []}\n");
  }

  struct Setup {
    std::string animator = "c/Doc.yaml";
    std::string grounder = "c/Grounder.yaml";
    std::string controller;  // further CharacterController fields, each starting ", "
    std::string components = "      - MoveDriver: {}\n";  // further components of the character
    std::string more;        // further root objects
    float height = 0.0f;     // of the character's origin; the floor's top is at 0

    Setup& Animator(std::string path) { animator = std::move(path); return *this; }
    Setup& Grounder(std::string path) { grounder = std::move(path); return *this; }
    Setup& Controller(std::string fields) { controller = std::move(fields); return *this; }
    Setup& Components(std::string text) { components = std::move(text); return *this; }
    Setup& More(std::string objects) { more = std::move(objects); return *this; }
    Setup& Height(float h) { height = h; return *this; }
  };
  void Build(const Setup& setup) {
    LoadScene("C", R"(objects:
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [40, 1, 40]}]
  - name: Doc
    layer: 8
    transform: {position: [0, )" + std::to_string(setup.height) + R"(, 0]}
    components:
      - Animator: {controller: )" + setup.animator + R"(}
      - Rigidbody: {mass: 70}
      - CapsuleCollider: {radius: 0.3, height: 1.8, center: [0, 0.9, 0]}
      - CharacterController: {m_Grounder: )" + setup.grounder + R"(, GroundMask: [Default], ForwardMask: [9],
                              ForwarCastHeight: 0.5, ForwarCastDistance: 1)" + setup.controller + R"(}
)" + setup.components + R"(    children:
      - {name: Feet, components: [GrounderIK: {}]}
)" + setup.more);
  }
  void Build() { Build(Setup{}); }
  // Its near face is 0.7 m ahead of the character's start, inside the forward probe's 1 m.
  static constexpr std::string_view kWall = R"(  - name: Wall
    layer: 9
    transform: {position: [0, 1, 0.8]}
    components: [BoxCollider: {size: [4, 2, 0.2]}]
)";

  game::CharacterController& Controller() { return *Object("Doc").GetComponent<game::CharacterController>(); }
  engine::Animator& Anim() { return *Object("Doc").GetComponent<engine::Animator>(); }
  engine::Rigidbody& Body() { return *Object("Doc").GetComponent<engine::Rigidbody>(); }
  MoveDriver& Driver() { return *Object("Doc").GetComponent<MoveDriver>(); }
  engine::Transform& Doc() { return Object("Doc").GetTransform(); }
  float IkWeight() { return Object("Doc/Feet").GetComponent<engine::GrounderIK>()->weight; }
};

}  // namespace characters_test
