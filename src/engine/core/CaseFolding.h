#pragma once
// CaseFolding: the engine's one rule for names that match regardless of letter case (scene names).
// Only ASCII letters fold; every other byte must match exactly.

#include <string>
#include <string_view>

namespace engine {

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// `text` with its letters lowered: names equal ignoring case share one such key.
std::string ToLower(std::string_view text);

}  // namespace engine
