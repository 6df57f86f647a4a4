#pragma once
// TraceLog: puts the engine log's warnings and errors into a Trace, as "warning" and "error"
// events with the message and the context object's path. Attached to the log for as long as it
// lives.

#include "engine/core/Log.h"

namespace engine {

class Trace;

class TraceLog final : public LogSink {
 public:
  explicit TraceLog(Trace& trace);
  ~TraceLog() override;
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  void Write(const LogEntry& entry) override;

 private:
  Trace& trace_;
};

}  // namespace engine
