// Compiled only by the layer probes.
#include "frontend/Window.h"
