#pragma once
// Text: a label. The string is shown as written (no markup); layout and fonts belong to the
// frontend.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Text : public Component {
 public:
  const std::string& GetText() const { return text_; }
  // A change is a "text" event in the trace.
  void SetText(const std::string& text);
  // Room for a text of `size` bytes, so a label written one character at a time (typing) does not
  // reallocate as it grows.
  void Reserve(size_t size) { text_.reserve(size); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  // In UI units.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }

  static void Reflect(TypeBuilder<Text>& t);

 private:
  std::string text_;
  Color color_{0.0f, 0.0f, 0.0f, 1.0f};
  int fontSize_ = 14;
};

}  // namespace engine
