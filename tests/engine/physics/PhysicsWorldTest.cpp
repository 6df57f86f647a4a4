/*
 * Covers the physics world as a whole: joining a world that already has objects, going away before
 * objects that outlast it, and the table of layer pairs that do not collide. The lifetime tests
 * start from the plain world fixture and add the physics system themselves, since the moment of
 * adding it is what they examine.
 */
#include <gtest/gtest.h>

#include <utility>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

using engine::Vec3;

class PhysicsWorldLifetimeTest : public testing_support::WorldFixture {};

TEST_F(PhysicsWorldLifetimeTest, AddedLateItTakesInWhatIsAlreadyEnabled) {
  engine::GameObject& wall = Graph().CreateObject("Wall");
  wall.AddComponent<engine::BoxCollider>();
  engine::GameObject& off = Graph().CreateObject("Off");
  off.AddComponent<engine::BoxCollider>();
  // An inactive object's collider must not be taken in, so the count below is 1 and not 2.
  off.SetActive(false);
  EXPECT_FALSE(engine::Physics::Raycast(World(), Vec3(0, 0, -5), Vec3(0, 0, 1))) << "no physics world: every query misses";

  engine::PhysicsWorld& physics = World().AddSystem<engine::PhysicsWorld>(World());
  EXPECT_EQ(physics.ColliderCount(), 1u);
  EXPECT_TRUE(engine::Physics::Raycast(World(), Vec3(0, 0, -5), Vec3(0, 0, 1)));
}

TEST_F(PhysicsWorldLifetimeTest, TheWorldGoesDownWithCollidersThatOutliveScenes) {
  World().AddSystem<engine::PhysicsWorld>(World());
  engine::GameObject& keeper = Graph().CreateObject("Keeper");
  keeper.AddComponent<engine::SphereCollider>()->isTrigger = true;
  keeper.AddComponent<engine::Rigidbody>();
  Graph().DontDestroyOnLoad(keeper);
  engine::GameObject& visitor = Graph().CreateObject("Visitor");
  visitor.AddComponent<engine::SphereCollider>();
  world_->RunFrames(3);
  // The persistent scene is torn down after the world's systems are gone.
  world_.reset();
  // Getting here without a crash is the whole check: the keeper's collider and body were destroyed
  // with no physics world left to leave.
  SUCCEED();
}

// Ignoring a pair of layers works both ways round: the ball on either layer of the pair falls
// through the floor on the other.
class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LayerMatrixTest, BodiesPassThroughLayersTheyIgnore) {
  const auto [ballLayer, floorLayer] = GetParam();
  engine::GameObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
  Box(floor, Vec3(10, 1, 10));
  floor.SetLayer(floorLayer);
  engine::GameObject& ball = Make("Ball", Vec3(0, 1, 0));
  ball.SetLayer(ballLayer);
  Sphere(ball, 0.5f);
  Body(ball, true);
  physics_.IgnoreLayerCollision(0, 9);
  // One second of free fall is about 4.9 m, which takes the ball from y = 1 to well below -2; a
  // floor that stopped it would hold it at 0.5.
  Steps(50);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f) << "fell through";
  EXPECT_TRUE(engine::Physics::Raycast(World(), Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, 1u << floorLayer))
      << "queries use their own mask";

  // Restored with the layers swapped, so undoing must not depend on the order either.
  physics_.IgnoreLayerCollision(9, 0, false);
  ball.GetTransform().SetPosition(Vec3(0, 1, 0));
  // Without this the ball would start its second drop at the nearly 10 m/s it gained in the first.
  ball.GetComponent<engine::Rigidbody>()->velocity = Vec3(0.0f);
  Steps(100);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f) << "lands once the layers collide again";
}

INSTANTIATE_TEST_SUITE_P(BothWaysRound, LayerMatrixTest, ::testing::Values(std::pair{0, 9}, std::pair{9, 0}));

}  // namespace
}  // namespace physics_test
