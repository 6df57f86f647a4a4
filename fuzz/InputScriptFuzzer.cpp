// libFuzzer target for input scripts (`play --input`): the reader, the writer's round trip, and a
// few seconds of polls of the parsed steps through a ScriptedInput, as InputPlayer plays them.
// Beyond not crashing, leaking or running long, it checks that a bad file is only ever reported as
// a content error that says where, that what is accepted is in range, and that the writer's text
// reads back to what it wrote.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/inputscript/InputScript.h"
#include "engine/inputscript/ScriptedInput.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz_inputscript: %s\n", what.c_str());
  std::abort();
}

std::vector<engine::InputStep> ParseOrFail(const std::string& text, const char* what) {
  try {
    return engine::InputScript::Parse(text, "Fuzz.yaml");
  } catch (const engine::ContentError& e) {
    Fail(std::string(what) + " does not read back: " + e.what() + "\n" + text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<engine::InputStep> steps;
  try {
    steps = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.yaml");
  } catch (const engine::ContentError& e) {
    if (e.Diagnostics().empty()) Fail("a content error without diagnostics");
    for (const auto& d : e.Diagnostics()) {
      if (d.file.empty() || d.message.empty()) Fail("a diagnostic without its file or message");
    }
    return 0;
  }
  for (const engine::InputStep& step : steps) {
    if (!std::isfinite(step.at) || !std::isfinite(step.seconds)) Fail("a step with a time that is not finite");
    if (step.kind == engine::InputStep::Kind::Axis && !(step.value >= -1.0f && step.value <= 1.0f))
      Fail("an axis value outside -1 to 1");
  }

  // The writer's file reads back to the same steps, and so writes the same text again.
  const std::string text = engine::InputScript::Format(steps);
  const std::vector<engine::InputStep> again = ParseOrFail(text, "the written file");
  if (again.size() != steps.size()) Fail("the written file reads back to another number of steps\n" + text);
  if (engine::InputScript::Format(again) != text) Fail("the written file does not write back the same\n" + text);

  // Played as InputPlayer plays them (clicks go to the scene, not to the input source).
  using Moment = engine::ScriptedInput::Moment;
  engine::ScriptedInput script;
  for (const engine::InputStep& step : steps) {
    const Moment at = Moment::Seconds(step.at);
    switch (step.kind) {
      case engine::InputStep::Kind::Axis: script.HoldAxis(step.name, step.value, at, Moment::Never()); break;
      case engine::InputStep::Kind::Press: script.Tap(at, step.name); break;
      case engine::InputStep::Kind::Hold: script.HoldButton(step.name, at, Moment::Seconds(step.at + step.seconds)); break;
      case engine::InputStep::Kind::Click: break;
    }
  }
  std::vector<engine::InputSource::Event> events;
  constexpr int kFrames = 250;  // 5 s of 50 frames a second
  for (int frame = 0; frame < kFrames; ++frame) {
    script.Poll(frame, frame * 0.02, events);
    for (const auto& e : events) {
      if (e.kind == engine::InputSource::Event::Kind::SetAxis && !(e.value >= -1.0f && e.value <= 1.0f))
        Fail("an axis event outside -1 to 1");
    }
    events.clear();
  }
  (void)script.Finished();
  return 0;
}
