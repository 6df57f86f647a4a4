/*
 * Turns each log call into one LogEntry and hands it to the registered sinks in the order they
 * were added. The level helpers all go through Log::Write, which reads the sinks and the clock
 * from one process-wide state. The console sink formats entries as text lines, while the capture
 * sink's queries search the entries it has stored.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Object.h"

namespace engine {
namespace {
struct LogState {
  std::vector<LogSink*> sinks;
  std::function<double()> clock;
  const void* clockOwner = nullptr;
};
LogState& State() {
  // Built on first use, so a sink can register during static initialisation of another source
  // file.
  static LogState state;
  return state;
}
}  // namespace

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "?";
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& state = State();
  // With no sinks, neither the context's Describe nor the clock is called.
  if (state.sinks.empty()) return;
  LogEntry entry{level, std::string(message), context ? context->Describe() : std::string(),
                 state.clock ? state.clock() : 0.0};
  // A sink may add or remove sinks while writing; walk a copy.
  const std::vector<LogSink*> sinks = state.sinks;
  // A sink removed during this loop still gets the current entry; one added waits for the next.
  for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::AddSink(LogSink& sink) { State().sinks.push_back(&sink); }

void Log::RemoveSink(LogSink& sink) {
  auto& sinks = State().sinks;
  // Takes out every registration of the sink, so one added twice is gone after a single call.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

void Log::SetClock(const void* owner, std::function<double()> clock) {
  State().clock = std::move(clock);
  State().clockOwner = owner;
}

void Log::ClearClock(const void* owner) {
  LogState& state = State();
  // If world A installs a clock and then world B does, A's later call leaves B's in place. A's
  // clock was replaced, not stacked, so it does not return when B clears its own.
  if (state.clockOwner != owner) return;
  state.clock = nullptr;
  state.clockOwner = nullptr;
}

std::string ConsoleLogSink::Format(const LogEntry& entry) {
  char stamp[32];
  // The usual stamp takes 12 characters; snprintf cuts a longer one to fit the buffer.
  std::snprintf(stamp, sizeof stamp, "[%9.3f] ", entry.gameTime);
  std::string line = stamp;
  if (entry.level != LogLevel::Info) {
    line += ToString(entry.level);
    line += ": ";
  }
  line += entry.message;
  if (!entry.context.empty()) line += " (" + entry.context + ")";
  return line;
}

void ConsoleLogSink::Write(const LogEntry& entry) {
  const std::string line = Format(entry);
  std::fprintf(out_, "%s\n", line.c_str());
}

bool LogCapture::Contains(std::string_view message, LogLevel level) const {
  // The whole message must match, not a part of it.
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

bool LogCapture::Contains(std::string_view message) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; });
}

int LogCapture::Count(std::string_view message) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

}  // namespace engine
