#include <gtest/gtest.h>

#include <fstream>

#include "NavFixture.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneManager.h"

namespace nav_test {
namespace {

using engine::NavPathStatus;
using engine::Vec3;

TEST_F(NavTest, PathStatusFollowsWhereTheRouteEnds) {
  LoadWard(Box("Puddle", -5, 0.02f, -5, 4, 0.04f, 4, "      - NavMeshModifier: {area: 3}\n"));
  struct Case {
    const char* what;
    Vec3 from, to;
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
    EXPECT_EQ(path.corners.empty(), c.status == NavPathStatus::Invalid) << c.what;
  }
}

TEST_F(NavTest, RouteAroundAWallPassesTheDoorway) {
  LoadWard();
  const engine::NavPath straight = Nav().FindPath({-8, 0, 8}, {-2, 0, 8});
  ASSERT_EQ(straight.corners.size(), 2u);
  EXPECT_NEAR(straight.Length(), 6.0f, 0.05f);

  const engine::NavPath around = Nav().FindPath({-5, 0, -8}, {2, 0, -8});
  ASSERT_GE(around.corners.size(), 3u);
  EXPECT_GT(around.Length(), 2 * 14.0f) << "up to the doorway at z 6 and back";
  bool throughDoorway = false;
  for (const Vec3& c : around.corners) throughDoorway |= c.z > 6.0f && std::abs(c.x) < 1.0f;
  EXPECT_TRUE(throughDoorway);
  EXPECT_NEAR(around.corners.back().x, 2.0f, 0.01f);
  EXPECT_NEAR(around.corners.back().z, -8.0f, 0.01f);
}

TEST_F(NavTest, IgnoredCollidersAndTriggersMakeNoFloor) {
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
  Frames(2);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {0, 0, 2}).status, NavPathStatus::Invalid);
  LoadScene("Huge", "objects:\n" + Box("Plain", 0, -0.5f, 0, 10000, 1, 10000));
  Frames(2);
  EXPECT_EQ(Nav().FindPath({0, 0, 0}, {2, 0, 0}).status, NavPathStatus::Invalid);
}

TEST_F(NavTest, AnAddedSceneExtendsTheMesh) {
  LoadWard();
  EXPECT_EQ(Nav().FindPath({0, 0, 8}, {0, 0, 14}).status, NavPathStatus::Invalid);
  WriteScene("Annex", "objects:\n" + Box("AnnexFloor", 0, -0.5f, 15, 8, 1, 10.4f));
  World().Scenes().LoadSceneNow("Annex", engine::LoadMode::Additive);
  EXPECT_EQ(Nav().FindPath({0, 0, 8}, {0, 0, 14}).status, NavPathStatus::Complete);
}

TEST_F(NavTest, BakedMeshIsReadWhileCurrent) {
  LoadWard();
  const auto baked = engine::NavigationSystem::BakedFile(World().Assets().ScenesDirectory() / "Ward.yaml");
  ASSERT_TRUE(Nav().Mesh().Save(baked));
  EXPECT_FALSE(Nav().MeshWasBaked());
  const engine::NavPath built = Nav().FindPath({-5, 0, -8}, {2, 0, -8});

  NewWorld(Options());
  engine::AddStandardSystems(World());
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_TRUE(Nav().MeshWasBaked());
  const engine::NavPath read = Nav().FindPath({-5, 0, -8}, {2, 0, -8});
  EXPECT_EQ(read.status, built.status);
  EXPECT_EQ(read.corners, built.corners);

  // The wall moves: the file is stale and the mesh is built again.
  LoadScene("Ward", "objects:\n" + Box("Floor", 0, -0.5f, 0, 20, 1, 20));
  EXPECT_FALSE(Nav().MeshWasBaked());
  EXPECT_EQ(Nav().FindPath({-5, 0, -8}, {2, 0, -8}).corners.size(), 2u);

  std::ofstream(baked, std::ios::trunc) << "not a mesh";
  std::string error;
  engine::NavMesh mesh;
  EXPECT_FALSE(mesh.Load(baked, error));
  EXPECT_NE(error.find("Ward.navmesh: not a baked navigation mesh"), std::string::npos) << error;
}

}  // namespace
}  // namespace nav_test
