/*
 * Turns a foot's step report into effects and a sound. A report passes the step gate, has the
 * effect templates swapped for live copies, and then casts a ray that picks ground, water or
 * nothing. The hit height places the particles, and the clip plays through the reporting foot's
 * own audio source. Both feet share one gate and one set of effects.
 */
#include "game/movement/StepsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/movement/StepTrigger.h"

namespace game {

using engine::Vec3;

void StepsManager::Reflect(engine::TypeBuilder<StepsManager>& t) {
  t.about("Footprints, dust, splashes and step sounds for the StepTrigger feet below it")
      .field("Tracks", &StepsManager::Tracks).about("Footprint effect: one particle per ground step")
      .field("Dust", &StepsManager::Dust).about("Dust puff on ground steps")
      .field("WaterSplash", &StepsManager::WaterSplash).about("Splash on water steps")
      .field("StepsVolume", &StepsManager::StepsVolume).about("Volume given to every foot's audio source").unit("0..1")
      .field("waitforNextStep", &StepsManager::waitforNextStep).about("Length of the latest step gate (written by each step)").unit("s")
      .field("DustParticles", &StepsManager::DustParticles).about("Particles emitted per step by Dust and by WaterSplash")
      .field("GroundLayer", &StepsManager::GroundLayer).about("Layers that count as ground")
      .field("WaterMask", &StepsManager::WaterMask).about("Layers that count as water (tried when no ground is under the foot)")
      .field("Scale", &StepsManager::Scale).about("Local scale of the copies of the Tracks and Dust templates")
      .field("clips", &StepsManager::clips).about("Ground step sounds, one picked at random per step")
      .field("WaterClips", &StepsManager::WaterClips).about("Water step sounds, one picked at random per step")
      .field("trackOffset", &StepsManager::trackOffset).about("Height of the effects above the ground or water").unit("m")
      .op("EnableSteps", &StepsManager::EnableSteps).about("Switches the effects and sounds on or off (the gate still works)");
}
REGISTER_COMPONENT(StepsManager);

void StepsManager::EnableSteps(bool value) { active = value; }

engine::Routine StepsManager::WaitForStep(float seconds) {
  waitrack = true;
  co_await engine::WaitForSeconds(seconds);
  waitrack = false;
}

// The gate closes before the active and track checks, so a step that shows nothing still uses it
// up. With a wait of 0.2 s, a step at 1.00 s makes the manager ignore the other foot at 1.10 s; a
// contact at 1.25 s passes again.
void StepsManager::EnterStep(StepTrigger& foot, float wait) {
  if (waitrack) return;
  waitforNextStep = wait;
  StartRoutine(WaitForStep(wait), "WaitForStep");
  CopyTemplates();
  // HasTrack still tells the state before this contact, since the trigger sets it only after this
  // call returns.
  if (!active || foot.HasTrack()) return;
  const Vec3 origin = foot.GetTransform().Position();
  // The ray follows the character's own down axis rather than the foot's, so a foot tilted in
  // mid-stride still probes below the character.
  const Vec3 down = -GetTransform().Up();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(World(), origin, down, hit, kRayLength, GroundLayer, engine::QueryTriggers::Ignore)) {
    // Only the height comes from the hit; x and z stay those of the foot. Ground hit at y = 2.0
    // with the default offset puts the print at 2.0085, just clear of the surface.
    GroundStep(foot, Vec3{origin.x, hit.point.y + trackOffset, origin.z}, hit.normal);
    PlayStep(foot, clips);
  } else if (engine::Physics::Raycast(World(), origin, down, hit, kRayLength, WaterMask, engine::QueryTriggers::Ignore)) {
    WaterStep(Vec3{origin.x, hit.point.y + trackOffset, origin.z});
    PlayStep(foot, WaterClips);
  }
}

// Runs on each step that passes the gate, but once an effect is active in the scene CopyOf hands
// back the same reference, so no further copies are made.
void StepsManager::CopyTemplates() {
  Tracks = CopyOf(Tracks, true);
  Dust = CopyOf(Dust, true);
  WaterSplash = CopyOf(WaterSplash, false);
}

engine::Ref<engine::ParticleSystem> StepsManager::CopyOf(const engine::Ref<engine::ParticleSystem>& effect, bool scaled) {
  if (!effect || effect->GetGameObject().ActiveInHierarchy()) return effect;
  engine::GameObject* copy = World().Loader().Instantiate(effect->GetGameObject(), &GetTransform());
  // When no copy could be made the template stays in the field, and the next step that passes the
  // gate tries again.
  if (!copy) return effect;
  copy->SetActive(true);
  if (scaled) copy->GetTransform().SetLocalScale(Scale);
  return copy->GetComponent<engine::ParticleSystem>();
}

void StepsManager::GroundStep(const StepTrigger& foot, Vec3 at, Vec3 normal) {
  const engine::Transform& t = foot.GetTransform();
  // The left factor turns the foot's backward axis onto the surface normal and is applied on top
  // of the foot's own rotation, so the print lies on a slope and keeps the foot's heading. If that
  // axis already matches the normal, the foot's rotation is used unchanged.
  const engine::Quat rotation = engine::FromToRotation(-t.Forward(), normal) * t.Rotation();
  if (engine::ParticleSystem* tracks = Tracks.Get()) {
    // Position and rotation travel with the single particle, so the Tracks object itself is not
    // moved. Dust and splash are emitted by count alone, which is why their transforms are moved
    // first.
    tracks->Emit(engine::EmitParams{.hasPosition = true, .position = at, .hasRotation3D = true, .rotation3D = engine::EulerAngles(rotation)}, 1);
  }
  if (engine::ParticleSystem* dust = Dust.Get()) {
    engine::Transform& d = dust->GetTransform();
    d.SetPositionAndRotation(at, rotation);
    // Has to follow the call that sets the pose, which would otherwise overwrite this quarter
    // turn.
    d.Rotate({-90.0f, 0.0f, 0.0f});
    dust->Emit(DustParticles);
  }
}

void StepsManager::WaterStep(Vec3 at) {
  if (engine::ParticleSystem* splash = WaterSplash.Get()) {
    splash->GetTransform().SetPosition(at);
    splash->Emit(DustParticles);
  }
}

void StepsManager::PlayStep(StepTrigger& foot, const std::vector<engine::AssetRef<engine::AudioClip>>& set) {
  engine::AudioSource* audio = foot.StepAudio.Get();
  // A foot without an audio source or a set without clips makes the step silent; its particles
  // have already been emitted.
  if (!audio || set.empty()) return;
  // The pick serves directly as an index, so the upper bound must be exclusive: four clips give 0
  // to 3. The check above keeps the range from being empty.
  const int pick = World().GetRandom().Range(0, static_cast<int>(set.size()));
  audio->SetClip(set[static_cast<size_t>(pick)]);
  audio->Play();
}

}  // namespace game
