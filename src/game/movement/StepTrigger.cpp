/*
 * Turns a foot's trigger contacts into step reports. Awake finds the manager above the foot and
 * readies the audio source through which that manager later plays this foot's sounds. From then on
 * each contact is passed to the manager, and hastrack tells it whether the foot was already inside
 * a collider.
 */
#include "game/movement/StepTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"
#include "game/movement/StepsManager.h"

namespace game {

void StepTrigger::Reflect(engine::TypeBuilder<StepTrigger>& t) {
  t.about("A foot's trigger: reports a step to the StepsManager above it when it touches a collider")
      .field("m_SoundType", &StepTrigger::m_SoundType).about("Flat (2-D) or placed (3-D) step sounds")
      .field("Wait", &StepTrigger::Wait).about("Step gate passed with each step: later steps of the character are ignored this long").unit("s");
}
REGISTER_COMPONENT(StepTrigger);

void StepTrigger::Awake() {
  _StepsManager = GetGameObject().GetComponentInParent<StepsManager>();
  StepAudio = GetComponent<engine::AudioSource>();
  if (!StepAudio) StepAudio = GetGameObject().AddComponent<engine::AudioSource>();
  StepAudio->SetSpatialBlend(SpatialBlend(m_SoundType));
  if (_StepsManager) StepAudio->SetVolume(_StepsManager->StepsVolume);
}

void StepTrigger::OnTriggerEnter(engine::Collider&) {
  // The report goes out before hastrack is set, because EnterStep produces nothing for a foot that
  // already has a track. In the other order no step would leave a print or a sound.
  if (StepsManager* manager = _StepsManager.Get()) manager->EnterStep(*this, Wait);
  hastrack = true;
}

void StepTrigger::OnTriggerExit(engine::Collider&) { hastrack = false; }

}  // namespace game
