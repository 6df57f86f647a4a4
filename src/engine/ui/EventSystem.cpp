/*
 * Carries pointer input from a named target to the components that handle it. A call first checks
 * that input may reach the target, then climbs the ancestors to a receiver and runs its handlers;
 * a drag finds its receiver once and keeps it until it ends. Handlers are free to destroy or
 * disable objects, so whatever is needed after a handler has run is held through a Ref and tested
 * again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Orders enablings; only the order within one World is ever compared.
uint64_t nextEnabling = 1;

// The handlers of interface H on one object, taken up front: a handler may add or destroy
// components.
template <class H>
std::vector<Ref<Component>> HandlersOn(const GameObject& object) {
  std::vector<Ref<Component>> found;
  for (const auto& c : object.Components()) {
    if (c->IsActiveAndEnabled() && ComponentCast<H>(c.get())) found.emplace_back(c.get());
  }
  return found;
}

// Delivers to the nearest object at or above `target` with a handler of H; returns that object.
template <class H>
GameObject* Deliver(GameObject& target, void (H::*handler)(const PointerEventData&), const PointerEventData& data) {
  for (Transform* t = &target.GetTransform(); t; t = t->Parent()) {
    GameObject& object = t->GetGameObject();
    std::vector<Ref<Component>> handlers = HandlersOn<H>(object);
    // An object whose handlers are all disabled does not stop the climb; the event passes on to
    // its ancestors.
    if (handlers.empty()) continue;
    Ref<GameObject> receiver(&object);
    for (const Ref<Component>& ref : handlers) {
      // Tested again because a handler earlier in the list may have destroyed or disabled this
      // one.
      if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) (ComponentCast<H>(c)->*handler)(data);
    }
    // Null if a handler destroyed the object, which callers cannot tell from finding no receiver.
    return receiver.Get();
  }
  return nullptr;
}

// The object a drag is delivered to: the nearest one that handles any part of a drag.
GameObject* DragReceiver(GameObject& target) {
  for (Transform* t = &target.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetGameObject().Components()) {
      if (!c->IsActiveAndEnabled()) continue;
      Component* p = c.get();
      // One of the three is enough to claim the whole drag, so an object with just an IDragHandler
      // keeps its ancestors from getting the begin and end.
      if (ComponentCast<IBeginDragHandler>(p) || ComponentCast<IDragHandler>(p) || ComponentCast<IEndDragHandler>(p)) {
        return &t->GetGameObject();
      }
    }
  }
  return nullptr;
}

// Delivers to every handler of H on `object` itself.
template <class H>
void DeliverOn(GameObject& object, void (H::*handler)(const PointerEventData&), const PointerEventData& data) {
  for (const Ref<Component>& ref : HandlersOn<H>(object)) {
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) (ComponentCast<H>(c)->*handler)(data);
  }
}

}  // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
  t.about("Routes pointer input to the user interface of its scene; the latest enabled one is used");
}
REGISTER_COMPONENT(EventSystem);

EventSystem* EventSystem::Current(const SceneGraph& graph) {
  EventSystem* latest = nullptr;
  for (EventSystem* e : graph.FindObjectsOfType<EventSystem>()) {
    if (e->IsActiveAndEnabled() && (!latest || e->enabling_ > latest->enabling_)) latest = e;
  }
  return latest;
}

// Taking a new number each time means that switching an older dispatcher off and on makes it the
// latest.
void EventSystem::OnEnable() { enabling_ = nextEnabling++; }

void EventSystem::OnDisable() {
  // EndDrag does not ask whether this component is enabled, unlike Drag, so the receiver still
  // gets its end event while the dispatcher is being disabled. Passing the last position gives
  // that event a zero delta.
  if (IsDragging()) EndDrag(drag_.position);
}

bool EventSystem::Accepts(const GameObject& target) const {
  return IsActiveAndEnabled() && target.ActiveInHierarchy() && CanvasGroup::BlocksRaycastsOf(target);
}

bool EventSystem::PointerDown(GameObject& target, Vec2 position) {
  if (!Accepts(target)) return false;
  return Deliver(target, &IPointerDownHandler::OnPointerDown, PointerEventData{position, Vec2(0.0f), position}) != nullptr;
}

bool EventSystem::PointerUp(GameObject& target, Vec2 position) {
  if (!Accepts(target)) return false;
  return Deliver(target, &IPointerUpHandler::OnPointerUp, PointerEventData{position, Vec2(0.0f), position}) != nullptr;
}

bool EventSystem::Press(GameObject& target, Vec2 position) {
  if (!Accepts(target)) return false;
  Ref<GameObject> targetRef(&target);
  PointerDown(target, position);
  // The down handlers may have destroyed the target or blocked its input, which abandons the press
  // before the up and click. The Ref is tested first because Accepts reads the target.
  if (!targetRef || !Accepts(target)) return false;
  PointerUp(target, position);
  if (!targetRef || !Accepts(target)) return false;
  const PointerEventData data{position, Vec2(0.0f), position};
  GameObject* receiver = Deliver(target, &IPointerClickHandler::OnPointerClick, data);
  const Selectable* control = receiver ? receiver->GetComponent<Selectable>() : nullptr;
  if (control && control->IsInteractable()) SetSelectedGameObject(receiver);
  return receiver != nullptr;
}

bool EventSystem::BeginDrag(GameObject& target, Vec2 position) {
  // Comes before the check on the new target, so a refused BeginDrag still ends the old drag.
  if (IsDragging()) EndDrag(drag_.position);
  if (!Accepts(target)) return false;
  GameObject* receiver = DragReceiver(target);
  if (!receiver) return false;
  // Stored before the handlers run, so IsDragging() is already true inside OnBeginDrag.
  dragTarget_ = Ref<GameObject>(receiver);
  drag_ = PointerEventData{position, Vec2(0.0f), position};
  DeliverOn(*receiver, &IBeginDragHandler::OnBeginDrag, drag_);
  return true;
}

bool EventSystem::Drag(Vec2 position) {
  GameObject* receiver = dragTarget_.Get();
  if (!receiver || !IsActiveAndEnabled()) return false;
  MoveDrag(position);
  DeliverOn(*receiver, &IDragHandler::OnDrag, drag_);
  return true;
}

bool EventSystem::EndDrag(Vec2 position) {
  GameObject* receiver = dragTarget_.Get();
  // Cleared before the handlers run: a handler that calls EndDrag again, or disables this
  // dispatcher, finds no drag and the end is not delivered twice.
  dragTarget_.Reset();
  if (!receiver) return false;
  MoveDrag(position);
  DeliverOn(*receiver, &IEndDragHandler::OnEndDrag, drag_);
  return true;
}

void EventSystem::MoveDrag(Vec2 position) {
  // Must be computed before the position is overwritten: moving from (10, 0) to (14, 3) gives a
  // delta of (4, 3). pressPosition keeps the point where the drag began.
  drag_.delta = position - drag_.position;
  drag_.position = position;
}

}  // namespace engine
