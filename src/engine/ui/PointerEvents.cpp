/*
 * Ties each data name to the private list that the matching pointer handler invokes, so calls
 * wired in scene data run when that event arrives.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/reflect/Reflection.h"

namespace engine {

// The handlers drop the event data before invoking their list, so a wired call learns that a drag
// moved but not where.
void PointerEvents::Reflect(TypeBuilder<PointerEvents>& t) {
  t.about("Event lists for the pointer presses, releases, clicks and drags that reach its object")
      .field("onPointerDown", &PointerEvents::onPointerDown_).about("Runs when a pointer is pressed on the object")
      .field("onPointerUp", &PointerEvents::onPointerUp_).about("Runs when the pressed pointer is released")
      .field("onPointerClick", &PointerEvents::onPointerClick_).about("Runs when a press is released over the object")
      .field("onBeginDrag", &PointerEvents::onBeginDrag_).about("Runs when a drag starts on the object")
      .field("onDrag", &PointerEvents::onDrag_).about("Runs each time the dragging pointer moves")
      .field("onEndDrag", &PointerEvents::onEndDrag_).about("Runs when the drag ends");
}
REGISTER_COMPONENT(PointerEvents);

}  // namespace engine
