#pragma once
// The wardrounds command line: parses the arguments, runs the command and returns the process
// exit code. This is the only file that knows the argument parser; each command is a plain
// function in its own file, so tests call them (or this) without compiling the parser.

namespace app {

int RunCommandLine(int argc, const char* const* argv);

}  // namespace app
