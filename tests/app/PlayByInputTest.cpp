#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/PlayCommand.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

struct Played {
  int code = -1;
  std::string transcript;
  std::vector<json> lines;
};

// `wardrounds play` of `options` from a fresh install (with "Activity" stored as `level`
// beforehand, unless it is negative), watching the player; the trace's lines, parsed.
Played Play(app::PlayOptions options, int level, std::vector<std::string> watch = {"Player"}) {
  TempDir data;
  if (level >= 0) engine::SqlitePreferenceStore(data.Path() / engine::SqlitePreferenceStore::kFileName).SetInt("Activity", level);
  options.dataDir = data.Path().string();
  options.traceFile = (data.Path() / "trace.jsonl").string();
  options.watch = std::move(watch);
  Played played;
  played.transcript = testing_support::Captured([&](std::FILE* out) { return app::Play(options, out); }, played.code);
  std::ifstream in(options.traceFile);
  for (std::string line; std::getline(in, line);) played.lines.push_back(json::parse(line));
  return played;
}

app::PlayOptions Options(const std::string& scene, double seconds) {
  app::PlayOptions options;
  options.scene = scene;
  options.seconds = seconds;
  return options;
}

// `wardrounds play --scene SCENE --input FILE --watch Player --trace T`.
Played PlayByInput(const std::string& scene, const std::string& inputFile, double seconds, int level = -1) {
  app::PlayOptions options = Options(scene, seconds);
  options.inputFile = inputFile;
  return Play(options, level);
}

// One watch sample of the player, as the test reads it.
struct Sample {
  double t;
  float x, y, z, yaw;
  std::string state;
  bool grounded;
  float forward;
};

std::vector<Sample> PlayerSamples(const std::vector<json>& lines) {
  std::vector<Sample> samples;
  for (const json& line : lines) {
    if (line.contains("event") || line.value("object", "") != "Player") continue;
    const json& p = line["position"];
    samples.push_back({line["t"], p[0], p[1], p[2], line["rotation"][1], line["Animator.state"],
                       line["CharacterController.grounded"], line["CharacterController.forward"]});
  }
  return samples;
}

// The samples with from <= t < to.
std::vector<Sample> Between(const std::vector<Sample>& samples, double from, double to) {
  std::vector<Sample> within;
  std::copy_if(samples.begin(), samples.end(), std::back_inserter(within),
               [&](const Sample& s) { return s.t >= from - 1e-4 && s.t < to - 1e-4; });
  return within;
}

const Sample& At(const std::vector<Sample>& samples, double t) {
  return *std::min_element(samples.begin(), samples.end(),
                           [&](const Sample& a, const Sample& b) { return std::abs(a.t - t) < std::abs(b.t - t); });
}

std::string Describe(const Sample& s) {
  return "t " + std::to_string(s.t) + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " +
         std::to_string(s.z) + ") yaw " + std::to_string(s.yaw) + " " + s.state + (s.grounded ? " grounded" : " airborne") +
         " forward " + std::to_string(s.forward);
}

// The first sample from `from` on for which `holds` is true; fails the test when there is none.
const Sample* First(const std::vector<Sample>& samples, double from, const std::function<bool(const Sample&)>& holds) {
  auto found = std::find_if(samples.begin(), samples.end(), [&](const Sample& s) { return s.t >= from && holds(s); });
  return found == samples.end() ? nullptr : &*found;
}

