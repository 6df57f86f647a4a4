/*
 * Passes log entries on to the trace between construction and destruction.
 */
#include "engine/trace/TraceLog.h"

#include "engine/core/Trace.h"

namespace engine {

TraceLog::TraceLog(Trace& trace) : trace_(trace) { Log::AddSink(*this); }

TraceLog::~TraceLog() { Log::RemoveSink(*this); }

void TraceLog::Write(const LogEntry& entry) {
  // Info entries are dropped; of the rest, whatever is not a warning becomes "error".
  if (entry.level == LogLevel::Info || !trace_.On()) return;
  trace_.Emit(entry.level == LogLevel::Warning ? "warning" : "error",
              {{"message", entry.message}, {"context", entry.context}});
}

}  // namespace engine
