/*
 * Checks at which moments of an object's life the event lists run: creation, enabling, first
 * frame, disabling and destruction. The fixture loads a scene without stepping a frame, so a test
 * can tell what loading itself causes from what the first frame adds. TakePings empties the shared
 * list as it reads, so each comparison covers just what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneGraph.h"
#include "game/activities/EventTriggers.h"
#include "game/activities/WhenEnable.h"
#include "support/GameFixture.h"
#include "support/Recorder.h"

namespace {

using testing_support::Recorder;
using Calls = std::vector<std::string>;

// The event lists' calls (Recorder.Ping on an object named after the moment), without the
// recorders' own hooks; taken out of the shared list.
Calls TakePings() {
  // Five is the length of ".Ping", so "awake.Ping" becomes "awake", while the recorder's own
  // "awake.Awake" is dropped.
  Calls out;
  for (const std::string& c : Recorder::Calls()) {
    if (c.ends_with(".Ping")) out.push_back(c.substr(0, c.size() - 5));
  }
  Recorder::Calls().clear();
  return out;
}

// Board and Sleeper ping the same "awake" and "start" recorders, so Board's pings must be taken
// out before Sleeper is examined.
constexpr std::string_view kScene = R"(
objects:
  - name: Board
    components:
      - EventTriggers:
          OnAwakeEvent: [{target: awake, call: Recorder.Ping}]
          OnEnableEvent: [{target: enable, call: Recorder.Ping}]
          OnStartEvent: [{target: start, call: Recorder.Ping}]
          OnDisableEvents: [{target: disable, call: Recorder.Ping}]
      - WhenEnable: {WhenEnableEvent: [{target: whenEnable, call: Recorder.Ping}]}
  - name: Sleeper
    active: false
    components:
      - EventTriggers:
          OnAwakeEvent: [{target: awake, call: Recorder.Ping}]
          OnStartEvent: [{target: start, call: Recorder.Ping}]
  - {name: awake, components: [Recorder: {}]}
  - {name: enable, components: [Recorder: {}]}
  - {name: start, components: [Recorder: {}]}
  - {name: disable, components: [Recorder: {}]}
  - {name: whenEnable, components: [Recorder: {}]}
)";

constexpr std::string_view kPopupScene = R"(
objects:
  - name: Popup
    components:
      - disable_em: {}
      - EventTriggers: {OnDisableEvents: [{target: popupOff, call: Recorder.Ping}]}
  - {name: popupOff, components: [Recorder: {}]}
)";

class EventMomentsTest : public testing_support::GameFixture {
 protected:
  EventMomentsTest() {
    // Cleared before loading, not after, because the pings raised by the load are the first thing
    // checked.
    Recorder::Calls().clear();
    LoadScene("Moments", kScene);
  }
};

// Created, each enabling (object or component), the first frame, each disabling: each moment runs
// its own list, and creation and the first frame only once.
TEST_F(EventMomentsTest, EachMomentRunsItsListAndCreationAndFirstFrameOnlyOnce) {
  engine::GameObject& board = Object("Board");
  auto& triggers = *board.GetComponent<game::EventTriggers>();
  struct Step {
    const char* name;
    std::function<void()> act;
    Calls expected;
  };
  // The steps run in order and build on one another. Switching one component off and on leaves
  // WhenEnable silent, as its object stays active. Destroying the board while it is enabled still
  // gives a "disable"; this step must come last, since board and triggers refer to what it
  // destroys.
  const std::vector<Step> steps{
      {"loaded", [] {}, {"awake", "enable", "whenEnable"}},
      {"first frame", [this] { Frames(1); }, {"start"}},
      {"later frames", [this] { Frames(2); }, {}},
      {"object off", [&] { board.SetActive(false); }, {"disable"}},
      {"object on", [&] { board.SetActive(true); }, {"enable", "whenEnable"}},
      {"component off", [&] { triggers.SetEnabled(false); }, {"disable"}},
      {"component on", [&] { triggers.SetEnabled(true); }, {"enable"}},
      {"frames after", [this] { Frames(2); }, {}},
      {"destroyed", [&] { Graph().DestroyImmediate(board); }, {"disable"}},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(TakePings(), step.expected) << step.name;
  }
}

TEST_F(EventMomentsTest, AnObjectCreatedInactiveIsCreatedWhenFirstSwitchedOn) {
  Frames(1);
  // Removes Board's creation and first-frame pings. Sleeper's later "start" shows that its first
  // frame counts from its own activation, not from loading.
  TakePings();
  Object("Sleeper").SetActive(true);
  EXPECT_EQ(TakePings(), Calls{"awake"});
  Frames(1);
  EXPECT_EQ(TakePings(), Calls{"start"});
}

TEST_F(EventMomentsTest, DisableEmSwitchesItsObjectOffOnItsFirstFrameOnly) {
  LoadScene("Popup", kPopupScene);
  EXPECT_TRUE(Object("Popup").ActiveSelf()) << "created and enabled, not yet off";
  TakePings();
  Frames(1);
  EXPECT_FALSE(Object("Popup").ActiveSelf());
  EXPECT_EQ(TakePings(), Calls{"popupOff"});
  // Two more frames leave it on, so a popup that is shown again stays until something else
  // switches it off.
  Object("Popup").SetActive(true);
  Frames(2);
  EXPECT_TRUE(Object("Popup").ActiveSelf()) << "its first frame has passed";
}

}  // namespace
