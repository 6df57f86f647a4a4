/*
 * Drives agents over small scenes frame by frame and checks where they stand, how fast they go and
 * what they report of their route. A test usually runs a frame so that the agent is placed, sets a
 * destination, runs more frames for planning and walking, and then reads the state. The later
 * tests change the mesh under the agents by loading and unloading scenes, or fill the crowd up to
 * and past its limit. Distances come from the ward plan of the fixture or from a bare hall floor.
 */
#include <gtest/gtest.h>

#include "NavFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneGraph.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"

namespace nav_test {
namespace {

using engine::NavPathStatus;
using engine::Vec3;

// Adds one agent named Nurse to the ward, in the north-west corner at (-8, 0, 8). Where() looks
// the object up by that name, so it works only after Nurse() has loaded the scene.
class NavMeshAgentTest : public NavTest {
 protected:
  // `fields` is pasted into the scene text as the component's YAML map and replaces the default
  // whole: a test that passes only a speed gets no stopping distance of 2. The reference points
  // into the loaded scene and lasts no longer than the object does.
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
  EXPECT_TRUE(agent.SetDestination({0, 0, 8}));
  // Setting a destination only asks for a route. It is planned in the frames that follow, hence
  // pending here and a path two frames later.
  EXPECT_TRUE(agent.PathPending());
  Frames(2);
  EXPECT_TRUE(agent.HasPath());
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  EXPECT_GT(glm::length(agent.Velocity()), 0.5f);

  // From x -8 to x 0 is 8 m. With a stopping distance of 2 the agent walks about 6 m, some 2 s at
  // speed 3, so 5 s leave time to come to rest.
  Seconds(5);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f)) << "at rest, exactly";
  EXPECT_LE(agent.RemainingDistance(), 2.0f);
  EXPECT_NEAR(engine::Distance(Where(), {0, 0, 8}), 2.0f, 0.25f);
  const Vec3 rest = Where();
  Seconds(1);
  EXPECT_LT(engine::Distance(Where(), rest), 0.01f) << "an arrived agent does not creep";

  // A new destination must wake an agent that has come to rest.
  agent.SetDestination({-8, 0, 8});
  Frames(3);
  EXPECT_GT(glm::length(agent.Velocity()), 0.5f);
}

TEST_F(NavMeshAgentTest, GoesRoundTheWallAndCountsTheRouteAsRemaining) {
  engine::NavMeshAgent& agent = Nurse("{speed: 4, acceleration: 20}");
  // This puts the agent west of the wall with its destination east of it, so the only way leads
  // through the doorway at z 6..10.
  Object("Nurse").GetTransform().SetPosition({-5, 0, -8});
  Frames(1);
  agent.SetDestination({2, 0, -8});
  Frames(3);
  EXPECT_GT(agent.RemainingDistance(), 20.0f) << "along the route, not the 7 m straight line";
  // The route is about 29 m: roughly 15 m up to the doorway and 14 m back down. At speed 4 that
  // takes under 8 s, so 15 s are ample.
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
    // The first leg adds 0.05 to x until it reaches 6, about 240 frames; the second takes 0.05
    // from z down to -2, 200 more. The leader then stands for the rest of the 600. The second leg
    // sets x to 6 outright and clamps z with max, so rounding does not add up and the exact
    // comparison below holds.
    leader = leader.z > 7.9f && leader.x < 6.0f ? leader + Vec3(0.05f, 0, 0) : Vec3(6, 0, std::max(-2.0f, leader.z - 0.05f));
    agent.SetDestination(leader);
    Frames(1);
  }
  Seconds(2);
  EXPECT_EQ(leader, Vec3(6, 0, -2));
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
  // The stopping distance of 1 plus some slack for braking.
  EXPECT_LE(engine::Distance(Where(), leader), 1.3f);
}

