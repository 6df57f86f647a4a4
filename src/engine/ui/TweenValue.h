#pragma once
// TweenValue: a tween's end value, written as the property needs it: a number (an alpha, or a
// uniform scale), [x, y] (an anchored position) or [x, y, z] (a scale).

#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

struct TweenValue {
  Vec3 value{0.0f};
};

template <>
struct FieldCodec<TweenValue> {
  static std::string TypeName() { return "tween value (a number, [x, y] or [x, y, z])"; }
  static void Read(const ContentNode& n, TweenValue& out, LoadContext& ctx) {
    if (auto number = n.AsNumber()) {
      out.value = Vec3(static_cast<float>(*number));
      return;
    }
    if (n.IsSequence() && (n.Items().size() == 2 || n.Items().size() == 3)) {
      float values[3] = {0.0f, 0.0f, 0.0f};
      const int count = static_cast<int>(n.Items().size());
      if (detail::ReadFloats(n, ctx, values, count, "tween value")) out.value = Vec3(values[0], values[1], values[2]);
      return;
    }
    detail::ReportType(n, ctx, TypeName());
  }
  static ContentNode Write(const TweenValue& v) { return FieldCodec<Vec3>::Write(v.value); }
};

}  // namespace engine
