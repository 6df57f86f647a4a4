#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.field("text", &Text::text_).field("color", &Text::color_).field("fontSize", &Text::fontSize_).op("SetText", &Text::SetText);
}
REGISTER_COMPONENT(Text);

void Text::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  if (Trace& trace = Graph().GetTrace(); trace.On()) trace.Emit("text", {{"object", GetGameObject().Path()}, {"text", text_}});
}

}  // namespace engine
