#pragma once
// ImpulseSource: shakes every camera brain for a moment. An impulse emitted at game time t0 with
// velocity v moves the brains' output by
//   v x amplitudeGain x (1 - age / duration) x cos(2 pi x frequency x age),   age = now - t0
// for `duration` seconds of game time and then stops, so the shake starts at its strongest and
// dies away; overlapping impulses add up. Every emission is also kept in Emitted(), newest last,
// for tests and the window to see.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

struct CameraImpulse {
  double startTime = 0.0;
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  float amplitudeGain = 1.0f;
  float frequency = 1.0f;
  float duration = 0.0f;

  bool Over(double now) const { return now - startTime >= duration; }
  // Displacement at game time `now`; zero outside the impulse's life.
  Vec3 Offset(double now) const;
};

class ImpulseSource : public Component {
 public:
  // Emits at this object's position with `defaultVelocity`.
  void GenerateImpulse();
  void GenerateImpulseAt(Vec3 position, Vec3 velocity);

  Vec3 DefaultVelocity() const { return defaultVelocity_; }
  const std::vector<CameraImpulse>& Emitted() const { return emitted_; }

  static void Reflect(TypeBuilder<ImpulseSource>& t);

 private:
  Vec3 defaultVelocity_{0.0f, -1.0f, 0.0f};
  float amplitudeGain_ = 0.25f;
  float frequency_ = 8.0f;
  float duration_ = 0.5f;
  std::vector<CameraImpulse> emitted_;
};

}  // namespace engine