// tests/app/input/playground-course.yaml on the Playground scene: the course runs along +Z from
// the origin (floor to 12 m, step 0.3 m high to 24 m, a 15-degree slope to 34 m, a landing, the
// wall's face at 40 m).
TEST(PlayByInput, TheDoctorWalksRunsJumpsOntoTheStepClimbsTheSlopeAndTurnsOnTheSpotAtTheWall) {
  const Played run = PlayByInput("Playground", "tests/app/input/playground-course.yaml", 16);
  ASSERT_EQ(run.code, 0) << run.transcript;
  const std::vector<Sample> samples = PlayerSamples(run.lines);
  ASSERT_EQ(samples.size(), 960u) << run.transcript;

  // Standing at the start, idle, until the stick is pushed at 0.5 s.
  for (const Sample& s : Between(samples, 0, 0.5)) {
    ASSERT_TRUE(s.grounded && s.state == "Idle" && std::abs(s.z) < 1e-3f && std::abs(s.yaw) < 1e-3f) << Describe(s);
  }

  // Walking (the stick at half scale): the walk clip's 1.5 m/s, on the floor, straight ahead.
  for (const Sample& s : Between(samples, 1, 3.5)) {
    ASSERT_TRUE(s.grounded && s.state == "Locomotion" && s.forward == 0.5f) << Describe(s);
    ASSERT_TRUE(std::abs(s.y) < 0.01f && std::abs(s.x) < 0.01f) << Describe(s);
  }
  EXPECT_NEAR((At(samples, 3).z - At(samples, 1.5).z) / 1.5f, 1.5f, 0.1f);

  // Run pressed at 3.5 s: full forward amount, and the run clip's 4 m/s once "Run" has risen.
  for (const Sample& s : Between(samples, 3.5, 5.5)) ASSERT_TRUE(s.grounded && s.forward == 1.0f) << Describe(s);
  EXPECT_NEAR((At(samples, 5.4).z - At(samples, 4.9).z) / 0.5f, 4.0f, 0.25f);

  // Jump pressed at 5.5 s, before the step: airborne at once, "Jump" then "Fall", over the step.
  const Sample* takeOff = First(samples, 5.5, [](const Sample& s) { return !s.grounded; });
  ASSERT_NE(takeOff, nullptr);
  EXPECT_NEAR(takeOff->t, 5.5, 0.02) << Describe(*takeOff);
  EXPECT_LT(takeOff->z, 12.0f) << Describe(*takeOff);
  const Sample* landing = First(samples, takeOff->t, [](const Sample& s) { return s.grounded; });
  ASSERT_NE(landing, nullptr);
  const std::vector<Sample> flight = Between(samples, takeOff->t, landing->t);
  const Sample* jumpState = First(flight, 0, [](const Sample& s) { return s.state == "Jump"; });
  const Sample* fallState = First(flight, 0, [](const Sample& s) { return s.state == "Fall"; });
  ASSERT_TRUE(jumpState && fallState);
  EXPECT_LT(jumpState->t, fallState->t);
  const float peak = std::max_element(flight.begin(), flight.end(), [](auto& a, auto& b) { return a.y < b.y; })->y;
  EXPECT_GT(peak, 1.0f);
  for (size_t i = 1; i < flight.size(); ++i) ASSERT_GE(flight[i].z, flight[i - 1].z) << Describe(flight[i]);
  EXPECT_GT(landing->z - takeOff->z, 4.0f) << "the air speed carries it on";

  // Landed on the step while running: "RunLand", never "Land", then running on at the step's height.
  EXPECT_TRUE(landing->z > 12.5f && landing->z < 20.0f) << Describe(*landing);
  const std::vector<Sample> afterLanding = Between(samples, landing->t, landing->t + 0.5);
  EXPECT_TRUE(std::any_of(afterLanding.begin(), afterLanding.end(), [](auto& s) { return s.state == "RunLand"; }));
  EXPECT_TRUE(std::none_of(samples.begin(), samples.end(), [](auto& s) { return s.state == "Land"; }));
  const Sample* onStep = First(samples, landing->t + 0.5, [](const Sample& s) { return s.z > 20; });
  ASSERT_NE(onStep, nullptr);
  EXPECT_TRUE(onStep->grounded && onStep->state == "Locomotion" && std::abs(onStep->y - 0.3f) < 0.02f) << Describe(*onStep);

  // Up the slope on the ground probes: the feet a little below the surface, never above it.
  const float rise = std::tan(15.0f * 3.14159265f / 180.0f);
  int onSlope = 0;
  for (const Sample& s : samples) {
    if (s.z < 25.0f || s.z > 33.0f) continue;
    ++onSlope;
    const float surface = 0.3f + (s.z - 24.0f) * rise;
    ASSERT_TRUE(s.grounded && s.forward == 1.0f && s.y < surface + 0.01f && s.y > surface - 0.15f) << Describe(s);
  }
  EXPECT_GT(onSlope, 60);

  // The wall: the forward probe (0.6 m) stops it with the capsule (0.4 m) at the wall's face.
  const Sample* stopped = First(samples, landing->t, [](const Sample& s) { return s.forward == 0.0f; });
  ASSERT_NE(stopped, nullptr);
  EXPECT_TRUE(stopped->z > 39.3f && stopped->z < 39.7f && std::abs(stopped->y - 2.98f) < 0.02f) << Describe(*stopped);
  // Stick a little to the right from 13 s: it turns on the spot toward the stick (atan 0.3 = 16.7
  // degrees), still blocked, and goes no further.
  const Sample& before = At(samples, 12.9);
  for (const Sample& s : Between(samples, 12.9, 16)) {
    ASSERT_TRUE(s.grounded && s.forward == 0.0f && s.state == "Idle") << Describe(s);
    ASSERT_TRUE(std::abs(s.x - before.x) < 0.01f && std::abs(s.z - before.z) < 0.01f) << Describe(s);
  }
  EXPECT_NEAR(before.yaw, 0.0f, 0.01f);
  EXPECT_NEAR(samples.back().yaw, 16.7f, 0.1f) << Describe(samples.back());
}

