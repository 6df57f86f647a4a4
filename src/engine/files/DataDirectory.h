#pragma once
// The persistent-data directory: where the preference store, the save file and the device id
// live. Chosen once at start-up, in this order:
//   1. the override (from `--data-dir`), relative paths taken from the working directory;
//   2. $XDG_DATA_HOME/wardrounds, when XDG_DATA_HOME is set to an absolute path;
//   3. $HOME/.local/share/wardrounds.
// The directory is created (with missing parents) when it does not exist.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace engine {

class DataDirectory {
 public:
  // The directory cannot be located or created; the message names the path and the cause.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static constexpr std::string_view kFolderName = "wardrounds";

  // Locates the directory from the override and the environment and creates it.
  // Throws Error.
  static DataDirectory Resolve(const std::optional<std::filesystem::path>& override = {});

  // The choice alone, without touching the file system. `xdgDataHome` and `home` are the
  // environment's values and may be null. Throws Error when nothing usable is given.
  static std::filesystem::path Locate(const std::optional<std::filesystem::path>& override,
                                      const char* xdgDataHome, const char* home);

  // Uses `path` as it stands, creating it if missing. Throws Error.
  explicit DataDirectory(std::filesystem::path path);

  // Absolute.
  const std::filesystem::path& Path() const { return path_; }
  // The path of a file directly inside the directory. `fileName` is a program constant, never
  // outside input.
  std::filesystem::path File(std::string_view fileName) const { return path_ / fileName; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
