/*
 * Stamps each event once with the clock's time and frame and hands the same record to the attached
 * sinks; the lookups at the end read records back.
 */
#include "engine/core/Trace.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void Trace::AddSink(TraceSink& sink) { sinks_.push_back(&sink); }

// Removes every entry for this sink, so one added twice is gone after a single call, and an
// unknown one changes nothing.
void Trace::RemoveSink(TraceSink& sink) { sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), &sink), sinks_.end()); }

void Trace::Emit(std::string_view event, TraceFields fields) {
  if (sinks_.empty()) return;
  const TraceRecord record{time_.GameTime(), time_.FrameCount(), std::string(event), std::move(fields)};
  // A sink may remove itself while writing.
  const std::vector<TraceSink*> sinks = sinks_;
  for (TraceSink* sink : sinks) sink->Write(record);
}

std::vector<TraceRecord> TraceCapture::OfKind(std::string_view event) const {
  std::vector<TraceRecord> found;
  std::copy_if(records_.begin(), records_.end(), std::back_inserter(found),
               [&](const TraceRecord& r) { return r.event == event; });
  return found;
}

// The first match wins; the pointer leads into the record and dies with it.
const TraceValue* FindField(const TraceRecord& record, std::string_view key) {
  for (const auto& [name, value] : record.fields) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace engine
