/*
 * Runs small scenes and log calls through a world's trace and checks the records that come out,
 * then checks how records are written as JSON lines. The fixture loads one scene with a capture
 * already attached, moves the records of that load aside and empties the capture, so a test sees
 * just what its own actions cause. Tests that use the fixture click, log or run frames and read
 * the capture back; the JSON test needs no world and formats hand-made records.
 */
#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/systems/StandardSystems.h"
#include "engine/trace/JsonLinesTrace.h"
#include "engine/trace/TraceLog.h"
#include "engine/trace/TraceWatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using engine::TraceRecord;
using engine::TraceValue;

std::string Str(const TraceRecord& r, std::string_view key) {
  const TraceValue* v = engine::FindField(r, key);
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<none>";
}

constexpr std::string_view kScene = R"(objects:
  - name: Panel
    transform: {position: [1, 2, 3]}
    children:
      - name: Go
        transform: {position: [0, 1, 0], rotation: [0, 90, 0]}
        components:
          - Button:
              onClick:
                - {target: Label, call: Text.SetText, arg: pressed}
  - name: Label
    components: [Text: {text: idle}]
  - name: Off
    active: false
    children:
      - name: Child
)";

class TraceTest : public testing_support::WorldFixture {
 protected:
  // Members are built before this body runs, so the capture is already listening when the scene
  // loads.
  TraceTest() {
    engine::AddStandardSystems(World());
    LoadScene("Trace", kScene);
    loadRecords_ = capture_.Records();
    capture_.Clear();
  }
  // The world belongs to the base class and is destroyed after this member, so the trace is still
  // there when the capture removes itself.
  engine::TraceCapture capture_{World().GetTrace()};
  std::vector<TraceRecord> loadRecords_;
};

TEST_F(TraceTest, ASceneLoadComesFirst) {
  ASSERT_FALSE(loadRecords_.empty());
  EXPECT_EQ(loadRecords_[0].event, "scene");
  EXPECT_EQ(Str(loadRecords_[0], "scene"), "Trace");
  EXPECT_FALSE(std::get<bool>(*engine::FindField(loadRecords_[0], "additive")));
}

