#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/navigation/PathTarget.h"
#include "support/GameFixture.h"

namespace navigation_test {
namespace {

class HospitalTest : public testing_support::GameFixture {
 protected:
  HospitalTest() : GameFixture("content") {}
};

TEST_F(HospitalTest, EveryPathTargetIsReachableFromReception) {
  World().Scenes().LoadSceneNow("Hospital");
  engine::NavigationSystem& nav = *engine::NavigationSystem::Of(World());
  const std::vector<game::PathTarget*> targets = Graph().FindObjectsOfType<game::PathTarget>(true);
  ASSERT_EQ(targets.size(), 4u);
  for (const game::PathTarget* target : targets) {
    EXPECT_FALSE(target->GetGameObject().ActiveSelf()) << "waits for its mission step";
    const engine::NavPath path = nav.FindPath({-6, 0, -14}, target->GetTransform().Position());
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << target->GetGameObject().Name();
  }
  // Into ward B only through its door (z 10..12 in the corridor's west wall).
  const engine::NavPath toWard = nav.FindPath({0, 0, -14}, {-8, 0, 9});
  bool throughDoor = false;
  for (const engine::Vec3& c : toWard.corners) throughDoor |= c.x > -3.0f && c.x < -1.0f && c.z > 10.0f && c.z < 12.0f;
  EXPECT_TRUE(throughDoor);
  EXPECT_EQ(nav.FindPath({0, 0, -14}, {8, 0, -5}).status, engine::NavPathStatus::Invalid) << "no floor there";
}

}  // namespace
}  // namespace navigation_test
