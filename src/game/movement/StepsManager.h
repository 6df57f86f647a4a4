#pragma once
// StepsManager: on a character's root (or any ancestor of its feet). Each foot's StepTrigger
// reports its steps here; the manager decides from a downward ray of 1 m whether the foot is on
// ground (GroundLayer, tried first) or in water (WaterMask), and leaves a footprint and a puff of
// dust on ground or a splash in water, plus a random step sound from the matching set.
//
// The step gate: a step that passes closes the gate for its foot's Wait seconds (scaled game
// time), whatever it then produces; every step of the character, from either foot, is ignored
// while it is closed.
//
// Effect templates: Tracks, Dust and WaterSplash may name effects that are not active in the
// scene (kept under an inactive holder). On the first step that passes the gate each such effect
// is copied under this object, keeping the template's local pose, and the copy replaces it; the
// Tracks and Dust copies take the local scale Scale.
//
// Choices of this manager:
// - The rays ignore trigger colliders (the feet's own among them).
// - A copy of a template that is itself switched off is switched on, so that it is copied once
//   and not again at every step.
// - A gate still closed when this object is switched off (which ends the routine that would open
//   it) opens again when the object is switched on.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/render/ParticleSystem.h"
#include "engine/assets/AssetRef.h"

namespace game {

class StepTrigger;

class StepsManager : public engine::Component {
 public:
  static constexpr float kRayLength = 1.0f;  // m

  engine::Ref<engine::ParticleSystem> Tracks;
  engine::Ref<engine::ParticleSystem> Dust;
  engine::Ref<engine::ParticleSystem> WaterSplash;
  float StepsVolume = 0.2f;
  float waitforNextStep = 0.2f;  // s: the latest gate's length
  int DustParticles = 30;
  engine::LayerMask GroundLayer;
  engine::LayerMask WaterMask;
  engine::Vec3 Scale{1.0f};
  std::vector<engine::AssetRef<engine::AudioClip>> clips;
  std::vector<engine::AssetRef<engine::AudioClip>> WaterClips;
  float trackOffset = 0.0085f;  // m above the hit point

  // One step of `foot`; `wait`: the gate's length in seconds.
  void EnterStep(StepTrigger& foot, float wait);
  // The gate: closed now, open again after `seconds`.
  engine::Routine WaitForStep(float seconds);
  virtual void EnableSteps(bool value);

  bool GateClosed() const { return waitrack; }
  bool StepsActive() const { return active; }

  static void Reflect(engine::TypeBuilder<StepsManager>& t);

 protected:
  void OnEnable() override { waitrack = false; }

  bool active = true;

 private:
  void CopyTemplates();
  // The copy of `effect` when it is a template (set, not active in the scene); else `effect`.
  engine::Ref<engine::ParticleSystem> CopyOf(const engine::Ref<engine::ParticleSystem>& effect, bool scaled);
  void GroundStep(const StepTrigger& foot, engine::Vec3 at, engine::Vec3 normal);
  void WaterStep(engine::Vec3 at);
  void PlayStep(StepTrigger& foot, const std::vector<engine::AssetRef<engine::AudioClip>>& set);

  bool waitrack = false;
};

}  // namespace game
