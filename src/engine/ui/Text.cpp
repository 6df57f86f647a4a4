/*
 * Holds a label's string and reports each real change to the trace.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void Text::Reflect(TypeBuilder<Text>& t) {
  t.about("A text label, shown as written")
      .field("text", &Text::text_).about("The string shown")
      .field("color", &Text::color_).about("Colour as [r, g, b, a]").unit("0..1")
      .field("fontSize", &Text::fontSize_).about("Size of the letters").unit("UI units").range(1.0f, 300.0f)
      .op("SetText", &Text::SetText).about("Replaces the string shown");
}
REGISTER_COMPONENT(Text);

void Text::SetText(const std::string& text) {
  // Setting the same string again writes nothing and emits no trace entry.
  if (text == text_) return;
  text_ = text;
  // The object's path is built only while tracing is on, and the entry carries the new string
  // because it is stored first.
  if (Trace& trace = Graph().GetTrace(); trace.On()) trace.Emit("text", {{"object", GetGameObject().Path()}, {"text", text_}});
}

}  // namespace engine
