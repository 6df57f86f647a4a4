#pragma once
// StepTrigger: on each foot's trigger collider. When another collider enters the trigger the foot
// reports a step to the StepsManager on its object or nearest ancestor, then counts as inside a
// collider until one leaves. Which colliders touch the feet is the physics layers' business, not
// this component's.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/movement/SoundType.h"

namespace game {

class StepsManager;

class StepTrigger : public engine::Component {
 public:
  SoundType m_SoundType = SoundType::TwoDimensionSound;
  // This object's audio source, or one added to it, when created; plays this foot's steps. Not
  // a designer field: creation would overwrite it.
  engine::Ref<engine::AudioSource> StepAudio;
  float Wait = 0.2f;  // s: the step gate passed with each step

  // The foot is inside a collider.
  bool HasTrack() const { return hastrack; }
  void HasTrack(bool value) { hastrack = value; }
  // May be absent: a foot without a manager does nothing.
  StepsManager* Manager() const { return _StepsManager.Get(); }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Reflect(engine::TypeBuilder<StepTrigger>& t);

 protected:
  void Awake() override;

 private:
  engine::Ref<StepsManager> _StepsManager;
  bool hastrack = false;
};

}  // namespace game
