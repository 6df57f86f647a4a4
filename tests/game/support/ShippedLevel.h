#pragma once
// The shipped content's gameplay scene at a chosen level, walked by moving the player's rigid
// body (no game code reads movement input yet).

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/PrefKeys.h"
#include "support/GameFixture.h"

namespace testing_support {

class ShippedLevelFixture : public GameFixture {
 protected:
  ShippedLevelFixture() : GameFixture("content") {
    engine::GameSettings::Read(World().Assets()).Apply(Graph().LayerNames());
  }
  // Loads the gameplay scene with `level` stored and unlocked, and runs its first two frames.
  void StartLevel(int level) {
    game::WritePref(World(), game::PrefKeys::Activity, level);
    game::WritePref(World(), game::PrefKeys::UnLockedActivity, level);
    World().Scenes().LoadSceneNow("Gameplay");
    Frames(2);
  }
  engine::Transform& Player() { return Object("Player").GetTransform(); }
  // Walks the player along +Z at 2 m/s until it passes `z` (or a time limit).
  void WalkTo(float z) {
    engine::Rigidbody& body = *Object("Player").GetComponent<engine::Rigidbody>();
    for (int frame = 0; Player().Position().z < z && frame < 600; ++frame) {
      body.velocity = {0.0f, body.velocity.y, 2.0f};
      Frames(1);
    }
  }
};

}  // namespace testing_support
