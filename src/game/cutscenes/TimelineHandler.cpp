/*
 * Lends a character's model to a cutscene and takes it back. IsTimeLine switches the character's
 * own animator controller and grounder, then detaches the model or puts it back under this object.
 * LateUpdate keeps the object and the model aligned while the manager reports a cutscene playing.
 * Both rely on what Init gathers on the first switch.
 */
#include "game/cutscenes/TimelineHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/hub/ASMethods.h"

namespace game {

void TimelineHandler::Reflect(engine::TypeBuilder<TimelineHandler>& t) {
  t.about("Hands a character's visible model to cutscenes and takes it back")
      .field("m_Character", &TimelineHandler::m_Character).about("Animator of the model the cutscene moves")
      .op("IsTimeLine", &TimelineHandler::IsTimeLine).about("Hands the model to a cutscene (true) or takes it back (false)");
}
REGISTER_COMPONENT(TimelineHandler);

void TimelineHandler::Init() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  m_Animator = engine::Ref<engine::Animator>(animator);
  // Saved before IsTimeLine first empties the controller; read any later, it would be the empty
  // one and there would be nothing to restore.
  if (animator) AnimatorController = animator->ControllerRef();
  m_Grounder = engine::Ref<engine::GrounderIK>(GetComponent<engine::GrounderIK>());
  m_TimelineManager = engine::Ref<TimelineManager>(TimelineManager::Instance(World()));
  isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
  if (!isInit) Init();
  if (engine::Animator* animator = m_Animator.Get()) {
    animator->SetController(timeline ? engine::AssetRef<engine::AnimatorController>() : AnimatorController);
  }
  // Looked up again at each switch, now with the children included, so this replaces the reference
  // Init took from this object alone.
  m_Grounder = engine::Ref<engine::GrounderIK>(GetGameObject().GetComponentInChildren<engine::GrounderIK>(true));
  if (m_Grounder) m_Grounder->SetEnabled(!timeline);
  engine::Animator* model = m_Character.Get();
  // A model on this very object cannot be handed over separately, and the attach below would make
  // the object its own parent.
  if (!model || ModelIsOwnObject()) return;
  engine::Transform& modelTransform = model->GetTransform();
  if (timeline && modelTransform.Parent()) {
    modelTransform.SetParent(nullptr, true);
    return;
  }
  // The object is off while the model is attached, so its components are enabled again with the
  // model already beneath it.
  GetGameObject().SetActive(false);
  modelTransform.SetParent(&GetTransform(), true);
  GetGameObject().SetActive(true);
}

void TimelineHandler::LateUpdate() {
  engine::Animator* model = m_Character.Get();
  // The manager reference is filled in by Init, so nothing happens here before the first switch.
  if (!isInit || !model || ModelIsOwnObject()) return;
  const TimelineManager* manager = m_TimelineManager.Get();
  // A missing manager counts as no cutscene playing.
  const bool playing = manager && manager->IsTimelinePlaying();
  engine::Transform& modelTransform = model->GetTransform();
  if (playing) ASMethods::Align(GetTransform(), modelTransform);
  if (modelTransform.Parent() != &GetTransform() && !playing) {
    const engine::Quat local = modelTransform.LocalRotation();
    modelTransform.SetLocalPosition(engine::Vec3(0.0f));
    modelTransform.SetLocalRotation(engine::Quat(local.w, local.x, 0.0f, local.z));
  }
}

bool TimelineHandler::ModelIsOwnObject() const { return m_Character && &m_Character->GetGameObject() == &GetGameObject(); }

}  // namespace game
