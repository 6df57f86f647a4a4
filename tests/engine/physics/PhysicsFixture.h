#pragma once
// A headless world with a PhysicsWorld, helpers that build collider objects in code, and a
// component that records the trigger hooks it receives.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldFixture.h"

namespace physics_test {

// Records "Enter <other object> <other tag>" and "Exit ..." for its object.
class TriggerProbe : public engine::Component {
 public:
  std::vector<std::string> events;
  engine::Vec3 positionAtEvent{0.0f};  // of its own object, at the last hook
  // Run inside OnTriggerEnter / OnTriggerExit, if set.
  std::function<void(engine::Collider& other)> onEnter;
  std::function<void(engine::Collider& other)> onExit;

  void OnTriggerEnter(engine::Collider& other) override { Record("Enter", other); if (onEnter) onEnter(other); }
  void OnTriggerExit(engine::Collider& other) override { Record("Exit", other); if (onExit) onExit(other); }

 private:
  void Record(const char* what, engine::Collider& other) {
    events.push_back(std::string(what) + " " + other.GetGameObject().Name() + " " + other.Tag());
    positionAtEvent = GetTransform().Position();
  }
};

class PhysicsTest : public testing_support::WorldFixture {
 protected:
  PhysicsTest() : physics_(World().AddSystem<engine::PhysicsWorld>(World())) {}

  engine::GameObject& Make(const std::string& name, engine::Vec3 position, const std::string& tag = "Untagged") {
    engine::GameObject& o = Graph().CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.SetTag(tag);
    return o;
  }
  template <class C>
  C& Add(engine::GameObject& o, bool trigger = false) {
    C& c = *o.AddComponent<C>();
    c.isTrigger = trigger;
    return c;
  }
  engine::BoxCollider& Box(engine::GameObject& o, engine::Vec3 size, bool trigger = false) {
    engine::BoxCollider& box = Add<engine::BoxCollider>(o, trigger);
    box.size = size;
    return box;
  }
  engine::SphereCollider& Sphere(engine::GameObject& o, float radius, bool trigger = false) {
    engine::SphereCollider& sphere = Add<engine::SphereCollider>(o, trigger);
    sphere.radius = radius;
    return sphere;
  }
  // A body without gravity, so tests control its motion.
  engine::Rigidbody& Body(engine::GameObject& o, bool gravity = false) {
    engine::Rigidbody& body = *o.AddComponent<engine::Rigidbody>();
    body.useGravity = gravity;
    return body;
  }
  TriggerProbe& Probe(engine::GameObject& o) { return *o.AddComponent<TriggerProbe>(); }
  // Physics steps at the default 0.02 s, one per frame.
  void Steps(int count) { world_->RunFrames(count, 0.02f); }

  engine::PhysicsWorld& physics_;
};

}  // namespace physics_test
