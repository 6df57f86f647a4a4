#pragma once
// Whether a physics query reports trigger colliders.

namespace engine {

enum class QueryTriggers {
  Collide,  // triggers are hit like solid colliders
  Ignore,   // triggers are passed through
};

}  // namespace engine
