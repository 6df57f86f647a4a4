/*
 * Drives PathManager in a small scene assembled from text, with one floor, one wall and targets
 * chosen by each test. A path request fills the corners, draws a line through them and closes the
 * canFindPath gate; after a hold the material's alpha is faded out and the gate opens again. With
 * a follow trail, an object also runs along the corners while the line is rebuilt. The tests step
 * simulated time and read the manager's fields, the log and the list of material writes, so the
 * exact seconds between steps matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "game/navigation/PathManager.h"
#include "support/GameFixture.h"
#include "game/support/HubScene.h"

namespace navigation_test {
namespace {

using engine::Vec3;

// The hub's player stands at (0, 0, -10) on a 30 x 30 m floor; a wall runs along z = 0 from
// x = -15 to x = 10, so routes to the north pass its east end.
std::string Level(const std::string& managerFields, const std::string& more = "") {
  // The manager fields are pasted inside the open braces of the component, so a non-empty value
  // must begin with a comma. The other argument is appended to the object list and must keep its
  // two-space indent.
  return testing_support::HubScene(R"(  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [30, 1, 30]}]
  - name: Wall
    transform: {position: [-2.5, 1.5, 0]}
    components: [BoxCollider: {size: [25, 3, 0.4]}]
  - name: Guide
    components:
      - PathManager: {pathMaterial: materials/Path.yaml, pathOffset: 0.1, pathWidth: 0.4)" +
                                   managerFields + R"(}
)" + more);
}

// Returns one object entry for Level. An inactive target is present in the scene but must not be
// chosen.
std::string Target(const std::string& name, float x, float z, bool active = true) {
  return "  - name: " + name + "\n    active: " + (active ? "true" : "false") + "\n    transform: {position: [" +
         std::to_string(x) + ", 0, " + std::to_string(z) + "]}\n    components: [PathTarget: {}]\n";
}

class PathManagerTest : public testing_support::GameFixture {
 protected:
  // The material is written before the scene is loaded, because the manager refers to it by path.
  // The returned manager belongs to the loaded scene, so don't use it after another Load.
  game::PathManager& Load(const std::string& managerFields = "", const std::string& more = Target("Bed", 0, -2)) {
    WriteAsset("materials/Path.yaml", "Material: {shader: Lines/Fade, floats: [{name: _Alpha, value: 1}]}\n");
    LoadScene("Ward", Level(managerFields, more));
    Frames(1);  // Start: InitPath
    return *Object("Guide").GetComponent<game::PathManager>();
  }
  // The writes made to the path material, oldest first. Tests read it as the history of the alpha
  // value.
  static const std::vector<engine::MaterialFloat>& Writes(const game::PathManager& m) { return m.pathMaterial->Writes(); }
};

// The first write sets the alpha to 0.5 at the request. Eleven more follow after the hold, which
// makes twelve.
TEST_F(PathManagerTest, FadeHoldsThenWritesElevenStepsAndReopensTheGate) {
  game::PathManager& manager = Load();
  manager.FindPath();
  ASSERT_EQ(Writes(manager).size(), 1u);
  EXPECT_EQ(Writes(manager)[0].value, 0.5f);
  EXPECT_FALSE(manager.canFindPath);
  ASSERT_EQ(manager.corners.size(), 2u);
  EXPECT_NEAR(manager.corners[0].y, 0.1f, 0.15f) << "raised by pathOffset above the mesh";
  EXPECT_EQ(manager.pathLine->PositionCount(), 2);

  // A second request while the line shows does nothing and says nothing.
  Seconds(1.0);
  // A Ref turns false once its object is destroyed, so this copy tells whether a later call
  // replaced the line.
  const engine::Ref<engine::LineRenderer> line = manager.pathLine;
  log_.Clear();
  manager.FindPath();
  EXPECT_TRUE(line);
  EXPECT_TRUE(log_.Entries().empty());

  // Now 1.98 s after the request, so no fade step may have been written yet.
  Seconds(0.98);
  EXPECT_EQ(Writes(manager).size(), 1u) << "held for pathTime";
  Seconds(0.5);
  EXPECT_FALSE(manager.canFindPath) << "still fading at 2.5 s";
  // Now 2.58 s after the request, and both the hold and the fade are over.
  Seconds(0.1);
  ASSERT_EQ(Writes(manager).size(), 12u);
  EXPECT_TRUE(manager.canFindPath);
  // The fade repeats the starting value and then drops by 0.05: write 1 is 0.5, write 2 is 0.45,
  // write 10 is 0.05 and write 11 is 0.
  for (size_t i = 1; i <= 10; ++i) EXPECT_NEAR(Writes(manager)[i].value, 0.5f - 0.05f * static_cast<float>(i - 1), 1e-6f);
  EXPECT_NEAR(Writes(manager)[11].value, 0.0f, 1e-6f);
  EXPECT_TRUE(line) << "the faded line stays until the next assignment";

  manager.FindPath();
  EXPECT_FALSE(manager.canFindPath) << "open again";
  EXPECT_FALSE(line) << "replaced";
}

// With a start below zero there is nothing to fade, so the only write is the one made at the
// request. The gate must still open after the hold, here set to 1 s.
TEST_F(PathManagerTest, AlphaAtOrBelowTheEndWritesOnce) {
  game::PathManager& manager = Load(", pathAlpha: -0.05, pathTime: 1");
  manager.FindPath();
  Seconds(1.2);
  EXPECT_EQ(Writes(manager).size(), 1u);
  EXPECT_TRUE(manager.canFindPath);
}

TEST_F(PathManagerTest, LineGoesToTheFirstActiveTargetAroundTheWall) {
  // The order decides, not the distance. Hidden comes first but is inactive, and South is about 7
  // m from the player with no wall between, yet the line must end at North.
  game::PathManager& manager = Load("", Target("Hidden", -5, -5, false) + Target("North", -5, 5) + Target("South", 5, -5));
  manager.FindPath();
  // The start, at least one bend and the end.
  ASSERT_GE(manager.corners.size(), 3u) << "round the east end of the wall";
  EXPECT_NEAR(manager.corners.back().x, -5.0f, 0.01f);
  EXPECT_NEAR(manager.corners.back().z, 5.0f, 0.01f);
  EXPECT_EQ(manager.pathtargets.size(), 2u);
  EXPECT_EQ(manager.m_PlayerNode.Get(), &Object("Player").GetTransform());
  const engine::LineRenderer& line = *manager.pathLine;
  EXPECT_EQ(line.GetGameObject().Name(), "PathLine");
  EXPECT_EQ(line.alignment, engine::LineAlignment::TransformZ);
  EXPECT_FALSE(line.castShadows || line.receiveShadows);
  EXPECT_EQ(line.startWidth, 0.4f);
  EXPECT_EQ(line.material, manager.pathMaterial);

  engine::TraceRecord sample;
  manager.AddWatchFields(sample);
  ASSERT_EQ(sample.fields.size(), 2u);
  EXPECT_EQ(sample.fields[0].first, "PathManager.corners");
  // The corners are traced as one string with a semicolon between neighbours, so three corners
  // give two semicolons.
  EXPECT_EQ(std::count(std::get<std::string>(sample.fields[0].second).begin(),
                       std::get<std::string>(sample.fields[0].second).end(), ';'),
            static_cast<long>(manager.corners.size()) - 1);
  // No time has passed since the request, so the alpha is still at its starting value.
  EXPECT_EQ(sample.fields[1], (std::pair<std::string, engine::TraceValue>("PathManager.alpha", 0.5)));
}

TEST_F(PathManagerTest, MissingPlayerOrTargetIsReportedAndLeavesTheGateOpen) {
  struct Case {
    const char* what;
    std::string more;
    bool removePlayer;
    const char* message;
  };
  const Case cases[] = {
      {"no player", Target("Bed", 0, -2), true, "No Player TAG Found"},
      {"no active target", Target("Bed", 0, -2, false), false, "No Path Found"},
  };
  for (const Case& c : cases) {
    // Each case loads the scene again and gets a manager with no corners and an open gate.
    game::PathManager& manager = Load("", c.more);
    // The player is looked up by tag, so changing the tag hides it while the object stays in the
    // scene.
    if (c.removePlayer) Object("Player").SetTag("Untagged");
    // Clearing here means that only messages from this FindPath can satisfy the check.
    log_.Clear();
    manager.FindPath();
    EXPECT_TRUE(log_.Contains(c.message, engine::LogLevel::Error)) << c.what;
    EXPECT_TRUE(manager.canFindPath) << c.what;
    EXPECT_TRUE(manager.corners.empty()) << c.what;
  }
}

TEST_F(PathManagerTest, RouteNotFoundKeepsTheCornersDrawn) {
  // Far lies outside the floor, which ends at 15 in x and z. It isn't a PathTarget, so FindPath
  // still goes to Bed.
  game::PathManager& manager = Load("", Target("Bed", 0, -2) + "  - name: Far\n    transform: {position: [80, 0, 80]}\n");
  manager.FindPath();
  // A copy, because AssignPath works on the manager's own corners.
  const std::vector<Vec3> before = manager.corners;
  manager.AssignPath(Object("Player").GetTransform(), Object("Far").GetTransform());
  EXPECT_EQ(manager.path.status, engine::NavPathStatus::Invalid);
  EXPECT_EQ(manager.corners, before);
  EXPECT_EQ(manager.pathLine->positions, before);
}

TEST_F(PathManagerTest, AssignWithoutPlayerNodeDrawsNothing) {
  // Only the target is set. The line object is still created, but it gets no points, no fade
  // starts and the gate stays open.
  game::PathManager& manager = Load(", m_TargetNode: Bed");
  manager.AssignPath();
  ASSERT_TRUE(manager.pathLine);
  EXPECT_EQ(manager.pathLine->PositionCount(), 0);
  EXPECT_TRUE(Writes(manager).empty()) << "no fade";
  EXPECT_TRUE(manager.canFindPath);
  EXPECT_TRUE(log_.Contains("AssignPath: m_PlayerNode is not set; no line is drawn", engine::LogLevel::Warning));

  // Supplying the missing node is enough; the same manager draws on the next call.
  manager.m_PlayerNode = &Object("Player").GetTransform();
  manager.AssignPath();
  EXPECT_EQ(manager.pathLine->PositionCount(), 2);
  EXPECT_FALSE(manager.canFindPath);
}

TEST_F(PathManagerTest, FollowRunOverTwoCornersStopsTheTrail) {
  // The route is 8 m straight north from z = -10 to z = -2. At 5 m/s the object has covered 2.5 m
  // after 0.5 s, 6.5 m after 1.3 s and 7.5 m after 1.5 s.
  game::PathManager& manager = Load(", hasFollowTrail: true, followObject: Spark, followSpeed: 5",
                                    Target("Bed", 0, -2) + R"(  - name: Spark
    active: false
    children:
      - name: Glow
        components: [ParticleSystem: {}]
)");
  manager.FindPath();
  ASSERT_EQ(manager.corners.size(), 2u);
  engine::GameObject& spark = Object("Spark");
  const auto& trail = *Object("Spark/Glow").GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(spark.ActiveSelf());
  EXPECT_TRUE(trail.IsPlaying());
  const engine::Ref<engine::LineRenderer> first = manager.pathLine;

  Seconds(0.5);
  EXPECT_NEAR(spark.GetTransform().Position().z, -10.0f + 2.5f, 0.15f) << "at followSpeed";
  EXPECT_FALSE(first) << "rebuilt every frame";
  EXPECT_EQ(manager.pathLine->PositionCount(), 2);
  Seconds(0.8);
  EXPECT_TRUE(trail.IsPlaying()) << "more than 1 m to go";
  // With about 0.5 m left the run is over. The particles stop within 1 m of the last corner, and
  // the object stays active where it is.
  Seconds(0.2);
  EXPECT_FALSE(trail.IsPlaying());
  EXPECT_TRUE(spark.ActiveSelf());
  EXPECT_LT(engine::Distance(spark.GetTransform().Position(), manager.corners[1]), 1.0f);
  // Exact equality is meant below: once the run has ended, nothing may move the object.
  const Vec3 rest = spark.GetTransform().Position();
  Seconds(0.5);
  EXPECT_EQ(spark.GetTransform().Position(), rest);
}

// A second FindPath while the first run is still going (the gate reopens after the fade) starts
// the follow object again from the first corner and moves it at followSpeed, not twice that.
TEST_F(PathManagerTest, ASecondFollowRunReplacesTheFirst) {
  game::PathManager& manager = Load(", hasFollowTrail: true, followObject: Spark, followSpeed: 2",
                                    Target("Bed", 5, -2) + R"(  - name: Spark
    active: false
    children:
      - name: Glow
        components: [ParticleSystem: {}]
)");
  manager.FindPath();
  engine::GameObject& spark = Object("Spark");
  Seconds(3.0);  // about 6 m of the 15 m route; the fade has reopened the gate
  ASSERT_TRUE(manager.canFindPath);
  const Vec3 start = Object("Player").GetTransform().Position();
  // The object has moved well away from the start, so finding it back there after the next call
  // proves a restart.
  ASSERT_GT(engine::Distance(spark.GetTransform().Position(), start), 4.0f);

  manager.FindPath();
  const Vec3 restart = spark.GetTransform().Position();
  // The margin allows for the corner lying pathOffset above the mesh.
  EXPECT_LT(engine::Distance(restart, start), 0.3f) << "placed on the first corner again";
  Seconds(1.0);
  // One second at 2 m/s gives 2 m. If the first run were still moving the object too, it would be
  // off this value.
  EXPECT_NEAR(engine::Distance(spark.GetTransform().Position(), restart), 2.0f, 0.1f) << "one run, at followSpeed";
  EXPECT_TRUE(Object("Spark/Glow").GetComponent<engine::ParticleSystem>()->IsPlaying());
}

}  // namespace
}  // namespace navigation_test
