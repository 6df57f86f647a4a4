/*
 * Checks routes and walking in the shipped Hospital scene, first loaded alone and then inside
 * running levels. The tests ask the world's navigation system for a path between two points and
 * judge it by its status and corners, or let the nurse walk and sample her position. Level tests
 * start a level and then wait for the Hospital scene, which arrives some frames later, so nothing
 * may query its rooms before that wait ends. The last group also counts mesh builds, because
 * levels are expected to run on baked tiles alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavBuild.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/navigation/AIController.h"
#include "game/navigation/PathTarget.h"
#include "game/support/ShippedLevel.h"
#include "support/GameFixture.h"

namespace navigation_test {
namespace {

class HospitalTest : public testing_support::GameFixture {
 protected:
  // The layer names go in while the fixture is constructed, so they are in place before a test
  // body loads a scene.
  HospitalTest() : GameFixture("content") { engine::ProjectSettings::Read(World().Assets()).Apply(Graph().LayerNames()); }
};

TEST_F(HospitalTest, EveryPathTargetIsReachableFromReception) {
  World().Scenes().LoadSceneNow("Hospital");
  engine::NavigationSystem& nav = *engine::NavigationSystem::Of(World());
  // The argument true includes inactive objects. Every target is expected to be inactive here, so
  // a search of active objects alone would find none.
  const std::vector<game::PathTarget*> targets = Graph().FindObjectsOfType<game::PathTarget>(true);
  ASSERT_EQ(targets.size(), 4u);
  for (const game::PathTarget* target : targets) {
    EXPECT_FALSE(target->GetGameObject().ActiveSelf()) << "waits for its mission step";
    // An inactive target still has a position, which is all the query needs.
    const engine::NavPath path = nav.FindPath({-6, 0, -14}, target->GetTransform().Position());
    EXPECT_EQ(path.status, engine::NavPathStatus::Complete) << target->GetGameObject().Name();
  }
  // Into ward B only through its door (z 10..12 in the corridor's west wall).
  const engine::NavPath toWard = nav.FindPath({0, 0, -14}, {-8, 0, 9});
  // A route bends at the edges of an opening, so a corner inside this box shows that it used the
  // door.
  bool throughDoor = false;
  for (const engine::Vec3& c : toWard.corners) throughDoor |= c.x > -3.0f && c.x < -1.0f && c.z > 10.0f && c.z < 12.0f;
  EXPECT_TRUE(throughDoor);
  // Invalid means an end has no walkable ground. Partial, used further down, means that both ends
  // have ground but no route joins them.
  EXPECT_EQ(nav.FindPath({0, 0, -14}, {8, 0, -5}).status, engine::NavPathStatus::Invalid) << "no floor there";
}

// The ward round: the player starts in the treatment room, the nurse at reception.
class HospitalNurseTest : public testing_support::ShippedLevelFixture {
 protected:
  HospitalNurseTest() {
    // The wait below stops at frame 600 even if the Hospital never arrives, so a failed load ends
    // in a failed test and not in an endless loop.
    StartLevel(1);
    while (!Graph().FindScene("Hospital") && Time().FrameCount() < 600) Frames(1);
    Frames(2);
  }
  engine::Transform& Nurse() { return Object("Nurse").GetTransform(); }
  // Height is left out, so the result is the distance over the floor.
  float FromPlayer() {
    const engine::Vec3 d = Nurse().Position() - Player().Position();
    return glm::length(engine::Vec2(d.x, d.z));
  }
  // Runs until the nurse has come to the player (at most `seconds`); false when she never did.
  bool NurseArrives(double seconds) {
    // Time moves before each check, so an arrival left over from an earlier walk isn't reported
    // before the controller has had a step to react. A limit of 30 s gives 120 checks.
    for (double t = 0; t < seconds; t += 0.25) {
      Seconds(0.25);
      if (Object("Nurse").GetComponent<game::AIController>()->ReachDestination()) return true;
    }
    return false;
  }
};

TEST_F(HospitalNurseTest, TheNurseWalksFromReceptionToThePlayerAndFollowsHer) {
  EXPECT_EQ(Object("Nurse").GetComponent<game::AIController>()->target.Get(), &Player());
  // Up the corridor and in through the treatment room's door (z 4..6 in the corridor's east wall).
  bool throughDoor = false;
  // At most 200 steps of 0.25 s, or 50 s. The loop is written out because each step must sample
  // the position. The box is 1 m wide in x, so a walker slower than 4 m/s can't cross it between
  // two samples.
  for (int i = 0; i < 200 && !Object("Nurse").GetComponent<game::AIController>()->ReachDestination(); ++i) {
    Seconds(0.25);
    const engine::Vec3 at = Nurse().Position();
    throughDoor |= at.x > 1.5f && at.x < 2.5f && at.z > 3.5f && at.z < 6.5f;
  }
  EXPECT_TRUE(throughDoor);
  EXPECT_NEAR(FromPlayer(), 2.0f, 0.5f);
  EXPECT_NEAR(Nurse().Position().y, 0.0f, 0.05f) << "on the floor, walking like the player";

  Player().SetPosition({6, 0, 2});  // the player walks across the room
  ASSERT_TRUE(NurseArrives(30.0));
  EXPECT_NEAR(FromPlayer(), 2.0f, 0.5f);
}

// Gameplay as each level starts it, until its environment (the Hospital) is in.
class GameplayNavigationTest : public testing_support::ShippedLevelFixture {
 protected:
  engine::NavigationSystem& Nav() { return *engine::NavigationSystem::Of(World()); }
  // Returns even when the Hospital never came in, so callers must check for the scene or for a
  // route.
  void StartWithHospital(int level) {
    StartLevel(level);
    while (!Graph().FindScene("Hospital") && Time().FrameCount() < 600) Frames(1);
    Frames(1);
  }
};

TEST_F(GameplayNavigationTest, EveryLevelStartsOnBakedTilesWithoutAMeshBuild) {
  // This counter covers the whole process and may already be above zero from other tests, so only
  // its change counts.
  const int64_t before = engine::NavBuildsStarted();
  for (int level = 0; level <= 6; ++level) {
    StartWithHospital(level);
    ASSERT_NE(Graph().FindScene("Hospital"), nullptr) << "level " << level;
    EXPECT_TRUE(Nav().MeshWasBaked()) << "level " << level;
    EXPECT_EQ(Nav().FindPath({0, 0, -14}, {-8, 0, 9}).status, engine::NavPathStatus::Complete) << "level " << level;
  }
  EXPECT_EQ(Nav().BuildsStarted(), 0);
  EXPECT_EQ(engine::NavBuildsStarted(), before) << "no Recast build anywhere in the process";
}

TEST_F(GameplayNavigationTest, ARouteThroughTheHospitalExistsOnlyWhileItIsLoaded) {
  StartWithHospital(3);
  const engine::Vec3 reception(0, 0, -14), wardB(-8, 0, 9), desk(30, 0, 0), bed(30, 0, 8);
  EXPECT_EQ(Nav().FindPath(reception, wardB).status, engine::NavPathStatus::Complete);
  EXPECT_EQ(Nav().FindPath(desk, bed).status, engine::NavPathStatus::Complete) << "the triage yard, Gameplay's own";
  EXPECT_EQ(Nav().FindPath(reception, desk).status, engine::NavPathStatus::Partial) << "the building is closed to the yard";

  // Unloading takes away the ground under the reception, so the same query turns from Complete to
  // Invalid while the yard's route stays.
  ASSERT_TRUE(World().Scenes().UnloadScene("Hospital"));
  EXPECT_EQ(Nav().FindPath(reception, wardB).status, engine::NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath(desk, bed).status, engine::NavPathStatus::Complete);

  // Additive loading keeps the Gameplay scene in place. The route must come back from baked tiles,
  // not from a new build.
  World().Scenes().LoadSceneNow("Hospital", engine::LoadMode::Additive);
  EXPECT_EQ(Nav().FindPath(reception, wardB).status, engine::NavPathStatus::Complete);
  EXPECT_TRUE(Nav().MeshWasBaked());
}

}  // namespace
}  // namespace navigation_test
