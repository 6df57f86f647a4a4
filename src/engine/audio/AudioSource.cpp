/*
 * Holds a sound's settings and turns each Play into a record: a counter, a game time and, when
 * tracing is on, an event. The setters clamp to the same 0..1 range that reflection declares for
 * the fields.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.about("Plays a sound from its object; headless, each play is recorded")
      .field("clip", &AudioSource::clip_).about("The sound played; empty plays nothing")
      .field("volume", &AudioSource::volume_).about("Loudness, 0 silent to 1 full").unit("0..1").range(0.0f, 1.0f)
      .field("spatialBlend", &AudioSource::spatialBlend_).about("0 heard the same everywhere, 1 placed in the scene").unit("0..1")
      .range(0.0f, 1.0f)
      .op("Play", &AudioSource::Play).about("Plays the clip once from the start");
}
REGISTER_COMPONENT(AudioSource);

void AudioSource::SetVolume(float volume) { volume_ = Clamp01(volume); }

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Clamp01(blend); }

// The count and time change before the trace is consulted, so they do not depend on tracing.
// Without a clip the event still goes out, with an empty clip name.
void AudioSource::Play() {
  ++playCount_;
  lastPlayTime_ = Time().GameTime();
  if (Trace& trace = Graph().GetTrace(); trace.On()) {
    trace.Emit("sound", {{"object", GetGameObject().Path()}, {"clip", clip_ ? clip_->name : std::string()}});
  }
}

}  // namespace engine
