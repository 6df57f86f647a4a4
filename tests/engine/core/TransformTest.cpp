/*
 * Checks how transforms combine along a parent chain, how re-parenting treats the pose, and how
 * child order, activity and scene follow the hierarchy. The tests build small chains in the
 * fixture's graph, change local values or parents, and read the world values straight away without
 * running a frame. Several tests reuse the state left by their earlier steps, so the order of the
 * statements matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneGraph.h"
#include "support/WorldFixture.h"

namespace {

using engine::Vec3;

class TransformTest : public testing_support::WorldFixture {};

// Compares each component within 1e-4, since rotations leave small rounding errors that an exact
// comparison would reject.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A follower that read the pose at version v may skip the transform while the version stays v:
// every later change that can move it, however it arrives, must change the version.
TEST_F(TransformTest, VersionChangesWithEveryChangeThatCanMoveTheWorldPose) {
  auto& grand = Graph().CreateObject("Grand").GetTransform();
  auto& parent = Graph().CreateObject("Parent", &grand).GetTransform();
  auto& child = Graph().CreateObject("Child", &parent).GetTransform();
  auto& other = Graph().CreateObject("Other").GetTransform();
  // The changes run in this order on the same objects, each on top of the last. Re-parenting comes
  // last because it cuts the chain to the grandparent, whose later moves would no longer reach the
  // child.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"own position", [&] { child.SetLocalPosition({1, 0, 0}); }},
      {"own scale", [&] { child.SetLocalScale({2, 2, 2}); }},
      {"grandparent rotation", [&] { grand.SetLocalRotation(engine::Euler(0, 30, 0)); }},
      // The parent is left dirty (unread) before the grandparent moves again.
      {"parent then grandparent", [&] {
         parent.SetLocalPosition({0, 1, 0});
         grand.SetLocalPosition({0, 0, 3});
       }},
      {"re-parenting", [&] { parent.SetParent(&other); }},
  };
  for (const auto& [what, change] : changes) {
    (void)child.Position();  // the follower reads the pose
    // The version is taken after the pose has been read, as a follower would do it, so work put
    // off until a read is already settled.
    const uint64_t seen = child.Version();
    (void)child.Rotation();
    EXPECT_EQ(child.Version(), seen) << "reading changes nothing";
    change();
    // The version is asked for with no pose read after the change, so a pending change must show
    // by itself. Re-parenting counts too, although by default it keeps the world pose.
    EXPECT_NE(child.Version(), seen) << what;
  }
}

TEST_F(TransformTest, WorldPoseFollowsParentsAndReparentingKeepsIt) {
  auto& parent = Graph().CreateObject("Parent").GetTransform();
  auto& child = Graph().CreateObject("Child", &parent).GetTransform();
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalRotation(engine::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  // Worked through: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0), and the parent's (1, 0, 0)
  // brings it to (3, 0, 0).
  child.SetLocalPosition({0, 0, 1});
  // +90 about Y turns +Z into +X; scaled by 2 and moved by the parent.
  ExpectNear(child.Position(), {3, 0, 0});
  ExpectNear(child.Forward(), {1, 0, 0});

  auto& other = Graph().CreateObject("Other").GetTransform();
  other.SetLocalPosition({0, 5, 0});
  const Vec3 before = child.Position();
  const engine::Quat rotationBefore = child.Rotation();
  // Without a second argument the world pose is kept and the local one recomputed: the new parent
  // sits at (0, 5, 0) unturned and unscaled, so the local position becomes (3, -5, 0).
  child.SetParent(&other);
  ExpectNear(child.Position(), before);
  EXPECT_LT(engine::Angle(child.Rotation(), rotationBefore), 0.01f);
  ExpectNear(child.LossyScale(), {2, 2, 2});
  ExpectNear(child.LocalPosition(), before - Vec3(0, 5, 0));

  // Moving the old parent no longer moves it; moving the new one does.
  parent.SetLocalPosition({10, 0, 0});
  ExpectNear(child.Position(), before);
  other.SetLocalPosition({0, 6, 0});
  ExpectNear(child.Position(), before + Vec3(0, 1, 0));

  // With false the local values are kept instead, so the local position stays (3, -5, 0) and the
  // world pose is free to jump.
  child.SetParent(&parent, false);
  ExpectNear(child.LocalPosition(), before - Vec3(0, 5, 0));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMoves) {
  auto& parent = Graph().CreateObject("Parent").GetTransform();
  for (const char* name : {"A", "B", "C"}) Graph().CreateObject(name, &parent);
  // Children start in creation order, A B C. Moving C to the front shifts the others back, giving
  // C A B; sending it last restores A B C.
  parent.GetChild(2)->SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0)->GetGameObject().Name(), "C");
  EXPECT_EQ(parent.GetChild(1)->GetGameObject().Name(), "A");
  EXPECT_EQ(parent.GetChild(1)->SiblingIndex(), 1);
  parent.GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(parent.GetChild(2)->GetGameObject().Name(), "C");
  // An index one past the last child gives null, so callers can probe without checking the count
  // first.
  EXPECT_EQ(parent.GetChild(3), nullptr);
  EXPECT_EQ(parent.Find("B"), parent.GetChild(1));
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
  auto& root = Graph().CreateObject("Root").GetTransform();
  auto& child = Graph().CreateObject("Child", &root).GetTransform();
  // This link would close a cycle, and a walk up the parents would then not end. The call leaves
  // both existing links as they were and logs an entry.
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &root);
  EXPECT_FALSE(log_.Entries().empty());
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisablesAndMovesScenes) {
  engine::Scene& other = Graph().CreateScene("Other");
  auto& inactive = Graph().CreateObject("Inactive", other);
  inactive.SetActive(false);
  auto& object = Graph().CreateObject("Object");
  object.GetTransform().SetParent(&inactive.GetTransform());
  // The object itself was not deactivated: it reads inactive through its new parent, and it moves
  // into that parent's scene as well.
  EXPECT_FALSE(object.ActiveInHierarchy());
  EXPECT_EQ(&object.GetScene(), &other);
  EXPECT_EQ(object.Path(), "Inactive/Object");
}

}  // namespace
