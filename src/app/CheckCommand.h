#pragma once
// `wardrounds check [DIR] [--strict]`: validates all content and lints the missions, listing every
// problem and every warning as file:line: message.

#include <cstdio>
#include <filesystem>

namespace app {

// 0 when the content has no problem (and, with `strict`, no warning either), 1 otherwise.
int Check(const std::filesystem::path& contentDir, std::FILE* out, bool strict = false);

}  // namespace app