// tests/app/input/playground-side-focus.yaml: running into the zone left of the start hands the
// view to the side focus camera for its three seconds, then to the free-look camera again.
TEST(PlayByInput, ThePlaygroundsSideZoneShowsItsFocusCameraForAWhile) {
  app::PlayOptions options = Options("Playground", 8);
  options.inputFile = "tests/app/input/playground-side-focus.yaml";
  const Played run = Play(options, -1, {"Camera Rig/Main Camera"});
  ASSERT_EQ(run.code, 0) << run.transcript;
  std::vector<std::pair<double, std::string>> changes;  // when the live camera changed, and to which
  for (const json& line : run.lines) {
    if (line.contains("event") || !line.contains("CameraBrain.live")) continue;
    const std::string live = line["CameraBrain.live"];
    if (changes.empty() || changes.back().second != live) changes.emplace_back(line["t"].get<double>(), live);
  }
  ASSERT_EQ(changes.size(), 3u) << run.transcript;
  EXPECT_EQ(changes[0].second, "Camera Rig/Free Look");
  EXPECT_EQ(changes[1].second, "Camera Rig/Side Focus/Camera");
  EXPECT_EQ(changes[2].second, "Camera Rig/Free Look");
  EXPECT_TRUE(changes[1].first > 1.0 && changes[1].first < 2.2) << changes[1].first;
  // Released after its timer and the 0.1 s in which the blend back is set up.
  EXPECT_NEAR(changes[2].first - changes[1].first, 3.1, 0.02);
}

// The trace events of one kind, in order.
std::vector<json> Events(const std::vector<json>& lines, const std::string& kind) {
  std::vector<json> events;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(events), [&](const json& l) { return l.value("event", "") == kind; });
  return events;
}

// tests/app/input/triage-by-input.yaml on level 3 of Gameplay: the stick and two clicks alone
// finish the triage, and Next goes on to level 4.
TEST(PlayByInput, TheTriageLevelIsPlayedToItsCompletionByWalkingAndTheActionButton) {
  const Played run = PlayByInput("Gameplay", "tests/app/input/triage-by-input.yaml", 14, 3);
  ASSERT_EQ(run.code, 0) << run.transcript;
  const auto zone = [&](const std::string& kind, const std::string& trigger) {
    for (const json& e : Events(run.lines, kind)) {
      if (e["trigger"] == trigger && e["other"] == "Player") return e["t"].get<double>();
    }
    return -1.0;
  };
  const std::vector<Sample> samples = PlayerSamples(run.lines);
  const Sample& start = At(samples, 0.5);
  EXPECT_TRUE(std::abs(start.x - 30) < 0.01f && std::abs(start.z + 6) < 0.01f) << Describe(start);

  // Walked into the desk zone, which shows the action button; the click at 5.5 s takes the chart.
  const double atDesk = zone("trigger_enter", "Activities/Triage/Desk Zone");
  ASSERT_GT(atDesk, 1.0) << run.transcript;
  EXPECT_LT(atDesk, 5.5);
  EXPECT_GT(At(samples, atDesk).z, -1.5f) << "walked there from the start, 4.5 m on";
  const std::vector<json> shown = Events(run.lines, "button_show");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["button"], "HUD/Controls/ActionButton");
  EXPECT_NE(run.transcript.find("[    5.500] Triage: chart taken"), std::string::npos) << run.transcript;

  // Walked on into the bed zone: the triage completes one second later.
  const double atBed = zone("trigger_enter", "Activities/Triage/Bed Zone");
  ASSERT_GT(atBed, 6.0) << run.transcript;
  EXPECT_GT(At(samples, atBed).z, 6.0f);
  const std::vector<json> completed = Events(run.lines, "activity_complete");
  ASSERT_EQ(completed.size(), 1u) << run.transcript;
  EXPECT_EQ(completed[0]["activity"], "Activities/Triage:Activity");
  EXPECT_NEAR(completed[0]["t"].get<double>(), atBed + 1.0, 0.02);

  // Next on the completion panel stores level 4 and starts it.
  const std::vector<json> levels = Events(run.lines, "activity");
  ASSERT_EQ(levels.size(), 2u) << run.transcript;
  EXPECT_EQ(levels[1]["activity"], "Activities/Discharge:Activity");
  EXPECT_EQ(levels[1]["level"], 4);
}


