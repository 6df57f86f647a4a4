#include <gtest/gtest.h>

#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/SceneGraph.h"

namespace physics_test {
namespace {

using engine::Vec3;
using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
 protected:
  // A 2 m trigger cube at the origin and a 0.5 m sphere body, both probed.
  void Build(Vec3 moverStart, Vec3 moverVelocity) {
    zone_ = &Make("Zone", Vec3(0.0f), "Zone");
    Box(*zone_, Vec3(2.0f), true);
    zoneProbe_ = &Probe(*zone_);
    mover_ = &Make("Mover", moverStart, "Player");
    Sphere(*mover_, 0.5f);
    Body(*mover_).velocity = moverVelocity;
    moverProbe_ = &Probe(*mover_);
  }

  engine::GameObject* zone_ = nullptr;
  engine::GameObject* mover_ = nullptr;
  TriggerProbe* zoneProbe_ = nullptr;
  TriggerProbe* moverProbe_ = nullptr;
};

TEST_F(TriggerTest, ABodyMovingThroughEntersAndLeavesOnceEachWithBothSidesTold) {
  Build(Vec3(-5, 0, 0), Vec3(5, 0, 0));  // 0.1 m per step
  Steps(100);
  EXPECT_EQ(zoneProbe_->events, (Events{"Enter Mover Player", "Exit Mover Player"}));
  EXPECT_EQ(moverProbe_->events, (Events{"Enter Zone Zone", "Exit Zone Zone"}));
  EXPECT_EQ(physics_.TriggerPairCount(), 0u);
}

TEST_F(TriggerTest, OverlapIsExactNotByBoundingBoxes) {
  Build(Vec3(-5, 0, 0), Vec3(5, 0, 0));
  std::vector<float> xs;
  moverProbe_->onEnter = [&](engine::Collider&) { xs.push_back(mover_->GetTransform().Position().x); };
  Steps(100);
  ASSERT_EQ(xs.size(), 1u);
  // The sphere's surface reaches the cube's face (x = -1) when its centre is at -1.5.
  EXPECT_GE(xs[0], -1.5f - 1e-4f);
  EXPECT_LT(xs[0], -1.4f + 1e-4f);
  EXPECT_GE(moverProbe_->positionAtEvent.x, 1.5f - 1e-4f) << "left only once clear of the far face";
  EXPECT_LT(moverProbe_->positionAtEvent.x, 1.6f + 1e-4f);
}

TEST_F(TriggerTest, SpheresWhoseBoundsOverlapButNotTheirShapesDoNotTouch) {
  engine::GameObject& zone = Make("Zone", Vec3(0.0f));
  Sphere(zone, 1.0f, true);
  TriggerProbe& probe = Probe(zone);
  // Passes (1.2, 0, 1.2): 1.70 m from the centre, 0.2 m clear, inside the trigger's bounding box.
  engine::GameObject& mover = Make("Mover", Vec3(-0.8f, 0, 3.2f));
  Sphere(mover, 0.5f);
  Body(mover).velocity = Vec3(2, 0, -2);
  Steps(100);
  EXPECT_TRUE(probe.events.empty()) << ::testing::PrintToString(probe.events);
}

// Switching one side of a touching pair off, in each way, with the collider first or last in its
// object's component list. An object being switched off (itself or an ancestor deactivated, or
// destroyed) does not hear its own exit, whatever the order; the other object always does, once.
// Disabling only the collider leaves its object running, so both sides hear it.
enum class Removal { DisableCollider, Deactivate, DeactivateParent, Destroy };
struct RemovalCase {
  Removal how;
  bool removeZone;     // else the mover
  bool colliderFirst;  // the collider before the probe in the removed object's component list
};

std::string Name(const RemovalCase& c) {
  static const char* const kHow[] = {"DisableCollider", "Deactivate", "DeactivateParent", "Destroy"};
  return std::string(kHow[static_cast<int>(c.how)]) + (c.removeZone ? "Zone" : "Mover") +
         (c.colliderFirst ? "ColliderFirst" : "ColliderLast");
}
void PrintTo(const RemovalCase& c, std::ostream* out) { *out << Name(c); }

class TriggerRemovalTest : public TriggerTest, public ::testing::WithParamInterface<RemovalCase> {
 protected:
  // Build's pair, each object under a holder at the origin, the removed one's component order as
  // the case asks.
  void BuildForRemoval() {
    const RemovalCase& c = GetParam();
    auto holder = [&](const char* name) { return &Graph().CreateObject(name).GetTransform(); };
    zone_ = &Graph().CreateObject("Zone", holder("Zone Holder"));
    zone_->SetTag("Zone");
    mover_ = &Graph().CreateObject("Mover", holder("Mover Holder"));
    mover_->SetTag("Player");
    mover_->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
    const bool zoneProbeFirst = c.removeZone && !c.colliderFirst;
    const bool moverProbeFirst = !c.removeZone && !c.colliderFirst;
    if (zoneProbeFirst) zoneProbe_ = &Probe(*zone_);
    Box(*zone_, Vec3(2.0f), true);
    if (!zoneProbeFirst) zoneProbe_ = &Probe(*zone_);
    if (moverProbeFirst) moverProbe_ = &Probe(*mover_);
    Sphere(*mover_, 0.5f);
    Body(*mover_);
    if (!moverProbeFirst) moverProbe_ = &Probe(*mover_);
  }
};

TEST_P(TriggerRemovalTest, TheOtherObjectHearsOneExitAndAnObjectSwitchedOffHearsNone) {
  const RemovalCase& c = GetParam();
  BuildForRemoval();
  Steps(1);
  ASSERT_EQ(zoneProbe_->events, (Events{"Enter Mover Player"}));
  zoneProbe_->events.clear();
  moverProbe_->events.clear();

  engine::GameObject& removed = c.removeZone ? *zone_ : *mover_;
  TriggerProbe& survivor = c.removeZone ? *moverProbe_ : *zoneProbe_;
  // Kept apart from the probe, which a destroy takes away with its record.
  auto heardByRemoved = std::make_shared<Events>();
  (c.removeZone ? *zoneProbe_ : *moverProbe_).onExit = [heardByRemoved](engine::Collider& other) {
    heardByRemoved->push_back("Exit " + other.GetGameObject().Name());
  };
  const std::string expected = c.removeZone ? "Exit Zone Zone" : "Exit Mover Player";
  switch (c.how) {
    case Removal::DisableCollider:
      removed.GetComponent<engine::Collider>()->SetEnabled(false);
      break;
    case Removal::Deactivate:
      removed.SetActive(false);
      break;
    case Removal::DeactivateParent:
      removed.GetTransform().Parent()->GetGameObject().SetActive(false);
      break;
    case Removal::Destroy:
      Graph().Destroy(removed);
      EXPECT_TRUE(survivor.events.empty()) << "destroying waits for the end of the frame";
      break;
  }
  Steps(3);
  EXPECT_EQ(survivor.events, (Events{expected}));
  if (c.how == Removal::DisableCollider) {
    EXPECT_EQ(*heardByRemoved, (Events{c.removeZone ? "Exit Mover" : "Exit Zone"})) << "its object still runs";
  } else {
    EXPECT_TRUE(heardByRemoved->empty()) << "switched off: " << ::testing::PrintToString(*heardByRemoved);
  }
  EXPECT_EQ(physics_.TriggerPairCount(), 0u);

  if (c.how == Removal::Destroy) return;
  survivor.events.clear();
  if (c.how == Removal::DisableCollider) removed.GetComponent<engine::Collider>()->SetEnabled(true);
  if (c.how == Removal::Deactivate) removed.SetActive(true);
  if (c.how == Removal::DeactivateParent) removed.GetTransform().Parent()->GetGameObject().SetActive(true);
  Steps(3);
  EXPECT_EQ(survivor.events, (Events{c.removeZone ? "Enter Zone Zone" : "Enter Mover Player"})) << "back in: a fresh enter";
}

std::vector<RemovalCase> AllRemovals() {
  std::vector<RemovalCase> cases;
  for (Removal how : {Removal::DisableCollider, Removal::Deactivate, Removal::DeactivateParent, Removal::Destroy}) {
    for (bool removeZone : {true, false}) {
      for (bool colliderFirst : {true, false}) cases.push_back({how, removeZone, colliderFirst});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerRemovalTest, ::testing::ValuesIn(AllRemovals()),
                         [](const ::testing::TestParamInfo<RemovalCase>& info) { return Name(info.param); });

TEST_F(TriggerTest, AnEnterHookMayDestroyTheOtherObjectAtOnce) {
  Build(Vec3(0.5f, 0, 0), Vec3(0.0f));
  zoneProbe_->onEnter = [&](engine::Collider& other) { Graph().DestroyImmediate(other.GetGameObject()); };
  Steps(3);
  EXPECT_EQ(zoneProbe_->events, (Events{"Enter Mover Player", "Exit Mover Player"}));
  EXPECT_EQ(physics_.TriggerPairCount(), 0u);
  EXPECT_EQ(physics_.ColliderCount(), 1u);
}

// Which overlapping pairs count. The trigger is a 2 m cube at the origin; the other is a 1 m cube
// overlapping it.
struct PairCase {
  const char* name;
  bool triggerOnKinematicBody;
  bool otherHasBody;
  bool otherIsChildOfTriggerBody;
  bool ignoreLayers;
  bool counts;
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, CountsOnlyWithABodyOnOneSideAndCollidingLayers) {
  const PairCase& c = GetParam();
  engine::GameObject& zone = Make("Zone", Vec3(0.0f));
  Box(zone, Vec3(2.0f), true);
  TriggerProbe& probe = Probe(zone);
  if (c.triggerOnKinematicBody) Body(zone).isKinematic = true;
  engine::GameObject& other = Graph().CreateObject("Other", c.otherIsChildOfTriggerBody ? &zone.GetTransform() : nullptr);
  other.GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  other.SetLayer(9);
  Box(other, Vec3(1.0f));
  if (c.otherHasBody) Body(other);
  if (c.ignoreLayers) physics_.IgnoreLayerCollision(0, 9);
  Steps(2);
  EXPECT_EQ(probe.events.size(), c.counts ? 1u : 0u) << ::testing::PrintToString(probe.events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPairTest,
    ::testing::Values(PairCase{"StaticTriggerStaticCollider", false, false, false, false, false},
                      PairCase{"StaticTriggerDynamicBody", false, true, false, false, true},
                      PairCase{"KinematicTriggerStaticCollider", true, false, false, false, true},
                      PairCase{"ColliderOfTheTriggersOwnBody", true, false, true, false, false},
                      PairCase{"LayersThatIgnoreEachOther", false, true, false, true, false}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
