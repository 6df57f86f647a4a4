/*
 * Loads small text scenes, steps them frame by frame and checks how the hub starts managers, ticks
 * components and handles the player, time scale and screen reports. Probe components append
 * entries such as "A.Init" or "T.Tick" to one shared list, so a single comparison covers both
 * which calls ran and their order. Most tests run a frame first so that the Inits are done, then
 * read the list, the world or the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "engine/reflect/Reflection.h"
#include "game/movement/ControllerInputManager.h"
#include "game/hub/GameManager.h"
#include "game/hub/HubManager.h"
#include "game/hub/IUpdateOptimizer.h"
#include "engine/core/SceneGraph.h"
#include "support/GameFixture.h"
#include "game/support/RecordingSender.h"

namespace {

using game::GameManager;

// A local static exists from its first use on and can be reached by components created from scene
// text, which hold no pointer to the test.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// A scene-wide manager as the game's managers are: registers Init with the hub when created.
struct ProbeManager : game::HubManager<ProbeManager, engine::InstanceRead::Plain> {
  std::string Label;
  // True leaves Init to the hub's list; false makes the manager run its own Init and keeps it out
  // of that list, as Self does in kScene.
  bool InitFromGameManager = true;
  void Init() { Calls().push_back(Label + ".Init"); }
  static void Reflect(engine::TypeBuilder<ProbeManager>& t) {
    t.field("Label", &ProbeManager::Label).field("InitFromGameManager", &ProbeManager::InitFromGameManager);
  }
};
REGISTER_COMPONENT(ProbeManager);

// A per-frame component ticked by the hub.
struct ProbeTicker : engine::Component, game::IUpdateOptimizer {
  std::string Label;
  void TickUpdate() override { Calls().push_back(Label + ".Tick"); }
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
  static void Reflect(engine::TypeBuilder<ProbeTicker>& t) { t.field("Label", &ProbeTicker::Label); }
};
REGISTER_COMPONENT(ProbeTicker);

class GameManagerTest : public testing_support::GameFixture {
 protected:
  // The list outlives each test, so entries from an earlier one would otherwise show up in the
  // next comparison.
  GameManagerTest() { Calls().clear(); }
};

// A stands before Hub and B after it, which puts a manager on each side of the hub's own start.
// The text ends at the indentation of the root objects, so tests can append further objects to it.
constexpr std::string_view kScene = R"(
objects:
  - name: A
    components: [ProbeManager: {Label: A}]
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: B
    components: [ProbeManager: {Label: B}]
  - name: Self
    components: [ProbeManager: {Label: Self, InitFromGameManager: false}]
  - name: T
    components: [ProbeTicker: {Label: T}]
  - name: Player
    components: [Animator: {}, ControllerInputManager: {}]
)";

TEST_F(GameManagerTest, FirstFrameSetsFrameRateTakesControllerAndRunsInitsOnceInRegistrationOrder) {
  LoadScene("Hub", kScene);
  EXPECT_TRUE(Calls().empty()) << "nothing runs before the first frame";
  Frames(3);
  // A registered before the hub's own Awake ran: managers find the hub by searching. B and Self
  // are not Instance, and initialise all the same.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Init", "B.Init", "Self.Init", "T.Tick", "T.Tick", "T.Tick"}));
  EXPECT_EQ(ProbeManager::Instance(World()), Object("A").GetComponent<ProbeManager>());
  EXPECT_EQ(Time().TargetFrameRate(), 60);
  GameManager& hub = *GameManager::Instance(World());
  ASSERT_NE(hub.Controls(), nullptr);
  hub.SetControlls(false);
  EXPECT_FALSE(Object("Player").GetComponent<game::ControllerInputManager>()->CanControl);
  EXPECT_EQ(hub.m_InitAllBehavior.Count(), 2u) << "the self-initialising manager is not in the init list";
}

TEST_F(GameManagerTest, ReEnabledTickerTicksOncePerFrameAtTheEndOfTheList) {
  // U follows T, so the first frame ticks T and then U. Switching T off and on takes it out of the
  // list and adds it again behind U, hence U, T in the next frame, with T listed once.
  LoadScene("Hub", std::string(kScene) + "  - name: U\n    components: [ProbeTicker: {Label: U}]\n");
  Frames(1);
  Calls().clear();
  Object("T").SetActive(false);
  Object("T").SetActive(true);
  Frames(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"U.Tick", "T.Tick"}));
}

TEST_F(GameManagerTest, ManagerWithoutAHubInitialisesItselfAndSaysSo) {
  LoadScene("NoHub", "objects: [{name: A, components: [ProbeManager: {Label: A}]}]");
  Frames(1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"A.Init"});
  EXPECT_TRUE(log_.Contains("ProbeManager: no GameManager in the loaded scenes; initialising on its first frame",
                            engine::LogLevel::Warning));
}

TEST_F(GameManagerTest, SearchingInstanceFindsTheHubOfANewSceneAfterTheOldOneIsUnloaded) {
  LoadScene("First", kScene);
  GameManager* first = GameManager::Instance(World());
  ASSERT_NE(first, nullptr);
  LoadScene("Second", "objects: [{name: Other Hub, components: [GameManager: {}]}]");
  GameManager* second = GameManager::Instance(World());
  ASSERT_NE(second, nullptr);
  // The hub is recognised by its object's name; a new hub may occupy the address of the unloaded
  // one, so comparing it with first would prove nothing.
  EXPECT_EQ(second->GetGameObject().Name(), "Other Hub");
}

TEST_F(GameManagerTest, SetPlayerPositionPlacesThePlayerExactly) {
  LoadScene("Hub", std::string(kScene) + std::string("  - name: Mark\n    transform: {position: [3, 0, -2], rotation: [0, 45, 0]}\n"));
  Frames(1);
  GameManager& hub = *GameManager::Instance(World());
  hub.SetPlayerPosition(&Object("Mark").GetTransform());
  EXPECT_EQ(Object("Player").GetTransform().Position(), Object("Mark").GetTransform().Position());
  EXPECT_EQ(Object("Player").GetTransform().Rotation(), Object("Mark").GetTransform().Rotation());
}

TEST_F(GameManagerTest, TimeScaleSlowsGameTimeAndItsTicks) {
  LoadScene("Hub", kScene);
  Frames(1);
  GameManager::Instance(World())->TimeScale(0.5f);
  const double before = Time().GameTime();
  // Two seconds are 120 frames of 1/60 s; at scale 0.5 each adds 1/120 s of game time, 1.0 s in
  // total. The extra tick counted below comes from the frame run before the scale changed.
  Seconds(2);
  EXPECT_NEAR(Time().GameTime() - before, 1.0, 1e-6) << "two seconds of frames, one of game time";
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "T.Tick"), 1 + 120) << "ticks still run every frame";
}

// GoogleAnalytic never fails: whatever the sender does, the name reaches it if there is one and
// is logged afterwards, and nothing escapes to the event list that called it.
TEST_F(GameManagerTest, GoogleAnalyticSendsThenLogsWhateverTheSenderDoes) {
  struct Case {
    const char* name;
    bool sender;
    // Empty means the sender succeeds. The thrown int matters because a handler for std::exception
    // alone would let it through.
    std::function<void()> thenFail;
  };
  const std::vector<Case> cases{
      {"no sender", false, nullptr},
      {"a working sender", true, nullptr},
      {"a sender throwing an exception", true, [] { throw std::runtime_error("offline"); }},
      {"a sender throwing something else", true, [] { throw 7; }},
  };
  LoadScene("Hub", kScene);
  Frames(1);
  GameManager& hub = *GameManager::Instance(World());
  for (const Case& c : cases) {
    testing_support::RecordingSender* sender = nullptr;
    if (c.sender) {
      sender = &testing_support::KeepRecordingSender(World());
      sender->thenFail = c.thenFail;
    } else {
      game::ScreenViewSender::SetCurrent(World(), nullptr);
    }
    // Cleared per case, or the "Lobby" logged by an earlier case would satisfy this one's check.
    log_.Clear();
    EXPECT_NO_THROW(hub.GoogleAnalytic("Lobby")) << c.name;
    EXPECT_TRUE(log_.Contains("Lobby", engine::LogLevel::Info)) << c.name;
    if (sender) {
      EXPECT_EQ(sender->sent, std::vector<std::string>{"Lobby"}) << c.name;
    }
  }
}

}  // namespace
