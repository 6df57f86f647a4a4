#pragma once
// Runs a program (no shell) and collects what it prints. For the interop tests.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::test {

struct ProcessResult {
  int exitCode = -1;  // -1 when the program could not be started or was killed
  std::string out;
  std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

// The program's full path if an executable of that name is on PATH.
std::optional<std::filesystem::path> FindOnPath(const std::string& name);

}  // namespace game::test
