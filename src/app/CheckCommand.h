#pragma once
// `wardrounds check [DIR]`: validates all content and lists every problem as file:line: message.

#include <cstdio>
#include <filesystem>

namespace app {

// 0 when the content is clean, 1 otherwise.
int Check(const std::filesystem::path& contentDir, std::FILE* out);

}  // namespace app
