#pragma once
// `wardrounds save`: writes or inspects a save file. Both print failures to stderr and return the
// process exit code (0 or 1).
//   save new FILE [--force]  writes the default game-data tree; an existing FILE is replaced
//                            only with --force
//   save show FILE           prints the tree as JSON to stdout: members by name in declaration
//                            order, arrays as arrays, empty references as null

#include <filesystem>

namespace app {

int SaveNew(const std::filesystem::path& file, bool force);
int SaveShow(const std::filesystem::path& file);

}  // namespace app
