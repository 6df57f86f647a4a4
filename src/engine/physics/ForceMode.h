#pragma once
// How Rigidbody::AddForce interprets its vector.

namespace engine {

enum class ForceMode {
  Force,           // newtons, applied over the next physics step
  Acceleration,    // metres per second squared over the next step, whatever the mass
  Impulse,         // newton-seconds, changes the velocity at once
  VelocityChange,  // metres per second, added to the velocity at once, whatever the mass
};

}  // namespace engine
