// Compiled only by the layer probes.
#include "game/hub/GameManager.h"
