#pragma once
// EventSystem: the user interface's input dispatcher. While one is enabled on an active object,
// pointer input reaches the interface; with none (a scene deactivates it to block input while
// it loads), every call below is refused.
//
// The window frontend or the autopilot reports pointer input by naming the object under the
// pointer; there is no hit testing here. An object inside a canvas group that does not block
// raycasts lets the pointer pass: it receives nothing. Each event goes to the nearest object,
// from the target up through its ancestors, with an enabled handler for it (PointerHandlers.h).
//
// A drag runs BeginDrag, any number of Drag calls, and EndDrag, all delivered to the object that
// took the BeginDrag. Deactivating the dispatcher mid-drag ends the drag at its last position.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class SceneGraph;

class EventSystem : public Component {
 public:
  // `graph`'s dispatcher enabled most recently among those enabled now; absent while input is
  // blocked. Each World has its own.
  static EventSystem* Current(const SceneGraph& graph);

  // The control that has the focus; may be absent.
  GameObject* SelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = Ref<GameObject>(object); }

  // A press and release on `target` at `position`: pointer down, pointer up, click. The click's
  // receiver becomes the selected object when it carries a control that takes input. Returns
  // whether anything received the click (a button that is not interactable receives it and does
  // nothing).
  bool Press(GameObject& target, Vec2 position = Vec2(0.0f));
  bool PointerDown(GameObject& target, Vec2 position = Vec2(0.0f));
  bool PointerUp(GameObject& target, Vec2 position = Vec2(0.0f));

  // Returns whether an object took the drag. A new BeginDrag ends a drag still running.
  bool BeginDrag(GameObject& target, Vec2 position);
  bool Drag(Vec2 position);
  bool EndDrag(Vec2 position);
  bool IsDragging() const { return static_cast<bool>(dragTarget_); }

  static void Reflect(TypeBuilder<EventSystem>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Whether input may reach `target` through this dispatcher.
  bool Accepts(const GameObject& target) const;
  void MoveDrag(Vec2 position);

  Ref<GameObject> selected_;
  Ref<GameObject> dragTarget_;
  PointerEventData drag_;
  uint64_t enabling_ = 0;  // when it was last enabled: the latest one enabled is Current
};

}  // namespace engine
