// A step visits only colliders whose fields, transform or layer changed: each way of changing a
// resting static collider must still reach the simulation at the next step.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Vec3;

constexpr int kWater = 4;
constexpr uint32_t kDefaultBit = 1u << 0;

struct Change {
  const char* name;
  std::function<void(engine::GameObject& holder, engine::GameObject& wall, engine::BoxCollider& box)> apply;
  std::optional<float> hitX;  // a ray straight down here hits the wall after the change...
  float missX;                // ...and one here misses it
  friend void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }
};

class ColliderChangeTest : public PhysicsTest, public testing::WithParamInterface<Change> {
 protected:
  // A unit box resting at the origin under a holder, left alone for a few steps.
  ColliderChangeTest() : holder_(Make("Holder", Vec3(0.0f))), wall_(Graph().CreateObject("Wall", &holder_.GetTransform())) {
    box_ = &Box(wall_, Vec3(1.0f));
    Steps(3);
  }

  bool HitsWallAt(float x) {
    engine::RaycastHit hit;
    return physics_.Raycast(Vec3(x, 10, 0), Vec3(0, -1, 0), 20, kDefaultBit, engine::QueryTriggers::Collide, hit) &&
           hit.collider == box_;
  }

  engine::GameObject& holder_;
  engine::GameObject& wall_;
  engine::BoxCollider* box_ = nullptr;
};

TEST_P(ColliderChangeTest, ReachesTheSimulationAtTheNextStep) {
  ASSERT_TRUE(HitsWallAt(0.0f));
  GetParam().apply(holder_, wall_, *box_);
  Steps(1);
  if (GetParam().hitX) {
    EXPECT_TRUE(HitsWallAt(*GetParam().hitX));
  }
  EXPECT_FALSE(HitsWallAt(GetParam().missX));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderChangeTest,
    testing::Values(
        Change{"SizeWritten", [](auto&, auto&, auto& box) { box.size = Vec3(6, 1, 1); }, 2.5f, 3.5f},
        Change{"CenterWritten", [](auto&, auto&, auto& box) { box.center = Vec3(3, 0, 0); }, 3.0f, 0.0f},
        Change{"ObjectMoved", [](auto&, auto& wall, auto&) { wall.GetTransform().SetPosition(Vec3(3, 0, 0)); }, 3.0f, 0.0f},
        Change{"ParentMoved", [](auto& holder, auto&, auto&) { holder.GetTransform().SetPosition(Vec3(3, 0, 0)); }, 3.0f, 0.0f},
        Change{"ParentScaled", [](auto& holder, auto&, auto&) { holder.GetTransform().SetLocalScale(Vec3(6, 1, 1)); }, 2.5f, 3.5f},
        // The object's own pose is left unread between the two moves.
        Change{"MovedThenParentMoved",
               [](auto& holder, auto& wall, auto&) {
                 wall.GetTransform().SetLocalPosition(Vec3(1, 0, 0));
                 holder.GetTransform().SetPosition(Vec3(2, 0, 0));
               },
               3.0f, 1.0f},
        Change{"Reparented",
               [](auto&, auto& wall, auto&) {
                 engine::GameObject& other = wall.Graph().CreateObject("Other");
                 other.GetTransform().SetPosition(Vec3(-3, 0, 0));
                 wall.GetTransform().SetParent(&other.GetTransform(), false);
               },
               -3.0f, 0.0f},
        Change{"LayerChanged", [](auto&, auto& wall, auto&) { wall.SetLayer(kWater); }, std::nullopt, 0.0f},
        Change{"WrittenBackUnchanged",
               [](auto&, auto& wall, auto& box) {
                 box.size = Vec3(1.0f);
                 wall.GetTransform().SetPosition(Vec3(0.0f));
               },
               0.0f, 2.0f}),
    [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A collider (and its transform) queued by a write and gone before the step leaves nothing behind.
TEST_F(PhysicsTest, ColliderWrittenThenDestroyedBeforeTheStep) {
  engine::GameObject& holder = Make("Holder", Vec3(0.0f));
  engine::GameObject& wall = Graph().CreateObject("Wall", &holder.GetTransform());
  engine::BoxCollider& box = Box(wall, Vec3(1.0f));
  Steps(2);
  box.size = Vec3(3.0f);
  holder.GetTransform().SetPosition(Vec3(1, 0, 0));
  Graph().Destroy(holder);
  Steps(2);
  EXPECT_EQ(physics_.ColliderCount(), 0u);
}

}  // namespace
}  // namespace physics_test