TEST_F(TraceTest, AnEventListCallNamesItsTargetOperationArgumentAndWhereItWasWritten) {
  Object("Panel/Go").GetComponent<engine::Button>()->Click();
  const auto calls = capture_.OfKind("call");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(Str(calls[0], "target"), "Label:Text");
  EXPECT_EQ(Str(calls[0], "call"), "Text.SetText");
  EXPECT_EQ(Str(calls[0], "arg"), "pressed");
  EXPECT_NE(Str(calls[0], "file").find("Trace.yaml"), std::string::npos) << Str(calls[0], "file");
  EXPECT_EQ(std::get<int64_t>(*engine::FindField(calls[0], "line")), 10);
  // The call changed the label: the text event follows it.
  const auto texts = capture_.OfKind("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Str(texts[0], "object"), "Label");
  EXPECT_EQ(Str(texts[0], "text"), "pressed");

  Object("Panel/Go").GetComponent<engine::Button>()->Click();
  // The capture is not cleared between the clicks, so these counts cover both: two calls, but one
  // text change.
  EXPECT_EQ(capture_.OfKind("call").size(), 2u);
  EXPECT_EQ(capture_.OfKind("text").size(), 1u) << "setting the same text again changes nothing";
}

TEST_F(TraceTest, NothingIsRecordedOnceTheLastSinkLeaves) {
  {
    engine::TraceCapture second(World().GetTrace());
    EXPECT_TRUE(World().GetTrace().On());
  }
  World().GetTrace().RemoveSink(capture_);
  // The capture of the inner block must have left by itself at the closing brace, or the trace
  // would still be on here.
  EXPECT_FALSE(World().GetTrace().On());
  Object("Panel/Go").GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(capture_.Records().empty());
  World().GetTrace().AddSink(capture_);  // the capture's destructor removes it
}

TEST_F(TraceTest, WarningsAndErrorsJoinTheTraceButInformationDoesNot) {
  engine::TraceLog log(World().GetTrace());
  engine::Log::Info("just saying");
  engine::Log::Warning("odd", &Object("Label"));
  engine::Log::Error("broken");
  ASSERT_EQ(capture_.Records().size(), 2u);
  EXPECT_EQ(capture_.Records()[0].event, "warning");
  EXPECT_EQ(Str(capture_.Records()[0], "message"), "odd");
  EXPECT_EQ(Str(capture_.Records()[0], "context"), "Label");
  EXPECT_EQ(capture_.Records()[1].event, "error");
}

TEST_F(TraceTest, WatchSamplesGiveTheWorldPoseEveryNthFrameAndFlagAMissingObject) {
  // Samples come in the order of this list, so with three paths and an interval of 2, indexes 0 to
  // 2 belong to frame 2 and indexes 3 to 5 to frame 4.
  World().AddSystem<engine::TraceWatcher>(World(), std::vector<std::string>{"Panel/Go", "Nowhere", "Off/Child"}, 2);
  Frames(4);
  std::vector<TraceRecord> samples;
  for (const TraceRecord& r : capture_.Records()) {
    // A sample has an empty event name; records of real events are skipped.
    if (r.event.empty()) samples.push_back(r);
  }
  ASSERT_EQ(samples.size(), 6u) << "three objects, frames 2 and 4";
  EXPECT_EQ(samples[0].frame, 2);
  EXPECT_EQ(samples[3].frame, 4);
  const auto position = std::get<std::array<float, 3>>(*engine::FindField(samples[0], "position"));
  // Panel stands at (1, 2, 3) unrotated and Go is offset by (0, 1, 0), so the world position is
  // (1, 3, 3).
  EXPECT_FLOAT_EQ(position[1], 3.0f);
  EXPECT_FLOAT_EQ(position[2], 3.0f);
  const auto rotation = std::get<std::array<float, 3>>(*engine::FindField(samples[0], "rotation"));
  EXPECT_NEAR(rotation[1], 90.0f, 1e-3f);
  EXPECT_TRUE(std::get<bool>(*engine::FindField(samples[0], "active")));
  EXPECT_EQ(Str(samples[1], "object"), "Nowhere");
  EXPECT_FALSE(std::get<bool>(*engine::FindField(samples[1], "found")));
  // Child has no active flag of its own in the scene; it counts as inactive because its parent is
  // off.
  EXPECT_FALSE(std::get<bool>(*engine::FindField(samples[2], "active"))) << "an object switched off is still shown";
}

TEST(JsonLinesTrace, EventsAndSamplesKeepTheirStableKeysInOrder) {
  const struct {
    TraceRecord record;
    std::string line;
  } cases[] = {
      {{1.25, 75, "trigger_enter", {{"trigger", std::string("Zone")}, {"other", std::string("Player")}}},
       R"({"t":1.25,"frame":75,"event":"trigger_enter","trigger":"Zone","other":"Player"})"},
      {{0.5, 30, "", {{"object", std::string("Player")}, {"position", std::array<float, 3>{1, 0.5f, -2}}, {"active", true}}},
       R"({"t":0.5,"frame":30,"object":"Player","position":[1.0,0.5,-2.0],"active":true})"},
      {{0.0, 0, "preference", {{"key", std::string("Activity")}, {"value", int64_t{3}}}},
       R"({"t":0.0,"frame":0,"event":"preference","key":"Activity","value":3})"},
      // Single-precision noise is rounded away, and -0 reads 0.
      {{1.0000000521540642, 60, "", {{"rotation", std::array<float, 3>{-0.0f, 89.99999f, 1e-7f}}, {"arg", double{0.3f}}}},
       R"({"t":1.0,"frame":60,"rotation":[0.0,90.0,0.0],"arg":0.3})"},
      // Each number is the shortest decimal of its rounded value; game time after 600 float steps
      // of 1/60 s reads 10.
      {{10.000000521540642, 600, "", {{"position", std::array<float, 3>{-3.275f, 2.3499f, 321.9917f}},
                                      {"Animator.normalizedTime", double{0.924999f}}, {"CharacterController.turn", -7.1e-05}}},
       R"({"t":10.0,"frame":600,"position":[-3.275,2.3499,321.9917],"Animator.normalizedTime":0.924999,"CharacterController.turn":-7.1e-05})"},
      {{16.900000881403685, 1014, "", {}}, R"({"t":16.9,"frame":1014})"},
  };
  // The whole line is compared, so key order counts: t, frame, event, then the fields as listed.
  // An empty event name drops the event key. Whole floats keep ".0" while an int64_t does not, as
  // in 1.0 against 3.
  for (const auto& c : cases) EXPECT_EQ(engine::JsonLinesTrace::Format(c.record), c.line);
}

}  // namespace
