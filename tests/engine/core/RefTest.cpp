/*
 * Checks that a handle to an object, transform, component or interface reads as absent once its
 * target is gone. The tests take their handles while the target is alive, destroy it through the
 * scene graph and then test the handles. After Destroy a frame has to run before a handle turns
 * empty, while DestroyImmediate empties it within the call.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneGraph.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using testing_support::Recorder;

class RefTest : public testing_support::WorldFixture {};

TEST_F(RefTest, ReadsAbsentOnceTargetIsDestroyedEvenAfterItsSlotIsReused) {
  GameObject& doomed = Graph().CreateObject("Doomed");
  Ref<GameObject> object(doomed);
  Ref<engine::Transform> transform(doomed.GetTransform());
  Ref<Recorder> component(doomed.AddComponent<Recorder>());
  Graph().Destroy(doomed);
  EXPECT_TRUE(object) << "destroying is deferred to the end of the frame";
  Frames(1);
  EXPECT_FALSE(object);
  EXPECT_FALSE(transform);
  EXPECT_FALSE(component);
  // New objects take the freed slots; the old handles must still read absent.
  for (int i = 0; i < 8; ++i) Graph().CreateObject("Fresh " + std::to_string(i)).AddComponent<Recorder>();
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(RefTest, DestroyingAComponentLeavesItsObject) {
  GameObject& holder = Graph().CreateObject("Holder");
  Ref<Recorder> component(holder.AddComponent<Recorder>());
  Graph().Destroy(*component);
  EXPECT_EQ(holder.GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
  Frames(1);
  EXPECT_FALSE(component);
  EXPECT_TRUE(holder.Components().empty());
}

TEST_F(RefTest, DestroyingAParentTakesItsChildren) {
  GameObject& parent = Graph().CreateObject("Parent");
  Ref<GameObject> child(Graph().CreateObject("Child", &parent.GetTransform()));
  // The child is not named here: it goes because its transform hangs under the parent's, and no
  // frame has to run.
  Graph().DestroyImmediate(parent);
  EXPECT_FALSE(child);
}

TEST_F(RefTest, RefToAnInterfaceFollowsTheComponent) {
  struct Speaker {
    virtual ~Speaker() = default;
  };
  // Speaker is a second base unrelated to Component, so a Speaker pointer normally has another
  // address than the component the graph destroys. The handle must still notice that destruction.
  struct Talker : engine::Component, Speaker {};
  GameObject& holder = Graph().CreateObject("Holder");
  Talker* talker = holder.AddComponent<Talker>();
  Ref<Speaker> speaker(static_cast<Speaker*>(talker));
  EXPECT_TRUE(speaker);
  Graph().DestroyImmediate(holder);
  EXPECT_FALSE(speaker);
}

}  // namespace