TEST_F(NavMeshAgentTest, PartialAndInvalidRoutesStayThatWayAtRest) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetDestination({6, 0, -6});  // inside the closed room
  Seconds(1);
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
  // Long enough to reach the nearest point and stop there. The status is read again because coming
  // to rest must not turn Partial into Complete.
  Seconds(15);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f)) << "at the reachable point nearest the room";
  EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial) << "coming to rest is not arriving";

  // The floor ends at 10, so this point is 50 m beyond it on both axes. The request is answered
  // with Invalid, not left pending.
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
  // One frame lets the flag take effect before the position to hold is noted.
  Frames(1);
  const Vec3 held = Where();
  Seconds(1);
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  EXPECT_LT(engine::Distance(Where(), held), 0.01f);
  // No new SetDestination follows: clearing the flag alone has to set the agent walking to the old
  // destination.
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
  // Read with no frame in between, so Warp has to move the transform itself. The slack allows for
  // the point on the mesh differing a little from the one asked for.
  EXPECT_NEAR(engine::Distance(Where(), {-2, 0, 2}), 0.0f, 0.15f);
  Frames(3);
  EXPECT_TRUE(agent.HasPath());
  // The destination lies at z -8, so going on from z 2 means z falls.
  EXPECT_LT(Where().z, 2.0f) << "on toward the destination from the new place";
  EXPECT_FALSE(agent.Warp({60, 0, 60})) << "nowhere near the mesh";
}

TEST_F(NavMeshAgentTest, DisabledAgentTakesCallsHarmlessly) {
  engine::NavMeshAgent& agent = Nurse();
  Frames(1);
  agent.SetEnabled(false);
  const Vec3 before = Where();
  // False says that no route was asked for, yet the destination is kept: the agent walks to it
  // once enabled, without a second call.
  EXPECT_FALSE(agent.SetDestination({0, 0, 8}));
  agent.isStopped = false;
  EXPECT_FALSE(agent.Warp({-2, 0, 2}));
  Seconds(1);
  // Compared exactly, since a disabled agent must not write to its transform at all.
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
  // Half a metre, set on the transform and not through Warp. The agent has to take over the new
  // place instead of pulling the object back to x -8.
  Object("Nurse").GetTransform().SetPosition({-7.5f, 0, 8});
  Frames(1);
  EXPECT_NEAR(Where().x, -7.5f, 0.01f);
  EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavMeshAgentTest, KeepsWalkingAcrossAnAdditiveLoadAndAgentsOfTheNewScenePlaceThemselves) {
  engine::NavMeshAgent& agent = Nurse("{speed: 3, acceleration: 20}");
  Object("Nurse").GetTransform().SetPosition({-5, 0, -8});
  Frames(1);
  agent.SetDestination({2, 0, -8});  // round the wall through the doorway
  Frames(10);
  const float remaining = agent.RemainingDistance();
  ASSERT_GT(glm::length(agent.Velocity()), 1.0f);

  // The annex floor covers z 35..45 while the ward ends at z 10. The two meshes do not touch, so
  // Nurse's route has no reason to change.
  WriteScene("Annex", "objects:\n" + Box("AnnexFloor", 0, -0.5f, 40, 10, 1, 10) +
                          "  - name: Porter\n    transform: {position: [-3, 0, 38]}\n    components:\n"
                          "      - NavMeshAgent: {speed: 3, acceleration: 20}\n");
  World().Scenes().LoadScene("Annex", engine::LoadMode::Additive);  // at the end of the next frame
  // Five frames take in the load and the frames just after it. A dip in speed or a pending path in
  // one of them would show that the new tiles had thrown the route away.
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    EXPECT_GT(glm::length(agent.Velocity()), 1.0f) << "frame " << frame;
    EXPECT_FALSE(agent.PathPending()) << "the route is kept, not planned again";
  }
  ASSERT_NE(Graph().FindScene("Annex"), nullptr);
  EXPECT_LT(agent.RemainingDistance(), remaining);
  engine::NavMeshAgent& porter = *Object("Porter").GetComponent<engine::NavMeshAgent>();
  EXPECT_TRUE(porter.IsOnNavMesh()) << "placed once its scene's tiles came";
  EXPECT_TRUE(porter.SetDestination({3, 0, 42}));
  Seconds(15);
  EXPECT_NEAR(engine::Distance(Where(), {2, 0, -8}), 0.0f, 0.2f);
  EXPECT_NEAR(engine::Distance(Object("Porter").GetTransform().Position(), {3, 0, 42}), 0.0f, 0.2f);
}

