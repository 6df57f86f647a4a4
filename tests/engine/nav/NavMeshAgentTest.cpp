/*
 * Drives one navigation agent around the ward and compares what it reports with where its object
 * really stands. Each test loads the ward with a nurse in the north-west corner and runs a frame
 * so that the agent can get onto the mesh, then gives orders or moves the object. Planning and
 * walking happen while frames run, so a check placed right after SetDestination still sees a
 * pending path; a warp moves the object at once.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace nav_test {
namespace {

using engine::NavPathStatus;
using engine::Vec3;

class NavMeshAgentTest : public NavTest {
 protected:
  // The fields go into the scene text as one YAML map, so a test that passes its own string
  // replaces all three defaults instead of adding to them.
  engine::NavMeshAgent& Nurse(const std::string& fields = "{speed: 3, acceleration: 20, stoppingDistance: 2}") {
    LoadWard("  - name: Nurse\n    transform: {position: [-8, 0, 8]}\n    components:\n      - NavMeshAgent: " + fields + "\n");
    return *Object("Nurse").GetComponent<engine::NavMeshAgent>();
  }
  Vec3 Where() { return Object("Nurse").GetTransform().Position(); }
};

TEST_F(NavMeshAgentTest, WalksUntilStoppingDistanceThenHoldsAndWalksAgain) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  ASSERT_TRUE(agent.IsOnNavMesh());
  // The target is 8 m away and the agent stops 2 m short: 6 m at 3 m/s takes about 2 s, well
  // inside the 5 s run below.
  EXPECT_TRUE(agent.SetDestination({0, 0, 8}));
  EXPECT_TRUE(agent.PathPending());
  Frames(2);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  EXPECT_GT(glm::length(agent.Velocity()), 0.5f);

  Seconds(5);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f)) << "at rest, exactly";
  EXPECT_LE(agent.RemainingDistance(), 2.0f);
  EXPECT_NEAR(engine::Distance(Where(), {0, 0, 8}), 2.0f, 0.25f);
  const Vec3 rest = Where();
  Seconds(1);
  EXPECT_LT(engine::Distance(Where(), rest), 0.01f) << "an arrived agent does not creep";

  agent.SetDestination({-8, 0, 8});
  Frames(3);
  EXPECT_GT(glm::length(agent.Velocity()), 0.5f);
}

TEST_F(NavMeshAgentTest, GoesRoundTheWallAndCountsTheRouteAsRemaining) {
  engine::NavMeshAgent& agent = Nurse("{speed: 4, acceleration: 20}");
  // The wall covers z -10 to 6, so going from z -8 on one side to z -8 on the other takes about 14
  // m up and 14 m back, a little over 7 s at 4 m/s.
  Object("Nurse").GetTransform().SetPosition({-5, 0, -8});
  Frames(1);
  agent.SetDestination({2, 0, -8});
  Frames(3);
  EXPECT_GT(agent.RemainingDistance(), 20.0f) << "along the route, not the 7 m straight line";
  Seconds(15);
  EXPECT_NEAR(engine::Distance(Where(), {2, 0, -8}), 0.0f, 0.2f);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
}

TEST_F(NavMeshAgentTest, FollowsADestinationThatMovesEveryFrame) {
  engine::NavMeshAgent& agent = Nurse("{speed: 4, acceleration: 20, stoppingDistance: 1}");
  Frames(1);
  // A leader walks from the north-west corner through the doorway and down the east side.
  Vec3 leader(-6, 0, 8);
  for (int frame = 0; frame < 600; ++frame) {
    // About 240 frames cover the 12 m east and 200 the 10 m south; the leader then stands still.
    // Setting x to 6 and clamping z at -2 remove the rounding of the small steps, so the exact
    // comparison below holds.
    leader = leader.z > 7.9f && leader.x < 6.0f ? leader + Vec3(0.05f, 0, 0) : Vec3(6, 0, std::max(-2.0f, leader.z - 0.05f));
    agent.SetDestination(leader);
    Frames(1);
  }
  Seconds(2);
  EXPECT_EQ(leader, Vec3(6, 0, -2));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  EXPECT_LE(engine::Distance(Where(), leader), 1.3f);
}

TEST_F(NavMeshAgentTest, PartialAndInvalidRoutesStayThatWayAtRest) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetDestination({6, 0, -6});  // inside the closed room
  Seconds(1);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  Seconds(15);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f)) << "at the reachable point nearest the room";
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial) << "coming to rest is not arriving";

  // Unlike the closed room, this point is too far from any floor to be approached, so the earlier
  // partial path goes too.
  agent.SetDestination({60, 0, 60});
  Frames(2);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
  EXPECT_FALSE(agent.HasPath());
  EXPECT_FALSE(agent.PathPending());
}

TEST_F(NavMeshAgentTest, StopFlagHoldsWithoutForgettingTheDestination) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetDestination({0, 0, 8});
  Frames(10);
  agent.isStopped = true;
  Frames(1);
  // Taken one frame after the flag is set: braking gradually from 3 m/s would overrun the 0.01 m
  // allowed below.
  const Vec3 held = Where();
  Seconds(1);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  EXPECT_LT(engine::Distance(Where(), held), 0.01f);
  agent.isStopped = false;
  Frames(5);
  EXPECT_GT(glm::length(agent.Velocity()), 0.5f);
  EXPECT_EQ(agent.Destination(), Vec3(0, 0, 8));
}

TEST_F(NavMeshAgentTest, WarpTeleportsAndKeepsTheDestination) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetDestination({-8, 0, -8});
  Frames(2);
  ASSERT_TRUE(agent.Warp({-2, 0, 2}));
  EXPECT_NEAR(engine::Distance(Where(), {-2, 0, 2}), 0.0f, 0.15f);
  Frames(3);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_LT(Where().z, 2.0f) << "on toward the destination from the new place";
  EXPECT_FALSE(agent.Warp({60, 0, 60})) << "nowhere near the mesh";
}

TEST_F(NavMeshAgentTest, DisabledAgentTakesCallsHarmlessly) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetEnabled(false);
  const Vec3 before = Where();
  // The refusal concerns planning only; the destination is remembered and used once the agent is
  // enabled again.
  EXPECT_FALSE(agent.SetDestination({0, 0, 8}));
  agent.isStopped = false;
  EXPECT_FALSE(agent.Warp({-2, 0, 2}));
  Seconds(1);
  EXPECT_EQ(Where(), before);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.PathPending());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);

  agent.SetEnabled(true);  // the destination set while disabled is planned now
  Seconds(0.5);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_GT(Where().x, before.x);
}

TEST_F(NavMeshAgentTest, ObjectMovedByOthersIsTakenUp) {
  engine::NavMeshAgent& agent = Nurse("{updateRotation: false}");
  Frames(1);
  // Writes the transform directly, bypassing the agent, which must adopt the new place and not
  // pull the object back.
  Object("Nurse").GetTransform().SetPosition({-7.5f, 0, 8});
  Frames(1);
  EXPECT_NEAR(Where().x, -7.5f, 0.01f);
  EXPECT_TRUE(agent.IsOnNavMesh());
}

}  // namespace
}  // namespace nav_test
