#pragma once
// RagDoll: turns its object's animator off 1 to 4 seconds (drawn on the first frame) after the
// first frame, leaving the body to physics, and keeps it off: an animator enabled again from
// elsewhere is disabled on the next frame.

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"

namespace game {

class RagDoll : public engine::Component {
 public:
  float SwitchTime() const { return time; }
  static void Reflect(engine::TypeBuilder<RagDoll>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  float time = 0.0f;     // s until the switch
  float counter = 0.0f;  // s elapsed
};

}  // namespace game