TEST_F(NavMeshAgentTest, AnAgentWhoseTilesGoStandsUntilTheyComeBack) {
  LoadWard();
  WriteScene("Annex", "objects:\n" + Box("AnnexFloor", 0, -0.5f, 40, 10, 1, 10));
  World().Scenes().LoadSceneNow("Annex", engine::LoadMode::Additive);
  // The walker belongs to the ward but stands in the annex.
  engine::GameObject& walker = Graph().CreateObject("Walker", *Graph().FindScene("Ward"));
  walker.GetTransform().SetPosition({-3, 0, 38});
  engine::NavMeshAgent& agent = *walker.AddComponent<engine::NavMeshAgent>();
  Frames(1);
  agent.SetDestination({3, 0, 42});
  Frames(3);
  ASSERT_TRUE(agent.HasPath());
  World().Scenes().UnloadScene("Annex");
  Frames(2);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_EQ(agent.Velocity(), Vec3(0.0f));
  // With the tiles back, the agent must find its place and plan again by itself; the test sets no
  // destination here.
  World().Scenes().LoadSceneNow("Annex", engine::LoadMode::Additive);
  Frames(3);
  EXPECT_TRUE(agent.IsOnNavMesh());
  Seconds(5);
  EXPECT_NEAR(engine::Distance(walker.GetTransform().Position(), {3, 0, 42}), 0.0f, 0.2f) << "on to the destination kept";
}

// The crowd grows past its first room: agents already walking keep their routes.
TEST_F(NavMeshAgentTest, MoreAgentsThanTheCrowdFirstHoldsAllWalk) {
  LoadScene("Hall", "objects:\n" + Box("Floor", 0, -0.5f, 0, 80, 1, 80));
  engine::Scene& hall = *Graph().FindScene("Hall");
  std::vector<engine::NavMeshAgent*> agents;
  auto spawn = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const int k = static_cast<int>(agents.size());
      engine::GameObject& object = Graph().CreateObject("Agent" + std::to_string(k), hall);
      // Rows of 48, 1.5 m apart: k 0 stands at (-36, -36), k 699 at (4.5, -15). With a radius of
      // 0.3 there are 0.9 m between neighbours. The walk of 30 m along z ends at 15 at the
      // furthest, well inside the 80 m floor, and since they go the same way they do not block one
      // another.
      object.GetTransform().SetPosition({-36.0f + 1.5f * static_cast<float>(k % 48), 0, -36.0f + 1.5f * static_cast<float>(k / 48)});
      engine::NavMeshAgent* agent = object.AddComponent<engine::NavMeshAgent>();
      agent->radius = 0.3f;
      agent->SetDestination(object.GetTransform().Position() + Vec3(0, 0, 30));
      agents.push_back(agent);
    }
  };
  spawn(400);
  Frames(5);
  spawn(300);
  // Checked before the next frame, so adding the 300 must not have reset the velocity of an agent
  // already walking.
  EXPECT_GT(glm::length(agents.front()->Velocity()), 0.5f) << "the first agent walks on";
  Frames(1);
  // The first and the last of the first 400: neither may be waiting for a new route after the
  // crowd has grown.
  for (const engine::NavMeshAgent* agent : {agents[0], agents[399]}) EXPECT_FALSE(agent->PathPending());
  Seconds(2);
  int walking = 0;
  for (const engine::NavMeshAgent* agent : agents) walking += agent->HasPath() && glm::length(agent->Velocity()) > 0.5f;
  EXPECT_EQ(walking, 700);
  EXPECT_FALSE(log_.Contains("navigation: the crowd holds at most 8192 agents; this one stands still (switch off agents that are not needed)",
                             engine::LogLevel::Error));
}

