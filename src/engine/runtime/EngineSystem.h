#pragma once
// EngineSystem: a facility the frame loop drives at its fixed moments (physics, animation, the
// camera rig, UI). Systems are owned by the World and run in the order they were added.

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the physics-step hooks of one fixed step: simulate, then report trigger contacts.
  virtual void PhysicsStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  // After routines resumed: animators, their callbacks and events.
  virtual void Animate(float deltaTime) { (void)deltaTime; }
  // After the late hooks: the camera rig, then UI.
  virtual void AfterLateUpdate(float deltaTime) { (void)deltaTime; }
};

}  // namespace engine
