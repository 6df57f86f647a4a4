#include "engine/ui/PointerEvents.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void PointerEvents::Reflect(TypeBuilder<PointerEvents>& t) {
  t.field("onPointerDown", &PointerEvents::onPointerDown_)
      .field("onPointerUp", &PointerEvents::onPointerUp_)
      .field("onPointerClick", &PointerEvents::onPointerClick_)
      .field("onBeginDrag", &PointerEvents::onBeginDrag_)
      .field("onDrag", &PointerEvents::onDrag_)
      .field("onEndDrag", &PointerEvents::onEndDrag_);
}
REGISTER_COMPONENT(PointerEvents);

}  // namespace engine
