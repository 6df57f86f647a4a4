#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Defined here, where GameObject is complete, so the owning vector can destroy its objects.
Scene::~Scene() = default;

}  // namespace engine
