#pragma once
// Trace: the designers' record of a run, event by event (scene loads, activity changes, trigger
// contacts, event-list calls, UI changes, preference writes, warnings), for whoever listens: the
// play command's --trace file, a test. Each World has one, reached through its SceneGraph
// (Component::Graph().GetTrace()); there is no process-wide trace. The stream is here, where
// every facility can emit into it; its sinks (the JSON Lines file, the log bridge) and the watch
// live in engine/trace.
//
// Tracing costs nothing when nobody listens: hook points test On() before building a record.
//
//   if (Trace& trace = Graph().GetTrace(); trace.On()) {
//     trace.Emit("trigger_enter", {{"trigger", a->Describe()}, {"other", b->Describe()}});
//   }
//
// Records are stamped with the game time and frame count of the Time given at construction.
// Sinks are not owned; a sink must be removed before it is destroyed. Single-threaded.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Time;

using TraceValue = std::variant<bool, int64_t, double, std::string, std::array<float, 3>>;
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;

struct TraceRecord {
  double time = 0.0;
  int64_t frame = 0;
  std::string event;  // the kind of event; empty for a watch sample
  TraceFields fields;
};

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void Write(const TraceRecord& record) = 0;
};

class Trace {
 public:
  explicit Trace(const Time& time) : time_(time) {}
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void AddSink(TraceSink& sink);
  void RemoveSink(TraceSink& sink);
  bool On() const { return !sinks_.empty(); }

  // Sends an event of kind `event` to every sink. Does nothing when no sink listens.
  void Emit(std::string_view event, TraceFields fields = {});
  // A watch sample: a record without an event kind.
  void Sample(TraceFields fields) { Emit({}, std::move(fields)); }

 private:
  const Time& time_;
  std::vector<TraceSink*> sinks_;
};

// Keeps every record while attached; for tests.
class TraceCapture final : public TraceSink {
 public:
  explicit TraceCapture(Trace& trace) : trace_(trace) { trace_.AddSink(*this); }
  ~TraceCapture() override { trace_.RemoveSink(*this); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  void Write(const TraceRecord& record) override { records_.push_back(record); }
  const std::vector<TraceRecord>& Records() const { return records_; }
  void Clear() { records_.clear(); }
  // The records of kind `event`, in order.
  std::vector<TraceRecord> OfKind(std::string_view event) const;

 private:
  Trace& trace_;
  std::vector<TraceRecord> records_;
};

// The field `key` of `record`, or nullptr.
const TraceValue* FindField(const TraceRecord& record, std::string_view key);

}  // namespace engine
