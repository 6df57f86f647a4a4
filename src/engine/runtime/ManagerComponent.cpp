/*
 * Defined here because the call needs World's full definition.
 */
#include "engine/runtime/ManagerComponent.h"

#include "engine/runtime/World.h"

namespace engine::detail {

SceneGraph& GraphOf(World& world) { return world.Graph(); }

}  // namespace engine::detail