size_t Occurrences(const std::string& text, const std::string& of) {
  size_t count = 0;
  for (size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + of.size())) ++count;
  return count;
}

// Clicks by path on controls a player cannot press: the dialogue panel's continue after its
// conversations closed (during the cutscene they started, over the completion panel), the Pause
// button faded out over the completion panel, a locked level's button; alongside them, clicks a
// player can make, which work.
TEST(PlayByInput, ClosedFadedOutAndLockedControlsTakeNoClicks) {
  struct Case {
    const char* what;
    const char* scene;
    int level;
    double seconds;
    const char* input;
    std::vector<std::pair<std::string, size_t>> counts;  // transcript text, times it appears
  };
  const Case cases[] = {
      {"continue after each conversation closed", "Gameplay", 6, 16,
       "- {at: 2.0, click: HUD/Dialogue/Continue}\n- {at: 3.7, click: HUD/Dialogue/Continue}\n"
       "- {at: 5.4, click: HUD/Dialogue/Continue}\n- {at: 5.45, click: HUD/Dialogue/Continue}\n"
       "- {at: 12.0, click: HUD/Dialogue/Continue}\n- {at: 12.05, click: HUD/Dialogue/Continue}\n"
       "- {at: 14.5, click: HUD/Dialogue/Continue}\n",
       {{"Cutscene started", 1}, {"Doctor: \"Thank you. I will see to both.\"", 1}, {"Handover Activity Completed", 1},
        {"Ad requested: interstitial", 0}}},
      {"pause over the completion panel", "Gameplay", 0, 8, "- {at: 6, click: HUD/Controls/PauseButton}\n",
       {{"Reception Activity Completed", 1}, {"Preference \"Show_Ads\" = 1", 1}, {"Ad requested: interstitial", 0}}},
      {"pause while playing", "Gameplay", 0, 8, "- {at: 2, click: HUD/Controls/PauseButton}\n",
       {{"Preference \"Show_Ads\" = 1", 1}, {"Reception Activity Completed", 0}}},
      {"a locked level by its path", "Level_Selection", -1, 4, "- {at: 0.5, click: Selector/Content/Level 1}\n",
       {{"Preference \"Activity\"", 0}, {"Scene loaded: Gameplay", 0}}},
      {"the open level by its path", "Level_Selection", -1, 4, "- {at: 0.5, click: Selector/Content/Level 0}\n",
       {{"Preference \"Activity\" = 0", 1}, {"Scene loaded: Gameplay", 1}}},
  };
  for (const Case& c : cases) {
    TempDir files;
    const std::filesystem::path input = files.Path() / "clicks.yaml";
    testing_support::WriteFile(input, c.input);
    const Played run = PlayByInput(c.scene, input.string(), c.seconds, c.level);
    ASSERT_EQ(run.code, 0) << c.what << "\n" << run.transcript;
    for (const auto& [text, count] : c.counts) {
      EXPECT_EQ(Occurrences(run.transcript, text), count) << c.what << ": " << text << "\n" << run.transcript;
    }
  }
}

