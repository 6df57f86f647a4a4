/*
 * Converts between YAML input files and lists of InputStep. Read and Parse both hand a parsed tree
 * to ReadSteps, which passes each item to ReadStep and gathers complaints in one Problems object,
 * so a single ContentError carries them together. Format goes the other way, choosing number and
 * name spellings that the reading half takes back to the same values. Steps keep their order in
 * both directions; nothing here sorts them by time.
 */
#include "engine/inputscript/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/content/ContentNode.h"
#include "engine/content/ContentReader.h"

namespace engine {
namespace {

struct KindKey {
  const char* key;
  InputStep::Kind kind;
};
// Both the key lookup in ReadStep and its messages about the chosen kind take their spelling from
// this table; Format and the lists of expected keys spell the keys out themselves.
constexpr KindKey kKinds[] = {{"axis", InputStep::Kind::Axis},
                              {"press", InputStep::Kind::Press},
                              {"hold", InputStep::Kind::Hold},
                              {"click", InputStep::Kind::Click}};

// Collects the problems of one file, then throws them together.
class Problems {
 public:
  void Add(const ContentNode& where, std::string message) { list_.push_back(where.Problem(std::move(message))); }
  // Moves the list into the exception, so it is meant as the last call on the object.
  void ThrowIfAny() {
    if (!list_.empty()) throw ContentError(std::move(list_));
  }

