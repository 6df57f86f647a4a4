/*
 * Walks an NPC through small wards and checks how AIController ties a route-planning agent to a
 * physics-driven character. The agent sits on a child object and plans the route, the character
 * does the walking, and each physics step brings the agent back onto the character. A test
 * describes its scene in a Level, and Load turns that into scene text and runs two frames, so that
 * the controller has found its parts. The test then sets a target, lets time run, and looks at
 * position, path status and ReachDestination.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/navigation/AIController.h"
#include "game/support/HubScene.h"
#include "support/GameFixture.h"

namespace navigation_test {
namespace {

using engine::Vec3;

// An unreadable file comes back as empty text, so a wrong path shows up only later, when the asset
// is used.
std::string Shipped(const std::string& path) {
  std::ifstream in(std::string(std::getenv("WR_SOURCE_DIR")) + "/content/assets/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Distance on the ground plane; height differences are ignored.
float Flat(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

// The hub's player stands at (0, 0, -10) on a 30 x 30 m floor; the nurse, a doctor-like
// character with its agent on a child, starts at `nurseAt`. `wall` adds a wall along z = 0 from
// x = -15 to x = 10, so routes to the north pass its east end.
struct Level {
  std::string controller{};  // further AIController fields, each starting ", "
  Vec3 nurseAt{0, 0, -4};
  bool wall = false;
  std::string more{};  // further root objects
};

class AIControllerTest : public testing_support::GameFixture {
 protected:
  // The scene refers to both files by path, so they are written before any Load.
  AIControllerTest() {
    WriteAsset("characters/Doctor/DoctorAnimator.yaml", Shipped("characters/Doctor/DoctorAnimator.yaml"));
    WriteAsset("characters/Doctor/DoctorGrounder.yaml", Shipped("characters/Doctor/DoctorGrounder.yaml"));
  }

  void Load(const Level& level) {
    // Writes a vector as the bracketed list that the scene text expects.
    auto v = [](Vec3 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]"; };
    std::string objects = R"(  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [30, 1, 30]}]
)";
    // Centred at x -2.5 and 25 long, the wall runs from -15, the floor's own edge, to 10. The
    // floor goes on to 15, so the only way round is a 5 m gap in the east.
    if (level.wall) {
      objects += R"(  - name: Wall
    transform: {position: [-2.5, 1.5, 0]}
    components: [BoxCollider: {size: [25, 3, 0.4]}]
)";
    }
    // The nurse is on layer 8 while GroundMask and ForwardMask name only Default, which keeps her
    // own capsule out of those checks. `controller` is pasted behind StoppingDistance inside the
    // braces, hence its leading ", ".
    objects += R"(  - name: Nurse
    layer: 8
    transform: {position: )" + v(level.nurseAt) + R"(}
    components:
      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml}
      - Rigidbody: {mass: 60, constraints: FreezeRotation}
      - CapsuleCollider: {radius: 0.35, height: 1.7, center: [0, 0.85, 0]}
      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml, GroundMask: [Default],
                              ForwardMask: [Default], ForwarCastHeight: 0.5, ForwarCastDistance: 0.6}
      - AIController: {StoppingDistance: 2)" + level.controller + R"(}
    children:
      - name: Agent
        components: [NavMeshAgent: {speed: 0.7, acceleration: 8, radius: 0.35}]
)" + level.more;
    LoadScene("Ward", testing_support::HubScene(objects));
    Frames(2);
  }

  game::AIController& Ai() { return *Object("Nurse").GetComponent<game::AIController>(); }
  engine::NavMeshAgent& Agent() { return *Object("Nurse/Agent").GetComponent<engine::NavMeshAgent>(); }
  engine::Transform& Nurse() { return Object("Nurse").GetTransform(); }
  engine::Transform& Player() { return Object("Player").GetTransform(); }
  float Speed() {
    const Vec3 v = Object("Nurse").GetComponent<engine::Rigidbody>()->velocity;
    return glm::length(engine::Vec2(v.x, v.z));
  }
  // Runs until the NPC has arrived (at most `seconds`); false when it never did.
  bool WalkUntilArrived(double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
      Seconds(0.25);
      // Arrival is reported while the body may still be slowing down, so near standstill is
      // required too; positions measured afterwards are resting ones.
      if (Ai().ReachDestination() && Speed() < 0.05f) return true;
    }
    return false;
  }
};

TEST_F(AIControllerTest, FirstFrameTakesTheAgentOnAChildWithoutRotationUpdates) {
  Load({});
  EXPECT_EQ(Ai().agent.Get(), &Agent());
  EXPECT_EQ(Ai().character.Get(), Object("Nurse").GetComponent<game::CharacterController>());
  EXPECT_EQ(Agent().GetTransform().Parent(), &Nurse());
  // The agent may move its own object but not turn it.
  EXPECT_FALSE(Agent().updateRotation);
  EXPECT_TRUE(Agent().updatePosition);
  EXPECT_TRUE(Agent().Enabled());
  EXPECT_EQ(Ai().target.Get(), nullptr);
  Seconds(1.0);
  EXPECT_LT(Flat(Nurse().Position(), {0, 0, -4}), 0.05f) << "no target: the NPC stands";
}

TEST_F(AIControllerTest, FollowsThePlayerStopsAboutTwoUnitsAwayAndWalksAgain) {
  Load({.nurseAt = {0, 0, 2}});
  Ai().SetTargetPlayer();
  EXPECT_EQ(Ai().target.Get(), &Player());
  // From z 2 to 2 m short of the player at z -10 is a walk of 10 m. At the agent's speed of 0.7
  // that would take about 14 s, so 20 s leaves room.
  ASSERT_TRUE(WalkUntilArrived(20.0));
  EXPECT_NEAR(Flat(Nurse().Position(), Player().Position()), 2.0f, 0.4f);
  // The agent has taken over the controller's StoppingDistance.
  EXPECT_EQ(Agent().stoppingDistance, 2.0f);
  EXPECT_EQ(Agent().PathStatus(), engine::NavPathStatus::Complete);

  // Watching the NPC samples its agent too.
  engine::TraceRecord sample;
  Ai().AddWatchFields(sample);
  std::vector<std::string> names;
  for (const auto& field : sample.fields) names.push_back(field.first);
  // The order matters as well as the names, because the checks below pick fields 1 and 3 by index.
  EXPECT_EQ(names, (std::vector<std::string>{"NavMeshAgent.destination", "NavMeshAgent.pathStatus",
                                             "NavMeshAgent.remainingDistance", "AIController.arrived"}));
  EXPECT_EQ(sample.fields[1].second, engine::TraceValue(std::string("complete")));
  EXPECT_EQ(sample.fields[3].second, engine::TraceValue(true));

  // Standing still at arrival: a zero move each step.
  const Vec3 stood = Nurse().Position();
  Seconds(1.0);
  EXPECT_LT(Flat(Nurse().Position(), stood), 0.1f);
  EXPECT_TRUE(Ai().ReachDestination());

  // The player walks off east: the NPC follows again.
  Player().SetPosition({8, 0, -10});
  // The NPC stood near (0, -8), so the player is now about 8.2 m away, well past the stopping
  // distance, and arrival has to be withdrawn.
  Seconds(0.5);
  EXPECT_FALSE(Ai().ReachDestination());
  EXPECT_GT(Speed(), 0.5f);
  ASSERT_TRUE(WalkUntilArrived(20.0));
  EXPECT_NEAR(Flat(Nurse().Position(), Player().Position()), 2.0f, 0.4f);
}

// Looks at the agent in Update, after the physics step and before the crowd's step: a warp
// leaves the route to be planned anew, a plain move keeps it.
struct RouteProbe : engine::Component {
  // Borrowed and not checked in Update, so it must be set before the next frame runs.
  engine::NavMeshAgent* agent = nullptr;
  bool replanning = false;
  void Update() override { replanning = agent->PathPending(); }
};

TEST_F(AIControllerTest, ResyncMovesTheAgentOntoTheCharacterAndWarpsOnlyBeyondHalfAUnit) {
  struct Case {
    float offset;
    bool warped;
  };
  // The two offsets lie on either side of the 0.5 limit, and each gets a freshly loaded scene.
  for (const Case c : {Case{0.45f, false}, Case{0.55f, true}}) {
    SCOPED_TRACE(c.offset);
    Load({});
    auto& probe = *Object("Nurse").AddComponent<RouteProbe>();
    probe.agent = &Agent();
    Ai().SetTarget(&Object("Floor").GetTransform());  // somewhere to go: the agent has a route
    Frames(10);
    // Both conditions must hold beforehand: without a settled route, a pending path later on would
    // prove nothing about a warp.
    ASSERT_TRUE(Agent().HasPath());
    ASSERT_FALSE(probe.replanning);
    // Moved away from the character between steps, as a teleport of either would leave it.
    Agent().GetTransform().SetPosition(Nurse().Position() + Vec3(c.offset, 0, 0));
    World().RunFrames(1, 0.02f);  // exactly one physics step, then the crowd's step
    EXPECT_EQ(probe.replanning, c.warped);
    // Small offset or large, the agent ends up back on the character; only the way there differs.
    EXPECT_LT(Flat(Agent().GetTransform().Position(), Nurse().Position()), 0.1f);
  }
}

TEST_F(AIControllerTest, ATeleportedNpcIsAbsorbedOnTheNextStep) {
  Load({});
  Nurse().SetPosition({5, 0, 5});  // its agent is left 10 m behind
  // One step must be enough to bring the agent over, whatever the distance.
  World().RunFrames(1, 0.02f);
  EXPECT_LT(Flat(Agent().GetTransform().Position(), {5, 0, 5}), 0.1f);
  EXPECT_TRUE(Agent().IsOnNavMesh());
}

// The agent waits disabled until an event list enables it (here a button's click list).
TEST_F(AIControllerTest, FindPlayerOnStartTargetsThePlayerButLeavesTheAgentDisabled) {
  Load({.controller = ", canFindPlayerOnStart: true",
        .nurseAt = {0, 0, 2},
        .more = R"(  - name: Go
    components: [Button: {onClick: [{target: Nurse/Agent, call: NavMeshAgent.SetEnabled, arg: true}]}]
)"});
  // The hub is part of this scene, so the search has already succeeded within the frames that Load
  // runs.
  EXPECT_EQ(Ai().target.Get(), &Player());
  EXPECT_FALSE(Agent().Enabled());
  Seconds(2.0);
  EXPECT_LT(Flat(Nurse().Position(), {0, 0, 2}), 0.05f) << "stands while its agent is disabled";
  // Having a target is not enough: a disabled agent must not report arrival.
  EXPECT_FALSE(Ai().ReachDestination());

  // Runs the button's event list, whose one entry calls SetEnabled with true on the agent.
  Object("Go").GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(Agent().Enabled());
  EXPECT_TRUE(WalkUntilArrived(20.0));
}

TEST_F(AIControllerTest, FindPlayerWaitsForTheHub) {
  // No hub at the start: the search goes on each frame until one arrives with a later scene.
  LoadScene("Ward", R"(objects:
  - name: Nurse
    components:
      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml}
      - Rigidbody: {}
      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml}
      - AIController: {canFindPlayerOnStart: true}
    children:
      - {name: Agent, components: [NavMeshAgent: {}]}
)");
  // Several frames pass with no hub, to show that the search neither fails for good nor picks
  // something else.
  Frames(5);
  EXPECT_EQ(Ai().target.Get(), nullptr);
  WriteScene("Hub", testing_support::HubScene());
  // Additive keeps the nurse's scene loaded; replacing it would remove the very controller that is
  // searching.
  World().Scenes().LoadSceneNow("Hub", engine::LoadMode::Additive);
  Frames(2);
  EXPECT_EQ(Ai().target.Get(), &Object("Player").GetTransform());
}

TEST_F(AIControllerTest, AMissingAgentOrMoverIsReportedAndTheNpcStands) {
  struct Case {
    const char* components;
    const char* children;
    const char* message;
  };
  const Case cases[] = {
      {"      - Rigidbody: {}\n      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml}\n", "",
       "AIController: no NavMeshAgent on the object or its children; the NPC stands"},
      {"", "    children:\n      - {name: Agent, components: [NavMeshAgent: {}]}\n",
       "AIController: no CharacterController on the object; the NPC stands"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Drops earlier messages, so each case has to log its own.
    log_.Clear();
    LoadScene("Ward", testing_support::HubScene(std::string(R"(  - name: Nurse
    components:
)") + c.components + "      - AIController: {}\n" + c.children));
    // With a target set, standing still can only come from the missing part and not from having
    // nowhere to go.
    Ai().SetTargetPlayer();
    Seconds(0.5);
    EXPECT_TRUE(log_.Contains(c.message, engine::LogLevel::Error));
    EXPECT_FALSE(Ai().ReachDestination());
  }
}

TEST_F(AIControllerTest, PartialAndInvalidRoutesNeverCountAsArrived) {
  // A closed room holds the target: the route ends at the wall's near side (partial). Off the
  // floor altogether there is no route (invalid).
  Load({.nurseAt = {0, 0, -6}, .more = R"(  - name: RoomSouth
    transform: {position: [8, 1.5, 4]}
    components: [BoxCollider: {size: [6, 3, 0.3]}]
  - name: RoomNorth
    transform: {position: [8, 1.5, 10]}
    components: [BoxCollider: {size: [6, 3, 0.3]}]
  - name: RoomWest
    transform: {position: [5, 1.5, 7]}
    components: [BoxCollider: {size: [0.3, 3, 6.3]}]
  - name: RoomEast
    transform: {position: [11, 1.5, 7]}
    components: [BoxCollider: {size: [0.3, 3, 6.3]}]
  - name: InRoom
    transform: {position: [8, 0, 7]}
  - name: OffFloor
    transform: {position: [40, 0, 40]}
)"});
  // InRoom at (8, 7) is shut in by walls at x 5 and 11 and at z 4 and 10. OffFloor at (40, 40)
  // lies far beyond the floor, which ends at 15.
  struct Case {
    const char* target;
    engine::NavPathStatus status;
  };
  for (const Case c : {Case{"InRoom", engine::NavPathStatus::Partial}, Case{"OffFloor", engine::NavPathStatus::Invalid}}) {
    SCOPED_TRACE(c.target);
    Ai().SetTarget(&Object(c.target).GetTransform());
    // Checks every half second for 20 s, so even a brief arrival at the end of a partial route
    // would be caught.
    for (int i = 0; i < 40; ++i) {
      Seconds(0.5);
      EXPECT_FALSE(Ai().ReachDestination());
    }
    EXPECT_EQ(Agent().PathStatus(), c.status);
  }
}

TEST_F(AIControllerTest, WalksAroundAWallToATargetBehindIt) {
  Load({.nurseAt = {-6, 0, -4}, .wall = true, .more = R"(  - name: Bed
    transform: {position: [-6, 0, 4]}
)"});
  Ai().SetTarget(&Object("Bed").GetTransform());
  float eastmost = -100.0f;
  // Gives up after 160 * 0.25 = 40 s; the check after the loop then fails.
  for (int i = 0; i < 160 && !Ai().ReachDestination(); ++i) {
    Seconds(0.25);
    eastmost = std::max(eastmost, Nurse().Position().x);
    // The wall is 0.4 thick, so z from -0.2 to 0.2 is its inside. The nurse may be there only near
    // the east end, with half a metre allowed before x 10.
    EXPECT_FALSE(Nurse().Position().z > -0.2f && Nurse().Position().z < 0.2f && Nurse().Position().x < 9.5f)
        << "never through the wall";
  }
  EXPECT_TRUE(Ai().ReachDestination());
  EXPECT_GT(eastmost, 9.5f) << "round the wall's east end";
  EXPECT_NEAR(Flat(Nurse().Position(), {-6, 0, 4}), 2.0f, 0.5f);
  // She must stand on the bed's side of the wall, not merely close to it.
  EXPECT_GT(Nurse().Position().z, 0.2f);
}

TEST_F(AIControllerTest, DirFromAngelAddsTheOwnHeadingUnlessGlobal) {
  Load({});
  Nurse().SetEulerAngles({0, 90, 0});
  struct Case {
    float angle;
    bool global;
    Vec3 expected;
  };
  // The angle runs from +Z towards +X, and the nurse is turned by 90. A local 0 therefore becomes
  // 90 and points along +X, and a local 90 becomes 180 and points along -Z; global angles skip
  // that addition.
  for (const Case c : {Case{0, true, {0, 0, 1}}, Case{90, true, {1, 0, 0}}, Case{0, false, {1, 0, 0}}, Case{90, false, {0, 0, -1}}}) {
    const Vec3 d = Ai().DirFromAngel(c.angle, c.global);
    EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.angle << " " << c.global;
    EXPECT_NEAR(d.y, 0.0f, 1e-6f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-4f) << c.angle << " " << c.global;
  }
}

}  // namespace
}  // namespace navigation_test
