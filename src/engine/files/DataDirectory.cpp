/*
 * Picks the data directory from the override or the environment, then makes sure it exists.
 * Resolve reads the environment and passes it to Locate, which only chooses; the constructor does
 * the creating, so a DataDirectory that exists has had its path checked.
 */
#include "engine/files/DataDirectory.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
// Unset and empty mean the same; relative XDG paths are invalid by the XDG rules and ignored.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path p(value);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}
}  // namespace

std::filesystem::path DataDirectory::Locate(const std::optional<std::filesystem::path>& override,
                                            const char* xdgDataHome, const char* home) {
  if (override) {
    // An override that is given but empty is an error, not a reason to fall back to the
    // environment.
    if (override->empty()) throw Error("data directory: --data-dir is empty");
    return std::filesystem::absolute(*override);
  }
  if (auto xdg = AbsoluteFromEnv(xdgDataHome)) return *xdg / kFolderName;
  if (auto h = AbsoluteFromEnv(home)) return *h / ".local" / "share" / kFolderName;
  throw Error(
      "data directory: cannot locate it, neither XDG_DATA_HOME nor HOME is set to an absolute "
      "path; pass --data-dir DIR");
}

DataDirectory DataDirectory::Resolve(const std::optional<std::filesystem::path>& override) {
  return DataDirectory(Locate(override, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
}

DataDirectory::DataDirectory(std::filesystem::path path)
    : path_(std::filesystem::absolute(path).lexically_normal()) {
  std::error_code ec;
  std::filesystem::create_directories(path_, ec);
  if (ec) {
    throw Error("data directory '" + path_.string() + "': cannot create it: " + ec.message());
  }
  if (!std::filesystem::is_directory(path_, ec)) {
    throw Error("data directory '" + path_.string() + "': exists but is not a directory");
  }
}

}  // namespace engine
