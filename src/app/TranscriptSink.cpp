/*
 * Escapes each formatted log entry, adds the closing newline after escaping and writes the whole
 * line with one fwrite.
 */
#include "app/TranscriptSink.h"

namespace app {

std::string TranscriptSink::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass through unescaped.
  for (const unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void TranscriptSink::Write(const engine::LogEntry& entry) {
  std::string line = Printable(engine::ConsoleLogSink::Format(entry));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out_);
}

}  // namespace app
