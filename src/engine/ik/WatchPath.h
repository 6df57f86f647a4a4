#pragma once
// How IK watch fields name a target transform: its object's path, empty for none.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

inline std::string WatchPath(const Transform* t) { return t ? t->GetGameObject().Path() : std::string(); }

}  // namespace engine
