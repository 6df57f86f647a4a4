// The one file of a library the dependency rule is tried on (tests/architecture/CMakeLists.txt
// gives it different DEPS); never compiled.
#include "engine/core/Log.h"
#include "engine/runtime/World.h"
