#pragma once
// What a command wrote to the stream it was given, for the app tests.

#include <cstdio>
#include <string>

namespace testing_support {

// Reads back and closes a temporary stream (std::tmpfile) a command wrote to.
inline std::string Drain(std::FILE* stream) {
  std::fflush(stream);
  std::rewind(stream);
  std::string text;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, stream)) text.append(buffer, n);
  std::fclose(stream);
  return text;
}

// Runs `command` (taking a FILE* and returning an exit code) with a temporary stream and returns
// what it wrote; the exit code goes to `code`.
template <class F>
std::string Captured(F&& command, int& code) {
  std::FILE* out = std::tmpfile();
  code = command(out);
  return Drain(out);
}

}  // namespace testing_support
