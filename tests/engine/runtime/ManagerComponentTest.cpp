/*
 * Checks what Instance returns for a manager component at three moments: before its Awake, once
 * two managers of a type are awake, and after the first is destroyed. The scene lists its objects
 * so that EarlyReader wakes first and stores the name it gets through each read form, which the
 * first test compares after loading. Both manager types share one base, so a difference in their
 * results comes from the read form.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/ManagerComponent.h"
#include "support/WorldFixture.h"

namespace {

using engine::InstanceRead;

// Two managers alike but for their read form.
template <class Self, InstanceRead kRead>
struct ProbeManager : engine::ManagerComponent<Self, kRead> {
  bool awoken = false;

 protected:
  void Awake() override {
    // The override has to call the base, whose Awake is where a manager can claim Instance. The
    // flag then shows that Awake ran through, even in a manager that didn't become Instance.
    engine::ManagerComponent<Self, kRead>::Awake();
    awoken = true;
  }
};
struct PlainManager : ProbeManager<PlainManager, InstanceRead::Plain> {
  static void Reflect(engine::TypeBuilder<PlainManager>&) {}
};
struct SearchingManager : ProbeManager<SearchingManager, InstanceRead::Searching> {
  static void Reflect(engine::TypeBuilder<SearchingManager>&) {}
};
REGISTER_COMPONENT(PlainManager);
REGISTER_COMPONENT(SearchingManager);

// Created before the managers: reads both Instances from its Awake.
struct EarlyReader : engine::Component {
  std::string plain, searching;
  static void Reflect(engine::TypeBuilder<EarlyReader>&) {}

 protected:
  void Awake() override {
    plain = Name(PlainManager::Instance(World()));
    searching = Name(SearchingManager::Instance(World()));
  }

 private:
  static std::string Name(const engine::Component* c) { return c ? c->GetGameObject().Name() : "none"; }
};
REGISTER_COMPONENT(EarlyReader);

class ManagerComponentTest : public testing_support::WorldFixture {
 protected:
  void SetUp() override {
    LoadScene("Managers", R"(
objects:
  - {name: Early, components: [EarlyReader: {}]}
  - {name: First, components: [PlainManager: {}, SearchingManager: {}]}
  - {name: Second, components: [PlainManager: {}, SearchingManager: {}]}
)");
  }
  template <class T>
  T& On(std::string_view object) { return *Object(object).GetComponent<T>(); }
};

TEST_F(ManagerComponentTest, TheFirstManagerIsInstanceAndOnlyTheSearchingReadSeesItBeforeItsAwake) {
  EXPECT_EQ(On<EarlyReader>("Early").plain, "none") << "nothing is stored before a manager's Awake";
  EXPECT_EQ(On<EarlyReader>("Early").searching, "First") << "the search finds a manager not yet awake";

  EXPECT_EQ(PlainManager::Instance(World()), &On<PlainManager>("First"));
  EXPECT_EQ(SearchingManager::Instance(World()), &On<SearchingManager>("First"));
  EXPECT_TRUE(On<PlainManager>("Second").awoken) << "a second manager is not Instance, and still works";
  EXPECT_TRUE(On<SearchingManager>("Second").awoken);
}

TEST_F(ManagerComponentTest, WhenInstanceGoesOnlyTheSearchingReadFindsAnother) {
  Graph().Destroy(Object("First"));
  // Instance is read after a frame has run, when First is gone: the plain read gives null though
  // Second is alive and awake, while the search returns Second.
  Frames(1);
  EXPECT_EQ(PlainManager::Instance(World()), nullptr) << "the second never claimed";
  EXPECT_EQ(SearchingManager::Instance(World()), &On<SearchingManager>("Second"));
}

}  // namespace
