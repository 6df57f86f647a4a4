#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/StopAccount.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/trace/JsonLinesTrace.h"
#include "engine/ui/Button.h"
#include "game/actions/ActionTrigger.h"
#include "game/cutscenes/TimelineController.h"
#include "game/progress/PrefKeys.h"
#include "game/ui/UIManager.h"
#include "game/support/ShippedLevel.h"

namespace {

// The line of the shipped gameplay scene that holds `text`, counted from 1; 0 when none does.
int64_t LineOf(std::string_view text) {
  std::ifstream in("content/scenes/Gameplay.yaml");
  std::string line;
  for (int64_t number = 1; std::getline(in, line); ++number) {
    if (line.find(text) != std::string::npos) return number;
  }
  return 0;
}

std::string Str(const engine::TraceRecord& r, std::string_view key) {
  const engine::TraceValue* v = engine::FindField(r, key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

// The shipped gameplay scene at a given level, traced from its load on.
class LevelTraceTest : public testing_support::ShippedLevelFixture {
 protected:
  // The trace as the --trace file has it.
  std::string Lines() const {
    std::string lines;
    for (const auto& r : capture_.Records()) lines += engine::JsonLinesTrace::Format(r) + "\n";
    return lines;
  }
  // Built with the fixture, before a test calls StartLevel, so records made during loading are
  // kept as well.
  engine::TraceCapture capture_{World().GetTrace()};
};

TEST_F(LevelTraceTest, TheTriageTraceShowsTheZoneEnterTheWrittenCallAndTheCompletion) {
  StartLevel(3);
  // Stops inside the desk zone, whose enter list arms the button. The click has to come here: it
  // is what makes the bed zone respond on the second walk.
  WalkTo(-0.5f);
  game::UIManager::Instance(World())->ActionButton->Click();
  WalkTo(7.5f);
  // On arrival at the bed the completion is still pending with less than a second to go, so 1.1 s
  // is enough for it to fire.
  Seconds(1.1);

  const auto activities = capture_.OfKind("activity");
  ASSERT_EQ(activities.size(), 1u) << Lines();
  EXPECT_EQ(Str(activities[0], "activity"), "Activities/Triage:Activity");
  ASSERT_EQ(capture_.OfKind("activity_init").size(), 1u) << Lines();

  const auto enters = capture_.OfKind("trigger_enter");
  auto desk = std::find_if(enters.begin(), enters.end(), [](const auto& r) { return Str(r, "trigger") == "Activities/Triage/Desk Zone"; });
  // `desk` is dereferenced here and again in the last check, so a missing record must stop the
  // test.
  ASSERT_NE(desk, enters.end()) << Lines();
  EXPECT_EQ(Str(*desk, "other"), "Player");
  const auto exits = capture_.OfKind("trigger_exit");
  EXPECT_TRUE(std::any_of(exits.begin(), exits.end(), [](const auto& r) { return Str(r, "trigger") == "Activities/Triage/Desk Zone"; }))
      << "walking on to the bed leaves the desk zone\n" << Lines();

  // The desk zone's enter list arms the button: its call names the line of Gameplay.yaml it is on.
  const auto calls = capture_.OfKind("call");
  auto arm = std::find_if(calls.begin(), calls.end(), [](const auto& r) { return Str(r, "call") == "ButtonEventsAssign.AssignEvents"; });
  ASSERT_NE(arm, calls.end()) << Lines();
  EXPECT_EQ(Str(*arm, "target"), "Activities/Triage/Desk Zone:ButtonEventsAssign");
  EXPECT_EQ(Str(*arm, "file"), "scenes/Gameplay.yaml");
  // The expected number is looked up in the scene file at run time, so lines added above the call
  // do not break the test.
  EXPECT_EQ(std::get<int64_t>(*engine::FindField(*arm, "line")),
            LineOf("{target: Activities/Triage/Desk Zone, call: ButtonEventsAssign.AssignEvents}"));
  EXPECT_FALSE(capture_.OfKind("button_show").empty()) << Lines();
  EXPECT_FALSE(capture_.OfKind("button_hide").empty()) << Lines();

  const auto completions = capture_.OfKind("activity_complete");
  ASSERT_EQ(completions.size(), 1u) << Lines();
  EXPECT_EQ(Str(completions[0], "activity"), "Activities/Triage:Activity");
  EXPECT_GT(completions[0].time, desk->time);
}

TEST_F(LevelTraceTest, TheStopAccountOfAStalledLevelShowsWhatIsArmedAndHowFarAway) {
  StartLevel(3);
  WalkTo(-0.5f);  // the button is armed; nobody presses it
  Frames(1);
  const std::string account = app::StopAccount(World());
  EXPECT_NE(account.find("activity: Activities/Triage (Activity = 3)"), std::string::npos) << account;
  EXPECT_NE(account.find("armed: HUD/Controls/ActionButton by Activities/Triage/Desk Zone"), std::string::npos) << account;
  // Standing in it: the distance is the player's feet to the zone's centre, 1 m up.
  EXPECT_NE(account.find("zone: Activities/Triage/Desk Zone, 1."), std::string::npos) << "standing in it\n" << account;
  // The decimals are left open. A centre 8 m along and 1 m up, for example, would be sqrt(64 + 1),
  // about 8.06 m away.
  EXPECT_NE(account.find("zone: Activities/Triage/Bed Zone, 8."), std::string::npos) << account;
}

TEST_F(LevelTraceTest, TheStopAccountShowsASlotAttachedAndADelayStillRunning) {
  StartLevel(3);
  WalkTo(-0.5f);
  game::UIManager::Instance(World())->ActionButton->Click();
  // Taken without a frame in between: the press must have attached the slot and disarmed the
  // button by the time Click returns.
  std::string account = app::StopAccount(World());
  EXPECT_NE(account.find("Bed Zone, 8."), std::string::npos) << account;
  EXPECT_NE(account.find("on enter -> Activities/Triage/Chart Taken"), std::string::npos) << account;
  EXPECT_EQ(account.find("armed:"), std::string::npos) << "the press disarmed the button\n" << account;
  WalkTo(7.5f);
  account = app::StopAccount(World());
  // "in 0." means less than a second of the delay is left. The account has to be taken right after
  // the walk, before the delay runs out.
  EXPECT_NE(account.find("waiting: Activities/Triage:Activity ActivityComplete in 0."), std::string::npos) << account;
  EXPECT_EQ(account.find("on enter ->"), std::string::npos) << "the slot emptied itself\n" << account;
}

TEST_F(LevelTraceTest, ALevelWithNoActivitySaysSoAtOnceAndInTheAccount) {
  // The entries cover levels 0 to 6, so 7 is the first value with no activity to start.
  StartLevel(7);
  EXPECT_TRUE(log_.Contains("Activity = 7: no entry has LevelIndex 7 (levels 0\u20136)", engine::LogLevel::Warning));
  EXPECT_TRUE(capture_.OfKind("activity").empty());
  const std::string account = app::StopAccount(World());
  EXPECT_NE(account.find("activity: none active (Activity = 7)"), std::string::npos) << account;
}

// A finished level and a stuck one look apart: the completion panel, a character in the middle
// of an action, and each NPC with its target, its route and whether its agent runs.
TEST_F(LevelTraceTest, TheStopAccountShowsTheCompletionPanelAnActionInProgressAndEachNpc) {
  StartLevel(0);
  Seconds(1);
  std::string account = app::StopAccount(World());
  EXPECT_EQ(account.find("completion panel:"), std::string::npos) << account;
  const size_t npc = account.find("  npc: Nurse -> Player ");
  ASSERT_NE(npc, std::string::npos) << "the nurse of the added hospital follows the player\n" << account;
  EXPECT_NE(account.find(" m away, path complete, ", npc), std::string::npos) << account;
  EXPECT_NE(account.find(" m to go, walking\n", npc), std::string::npos) << account;
  Seconds(3.2);  // the reception completes at 4 s
  account = app::StopAccount(World());
  EXPECT_NE(account.find("  completion panel: HUD/MissionComplete shown\n"), std::string::npos) << account;
  Object("Nurse/Agent").GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
  account = app::StopAccount(World());
  EXPECT_NE(account.find(" m away, agent Nurse/Agent switched off (it stands)\n"), std::string::npos) << account;

  StartLevel(5);
  auto* pulse = Object("Activities/Night Round/Pulse Check").GetComponent<game::ActionTrigger>();
  pulse->SetAction();
  Seconds(0.5);
  account = app::StopAccount(World());
  EXPECT_NE(account.find("  action: Player CheckPulse by Activities/Night Round/Pulse Check, normalized time 0."),
            std::string::npos) << account;
  pulse->StopAction();
  Seconds(0.5);
  account = app::StopAccount(World());
  EXPECT_EQ(account.find("action:"), std::string::npos) << "stopped, back in the state None\n" << account;
}

// A cutscene is held by its director's events track: the account says when a director plays
// without it yet (here paused before its first evaluation) and when the director stopped with
// the events object still on, so that cutscene mode never ends.
TEST_F(LevelTraceTest, TheStopAccountShowsADirectorWaitingForItsEventsTrackOrHoldingTheCutscene) {
  StartLevel(6);
  auto* director = Object("Activities/Handover/Arrival").GetComponent<engine::PlayableDirector>();
  Object("Activities/Handover/Arrival").GetComponent<game::TimelineController>()->Play();
  director->Pause();
  Frames(1);
  std::string account = app::StopAccount(World());
  EXPECT_NE(account.find("  director: Activities/Handover/Arrival paused at 0.00 of 4.00 s, waiting for its events track: "
                         "Activities/Handover/Arrival/Events on at 0.00 s\n"),
            std::string::npos) << account;
  EXPECT_EQ(account.find("cutscene:"), std::string::npos) << account;

  director->Resume();
  Seconds(1.1);
  account = app::StopAccount(World());
  EXPECT_NE(account.find("  cutscene: Activities/Handover/Arrival at 1."), std::string::npos) << account;
  EXPECT_EQ(account.find("director"), std::string::npos) << "playing as it should: one line\n" << account;

  director->Stop();
  Frames(1);
  account = app::StopAccount(World());
  EXPECT_NE(account.find(" of 4.00 s, director stopped with its events object Activities/Handover/Arrival/Events still on\n"),
            std::string::npos) << account;
}

// Routines are traced with their owner and what started them, both when they finish and when
// switching their object off stops them.
TEST_F(LevelTraceTest, RoutinesStartAndStopWithTheirOwner) {
  StartLevel(0);
  // Long enough for OnInit to finish and short enough that the completion delay is still running,
  // so the two routines end in different ways.
  Seconds(1.1);
  Object("Activities/Reception").SetActive(false);
  std::vector<std::string> seen;
  for (const auto& r : capture_.Records()) {
    if ((r.event == "routine_start" || r.event == "routine_stop") && Str(r, "owner") == "Activities/Reception:Activity") {
      // A stop also carries how it ended, giving "routine_stop OnInit finished" beside plain
      // "routine_start OnInit".
      seen.push_back(r.event + " " + Str(r, "routine") + (r.event == "routine_stop" ? " " + Str(r, "ended") : ""));
    }
  }
  // OnInit's last step starts the completion delay, then OnInit ends.
  const std::vector<std::string> expected{"routine_start OnInit", "routine_start ActivityComplete",
                                          "routine_stop OnInit finished", "routine_stop ActivityComplete stopped"};
  // Comparing the whole list makes an extra, missing or reordered record fail too.
  EXPECT_EQ(seen, expected) << Lines();
}

}  // namespace
