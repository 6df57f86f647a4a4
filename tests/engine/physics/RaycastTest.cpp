/*
 * Casts rays at a small fixed set of colliders and checks which one is hit, how far away, where
 * and with what normal. Two tables cover the filters and limits of a query and the exact surfaces
 * of each shape; single tests cover bodies with several colliders, the static facade, moved
 * colliders and boxes of equal size. Casts go through a helper that keeps the last hit in the
 * fixture. Moved transforms reach queries only after SyncTransforms or a step, while disabling a
 * collider acts at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using engine::QueryTriggers;
using engine::RaycastHit;
using engine::Vec3;

constexpr int kWater = 4;
constexpr uint32_t kDefaultBit = 1u << 0;
constexpr uint32_t kWaterBit = 1u << kWater;

// Along +Z from the origin: a trigger at z = 3, a box A at z = 5, a box B on the Water layer at
// z = 10 (near faces at 2.5, 4.5 and 9.5); a floor under everything, its top at y = -1.
class RaycastTest : public PhysicsTest {
 protected:
  RaycastTest() {
    Box(Make("Trigger", Vec3(0, 0, 3)), Vec3(1.0f), true);
    a_ = &Make("A", Vec3(0, 0, 5));
    Box(*a_, Vec3(1.0f));
    engine::GameObject& b = Make("B", Vec3(0, 0, 10));
    b.SetLayer(kWater);
    Box(b, Vec3(1.0f));
    Box(Make("Floor", Vec3(0, -1.5f, 0)), Vec3(40, 1, 40));
    physics_.SyncTransforms();  // the fields were set after the colliders were enabled
  }

  bool Cast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, QueryTriggers triggers) {
    hit_ = RaycastHit{};
    return physics_.Raycast(origin, direction, maxDistance, mask, triggers, hit_);
  }
  std::string HitName() const { return hit_.collider ? hit_.collider->GetGameObject().Name() : "<none>"; }

  // Kept for the tests that move A to another layer or disable it.
  engine::GameObject* a_ = nullptr;
  RaycastHit hit_;
};

struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  uint32_t mask;
  QueryTriggers triggers;
  const char* expected;  // object name, or nullptr for a miss
  // Measured along the normalised direction; not looked at when a miss is expected.
  float distance;
};

class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, HitsTheNearestMatchingCollider) {
  const RayCase& c = GetParam();
  const bool hit = Cast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
  // Returning here also keeps the ZeroDistance and ZeroDirection cases away from the checks below,
  // where a zero direction could not be normalised.
  if (!c.expected) {
    EXPECT_FALSE(hit) << "hit " << HitName();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(HitName(), c.expected);
  // Bullet computes in single precision: long rays lose a little.
  const float tolerance = 1e-4f + 1e-6f * c.distance;
  // The allowance grows with distance: 0.0001 for short rays, about 0.0011 for the one of 1009.5
  // m.
  EXPECT_NEAR(hit_.distance, c.distance, tolerance);
  EXPECT_NEAR(glm::length(hit_.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, tolerance);
}

constexpr uint32_t kAll = ~0u;
// Distances run from the origin to the near face. From z = 0 the trigger is at 3 - 0.5 = 2.5 and A
// at 4.5, so a limit of 4.4 misses and exactly 4.5 still hits. Starting at A's centre, B is 9.5 -
// 5 = 4.5 away. The short rays start at z = 3.6, just past the trigger's far face, and meet A
// after 0.9; a limit of 0.8 ends before it. The downward rays use x = 2 to pass beside the boxes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastCaseTest,
    ::testing::Values(RayCase{"TriggersHitWhenAsked", {}, {0, 0, 1}, 100, kAll, QueryTriggers::Collide, "Trigger", 2.5f},
                      RayCase{"TriggersPassedThrough", {}, {0, 0, 1}, 100, kAll, QueryTriggers::Ignore, "A", 4.5f},
                      RayCase{"StopsAtMaxDistance", {}, {0, 0, 1}, 4.4f, kAll, QueryTriggers::Ignore, nullptr, 0},
                      RayCase{"ReachesExactlyMaxDistance", {}, {0, 0, 1}, 4.5f, kAll, QueryTriggers::Ignore, "A", 4.5f},
                      RayCase{"MaskSkipsOtherLayers", {}, {0, 0, 1}, 100, kWaterBit, QueryTriggers::Collide, "B", 9.5f},
                      RayCase{"MaskWithoutAnyTarget", {}, {0, 0, 1}, 100, 1u << 7, QueryTriggers::Collide, nullptr, 0},
                      RayCase{"DirectionNeedNotBeUnit", {}, {0, 0, 10}, 100, kAll, QueryTriggers::Ignore, "A", 4.5f},
                      RayCase{"StartingInsideSkipsThatCollider", {0, 0, 5}, {0, 0, 1}, 100, kDefaultBit | kWaterBit,
                              QueryTriggers::Ignore, "B", 4.5f},
                      RayCase{"Down", {2, 3, 0}, {0, -1, 0}, 10, kAll, QueryTriggers::Ignore, "Floor", 4.0f},
                      RayCase{"InfiniteDistance", {0, 0, -1000}, {0, 0, 1}, engine::Physics::kInfinity, kWaterBit,
                              QueryTriggers::Ignore, "B", 1009.5f},
                      // Short rays (2 m at most) find their colliders by bounds rather than along the ray.
                      RayCase{"ShortRayHits", {0, 0, 3.6f}, {0, 0, 1}, 1.5f, kAll, QueryTriggers::Ignore, "A", 0.9f},
                      RayCase{"ShortRayStopsShort", {0, 0, 3.6f}, {0, 0, 1}, 0.8f, kAll, QueryTriggers::Ignore, nullptr, 0},
                      RayCase{"ShortRayDown", {2, 0, 0}, {0, -1, 0}, 1.5f, kAll, QueryTriggers::Ignore, "Floor", 1.0f},
                      RayCase{"ZeroDirection", {}, {0, 0, 0}, 100, kAll, QueryTriggers::Collide, nullptr, 0},
                      RayCase{"ZeroDistance", {}, {0, 0, 1}, 0, kAll, QueryTriggers::Collide, nullptr, 0}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

// Each kind of shape, hit exactly: capsules on their sides and ends (upright and lying along X),
// a sphere square on and off centre, a box turned 45 degrees hit on its edge, and rays that start
// inside a shape passing out of it.
struct ShapeCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  const char* expected;  // object name, or nullptr for a miss
  float distance;
  Vec3 normal;           // zero: not checked
};

class RayShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  // The shapes stand 6 m apart along z at x = 20, so a ray aimed at one has no other in its way.
  // The base constructor synced before they existed, hence the second sync.
  RayShapeTest() {
    Capsule(Make("Pill", Vec3(20, 3, 0)), 3.0f, engine::CapsuleCollider::Axis::Y);
    Capsule(Make("Log", Vec3(20, 3, 6)), 4.0f, engine::CapsuleCollider::Axis::X);
    Sphere(Make("Ball", Vec3(20, 3, -6)), 1.0f);
    engine::GameObject& crate = Make("Crate", Vec3(20, 3, 12));
    crate.GetTransform().SetRotation(engine::Euler(0, 45, 0));
    Box(crate, Vec3(2.0f));
    physics_.SyncTransforms();
  }
  // The height includes both round ends. The upright pill of height 3 around y = 3 reaches from
  // 1.5 to 4.5, and only its part between y = 2 and 4 is a straight cylinder.
  void Capsule(engine::GameObject& o, float height, engine::CapsuleCollider::Axis axis) {
    auto& capsule = Add<engine::CapsuleCollider>(o);
    capsule.radius = 0.5f;
    capsule.height = height;
    capsule.direction = axis;
  }
};

TEST_P(RayShapeTest, HitsTheShapeWhereItsSurfaceIs) {
  const ShapeCase& c = GetParam();
  const bool hit = Cast(c.origin, c.direction, 100, kAll, QueryTriggers::Ignore);
  if (!c.expected) {
    EXPECT_FALSE(hit) << "hit " << HitName() << " at " << hit_.distance;
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(HitName(), c.expected);
  EXPECT_NEAR(hit_.distance, c.distance, 1e-4f);
  // The ray at the turned box's edge meets two faces at once, so its case leaves the normal at
  // zero and skips this check.
  if (glm::length(c.normal) > 0) {
    EXPECT_NEAR(glm::length(hit_.normal - c.normal), 0.0f, 1e-4f);
  }
}

// Off centre, the numbers come from 3-4-5 triangles. The pill's upper end is a half sphere around
// y = 4: 0.3 to the side its surface is 0.4 higher, at 4.4, so a ray from y = 10 travels 5.6 and
// the normal is (0.6, 0.8). On the ball, 0.6 to the side leaves 0.8 of depth, hence 3.2. The
// turned box has half a diagonal of sqrt 2 toward the ray; passing 0.5 to the side, the ray
// travels 0.5 further to the slanted face.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapeTest,
    ::testing::Values(ShapeCase{"CapsuleSide", {17, 3.5f, 0}, {1, 0, 0}, "Pill", 2.5f, {-1, 0, 0}},
                      ShapeCase{"CapsuleEnd", {20, 10, 0}, {0, -1, 0}, "Pill", 5.5f, {0, 1, 0}},
                      ShapeCase{"CapsuleEndOffCentre", {20.3f, 10, 0}, {0, -1, 0}, "Pill", 5.6f, {0.6f, 0.8f, 0}},
                      ShapeCase{"CapsuleFromInside", {20, 3, 0}, {1, 0, 0}, nullptr, 0, {}},
                      ShapeCase{"LyingCapsuleSide", {20, 3, 3}, {0, 0, 1}, "Log", 2.5f, {0, 0, -1}},
                      ShapeCase{"LyingCapsuleEnd", {25, 3, 6}, {-1, 0, 0}, "Log", 3.0f, {1, 0, 0}},
                      ShapeCase{"SphereSquareOn", {20, 3, -10}, {0, 0, 1}, "Ball", 3.0f, {0, 0, -1}},
                      ShapeCase{"SphereOffCentre", {20.6f, 3, -10}, {0, 0, 1}, "Ball", 3.2f, {0.6f, 0, -0.8f}},
                      ShapeCase{"SphereMissed", {21.1f, 3, -3}, {0, 0, -1}, nullptr, 0, {}},
                      ShapeCase{"SphereFromInside", {20, 3, -6}, {0, 0, -1}, nullptr, 0, {}},
                      ShapeCase{"TurnedBoxEdge", {16, 3, 12}, {1, 0, 0}, "Crate", 4.0f - std::sqrt(2.0f), {}},
                      ShapeCase{"TurnedBoxFace", {16, 3, 12.5f}, {1, 0, 0}, "Crate", 4.0f - std::sqrt(2.0f) + 0.5f,
                                {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
                      ShapeCase{"TurnedBoxFromInside", {20, 3, 12}, {1, 0, 0}, nullptr, 0, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, ReportsTheSurfaceNormal) {
  // The normal points back against the ray: toward -Z on A's near face, and up from the floor in
  // the second cast.
  ASSERT_TRUE(Cast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Ignore));
  EXPECT_NEAR(glm::length(hit_.normal - Vec3(0, 0, -1)), 0.0f, 1e-5f);
  ASSERT_TRUE(Cast(Vec3(2, 3, 0), Vec3(0, -1, 0), 100, kAll, QueryTriggers::Ignore));
  EXPECT_NEAR(glm::length(hit_.normal - Vec3(0, 1, 0)), 0.0f, 1e-5f);
}

TEST_F(RaycastTest, NamesWhichColliderOfABodyWasHit) {
  engine::GameObject& cart = Make("Cart", Vec3(5, 0, 0));
  engine::BoxCollider& base = Box(cart, Vec3(1.0f));
  engine::SphereCollider& top = Sphere(cart, 0.5f);
  top.center = Vec3(0, 2, 0);
  // One kinematic body now carries both the box and the sphere, which sits 2 m above the object.
  Body(cart).isKinematic = true;
  ASSERT_TRUE(Cast(Vec3(0, 2, 0), Vec3(1, 0, 0), 100, kAll, QueryTriggers::Ignore));
  // Compared by address, since both colliders belong to "Cart" and the name could not tell them
  // apart.
  EXPECT_EQ(hit_.collider.Get(), &top);
  EXPECT_NEAR(hit_.distance, 4.5f, 1e-4f);
  ASSERT_TRUE(Cast(Vec3(0, 0, 0), Vec3(1, 0, 0), 100, kAll, QueryTriggers::Ignore));
  EXPECT_EQ(hit_.collider.Get(), &base);
}

TEST_F(RaycastTest, TheFacadeSkipsTheIgnoreRaycastLayerByDefault) {
  a_->SetLayer(engine::Physics::kIgnoreRaycastLayer);
  // The layer change has to reach the simulation before the facade can filter by it.
  physics_.SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(World(), Vec3(0.0f), Vec3(0, 0, 1), hit, 100, engine::Physics::kDefaultRaycastLayers,
                                       QueryTriggers::Ignore));
  // The ray passes through A, now on the ignored layer, and through the trigger, and reaches B.
  EXPECT_EQ(hit.collider->GetGameObject().Name(), "B");
  EXPECT_TRUE(engine::Physics::Raycast(World(), Vec3(0.0f), Vec3(0, 0, 1), 100, engine::Physics::kAllLayers, QueryTriggers::Ignore));
  EXPECT_NEAR(glm::length(engine::Physics::Gravity(World()) - Vec3(0, -9.81f, 0)), 0.0f, 1e-5f);
}

TEST_F(RaycastTest, QueriesSeeMovedCollidersAfterAStepOrASync) {
  engine::GameObject& door = Make("Door", Vec3(0, 0, 20));
  Box(door, Vec3(1.0f));
  door.GetTransform().SetPosition(Vec3(0, 0, 1));
  // The comma makes the cast run before the name is read. The simulation still has the door at z =
  // 20, behind A.
  EXPECT_EQ((Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Ignore), HitName()), "A") << "not synced yet";
  physics_.SyncTransforms();
  EXPECT_EQ((Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Ignore), HitName()), "Door");
  door.GetTransform().SetPosition(Vec3(0, 0, 4));
  Steps(1);
  ASSERT_TRUE(Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Ignore));
  EXPECT_NEAR(hit_.distance, 3.5f, 1e-4f);
  // No sync or step follows: a disabled collider must be gone from the very next query.
  door.GetComponent<engine::Collider>()->SetEnabled(false);
  EXPECT_EQ((Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Ignore), HitName()), "A") << "disabled at once";
}

// The trigger, A, B and the door below are boxes of one size, which share one shape.
TEST_F(RaycastTest, BoxesOfOneSizeStayWholeAsOthersOfThatSizeGoOrChange) {
  // Its near face is at z = 14.5. With A disabled and the trigger destroyed, B and this door are
  // left on the ray, still using the common size.
  engine::GameObject& door = Make("Door", Vec3(0, 0, 15));
  Box(door, Vec3(1.0f));
  a_->GetComponent<engine::Collider>()->SetEnabled(false);
  Graph().Destroy(*Graph().Find("Trigger"));
  Steps(1);
  ASSERT_TRUE(Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Collide));
  EXPECT_EQ(HitName(), "B");
  EXPECT_NEAR(hit_.distance, 9.5f, 1e-4f);

  // The lookup is by the base type, so the cast relies on a box being the only collider B has.
  static_cast<engine::BoxCollider*>(Graph().Find("B")->GetComponent<engine::Collider>())->size = Vec3(3.0f);
  physics_.SyncTransforms();
  ASSERT_TRUE(Cast(Vec3(0.0f), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Collide));
  // A size of 3 around z = 10 puts the near face at 8.5.
  EXPECT_NEAR(hit_.distance, 8.5f, 1e-4f) << "B alone grew";
  ASSERT_TRUE(Cast(Vec3(0, 0, 12), Vec3(0, 0, 1), 100, kAll, QueryTriggers::Collide));
  EXPECT_EQ(HitName(), "Door");
  // From z = 12, just past B's new far face at 11.5, to the door's face at 14.5. Had the door
  // grown with B, its face would be at 13.5 and the distance 1.5.
  EXPECT_NEAR(hit_.distance, 2.5f, 1e-4f) << "the door kept the size B had";
}

TEST_F(RaycastTest, MeetsATurnedBoxOnTheFaceItSlantsToward) {
  // Turned 45 degrees about Y: its local -X face looks toward (-1, 0, 1) / sqrt 2.
  engine::GameObject& screen = Make("Screen", Vec3(20, 0, 0));
  screen.GetTransform().SetEulerAngles(Vec3(0, 45, 0));
  Box(screen, Vec3(2, 2, 4));
  physics_.SyncTransforms();
  const Vec3 facing = glm::normalize(Vec3(-1, 0, 1));
  // The box is 2 wide along its local X, so the face lies 1 m from the centre along its normal.
  const Vec3 faceCentre = Vec3(20, 0, 0) + facing;
  // Straight at the face from 5 m, and at a slant to a point 1.5 m along it.
  const Vec3 along = glm::normalize(Vec3(1, 0, 1));
  for (const Vec3 aim : {faceCentre, faceCentre + along * 1.5f}) {
    const Vec3 origin = faceCentre + facing * 5.0f;
    // The direction is the whole vector to the aim, not a unit one, so the expected distance is
    // its length: 5 m straight on and sqrt(25 + 2.25), about 5.22 m, at the slant.
    ASSERT_TRUE(Cast(origin, aim - origin, 100, kAll, QueryTriggers::Ignore));
    EXPECT_EQ(HitName(), "Screen");
    EXPECT_NEAR(hit_.distance, glm::length(aim - origin), 1e-4f);
    EXPECT_NEAR(glm::length(hit_.point - aim), 0.0f, 1e-4f);
    // The normal belongs to the face and must be the same for both rays, however they slant.
    EXPECT_NEAR(glm::length(hit_.normal - facing), 0.0f, 1e-5f);
  }
  // Past its far end (2 m along the face from the centre) the ray misses it.
  const Vec3 beyond = faceCentre + along * 2.2f;
  // The face ends 2 m from its centre, so the ray passes 0.2 m beyond it. A hit on some other
  // collider would be acceptable, which is why the name is part of the condition.
  EXPECT_FALSE(Cast(faceCentre + facing * 5.0f, beyond - (faceCentre + facing * 5.0f), 100, kAll, QueryTriggers::Ignore) &&
               HitName() == "Screen");
}

}  // namespace
}  // namespace physics_test
