// Compiled only by the layer probes.
#include "engine/runtime/World.h"
