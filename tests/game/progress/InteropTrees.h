#pragma once
// Named game-data trees shared with the .NET side of the interop tests
// (tests/game/progress/interop/Interop.cs builds the same trees under the same names), and a text
// dump of a tree that both sides print identically.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/GameData.h"

namespace game::test {

const std::vector<std::string>& InteropCaseNames();
std::unique_ptr<GameData> MakeInteropCase(std::string_view name);

// One "path=value" line per value in declaration order. Strings print as s<k>:"text", k being
// the string object's number in order of first appearance, so shared strings show the same k.
// Bytes outside printable ASCII print as %XX.
std::string DumpTree(const GameData& tree);

}  // namespace game::test
