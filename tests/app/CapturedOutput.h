#pragma once
// What a command wrote to the stream it was given, for the app tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

// Each step must appear in `transcript` after the previous one.
inline void ExpectInOrder(const std::string& transcript, const std::vector<std::string>& steps) {
  size_t at = 0;
  for (const std::string& step : steps) {
    const size_t found = transcript.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << transcript;
    at = found + step.size();
  }
}

}  // namespace testing_support
