#pragma once
// PointerEvents: designer-wired lists for the pointer events that reach its object, so scene data
// can bind operations to a press, a release or a drag (a carousel's "touched" flag, say).
// Having it makes its object a receiver of every pointer event, ahead of its ancestors.

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
 public:
  EventList& OnPointerDownList() { return onPointerDown_; }
  EventList& OnPointerUpList() { return onPointerUp_; }
  EventList& OnPointerClickList() { return onPointerClick_; }
  EventList& OnBeginDragList() { return onBeginDrag_; }
  EventList& OnDragList() { return onDrag_; }
  EventList& OnEndDragList() { return onEndDrag_; }

  void OnPointerDown(const PointerEventData&) override { onPointerDown_.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp_.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick_.Invoke(); }
  void OnBeginDrag(const PointerEventData&) override { onBeginDrag_.Invoke(); }
  void OnDrag(const PointerEventData&) override { onDrag_.Invoke(); }
  void OnEndDrag(const PointerEventData&) override { onEndDrag_.Invoke(); }

  static void Reflect(TypeBuilder<PointerEvents>& t);

 private:
  EventList onPointerDown_;
  EventList onPointerUp_;
  EventList onPointerClick_;
  EventList onBeginDrag_;
  EventList onDrag_;
  EventList onEndDrag_;
};

}  // namespace engine
