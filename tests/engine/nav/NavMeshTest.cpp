/*
 * Queries paths on meshes made from small scenes and checks their status and corners, then follows
 * where the mesh comes from. Loading and unloading scenes adds and removes tiles, a build volume
 * limits them, and a baked file stands in for a build as long as it matches the scene. Most tests
 * use the fixture's awaited builds, so a query right after a load sees the finished mesh. The last
 * one lets the build run in the background and steps frames until the new mesh has been swapped
 * in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "NavFixture.h"
#include "engine/core/SceneGraph.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavGeometry.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneManager.h"

namespace nav_test {
namespace {

using engine::NavPathStatus;
using engine::Vec3;

TEST_F(NavTest, PathStatusFollowsWhereTheRouteEnds) {
  // The puddle is a slab 4 cm high over x -7..-3 and z -7..-3, marked as area 3, so one point of
  // the table can be admitted or left out by the mask alone.
  LoadWard(Box("Puddle", -5, 0.02f, -5, 4, 0.04f, 4, "      - NavMeshModifier: {area: 3}\n"));
  struct Case {
    const char* what;
    Vec3 from, to;
    // One bit per area: -1 has every bit set, ~(1 << 3) clears only the puddle's.
    int mask;
    NavPathStatus status;
  };
  const Case cases[] = {
      {"open floor", {-8, 0, 8}, {-2, 0, 8}, -1, NavPathStatus::Complete},
      {"around the wall", {-5, 0, -8}, {2, 0, -8}, -1, NavPathStatus::Complete},
      {"into the closed room", {-5, 0, 0}, {6, 0, -6}, -1, NavPathStatus::Partial},
      {"into a wall", {-5, 0, 0}, {0, 0, -2}, -1, NavPathStatus::Partial},
      {"start far off the mesh", {50, 0, 50}, {-5, 0, 0}, -1, NavPathStatus::Invalid},
      {"end far off the mesh", {-5, 0, 0}, {50, 0, 50}, -1, NavPathStatus::Invalid},
      {"area left out by the mask", {-5, 0, 8}, {-5, 0, -5}, ~(1 << 3), NavPathStatus::Partial},
      {"area admitted", {-5, 0, 8}, {-5, 0, -5}, -1, NavPathStatus::Complete},
  };
  for (const Case& c : cases) {
    const engine::NavPath path = Nav().FindPath(c.from, c.to, c.mask);
    EXPECT_EQ(path.status, c.status) << c.what;
    // Compares two booleans, so it tests both ways: an Invalid path has no corners, and a Partial
    // one still has some.
    EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::Invalid) << c.what;
  }
}

TEST_F(NavTest, RouteAroundAWallPassesTheDoorway) {
  LoadWard();
  const engine::NavPath straight = Nav().FindPath({-8, 0, 8}, {-2, 0, 8});
  // Start and end only, as nothing lies between.
  ASSERT_EQ(straight.corners.size(), 2u);
  EXPECT_NEAR(straight.Length(), 6.0f, 0.05f);

  const engine::NavPath around = Nav().FindPath({-5, 0, -8}, {2, 0, -8});
  ASSERT_GE(around.corners.size(), 3u);
  // From z -8 up to the wall's end at z 6 is 14 m, and the same again on the other side.
  EXPECT_GT(around.Length(), 2 * 14.0f) << "up to the doorway at z 6 and back";
  bool throughDoorway = false;
  // Looks for a corner beyond the wall's end and within 1 m of its line at x 0, which shows that
  // the route turns round that end.
  for (const Vec3& c : around.corners) throughDoorway |= c.z > 6.0f && std::abs(c.x) < 1.0f;
  EXPECT_TRUE(throughDoorway);
  EXPECT_NEAR(around.corners.back().x, 2.0f, 0.01f);
  EXPECT_NEAR(around.corners.back().z, -8.0f, 0.01f);
}

TEST_F(NavTest, IgnoredCollidersAndTriggersMakeNoFloor) {
  // Three floors with gaps of 10 m between them: an ignored one at x -10..10, a plain one at
  // 20..40 and a trigger at 50..70. The plain one is the control, since without it a mesh that
  // failed to build would pass the other two checks.
  LoadScene("Ward", "objects:\n" + Box("Floor", 0, -0.5f, 0, 20, 1, 20, "      - NavMeshModifier: {ignoreFromBuild: true}\n") +
                        Box("Zone", 30, -0.5f, 0, 20, 1, 20) +
                        "  - name: Sensor\n    transform: {position: [60, -0.5, 0]}\n    components:\n"
                        "      - BoxCollider: {isTrigger: true, size: [20, 1, 20]}\n");
  EXPECT_EQ(Nav().FindPath({60, 0, 0}, {62, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {2, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath({28, 0, 0}, {32, 0, 0}).status, NavPathStatus::Complete);
}

TEST_F(NavTest, FlatOrHugeGeometryBuildsNoMeshAndRunsOn) {
  // A box of no width has no ground plan; a floor 10 km across would need gigabytes of cells.
  LoadScene("Thin", "objects:\n" + Box("Sliver", 0, -0.5f, 0, 0, 1, 20));
  // The frames show that the world runs on after a build that gives no mesh.
  Frames(2);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {0, 0, 2}).status, NavPathStatus::Invalid);
  LoadScene("Huge", "objects:\n" + Box("Plain", 0, -0.5f, 0, 10000, 1, 10000));
  Frames(2);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {2, 0, 0}).status, NavPathStatus::Invalid);
}

// Whether a log line so far holds `text`.
bool Said(const engine::LogCapture& log, std::string_view text) {
  return std::any_of(log.Entries().begin(), log.Entries().end(),
                     [&](const engine::LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

// Bakes the loaded scene `name` as it stands into its file beside it, as `wardrounds bake` would.
void Bake(engine::World& world, const std::string& name) {
  // The geometry comes from the live scene, not from its YAML, so the scene has to be loaded
  // first. ASSERT_TRUE leaves only this helper on failure; the calling test goes on.
  engine::NavBake bake;
  bake.variants.emplace_back();
  std::string error;
  ASSERT_TRUE(engine::BuildNavTiles(engine::NavGeometry::FromScene(*world.Graph().FindScene(name)), bake.shape,
                                    bake.variants.back(), error)) << error;
  ASSERT_TRUE(bake.Write(engine::NavigationSystem::BakedFile(world.Assets().ScenesDirectory() / (name + ".yaml")), error))
      << error;
}

TEST_F(NavTest, ASceneAddsItsTilesWhenItLoadsAndTakesThemAwayWhenItUnloads) {
  LoadWard();
  // The annex lies north of the ward, the loft over it: the loft's tiles share the ward's places.
  WriteScene("Annex", "objects:\n" + Box("AnnexFloor", 0, -0.5f, 40, 10, 1, 10));
  WriteScene("Loft", "objects:\n" + Box("LoftFloor", -5, 4.5f, 5, 8, 1, 8));
  const Vec3 annexFrom(-2, 0, 38), annexTo(2, 0, 42), loftFrom(-7, 5, 3), loftTo(-3, 5, 7);
  // The scene files are written but not loaded, so there is no mesh up there yet.
  EXPECT_EQ(Nav().FindPath(annexFrom, annexTo).status, NavPathStatus::Invalid);
  const int wardTiles = Nav().Mesh().TileCount();

  World().Scenes().LoadSceneNow("Annex", engine::LoadMode::Additive);
  World().Scenes().LoadSceneNow("Loft", engine::LoadMode::Additive);
  EXPECT_EQ(Nav().FindPath(annexFrom, annexTo).status, NavPathStatus::Complete);
  const engine::NavPath loft = Nav().FindPath(loftFrom, loftTo);
  EXPECT_EQ(loft.status, NavPathStatus::Complete);
  ASSERT_FALSE(loft.corners.empty());
  // The loft's top is at y 5 (4.5 + 0.5) and the ward's floor lies below it at y 0. The height
  // tells which of the two layers the path ended on.
  EXPECT_NEAR(loft.corners.back().y, 5.0f, 0.2f) << "on the loft, not the ward's floor below";
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size() >= 3, true) << "the ward's part as it was";
  EXPECT_GT(Nav().Mesh().TileCount(), wardTiles);

  World().Scenes().UnloadScene("Annex");
  EXPECT_EQ(Nav().FindPath(annexFrom, annexTo).status, NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath(loftFrom, loftTo).status, NavPathStatus::Complete);
  World().Scenes().UnloadScene("Loft");
  // The count has to come back to exactly what it was, or tiles of the annex or the loft would
  // have stayed behind.
  EXPECT_EQ(Nav().Mesh().TileCount(), wardTiles);
  EXPECT_EQ(Nav().FindPath({-8, 0, 8}, {-2, 0, 8}).status, NavPathStatus::Complete);

  // A replacing load takes away every part but its own.
  World().Scenes().LoadSceneNow("Annex");
  // The ward is gone with its tiles, though nothing unloaded it by name.
  EXPECT_EQ(Nav().FindPath({-8, 0, 8}, {-2, 0, 8}).status, NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath(annexFrom, annexTo).status, NavPathStatus::Complete);
}

TEST_F(NavTest, BuildVolumesBoundWhatIsWalkable) {
  // A 200 m ground; only the yard inside the volume is built (and the ground's far parts never
  // reach Recast).
  LoadScene("Yard", "objects:\n" + Box("Ground", 0, -0.5f, 0, 200, 1, 200) +
                        "  - name: Yard\n    transform: {position: [30, 0, 0]}\n    components:\n"
                        "      - NavMeshBuildVolume: {size: [10, 4, 10]}\n");
  // The volume reaches from x 25 to 35 and from z -5 to 5, so both ends lie inside it. The next
  // two checks use ground that exists but lies outside.
  EXPECT_EQ(Nav().FindPath({27, 0, -2}, {33, 0, 2}).status, NavPathStatus::Complete);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {2, 0, 0}).status, NavPathStatus::Invalid);
  EXPECT_EQ(Nav().FindPath({27, 0, 0}, {45, 0, 0}).status, NavPathStatus::Invalid) << "nothing near the end";
  engine::Vec3 edge;
  // Asks from 1 m outside the volume, with a reach of 2 m, for the nearest point of the mesh,
  // which is its eastern edge.
  ASSERT_TRUE(Nav().Mesh().SamplePosition({36, 0, 0}, 2.0f, edge));
  EXPECT_LE(edge.x, 35.0f - 0.3f) << "kept the agent's radius inside the volume's side";
  // The 64 tiles are 8 by 8 over 200 m, so a tile is at least 25 m wide. A volume of 10 m can then
  // cross one border each way at most, which gives 2 x 2 = 4.
  EXPECT_LE(Nav().Mesh().TileCount(), 4) << "the tiles the volume touches, of the 64 the ground does";
}

TEST_F(NavTest, ABakedFileServesWhileItMatchesItsSceneAndAStaleOneIsBuiltAgain) {
  LoadWard();
  // Kept as the yardstick: the path on the mesh read from the file must have the very same
  // corners.
  const engine::NavPath built = Nav().FindPath({-5, 0, -8}, {2, 0, -8});
  EXPECT_FALSE(Nav().MeshWasBaked());
  EXPECT_EQ(Nav().BuildsStarted(), 1);
  Bake(World(), "Ward");

  NewWorld(Options());
  AddSystems();
  // Taken after Bake, which runs a build of its own. This count covers the whole process, while
  // BuildsStarted() below belongs to the new world's system.
  const int64_t before = engine::NavBuildsStarted();
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_TRUE(Nav().MeshWasBaked());
  const engine::NavPath read = Nav().FindPath({-5, 0, -8}, {2, 0, -8});
  EXPECT_EQ(read.status, built.status);
  EXPECT_EQ(read.corners, built.corners);
  EXPECT_EQ(Nav().BuildsStarted(), 0);
  EXPECT_EQ(engine::NavBuildsStarted(), before) << "no Recast build in the process";

  // The wall goes: the file is stale and the mesh is built again, once for both loads.
  LoadScene("Ward", "objects:\n" + Box("Floor", 0, -0.5f, 0, 20, 1, 20));
  // LoadScene has written the scene without its wall, so the file no longer matches the colliders
  // and must not serve as the final mesh.
  EXPECT_FALSE(Nav().MeshWasBaked());
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 2u);
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 2u);
  // Still 1 after the second load of the same scene: the mesh built for the first load is used
  // again, though the file on disk is as stale as before.
  EXPECT_EQ(Nav().BuildsStarted(), 1);
  EXPECT_TRUE(Said(log_, "was baked from other colliders than the scene has; building the mesh of scene 'Ward' in the background"));

  // A damaged file is said so and built around.
  std::ofstream(engine::NavigationSystem::BakedFile(World().Assets().ScenesDirectory() / "Ward.yaml"), std::ios::trunc)
      << "not a mesh";
  // A new world has no mesh from the builds above, so the damaged file is really read.
  NewWorld(Options());
  AddSystems();
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 2u);
  EXPECT_TRUE(Said(log_, "Ward.navmesh: not a baked navigation mesh")) << "the read error names the file";
}

// The game's way: nothing waits. The stale tiles serve until the build is in, which comes in at a
// later frame's navigation step, never in the frame that started it.
TEST_F(NavTest, AStaleBakeServesUntilItsBackgroundBuildIsSwappedIn) {
  LoadWard();
  Bake(World(), "Ward");
  NewWorld(Options());
  engine::AddStandardSystems(World());  // builds in the background, as the game does
  LoadScene("Ward", "objects:\n" + Box("Floor", 0, -0.5f, 0, 20, 1, 20));
  // At least three corners means that the route still bends round a wall the scene no longer has:
  // the old tiles answer while the new ones are built.
  EXPECT_GE(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 3u) << "round the baked wall, which has gone";
  EXPECT_TRUE(Nav().Building());
  EXPECT_TRUE(Said(log_, "building the mesh of scene 'Ward' in the background"));
  Frames(1);
  // A limit on the wait, so that a build that never ends fails the assertion after the loop
  // instead of hanging the run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Nav().Building() && std::chrono::steady_clock::now() < deadline) {
    // Gives the background build time to work. The frame after it is needed as well, since a
    // finished build comes in only during a frame's navigation step.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_FALSE(Nav().Building());
  // Two corners again: the query now runs on the swapped-in mesh without the wall.
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 2u) << "straight across, as the scene is now";
  EXPECT_TRUE(Said(log_, "navigation: the mesh of scene 'Ward' is built ("));
  EXPECT_FALSE(Nav().MeshWasBaked());
}

}  // namespace
}  // namespace nav_test
