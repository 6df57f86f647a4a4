#include "app/CheckCommand.h"

#include <CLI/CLI.hpp>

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

void AddCheckCommand(CLI::App& app) {
  auto dir = std::make_shared<std::string>("content");
  CLI::App* check = app.add_subcommand("check", "Validate all content without playing");
  check->add_option("dir", *dir, "Content folder (default: content)");
  check->callback([dir] {
    const int code = Check(*dir, stdout);
    if (code != 0) throw CLI::RuntimeError(code);
  });
}

}  // namespace app
