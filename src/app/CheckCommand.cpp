#include "app/CheckCommand.h"

#include "engine/scene/ContentChecker.h"

namespace app {

int Check(const std::filesystem::path& contentDir, std::FILE* out) {
  if (!std::filesystem::is_directory(contentDir)) {
    std::fprintf(out, "%s: not a content folder\n", contentDir.string().c_str());
    return 1;
  }
  const engine::ContentReport report = engine::CheckContent(contentDir);
  for (const auto& problem : report.problems) std::fprintf(out, "%s\n", problem.ToString().c_str());
  std::fprintf(out, "%zu problem%s in %d scenes and %d assets\n", report.problems.size(),
               report.problems.size() == 1 ? "" : "s", report.scenes, report.assets);
  return report.problems.empty() ? 0 : 1;
}

}  // namespace app