// tests/app/input/playground-pulse.yaml on the Playground scene: the doctor walks into the zone
// beside the patient, and the action button it arms starts the pulse check. The watch lines show
// the action start (the state, the right hand on the wrist at full weight, the doctor pinned to
// the spot), the clip's event 2.7 s in, and the stop (weight 0, back through "None").
TEST(PlayByInput, ThePulseCheckInThePlaygroundShowsTheActionItsEventTheStopAndTheHandWeights) {
  const Played run = PlayByInput("Playground", "tests/app/input/playground-pulse.yaml", 8);
  ASSERT_EQ(run.code, 0) << run.transcript;
  std::vector<json> watched;
  std::copy_if(run.lines.begin(), run.lines.end(), std::back_inserter(watched),
               [](const json& l) { return !l.contains("event") && l.value("object", "") == "Player"; });
  ASSERT_EQ(watched.size(), 480u);
  const auto first = [&](const std::function<bool(const json&)>& holds) {
    auto found = std::find_if(watched.begin(), watched.end(), holds);
    return found == watched.end() ? -1.0 : (*found)["t"].get<double>();
  };
  const auto at = [&](double t) -> const json& {
    return *std::min_element(watched.begin(), watched.end(), [&](const json& a, const json& b) {
      return std::abs(a["t"].get<double>() - t) < std::abs(b["t"].get<double>() - t);
    });
  };

  const std::vector<json> shown = Events(run.lines, "button_show");
  ASSERT_EQ(shown.size(), 1u) << run.transcript;
  EXPECT_LT(shown[0]["t"].get<double>(), 3.5) << "walked into the patient's zone before the click";

  const double started = first([](const json& l) { return l["HumanoidBehavior.action"] == "CheckPulse"; });
  EXPECT_NEAR(started, 3.5, 0.02) << "the click at 3.5 s";
  for (const json* l : {&at(3.6), &at(5.9)}) {
    EXPECT_EQ((*l)["HumanoidBehavior.trigger"], "Pulse Check") << l->dump();
    EXPECT_EQ((*l)["FullBodyIK.rightHandTarget"], "Patient/Wrist") << l->dump();
    EXPECT_EQ((*l)["FullBodyIK.rightHandPosition"], 1.0) << l->dump();
    EXPECT_EQ((*l)["FullBodyIK.rightHandRotation"], 0.0) << l->dump();
    EXPECT_NEAR((*l)["position"][0].get<double>(), 3.1, 1e-3) << "pinned to the spot " << l->dump();
    EXPECT_NEAR((*l)["position"][2].get<double>(), -0.2, 1e-3) << l->dump();
    EXPECT_NEAR((*l)["rotation"][1].get<double>(), 90.0, 0.01) << "facing the patient " << l->dump();
  }
  EXPECT_EQ(at(4.5)["Animator.state"], "CheckPulse");

  const double event = first([](const json& l) { return l["HumanoidBehavior.event"] == "PulseTaken"; });
  EXPECT_NEAR(event - started, 2.7, 0.02) << "the clip's event";
  EXPECT_EQ(at(event)["FullBodyIK.rightHandPosition"], 0.0) << "stopped by the event, in its frame";
  EXPECT_EQ(at(event)["FullBodyIK.rightHandTarget"], "Patient/Wrist") << "the target stays";
  EXPECT_LT(first([](const json& l) { return l["Animator.state"] == "Idle" && l["t"].get<double>() > 4; }), event + 0.5)
      << "back to idle through \"None\"";

  // The trace agrees: one start, the matched event and one stop, in that order.
  const std::vector<json> starts = Events(run.lines, "action_start");
  const std::vector<json> events = Events(run.lines, "action_event");
  const std::vector<json> stops = Events(run.lines, "action_stop");
  ASSERT_TRUE(starts.size() == 1 && events.size() == 1 && stops.size() == 1) << run.transcript;
  EXPECT_EQ(starts[0]["action"], "CheckPulse");
  EXPECT_EQ(events[0]["name"], "PulseTaken");
  EXPECT_TRUE(events[0]["matched"].get<bool>());
  EXPECT_EQ(stops[0]["t"], events[0]["t"]);
}

