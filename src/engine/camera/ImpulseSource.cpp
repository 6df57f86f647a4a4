/*
 * Stamps each emission with the current game time, hands it to the world's CameraRig and evaluates
 * it later as a fading cosine. Offset depends only on the impulse's own values and the time passed
 * in, so changing a source's settings leaves impulses already emitted as they were.
 */
#include "engine/camera/ImpulseSource.h"

#include <cmath>
#include <numbers>

#include "engine/camera/CameraRig.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"

namespace engine {

Vec3 CameraImpulse::Offset(double now) const {
  const double age = now - startTime;
  // The age >= duration test also keeps a zero duration from reaching the division below.
  if (age < 0.0 || age >= duration) return Vec3(0.0f);
  const double envelope = 1.0 - age / duration;
  const double wave = std::cos(2.0 * std::numbers::pi * frequency * age);
  // With gain 0.25, 8 Hz, 0.5 s and velocity (0, -1, 0), age 0 gives (0, -0.25, 0). At 0.25 s the
  // envelope is 0.5 and the wave is back at 1, giving (0, -0.125, 0).
  return velocity * (amplitudeGain * static_cast<float>(envelope * wave));
}

void ImpulseSource::Reflect(TypeBuilder<ImpulseSource>& t) {
  t.about("Shakes the camera: each impulse moves the view and dies away over its duration")
      .field("defaultVelocity", &ImpulseSource::defaultVelocity_)
      .about("Direction and strength of an impulse emitted without one")
      .unit("m")
      .field("amplitudeGain", &ImpulseSource::amplitudeGain_).about("Scale of the displacement per unit of velocity").range(0.0f, 10.0f)
      .field("frequency", &ImpulseSource::frequency_).about("Shakes per second").unit("Hz").range(0.0f, 100.0f)
      .field("duration", &ImpulseSource::duration_).about("How long an impulse lasts").unit("s").range(0.0f, 10.0f)
      .op("GenerateImpulse", &ImpulseSource::GenerateImpulse).about("Emits one impulse at this object with the default velocity");
}
REGISTER_COMPONENT(ImpulseSource);

void ImpulseSource::GenerateImpulse() { GenerateImpulseAt(GetTransform().Position(), defaultVelocity_); }

void ImpulseSource::GenerateImpulseAt(Vec3 position, Vec3 velocity) {
  const CameraImpulse impulse{Time().GameTime(), position, velocity, amplitudeGain_, frequency_, duration_};
  // Recorded before the rig lookup, so Emitted() lists it even in a world without a rig.
  emitted_.push_back(impulse);
  if (CameraRig* rig = CameraRig::Of(World())) {
    rig->Add(impulse);
  } else {
    Log::Error("ImpulseSource: the world has no CameraRig, so the impulse shakes nothing", this);
  }
}

}  // namespace engine
