#pragma once
// LookAtTrigger: a trigger zone that turns its lookers toward a counted collider entering it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace engine {
class Collider;
}

namespace game {

class LookAtTrigger : public engine::Component {
 public:
  std::vector<std::string> TriggerTags = {"Player"};
  std::vector<engine::Ref<engine::Transform>> Looker;
  engine::EventList OnTriggerEnterEvent;
  engine::EventList OnTriggerExitEvent;

  // Turns `looker` about the vertical toward `t`, seen from this object: the slerp from this
  // object's rotation by deltaTime * 100 (so at once at 100 frames per second or fewer).
  void LookAt(engine::Transform* t, engine::Transform* looker);
  bool CheckTags(const engine::Collider& other, const std::string& tag) const;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Reflect(engine::TypeBuilder<LookAtTrigger>& t);
};

}  // namespace game
