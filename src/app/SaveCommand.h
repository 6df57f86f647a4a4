#pragma once
// `wardrounds save`: writes or inspects a save file.
//   save new FILE [--force]  writes the default game-data tree; an existing FILE is replaced
//                            only with --force
//   save show FILE           prints the tree as JSON: members by name in declaration order,
//                            arrays as arrays, empty references as null
// Failures print a message to stderr and end the run with exit code 1 (CLI::RuntimeError).

#include <CLI/CLI.hpp>

namespace app {

void AddSaveCommand(CLI::App& app);

}  // namespace app
