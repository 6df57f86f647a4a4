#include "engine/ui/Text.h"

#include "engine/reflect/Reflection.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text_).field("color", &Text::color_).field("fontSize", &Text::fontSize_).op("SetText", &Text::SetText);
}
REGISTER_COMPONENT(Text);

}  // namespace engine