 private:
  std::vector<ContentDiagnostic> list_;
};

// An empty result means the problem has already been added, so callers just skip the value. A
// missing key is reported at the step, a bad value at its own node. Infinities and NaN are refused
// here because range checks such as `< 0.0` would let NaN through.
std::optional<double> Number(const ContentNode& step, const char* key, Problems& problems) {
  const ContentNode* node = step.Find(key);
  if (!node) {
    problems.Add(step, std::string("a step needs '") + key + "'");
    return std::nullopt;
  }
  const std::optional<double> value = node->IsScalar() ? node->AsNumber() : std::nullopt;
  if (!value || !std::isfinite(*value)) {
    problems.Add(*node, std::string("'") + key + "' must be a number" +
                            (node->IsScalar() ? ", found '" + std::string(node->Scalar()) + "'" : ""));
    return std::nullopt;
  }
  return value;
}

// Appends at most one step to `out`. It carries on after most problems so that one pass reports as
// many as it can, and returns early only when there is no map, kind or name to go on with.
void ReadStep(const ContentNode& item, Problems& problems, std::vector<InputStep>& out) {
  if (!item.IsMap()) {
    problems.Add(item, "a step must be a map such as {at: 1.5, press: Jump}");
    return;
  }
  const KindKey* kind = nullptr;
  for (const auto& [key, value] : item.Entries()) {
    bool known = key == "at" || key == "value" || key == "for";
    for (const KindKey& k : kKinds) {
      if (key != k.key) continue;
      known = true;
      if (kind) problems.Add(value, "a step has one of axis, press, hold, click; found both '" + std::string(kind->key) + "' and '" + std::string(key) + "'");
      // With two kinds the later one is used for the remaining checks; the problem just added
      // already ensures that the file is rejected.
      kind = &k;
    }
    if (!known) problems.Add(value, "unknown key '" + std::string(key) + "' in a step (expected at, axis, value, press, hold, for, click)");
  }
  if (!kind) {
    problems.Add(item, "a step needs one of axis, press, hold, click");
    return;
  }
  InputStep step;
  step.kind = kind->kind;
  // The dereference is sound because `kind` was set from a key seen in this same map.
  const ContentNode& name = *item.Find(kind->key);
  if (!name.IsScalar() || name.Scalar().empty()) {
    problems.Add(name, std::string("'") + kind->key + "' needs a name");
    return;
  }
  step.name = name.Scalar();
  const std::optional<double> at = Number(item, "at", problems);
  if (at && *at < 0.0) problems.Add(*item.Find("at"), "'at' must not be negative");
  // The one additional key this kind requires, or null for press and click. {press: Jump, for: 2}
  // is therefore reported by the loop below.
  const char* extra = step.kind == InputStep::Kind::Axis ? "value" : step.kind == InputStep::Kind::Hold ? "for" : nullptr;
  for (const char* key : {"value", "for"}) {
    if (item.Find(key) && (!extra || std::string_view(key) != extra)) {
      problems.Add(*item.Find(key), std::string("'") + key + "' does not go with '" + kind->key + "'");
    }
  }
  // Kinds without an additional key get 0.0 rather than nothing, so an empty `amount` below always
  // means a reported problem.
  std::optional<double> amount = extra ? Number(item, extra, problems) : 0.0;
  if (step.kind == InputStep::Kind::Hold && amount && *amount < 0.0) {
    problems.Add(*item.Find("for"), "'for' must not be negative");
  }
  // A stick reads -1 to 1. A value past that is a slip in the file (10 for 1.0), and one past a
  // float's range turns every rotation it drives into NaN: refused, not clamped, so that the file
  // says what the run does.
  if (step.kind == InputStep::Kind::Axis && amount && std::abs(*amount) > 1.0) {
    problems.Add(*item.Find("value"), "'value' of an axis must be from -1 to 1, found '" +
                                          std::string(item.Find("value")->Scalar()) + "'");
    amount.reset();
  }
  // A negative time or duration still passes here and is appended, but its recorded problem makes
  // ReadSteps throw before the list is returned.
  if (!at || !amount) return;
  step.at = *at;
  if (step.kind == InputStep::Kind::Axis) step.value = static_cast<float>(*amount);
  if (step.kind == InputStep::Kind::Hold) step.seconds = *amount;
  out.push_back(std::move(step));
}

std::vector<InputStep> ReadSteps(const ContentNode& root) {
  Problems problems;
  std::vector<InputStep> steps;
  // A null root counts as a script without steps, not as an error.
  if (root.IsNull()) return steps;
  if (!root.IsSequence()) {
    problems.Add(root, "an input file is a list of steps such as {at: 1.5, press: Jump}");
  } else {
    for (const ContentNode& item : root.Items()) ReadStep(item, problems, steps);
  }
  // Thrown only after every item has been read; a list with even one bad step is never returned.
  problems.ThrowIfAny();
  return steps;
}

// The shortest text that reads back as `value`, without an exponent (0.0002, not 2e-04).
std::string Shortest(double value) {
  // to_chars writes no terminating zero, so the string is built from the returned end pointer.
  char buffer[400];  // the longest fixed form of a double is about 330 characters
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

// An axis value as the shortest text that the reader (a double, then a float) takes back to it.
std::string Shortest(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  double read = 0.0;
  std::from_chars(buffer, result.ptr, read);
  // Reading through a double rounds twice, which could land on a neighbouring float, so the short
  // text is tried first: 0.1f gives "0.1", which reads back to 0.1f. If the check fails, the
  // float's value is written with a double's digits, which the cast restores exactly.
  return static_cast<float>(read) == value ? std::string(buffer, result.ptr) : Shortest(static_cast<double>(value));
}

// A name as a YAML flow scalar: quoted when plain text could be read as something else.
std::string Name(const std::string& name) {
  if (name.empty()) return "\"\"";
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
  // These characters have a meaning in YAML, some only at the start of a scalar; a name such as
  // SCENE:PATH is quoted for its colon. A backslash alone needs no quotes, since plain scalars
  // have no escapes.
  const bool plain = name.find_first_of(":{}[],#&*!|>'\"%@`") == std::string::npos && name.front() != ' ' &&
                     name.back() != ' ' && name.front() != '-' && name.front() != '?' &&
                     std::none_of(name.begin(), name.end(), control);
  if (plain) return name;
  // Control characters are escaped: raw, a line break would be folded into a space on reading.
  std::string quoted = "\"";
  for (char c : name) {
    // Inside double quotes a backslash starts an escape, so it and the quote itself are both
    // prefixed with one.
    if (c == '"' || c == '\\') quoted += '\\';
    if (control(c)) {
      static constexpr char kHex[] = "0123456789abcdef";
      // Two hex digits, high half first: a tab (0x09) becomes \x09.
      quoted += "\\x";
      quoted += kHex[(c >> 4) & 0xf];
      quoted += kHex[c & 0xf];
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::vector<InputStep> InputScript::Read(const std::filesystem::path& file) {
  return ReadSteps(ContentReader::ReadFile(file, file.string()).Root());
}

std::vector<InputStep> InputScript::Parse(std::string_view text, std::string fileName) {
  return ReadSteps(ContentReader::ReadText(text, fileName).Root());
}

// One flow map per line: a hold of Jump at 1.5 for 0.25 seconds becomes "- {at: 1.5, hold: Jump,
// for: 0.25}". Times are written in full, so any rounding has to be done by the caller.
std::string InputScript::Format(const std::vector<InputStep>& steps) {
  std::string text;
  for (const InputStep& step : steps) {
    text += "- {at: " + Shortest(step.at) + ", ";
    switch (step.kind) {
      case InputStep::Kind::Axis:
        text += "axis: " + Name(step.name) + ", value: " + Shortest(step.value);
        break;
      case InputStep::Kind::Press: text += "press: " + Name(step.name); break;
      case InputStep::Kind::Hold: text += "hold: " + Name(step.name) + ", for: " + Shortest(step.seconds); break;
      case InputStep::Kind::Click: text += "click: " + Name(step.name); break;
    }
    text += "}\n";
  }
  // An empty list is spelled out, so the file still holds a sequence.
  return text.empty() ? "[]\n" : text;
}

}  // namespace engine
