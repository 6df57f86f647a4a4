#include "app/CheckCommand.h"

#include <exception>
#include <new>

#include "engine/content/ContentReader.h"
#include "engine/scene/ContentChecker.h"
#include "engine/settings/Settings.h"

namespace app {
namespace {

// settings.yaml is the services' file, not a scene or asset: it is validated here, the same way
// `play` reads it.
void AddSettingsProblems(const std::filesystem::path& contentDir, engine::ContentReport& report) {
  try {
    const std::filesystem::path file = (contentDir / "settings.yaml").lexically_normal();
    if (!std::filesystem::exists(file)) return;  // a folder without services
    const engine::ContentNode root = engine::ContentReader::ReadFile(file, file.string());
    for (auto& problem : engine::Settings::Problems(root, true)) report.problems.push_back(std::move(problem));
  } catch (const engine::ContentError& e) {
    for (const auto& problem : e.Diagnostics()) report.problems.push_back(problem);
  }
}

}  // namespace

int Check(const std::filesystem::path& contentDir, std::FILE* out) {
  // A check of hostile content must end with a message, whatever fails underneath.
  try {
    if (!std::filesystem::is_directory(contentDir)) {
      std::fprintf(out, "%s: not a content folder\n", contentDir.string().c_str());
      return 1;
    }
    engine::ContentReport report = engine::CheckContent(contentDir);
    AddSettingsProblems(contentDir, report);
    for (const auto& problem : report.problems) std::fprintf(out, "%s\n", problem.ToString().c_str());
    std::fprintf(out, "%zu problem%s in %d scenes and %d assets\n", report.problems.size(),
                 report.problems.size() == 1 ? "" : "s", report.scenes, report.assets);
    return report.problems.empty() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(out, "%s: out of memory while checking; some content is too large\n", contentDir.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(out, "%s: check stopped: %s\n", contentDir.string().c_str(), e.what());
  } catch (...) {
    std::fprintf(out, "%s: check stopped by an unexpected failure\n", contentDir.string().c_str());
  }
  return 1;
}

}  // namespace app
