#include <gtest/gtest.h>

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
  SUCCEED();
}

class LayerMatrixTest : public PhysicsTest {};

TEST_F(LayerMatrixTest, BodiesPassThroughLayersTheyIgnore) {
  engine::GameObject& floor = Make("Floor", Vec3(0, -0.5f, 0));
  Box(floor, Vec3(10, 1, 10));
  floor.SetLayer(9);
  engine::GameObject& ball = Make("Ball", Vec3(0, 1, 0));
  Sphere(ball, 0.5f);
  Body(ball, true);
  physics_.IgnoreLayerCollision(0, 9);
  EXPECT_TRUE(physics_.GetIgnoreLayerCollision(9, 0));
  Steps(50);
  EXPECT_LT(ball.GetTransform().Position().y, -2.0f) << "fell through";
  EXPECT_TRUE(engine::Physics::Raycast(World(), Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, 1u << 9)) << "queries use their own mask";

  physics_.IgnoreLayerCollision(0, 9, false);
  ball.GetTransform().SetPosition(Vec3(0, 1, 0));
  ball.GetComponent<engine::Rigidbody>()->velocity = Vec3(0.0f);
  Steps(100);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f) << "lands once the layers collide again";
}

}  // namespace
}  // namespace physics_test
