/*
 * Records the hooks that components receive and compares them, in exact order, with what loading,
 * activating, enabling, destroying, unloading and shutting down should cause. Recorder components
 * append "Label.Hook" to one static list, and a recorder can also run an action inside a chosen
 * hook, which is how tests change the graph in the middle of a walk. A test usually loads a scene,
 * runs a frame so Start is behind it, clears the list, acts and compares. The parameterized part
 * moves or switches objects during an activation walk and checks the state they are left in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/prefs/PreferenceStore.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {
using GameObjectRef = engine::Ref<engine::GameObject>;

using testing_support::Recorder;
using Calls = std::vector<std::string>;

// The call list is static and outlives a test's world, so it is cleared here; otherwise hooks from
// the previous test, including those of its teardown, would show up in the next one.
class LifecycleTest : public testing_support::WorldFixture {
 protected:
  LifecycleTest() { Recorder::Calls().clear(); }
  // Returns the first Recorder of the object. In kScene that is A1 for object A; A2 can't be
  // reached this way.
  Recorder& RecorderOn(std::string_view path) { return *Object(path).GetComponent<Recorder>(); }
};

// A has two recorders to show the order within an object. C is itself active but sits under the
// inactive B, so it stays asleep until B is switched on.
constexpr std::string_view kScene = R"(
objects:
  - name: A
    components:
      - Recorder: {Label: A1}
      - Recorder: {Label: A2}
  - name: B
    active: false
    components:
      - Recorder: {Label: B}
    children:
      - name: C
        components:
          - Recorder: {Label: C}
)";

TEST_F(LifecycleTest, LoadRunsAwakeAndEnablePerComponentOfActiveObjectsThenStartBeforeFirstUpdate) {
  LoadScene("Order", kScene);
  // Awake and OnEnable come in pairs per component: A1 is already enabled before A2 wakes. B and C
  // are missing because B is inactive.
  EXPECT_EQ(Recorder::Calls(), (Calls{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable"}));
  Recorder::Calls().clear();
  Frames(2);
  // Both Starts come before the first Update, and the second frame brings no further Start.
  EXPECT_EQ(Recorder::Calls(), (Calls{"A1.Start", "A2.Start", "A1.Update", "A2.Update", "A1.Update", "A2.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivatedAndOnlyOnce) {
  LoadScene("Order", kScene);
  Frames(1);
  Recorder::Calls().clear();
  GameObjectRef b = &Object("B");
  b->SetActive(true);
  // The hooks run inside SetActive, without a frame, parent before child.
  EXPECT_EQ(Recorder::Calls(), (Calls{"B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
  Recorder::Calls().clear();
  Frames(1);  // enabled during a frame: Start waits for the next frame, before its first Update
  EXPECT_EQ(Recorder::Calls(), (Calls{"B.Start", "C.Start", "A1.Update", "A2.Update", "B.Update", "C.Update"}));
  Recorder::Calls().clear();
  b->SetActive(false);
  EXPECT_EQ(Recorder::Calls(), (Calls{"B.OnDisable", "C.OnDisable"}));
  Recorder::Calls().clear();
  b->SetActive(true);
  EXPECT_EQ(Recorder::Calls(), (Calls{"B.OnEnable", "C.OnEnable"}));  // no second Awake or Start
  Recorder::Calls().clear();
  Frames(1);
  EXPECT_EQ(Recorder::Calls(), (Calls{"A1.Update", "A2.Update", "B.Update", "C.Update"}));
}

TEST_F(LifecycleTest, ActivatingChildUnderInactiveParentRunsNothing) {
  LoadScene("Order", kScene);
  Recorder::Calls().clear();
  // C's own flag changes twice, but under the inactive B its state in the hierarchy stays off, so
  // there is no transition to report.
  Object("B/C").SetActive(false);
  Object("B/C").SetActive(true);
  EXPECT_TRUE(Recorder::Calls().empty());
  EXPECT_FALSE(Object("B/C").ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoEnableAndStartWaitsForEnabling) {
  LoadScene("Order", R"(
objects:
  - name: A
    components:
      - Recorder: {Label: A, enabled: false}
)");
  EXPECT_EQ(Recorder::Calls(), (Calls{"A.Awake"}));
  Frames(2);
  // Two frames pass without Start: it is tied to being enabled, not to the age of the component.
  EXPECT_EQ(Recorder::Calls(), (Calls{"A.Awake"}));
  RecorderOn("A").SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Recorder::Calls(), (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameIsDeferredToTheEndOfTheFrame) {
  LoadScene("Order", kScene);
  Frames(1);
  Recorder::Calls().clear();
  // A1 destroys object A in its Update: A2 still updates this frame, then disable, then destroy.
  RecorderOn("A").actOn = "Update";
  // Destroy only queues the object, which is why the recorder can ask for its own removal while
  // its Update is still on the stack.
  RecorderOn("A").action = [](Recorder& r) { r.Graph().Destroy(r.GetGameObject()); };
  Frames(1);
  EXPECT_EQ(Recorder::Calls(), (Calls{"A1.Update", "A2.Update", "A1.OnDisable", "A2.OnDisable", "A1.OnDestroy",
                                      "A2.OnDestroy"}));
  Recorder::Calls().clear();
  // A second frame shows that the removal is complete: A gets no more calls, and B and C are
  // silent because B is inactive.
  Frames(1);
  EXPECT_TRUE(Recorder::Calls().empty());
  EXPECT_EQ(Graph().Find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyTwiceAndDestroyOfChildAndParentInOneFrameAreHarmless) {
  LoadScene("Order", kScene);
  Object("B").SetActive(true);
  Recorder::Calls().clear();
  engine::GameObject& b = Object("B");
  // Queues the child before its parent, then the parent twice. C is reached both by itself and
  // through B, yet each gets a single OnDestroy. The reference b stays usable between the calls
  // because destruction waits for the end of the frame.
  Graph().Destroy(Object("B/C"));
  Graph().Destroy(b);
  Graph().Destroy(b);
  Frames(1);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "C.OnDestroy"), 1);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "B.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateJoinsTheNextFrameOnly) {
  LoadScene("Order", R"(
objects:
  - name: A
    components:
      - Recorder: {Label: A}
  - name: B
    components:
      - Recorder: {Label: B, enabled: false}
)");
  Frames(1);
  Recorder::Calls().clear();
  RecorderOn("A").actOn = "Update";
  RecorderOn("A").action = [this](Recorder&) { RecorderOn("B").SetEnabled(true); };
  Frames(1);
  // OnEnable runs at once inside A's Update, but B gets no Update in this frame although it comes
  // after A in the scene.
  EXPECT_EQ(Recorder::Calls(), (Calls{"A.Update", "B.OnEnable"}));
  // Disarms the hook so that the next frame shows nothing but the ordinary order: B.Start comes
  // before A.Update.
  RecorderOn("A").action = nullptr;
  Recorder::Calls().clear();
  Frames(1);
  EXPECT_EQ(Recorder::Calls(), (Calls{"B.Start", "A.Update", "B.Update"}));
}

TEST_F(LifecycleTest, ComponentDisablingItselfInUpdateStopsGettingUpdates) {
  LoadScene("Order", R"(
objects:
  - name: A
    components:
      - Recorder: {Label: A}
)");
  Frames(1);
  RecorderOn("A").actOn = "Update";
  RecorderOn("A").action = [](Recorder& r) { r.SetEnabled(false); };
  Recorder::Calls().clear();
  Frames(3);
  // One Update in three frames: OnDisable follows within the first, and the other two bring
  // nothing.
  EXPECT_EQ(Recorder::Calls(), (Calls{"A.Update", "A.OnDisable"}));
}

TEST_F(LifecycleTest, ObjectsSurvivingSceneLoadsKeepRunning) {
  LoadScene("First", kScene);
  Frames(1);
  // A Ref turns false once its object is gone, so the check after the second load can tell
  // survival from destruction; a plain reference could not.
  GameObjectRef a = &Object("A");
  // Must come before the second load, which unloads First. It moves A into the persistent scene,
  // while B and C go with their old one.
  Graph().DontDestroyOnLoad(*a);
  LoadScene("Second", "objects: [{name: Other}]");
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->GetScene().IsPersistent());
  EXPECT_EQ(Graph().FindScene("First"), nullptr);
  Recorder::Calls().clear();
  Frames(1);
  EXPECT_EQ(Recorder::Calls(), (Calls{"A1.Update", "A2.Update"}));
}

// Unloading takes the scene as a whole: every disable hook, then every destroy hook, in scene
// order; an object a hook makes in the scene meanwhile goes with it.
TEST_F(LifecycleTest, UnloadingRunsAllDisableHooksThenAllDestroyHooks) {
  LoadScene("First", R"(
objects:
  - name: A
    components: [Recorder: {Label: A}]
  - name: B
    components: [Recorder: {Label: B}]
    children:
      - name: C
        components: [Recorder: {Label: C}]
)");
  GameObjectRef late;
  Recorder& a = RecorderOn("A");
  a.actOn = "OnDestroy";
  // Runs during the destroy phase and puts a new object into the scene being unloaded. The scene
  // is taken from the recorder's own object, which still exists inside its OnDestroy.
  a.action = [&](Recorder& r) { late = &r.Graph().CreateObject("Late", r.GetGameObject().GetScene()); };
  Recorder::Calls().clear();
  LoadScene("Second", "objects: [{name: Other}]");
  EXPECT_EQ(Recorder::Calls(),
            (Calls{"A.OnDisable", "B.OnDisable", "C.OnDisable", "A.OnDestroy", "B.OnDestroy", "C.OnDestroy"}));
  EXPECT_FALSE(late);
  // The one object left is Other: neither the three recorders' objects nor Late survive.
  EXPECT_EQ(Graph().ObjectCount(), 1u);
}

// --- Hooks that change the hierarchy while an activation walks it ------------------------------

constexpr std::string_view kPlatformScene = R"(
objects:
  - name: Platform
    components: [Recorder: {}]
    children:
      - name: Player
        components: [Recorder: {}]
        children:
          - name: Hand
            components: [Recorder: {}]
      - name: Rail
        components: [Recorder: {}]
  - name: Crate
    components: [Recorder: {}]
  - name: Shelf
    active: false
)";

using FindObject = std::function<engine::GameObject&(std::string_view name)>;

// One change to the hierarchy made from within a hook, together with the objects whose recorders
// must be enabled afterwards.
struct MidWalkCase {
  // Also becomes the test's name suffix, so it must be unique and made of characters googletest
  // accepts in names.
  const char* name;
  bool switchOn;      // the walk: Platform switched on (after being off), or switched off
  const char* owner;  // the object whose hook changes the hierarchy mid-walk
  const char* hook;
  // Gets a lookup function instead of objects, because the cases are built before a world exists.
  std::function<void(const FindObject&)> change;
  // May be listed in any order, since the test sorts it. Shelf never appears here because it has
  // no recorder.
  std::vector<std::string> activeAfter;
};

// Googletest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const MidWalkCase& c, std::ostream* out) { *out << c.name; }

class MidWalkTest : public LifecycleTest, public ::testing::WithParamInterface<MidWalkCase> {
 protected:
  // Searches by name over all objects, inactive ones included, because a path stops being right
  // once a hook has moved its object. The first match wins, so names in the scene must be unique.
  engine::GameObject& Named(std::string_view name) {
    engine::GameObject* found = nullptr;
    Graph().ForEachObject(
        [&](engine::GameObject& o) {
          if (o.Name() == name) found = &o;
          // Returning false ends the search, so it stops at the first match.
          return found == nullptr;
        },
        true);
    if (!found) throw std::runtime_error("no object named " + std::string(name));
    return *found;
  }
};

// Whatever a hook did to the hierarchy, every component ends up enabled exactly when its object is
// now active in the hierarchy, and only those get Update in the next frame.
TEST_P(MidWalkTest, ComponentsFollowTheStateTheirObjectIsLeftIn) {
  const MidWalkCase& c = GetParam();
  LoadScene("Platform", kPlatformScene);
  // Gets the first Start and Update out of the way, so the walk acts on components that are
  // already running.
  Frames(1);
  // Done before the hook is armed; otherwise preparing a switch-on case could already trigger the
  // change.
  if (c.switchOn) Named("Platform").SetActive(false);
  Recorder& owner = *Named(c.owner).GetComponent<Recorder>();
  owner.actOn = c.hook;
  owner.action = [&](Recorder&) { c.change([this](std::string_view n) -> engine::GameObject& { return Named(n); }); };
  Named("Platform").SetActive(c.switchOn);
  // Disarms the hook, so later calls to it, such as those of the teardown, don't change the
  // hierarchy again.
  owner.action = nullptr;

  std::vector<std::string> enabled;
  // Inactive objects must be included, or a component wrongly left disabled or enabled on one of
  // them would go unnoticed.
  for (Recorder* r : Graph().FindObjectsOfType<Recorder>(true)) {
    const std::string& name = r->GetGameObject().Name();
    EXPECT_EQ(r->IsActiveAndEnabled(), r->GetGameObject().ActiveInHierarchy()) << name;
    if (r->IsActiveAndEnabled()) enabled.push_back(name);
  }
  std::vector<std::string> expected = c.activeAfter;
  std::sort(expected.begin(), expected.end());
  std::sort(enabled.begin(), enabled.end());
  EXPECT_EQ(enabled, expected);

  Recorder::Calls().clear();
  Frames(1);
  std::vector<std::string> updated;
  for (const std::string& call : Recorder::Calls()) {
    // Cuts off the 7 characters of ".Update": "Player.Update" becomes "Player". The label matches
    // the object's name because the scene sets none.
    if (call.ends_with(".Update")) updated.push_back(call.substr(0, call.size() - 7));
  }
  std::sort(updated.begin(), updated.end());
  EXPECT_EQ(updated, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, MidWalkTest,
    ::testing::Values(
        // The platform's OnDisable drops the player off: the player was never really disabled.
        MidWalkCase{"DetachDuringDisable", false, "Platform", "OnDisable",
                    [](const FindObject& find) { find("Player").GetTransform().SetParent(nullptr); },
                    {"Player", "Hand", "Crate"}},
        MidWalkCase{"SiblingDetachedDuringDisable", false, "Player", "OnDisable",
                    [](const FindObject& find) { find("Rail").GetTransform().SetParent(nullptr); },
                    {"Rail", "Crate"}},
        // Switched back on by a hook of its own subtree before the walk reached the rest of it.
        MidWalkCase{"ReactivatedDuringDisable", false, "Player", "OnDisable",
                    [](const FindObject& find) { find("Platform").SetActive(true); },
                    {"Platform", "Player", "Hand", "Rail", "Crate"}},
        MidWalkCase{"AdoptedDuringDisable", false, "Platform", "OnDisable",
                    [](const FindObject& find) {
                      // Crate was active as a root and now has a parent that is switched off, so
                      // it must be disabled as well; nothing is left running.
                      find("Crate").GetTransform().SetParent(&find("Platform").GetTransform());
                    },
                    {}},
        MidWalkCase{"MovedUnderInactiveDuringEnable", true, "Platform", "OnEnable",
                    [](const FindObject& find) {
                      // Shelf is inactive, so Player and its child Hand must stay disabled
                      // although the walk that began at Platform would have reached them.
                      find("Player").GetTransform().SetParent(&find("Shelf").GetTransform());
                    },
                    {"Platform", "Rail", "Crate"}},
        MidWalkCase{"SiblingDeactivatedDuringEnable", true, "Player", "OnEnable",
                    [](const FindObject& find) { find("Rail").SetActive(false); },
                    {"Platform", "Player", "Hand", "Crate"}}),
    [](const ::testing::TestParamInfo<MidWalkCase>& info) { return std::string(info.param.name); });

// Destroying takes the subtree it was given: a child a disable hook detaches is still destroyed
// and freed, an object a hook moves in had no hooks and survives as a root.
TEST_F(MidWalkTest, DestroyingTakesTheSubtreeItBeganWith) {
  // Uses the parameterized fixture for its Named lookup alone; a plain TEST_F has no parameter, so
  // GetParam() must not be called here.
  LoadScene("Platform", kPlatformScene);
  Frames(1);
  GameObjectRef player = &Named("Player");
  GameObjectRef hand = &Named("Hand");
  GameObjectRef crate = &Named("Crate");
  GameObjectRef rail = &Named("Rail");
  Recorder& platform = *Named("Platform").GetComponent<Recorder>();
  platform.actOn = "OnDisable";
  // Runs once the destruction of Platform has begun: Player leaves the subtree with Hand below it,
  // and Crate enters it under Rail.
  platform.action = [&](Recorder&) {
    player->GetTransform().SetParent(nullptr);
    crate->GetTransform().SetParent(&rail->GetTransform());
  };
  // Six objects at this point; with four freed, Crate and Shelf remain.
  const size_t before = Graph().ObjectCount();
  Recorder::Calls().clear();
  Graph().Destroy(Named("Platform"));
  Frames(1);

  EXPECT_FALSE(player) << "detached mid-destroy, yet destroyed: it must not linger";
  EXPECT_FALSE(hand);
  EXPECT_EQ(std::count(Recorder::Calls().begin(), Recorder::Calls().end(), "Player.OnDestroy"), 1);
  ASSERT_TRUE(crate) << "moved in mid-destroy: it had no hooks, so it stays";
  // Its new parent Rail has been freed, so Crate must have been released to the root first instead
  // of going down with it.
  EXPECT_EQ(crate->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(crate->GetComponent<Recorder>()->IsActiveAndEnabled());
  EXPECT_EQ(Graph().ObjectCount(), before - 4) << "Platform, Player, Hand and Rail freed";
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ShuttingTheWorldDownDestroysPersistentObjectsWhileTheWorldStillRuns) {
  LoadScene("First", kScene);
  engine::GameObject& a = Object("A");
  Graph().DontDestroyOnLoad(a);
  // A plain pointer taken beforehand, so the hook can compare it with the world its component
  // reports during shutdown.
  const engine::World* world = world_.get();
  bool worldDuringDestroy = false;
  a.GetComponent<Recorder>()->actOn = "OnDestroy";
  a.GetComponent<Recorder>()->action = [&](Recorder& r) {
    worldDuringDestroy = &r.World() == world;
    r.World().Preferences().SetInt("shutting down", 1);  // a service that must still be there
  };
  Recorder::Calls().clear();
  // Ends the world and with it the object behind a, so that reference must not be used below this
  // line; the checks rely on locals and the static call list.
  world_.reset();
  EXPECT_TRUE(worldDuringDestroy);
  EXPECT_NE(std::find(Recorder::Calls().begin(), Recorder::Calls().end(), "A1.OnDestroy"), Recorder::Calls().end());
  // Play is over: nothing is switched off, so no component acts on being disabled.
  for (const std::string& call : Recorder::Calls()) EXPECT_EQ(call.find("OnDisable"), std::string::npos) << call;
}

}  // namespace
