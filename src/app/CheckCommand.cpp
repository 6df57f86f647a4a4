#include "app/CheckCommand.h"

#include <exception>
#include <new>

#include "app/NavScene.h"
#include "engine/scene/ContentChecker.h"

namespace app {

int Check(const std::filesystem::path& contentDir, std::FILE* out) {
  // A check of hostile content must end with a message, whatever fails underneath.
  try {
    if (!std::filesystem::is_directory(contentDir)) {
      std::fprintf(out, "%s: not a content folder\n", contentDir.string().c_str());
      return 1;
    }
    engine::ContentReport report = engine::CheckContent(contentDir);
    // The navigation checks play scenes in a world: only content that loads cleanly gets them.
    if (report.problems.empty()) report.problems = NavigationProblems(contentDir);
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
