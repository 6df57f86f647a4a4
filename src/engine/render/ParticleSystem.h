#pragma once
// ParticleSystem: an effect that plays, stops and emits particles, recorded for tests and drawn
// by the frontend. Data only: no particle is simulated headless; what was asked is kept.

#include <deque>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

// Overrides for particles emitted by Emit(params, count); unset parts take the effect's own.
struct EmitParams {
  bool hasPosition = false;
  Vec3 position{0.0f};  // world space
  bool hasRotation3D = false;
  Vec3 rotation3D{0.0f};  // Euler degrees, world space
  bool hasVelocity = false;
  Vec3 velocity{0.0f};
  bool hasColor = false;
  Color color{1.0f};
  bool hasSize = false;
  float size = 1.0f;
  bool hasLifetime = false;
  float lifetime = 1.0f;  // s
};

class ParticleSystem final : public Component {
 public:
  bool playOnAwake = false;

  bool IsPlaying() const { return playing_; }
  // These and the effects below it (children, their children, ...), unless withChildren is false.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  // What was emitted, oldest first: one entry per Emit (the default parameters for
  // Emit(count)), the latest kKeptEmissions of them. An effect emits for as long as the game
  // runs (a footstep each step), so older ones go.
  struct Emission {
    EmitParams params;
    int count = 0;
  };
  static constexpr size_t kKeptEmissions = 64;
  const std::deque<Emission>& Emissions() const { return emissions_; }
  int PlayCount() const { return plays_; }
  int StopCount() const { return stops_; }

  void AddWatchFields(TraceRecord& sample) const override;
  static void Reflect(TypeBuilder<ParticleSystem>& t);

 protected:
  void Awake() override;

 private:
  void PlayOp() { Play(); }
  void StopOp() { Stop(); }
  void EmitOp(int count) { Emit(count); }
  template <class F>
  void ForTree(bool withChildren, F&& f);

  bool playing_ = false;
  int plays_ = 0;
  int stops_ = 0;
  std::deque<Emission> emissions_;
};

}  // namespace engine
