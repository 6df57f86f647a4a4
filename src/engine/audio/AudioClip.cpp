/*
 * Registers the sound asset kind and refuses a negative length when one is loaded.
 */
#include "engine/audio/AudioClip.h"

#include "engine/reflect/LoadContext.h"
#include "engine/reflect/Reflection.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

void AudioClip::Reflect(TypeBuilder<AudioClip>& t) {
  t.about("A sound asset by name and length")
      .field("name", &AudioClip::name).about("Name of the sound")
      .field("length", &AudioClip::length).about("Playing time").unit("s");
}
REGISTER_ASSET(AudioClip);

void AudioClip::Validate(const AudioClip& clip, const ContentNode& body, LoadContext& ctx) {
  // Zero passes and -0.5 is reported; so is NaN, because it fails `>=`, which a test written as
  // `length < 0` would let through.
  if (!body.IsMap() || clip.length >= 0.0f) return;
  const ContentNode* node = body.Find("length");
  ctx.Error(node ? *node : body, "length must not be negative, found " + std::to_string(clip.length));
}

}  // namespace engine
