#pragma once
// MakeChildEvent: a counted collider entering becomes a child of this object (keeping its world
// pose) and rides along; leaving puts it back at the scene root, at the same world pose.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace engine {
class Collider;
}

namespace game {

class MakeChildEvent : public engine::Component {
 public:
  std::vector<std::string> TriggerTags = {"Player"};
  engine::EventList OnTriggerEnterEvent;
  engine::EventList OnTriggerExitEvent;

  bool CheckTags(const engine::Collider& other, const std::string& tag) const;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Reflect(engine::TypeBuilder<MakeChildEvent>& t);
};

}  // namespace game
