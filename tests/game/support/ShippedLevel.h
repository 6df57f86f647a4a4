#pragma once
// The shipped content's gameplay scene at a chosen level, walked by holding the stick forward as
// a player would (no main camera in the scene yet, so forward is +Z).

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/PrefKeys.h"
#include "support/GameFixture.h"

namespace testing_support {

class ShippedLevelFixture : public GameFixture {
 protected:
  ShippedLevelFixture() : GameFixture("content") {
    engine::ProjectSettings::Read(World().Assets()).Apply(Graph().LayerNames());
  }
  // Loads the gameplay scene with `level` stored and unlocked, and runs its first two frames.
  void StartLevel(int level) {
    game::WritePref(World(), game::PrefKeys::Activity, level);
    game::WritePref(World(), game::PrefKeys::UnLockedActivity, level);
    World().Scenes().LoadSceneNow("Gameplay");
    Frames(2);
  }
  engine::Transform& Player() { return Object("Player").GetTransform(); }
  // Walks the player along +Z until it passes `z` (or a time limit), then lets go of the stick.
  void WalkTo(float z) {
    stick_.vertical = 1.0f;
    for (int frame = 0; Player().Position().z < z && frame < 900; ++frame) Frames(1);
    stick_.vertical = 0.0f;
  }

 private:
  // The stick's vertical axis as the test holds it.
  struct Stick final : engine::InputSource {
    float vertical = 0.0f;
    float reported = 0.0f;
    void Poll(int64_t, double, std::vector<Event>& events) override {
      if (vertical == reported) return;
      events.push_back({Event::Kind::SetAxis, "Vertical", vertical});
      reported = vertical;
    }
  };
  Stick& stick_ = World().GetInput().AddSource(std::make_unique<Stick>());
};

}  // namespace testing_support
