#pragma once
// TimelineHandler: on a character that cutscenes move. Hands the character's visible model
// (m_Character) to the cutscene and takes it back. On the player, character selection keeps
// m_Character on the model it shows.
//
// IsTimeLine(timeline): (Init on first use: the animator, its controller, the grounder and the
//   manager are taken.) The handler's animator loses its controller in a cutscene and gets the
//   saved one back after; the first GrounderIK on or below the handler is enabled = !timeline.
//   Then, entering with the model under a parent: the model goes to the scene root keeping its
//   world pose. Otherwise (leaving, or entering with the model already at the root): the
//   handler's object is switched off, the model made its child keeping its world pose, and the
//   object switched on again.
// Late step, every frame after animation, once initialised and with a model: while the scene is
//   in cutscene mode the handler's object is aligned onto the model's world pose, so the
//   character's root follows where the cutscene takes it; when not in cutscene mode and the
//   model is not the handler's child, the model's local position becomes zero and its local
//   rotation (x, 0, z, w) of its own.
//
// Choice of this handler: a model that is the handler's own object (a character with no separate
// model) is never re-parented nor aligned: the cutscene moves the character itself.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/ik/GrounderIK.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/assets/AssetRef.h"
#include "game/movement/ModelHolder.h"

namespace game {

class TimelineManager;

class TimelineHandler : public engine::Component, public ModelHolder {
 public:
  engine::Ref<engine::Animator> m_Character;
  // Set by Init.
  engine::AssetRef<engine::AnimatorController> AnimatorController;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::GrounderIK> m_Grounder;
  engine::Ref<TimelineManager> m_TimelineManager;
  bool isInit = false;

  void Init();
  void IsTimeLine(bool timeline);
  // Character selection: m_Character becomes the chosen model.
  void TakeModel(engine::Animator& model) override { m_Character = &model; }

  static void Reflect(engine::TypeBuilder<TimelineHandler>& t);

 protected:
  void LateUpdate() override;

 private:
  bool ModelIsOwnObject() const;
};

}  // namespace game