// Thirty followers of one point cannot all come within a metre of it: those behind stop against
// the ones who did, and all walk on when the point moves away.
TEST_F(NavMeshAgentTest, AFollowingCrowdQueuesBehindTheAgentsThatArrived) {
  LoadScene("Hall", "objects:\n" + Box("Floor", 0, -0.5f, 0, 40, 1, 40));
  engine::Scene& hall = *Graph().FindScene("Hall");
  std::vector<engine::NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    engine::GameObject& object = Graph().CreateObject("Follower", hall);
    // Three rows of ten, 1.2 m apart, from z -12 back to z -14.4.
    object.GetTransform().SetPosition({-6.0f + 1.2f * static_cast<float>(i % 10), 0, -12.0f - 1.2f * static_cast<float>(i / 10)});
    auto* agent = object.AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.35f;
    // Centres within 1 m of the point put the agents' discs of radius 0.35 inside a circle of
    // 1.35. By area (1.35 / 0.35)² is about 14.9, so at most 14 of the 30 fit without overlap and
    // the others have to queue.
    agent->stoppingDistance = 1.0f;
    agents.push_back(agent);
  }
  Frames(1);
  for (auto* agent : agents) agent->SetDestination({0, 0, 5});
  Seconds(25);
  int queued = 0;
  for (const auto* agent : agents) {
    // Holds for the queued agents too: they must be at rest, not pushing on against those in
    // front.
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    queued += agent->RemainingDistance() > 1.5f;
  }
  EXPECT_GT(queued, 10) << "most stand behind the first few";
  std::vector<Vec3> held;
  for (const auto* agent : agents) held.push_back(agent->GetTransform().Position());
  Seconds(2);
  for (size_t i = 0; i < agents.size(); ++i) EXPECT_LT(engine::Distance(agents[i]->GetTransform().Position(), held[i]), 0.01f);

  for (auto* agent : agents) agent->SetDestination({0, 0, 15});
  Frames(5);
  int walking = 0;
  for (const auto* agent : agents) walking += glm::length(agent->Velocity()) > 0.5f;
  // Not the full 30, as some may still be hemmed in by their neighbours after five frames.
  EXPECT_GT(walking, 20);
}

TEST_F(NavMeshAgentTest, AnAgentBeyondTheCrowdsLimitIsRefusedWithAMessage) {
  LoadScene("Hall", "objects:\n" + Box("Floor", 0, -0.5f, 0, 80, 1, 80));
  engine::Scene& hall = *Graph().FindScene("Hall");
  Frames(1);
  engine::NavMeshAgent* last = nullptr;
  // With <= the loop makes one agent more than the limit, and `last` ends up as that one.
  for (int i = 0; i <= engine::NavigationSystem::kMaxAgents; ++i) {
    engine::GameObject& object = Graph().CreateObject("Agent", hall);
    // Rows of 100, 0.78 m apart. The last agent, i 8192, stands at about (32.8, 24.2), still on
    // the floor, so it is refused for want of room and not for its place.
    object.GetTransform().SetPosition({-39.0f + 0.78f * static_cast<float>(i % 100), 0, -39.0f + 0.78f * static_cast<float>(i / 100)});
    last = object.AddComponent<engine::NavMeshAgent>();
  }
  // Counted with no frame in between: the refusal is logged while the agent is being added, and
  // once only.
  EXPECT_EQ(log_.Count("navigation: the crowd holds at most 8192 agents; this one stands still (switch off agents that are not needed)"), 1);
  EXPECT_FALSE(last->IsOnNavMesh());
  EXPECT_FALSE(last->Warp({0, 0, 0}));
}

}  // namespace
}  // namespace nav_test
