#include "app/CheckCommand.h"

#include <exception>
#include <new>
#include <string>

#include "app/NavScene.h"
#include "engine/content/ContentReader.h"
#include "engine/scene/ContentChecker.h"
#include "engine/settings/ServiceSettings.h"

namespace app {
namespace {

// settings.yaml is the services' file, not a scene or asset: it is validated here, the same way
// `play` reads it.
void AddSettingsProblems(const std::filesystem::path& contentDir, engine::ContentReport& report) {
  try {
    const std::filesystem::path file = (contentDir / "settings.yaml").lexically_normal();
    if (!std::filesystem::exists(file)) return;  // a folder without services
    const engine::ContentDocument document = engine::ContentReader::ReadFile(file, file.string());
    const engine::ContentNode& root = document.Root();
    for (auto& problem : engine::ServiceSettings::Problems(root, true)) report.problems.push_back(std::move(problem));
  } catch (const engine::ContentError& e) {
    for (const auto& problem : e.Diagnostics()) report.problems.push_back(problem);
  }
}

}  // namespace

namespace {

const char* Plural(size_t count) { return count == 1 ? "" : "s"; }

// Empty when `dir` is a content folder; else what check takes instead.
std::string NotContent(const std::filesystem::path& dir) {
  const std::string takes = "check takes a content folder, one holding game.yaml and scenes/ (default: content)";
  std::error_code ec;
  if (std::filesystem::is_regular_file(dir, ec)) return dir.string() + ": a file, not a folder; " + takes;
  if (!std::filesystem::is_directory(dir, ec)) return dir.string() + ": no such folder; " + takes;
  if (!std::filesystem::exists(dir / "game.yaml", ec)) return dir.string() + ": no game.yaml here; " + takes;
  return {};
}

}  // namespace

int Check(const std::filesystem::path& contentDir, std::FILE* out, bool strict) {
  // A check of hostile content must end with a message, whatever fails underneath.
  try {
    if (const std::string problem = NotContent(contentDir); !problem.empty()) {
      std::fprintf(out, "%s\n", problem.c_str());
      return 1;
    }
    engine::ContentReport report = engine::CheckContent(contentDir);
    // The navigation checks play scenes in a world: only content that loads cleanly gets them.
    if (report.problems.empty()) report.problems = NavigationProblems(contentDir);
    AddSettingsProblems(contentDir, report);
    for (const auto& problem : report.problems) std::fprintf(out, "%s\n", problem.ToString().c_str());
    for (const auto& warning : report.warnings) std::fprintf(out, "%s\n", warning.ToString().c_str());
    std::fprintf(out, "%zu problem%s and %zu warning%s in %d scenes and %d assets%s\n", report.problems.size(),
                 Plural(report.problems.size()), report.warnings.size(), Plural(report.warnings.size()),
                 report.scenes, report.assets,
                 strict && !report.warnings.empty() ? " (--strict: warnings fail)" : "");
    return report.problems.empty() && !(strict && !report.warnings.empty()) ? 0 : 1;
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
