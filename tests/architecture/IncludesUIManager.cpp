// Compiled only by the layer probes.
#include "game/ui/UIManager.h"
