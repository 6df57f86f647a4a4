#pragma once
// The log sink of `wardrounds play`: each entry as ConsoleLogSink formats it, with the control
// characters that content text may carry (a dialogue line's ESC, BEL, CR or NUL) written as
// escapes, as `prefs list` writes keys, so that none reaches the terminal raw or cuts a line.
// Line breaks and tabs stay: a message may span lines.

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace app {

class TranscriptSink final : public engine::LogSink {
 public:
  explicit TranscriptSink(std::FILE* out) : out_(out) {}
  void Write(const engine::LogEntry& entry) override;
  // `text` with backslashes doubled and control characters but line breaks and tabs escaped
  // (\r, \xNN).
  static std::string Printable(std::string_view text);

 private:
  std::FILE* out_;
};

}  // namespace app
