#pragma once
// AudioSource: plays a clip from its object. Headless nothing sounds: each Play is recorded (a
// count, the game time of the last one, and a "sound" event in the trace) so tests, the
// transcript and the window frontend can see it. Play without a clip still counts: the request
// was made, there was just nothing to hear.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"

namespace engine {

class AudioSource : public Component {
 public:
  // May be empty.
  const AssetRef<AudioClip>& Clip() const { return clip_; }
  void SetClip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
  // 0 (silent) .. 1; values outside are clamped.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  // 0: heard the same everywhere (2D); 1: fully placed in the scene (3D).
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);

  void Play();
  int64_t PlayCount() const { return playCount_; }
  // Game time of the last Play; negative before the first.
  double LastPlayTime() const { return lastPlayTime_; }

  static void Reflect(TypeBuilder<AudioSource>& t);

 private:
  AssetRef<AudioClip> clip_;
  float volume_ = 1.0f;
  float spatialBlend_ = 0.0f;
  int64_t playCount_ = 0;
  double lastPlayTime_ = -1.0;
};

}  // namespace engine
