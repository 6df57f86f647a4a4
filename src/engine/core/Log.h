#pragma once
// The engine log: three levels, an optional context object, any number of sinks.
// Lines are stamped with game time from the clock a world installs.
// Single-threaded, like the rest of the engine.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };
std::string_view ToString(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // the context object's path, empty when none was given
  double gameTime = 0.0;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Sinks are not owned; a sink must be removed before it is destroyed.
  static void AddSink(LogSink& sink);
  static void RemoveSink(LogSink& sink);
  // The clock stamping every line; without one lines read 0. Each World installs its own as it
  // starts and removes it as it ends, so of two worlds side by side the newer one stamps the
  // lines until it ends.
  static void SetClock(const void* owner, std::function<double()> clock);
  // Removes the clock, if the one in place is `owner`'s.
  static void ClearClock(const void* owner);
};

// Prints "[   12.350] Warning: message (context)" to a stream (stdout by default).
class ConsoleLogSink final : public LogSink {
 public:
  explicit ConsoleLogSink(std::FILE* out = stdout) : out_(out) {}
  void Write(const LogEntry& entry) override;
  static std::string Format(const LogEntry& entry);

 private:
  std::FILE* out_;
};

// Keeps every entry while alive; for tests.
class LogCapture final : public LogSink {
 public:
  LogCapture() { Log::AddSink(*this); }
  ~LogCapture() override { Log::RemoveSink(*this); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(const LogEntry& entry) override { entries_.push_back(entry); }
  const std::vector<LogEntry>& Entries() const { return entries_; }
  bool Contains(std::string_view message, LogLevel level) const;
  bool Contains(std::string_view message) const;
  int Count(std::string_view message) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
};

}  // namespace engine