// The autopilot walks the triage level with the stick: to the desk zone, the action button, on
// to the bed zone, and Next; a recording of that run replays it exactly without the autopilot.
TEST(AutopilotSteering, TheAutopilotWalksTheTriageLevelToItsCompletionAndItsRecordingReplaysIt) {
  TempDir files;
  app::PlayOptions recorded = Options("Gameplay", 13);
  recorded.autopilot = true;
  recorded.recordFile = (files.Path() / "recording.yaml").string();
  const Played run = Play(recorded, 3);
  ASSERT_EQ(run.code, 0) << run.transcript;
  const size_t toDesk = run.transcript.find("Autopilot walks to Activities/Triage/Desk Zone");
  const size_t press = run.transcript.find("Autopilot presses the action button");
  const size_t toBed = run.transcript.find("Autopilot walks to Activities/Triage/Bed Zone");
  const size_t next = run.transcript.find("Autopilot presses Next");
  ASSERT_TRUE(toDesk < press && press < toBed && toBed < next && next != std::string::npos) << run.transcript;
  const std::vector<json> completed = Events(run.lines, "activity_complete");
  ASSERT_FALSE(completed.empty()) << run.transcript;
  EXPECT_EQ(completed[0]["activity"], "Activities/Triage:Activity");

  // Walked, not placed: no frame moves the doctor further than a walking step.
  const std::vector<Sample> samples = PlayerSamples(run.lines);
  const Sample* arrived = First(samples, 0, [](const Sample& s) { return s.z > 7.0f; });
  ASSERT_NE(arrived, nullptr) << "walked on to the bed";
  for (size_t i = 1; i < samples.size() && samples[i].t <= arrived->t; ++i) {
    if (samples[i].t < 0.1) continue;  // the level places the doctor at its start
    const Sample& before = samples[i - 1];
    ASSERT_LT(std::hypot(samples[i].x - before.x, samples[i].z - before.z), 0.05f) << Describe(before) << "\n" << Describe(samples[i]);
  }

  app::PlayOptions replayed = Options("Gameplay", 13);
  replayed.inputFile = recorded.recordFile;
  const Played replay = Play(replayed, 3);
  ASSERT_EQ(replay.code, 0) << replay.transcript;
  EXPECT_EQ(replay.lines, run.lines);
}

// A screen stands between the doctor and the goal, and the guidance line leads round it: the
// autopilot walks the line's corners and reaches the goal, where walking straight at it would
// leave the doctor pressed against the screen.
TEST(AutopilotSteering, TheAutopilotFollowsTheGuidanceLineRoundAWall) {
  TempDir content;
  std::filesystem::copy("content", content.Path(), std::filesystem::copy_options::recursive);
  testing_support::WriteFile(content.Path() / "scenes" / "Detour.yaml", R"(objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    tag: Player
    layer: Player
    components:
      - Animator: {controller: characters/Doctor/DoctorAnimator.yaml}
      - ControllerInputManager: {}
      - CharacterController: {m_Grounder: characters/Doctor/DoctorGrounder.yaml, GroundMask: [Default],
                              ForwardMask: [Default], ForwarCastHeight: 0.5, ForwarCastDistance: 0.6}
      - CapsuleCollider: {radius: 0.4, height: 1.6, center: [0, 1, 0]}
      - Rigidbody: {mass: 70, constraints: FreezeRotation}
  - name: HUD
    layer: UI
    components: [UIManager: {}]
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [20, 1, 20]}]
  - name: Screen
    transform: {position: [0, 1.5, 4]}
    components: [BoxCollider: {size: [5, 3, 0.3]}]
  - name: Guidance
    components:
      - PathManager: {pathMaterial: materials/GuidanceLine.yaml}
      - EventTriggersDelay: {EnableDelay: 0.5, OnEnableEvent: [{target: Guidance, call: PathManager.FindPath}]}
  - name: Goal
    transform: {position: [0, 0, 7]}
    components:
      - PathTarget: {}
      - BoxCollider: {isTrigger: true, size: [1, 2, 1], center: [0, 1, 0]}
      - TriggerEvents: {OnTriggerEnterEvent: [{target: Hub, call: GameManager.GoogleAnalytic, arg: Goal reached}]}
)");
  app::PlayOptions options = Options("Detour", 16);
  options.contentDir = content.Path().string();
  options.autopilot = true;
  const Played run = Play(options, -1);
  ASSERT_EQ(run.code, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("Autopilot walks to Goal"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("Goal reached"), std::string::npos) << run.transcript;
  // Round the screen's end, not through it.
  const std::vector<Sample> samples = PlayerSamples(run.lines);
  const Sample* passing = First(samples, 0, [](const Sample& s) { return s.z > 4.0f; });
  ASSERT_NE(passing, nullptr) << run.transcript;
  EXPECT_GT(std::abs(passing->x), 2.5f) << "passed the screen at x " << passing->x;
}

}  // namespace
