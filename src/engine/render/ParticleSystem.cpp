/*
 * Records what an effect is asked to do. Play and Stop go through ForTree, which applies one
 * change to this effect alone or to the list gathered from the object's hierarchy. Emit touches
 * this effect only and leaves the playing state as it is.
 */
#include "engine/render/ParticleSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.about("A particle effect: play, stop, emit")
      .field("playOnAwake", &ParticleSystem::playOnAwake).about("Starts playing when its object first becomes active")
      .op("Play", &ParticleSystem::PlayOp).about("Plays this effect and the effects below it")
      .op("Stop", &ParticleSystem::StopOp).about("Stops this effect and the effects below it")
      .op("Emit", &ParticleSystem::EmitOp).about("Emits the given number of particles at once");
}
REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
  // Only this effect: each one below decides by its own playOnAwake.
  if (playOnAwake) Play(false);
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  std::vector<ParticleSystem*> tree;
  GetGameObject().GetComponentsInChildren<ParticleSystem>(tree, true);
  for (ParticleSystem* p : tree) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    p.playing_ = true;
    // Counts requests, so playing an effect that already plays still adds one.
    ++p.plays_;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    ++p.stops_;
  });
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
  if (count <= 0) return;
  // Entries are added one at a time and only here, so testing for equality is enough: the 65th
  // emission drops the first.
  if (emissions_.size() == kKeptEmissions) emissions_.pop_front();
  emissions_.push_back({params, count});
}

void ParticleSystem::AddWatchFields(TraceRecord& sample) const {
  sample.fields.emplace_back("ParticleSystem.playing", playing_);
}

}  // namespace engine
