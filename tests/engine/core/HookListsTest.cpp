/*
 * Checks that a component type's per-frame hooks are found from its overrides, and that a
 * component is listed only for those hooks. The small types below declare a hook in different
 * ways, and static assertions compare the set computed for each at compile time. The tests then
 * add such components to a running world and compare the list lengths before and after.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/core/ComponentHooks.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::ComponentHooks;

// Calls the base Update from its override. That call must not take the component off the list, so
// three frames have to count three updates.
struct CallsBaseUpdate : engine::Component {
  int updates = 0;

 protected:
  void Update() override {
    ++updates;
    Component::Update();
  }
};
struct WithoutFrameHooks : engine::Component {
 protected:
  void Start() override {}
};
class LateOnly : public engine::Component {
 protected:
  void LateUpdate() override {}
};
// Overrides nothing itself; the hook comes from LateOnly and must still count.
class InheritsLate : public LateOnly {};
class PrivateFixed final : public engine::Component {
  void FixedUpdate() override {}
};
struct PublicUpdate : engine::Component {
  void Update() override {}
};
// Names the base hook again without overriding it, so it must give an empty set.
struct ReexportsUpdate : engine::Component {
  using Component::Update;
};

// Every way a hook can be declared, or not, read at compile time.
constexpr ComponentHooks::Set kUpdate = 1 << engine::kUpdateHook;
constexpr ComponentHooks::Set kLate = 1 << engine::kLateUpdateHook;
constexpr ComponentHooks::Set kFixed = 1 << engine::kFixedUpdateHook;
static_assert(ComponentHooks::Of<WithoutFrameHooks>() == 0);
static_assert(ComponentHooks::Of<CallsBaseUpdate>() == kUpdate);
static_assert(ComponentHooks::Of<PublicUpdate>() == kUpdate);
static_assert(ComponentHooks::Of<LateOnly>() == kLate);
static_assert(ComponentHooks::Of<InheritsLate>() == kLate);
static_assert(ComponentHooks::Of<PrivateFixed>() == kFixed);
static_assert(ComponentHooks::Of<ReexportsUpdate>() == 0);

class HookListsTest : public testing_support::WorldFixture {
 protected:
  // Returns the list lengths in the order Update, LateUpdate, FixedUpdate. The expected values in
  // each case rely on the same order.
  std::array<size_t, engine::kFrameHookCount> Listed() {
    const engine::HookLists& hooks = Graph().Hooks();
    return {hooks.Listed(engine::kUpdateHook), hooks.Listed(engine::kLateUpdateHook),
            hooks.Listed(engine::kFixedUpdateHook)};
  }
};

TEST_F(HookListsTest, AnOverrideThatCallsTheBaseHookKeepsBeingCalled) {
  auto& component = *Graph().CreateObject("A").AddComponent<CallsBaseUpdate>();
  Frames(3);
  EXPECT_EQ(component.updates, 3);
}

TEST_F(HookListsTest, ComponentsAreListedOnlyForTheHooksTheirTypeOverrides) {
  struct Case {
    const char* name;
    std::function<void(engine::GameObject&)> add;
    std::array<size_t, engine::kFrameHookCount> listed;  // Update, LateUpdate, FixedUpdate
  };
  const Case cases[] = {
      {"no per-frame hook", [](engine::GameObject& o) { o.AddComponent<WithoutFrameHooks>(); }, {0, 0, 0}},
      {"LateUpdate only", [](engine::GameObject& o) { o.AddComponent<LateOnly>(); }, {0, 1, 0}},
      {"inherited LateUpdate", [](engine::GameObject& o) { o.AddComponent<InheritsLate>(); }, {0, 1, 0}},
      {"private FixedUpdate", [](engine::GameObject& o) { o.AddComponent<PrivateFixed>(); }, {0, 0, 1}},
      {"made by the type registry, as scene loading does",
       [](engine::GameObject& o) {
         // Here the concrete type is known only by name at run time, so its hooks must be found
         // without the typed AddComponent used above.
         o.AddComponent(engine::TypeRegistry::Instance().Find("Recorder")->Create(), "Recorder");
       },
       {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Listed();
    c.add(Graph().CreateObject(c.name));
    Frames(2);  // running the hooks changes nothing
    const auto after = Listed();
    // Objects of earlier cases stay in the graph, so only the growth is compared. The counts are
    // unsigned: a shrinking list would wrap to a huge number and fail as well.
    for (size_t h = 0; h < after.size(); ++h) EXPECT_EQ(after[h] - before[h], c.listed[h]) << "hook " << h;
  }
}

}  // namespace
