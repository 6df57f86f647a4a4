#include "engine/reflect/FieldCodec.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace detail {
namespace {

template <class F>
ContentNode ShortestNumber(F value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return Scalar(std::string(text, result.ptr));
}

}  // namespace

void ReportType(const ContentNode& node, LoadContext& ctx, std::string_view expected) {
  std::string found = node.IsScalar() ? "'" + node.Scalar() + "'" : std::string(node.KindName());
  ctx.Error(node, "expected " + std::string(expected) + ", found " + found);
}

std::string TypeNameOf(const std::type_info& type) { return std::string(ComponentTypeName(type)); }

ContentNode Scalar(std::string text) { return ContentNode::MakeScalar(std::move(text), false, {}); }

ContentNode Quoted(std::string text) { return ContentNode::MakeScalar(std::move(text), true, {}); }

ContentNode Number(float value) { return ShortestNumber(value); }

ContentNode Number(double value) { return ShortestNumber(value); }

bool ReadFloats(const ContentNode& node, LoadContext& ctx, float* out, int count, std::string_view typeName) {
  const std::string expected = std::string(typeName) + " ([" + std::to_string(count) + " numbers])";
  if (!node.IsSequence() || node.Items().size() != static_cast<size_t>(count)) {
    ReportType(node, ctx, expected);
    return false;
  }
  for (int i = 0; i < count; ++i) {
    auto v = node.Items()[static_cast<size_t>(i)].AsNumber();
    if (!v) {
      ReportType(node.Items()[static_cast<size_t>(i)], ctx, "a number in " + expected);
      return false;
    }
    out[i] = static_cast<float>(*v);
  }
  return true;
}

ContentNode WriteFloats(const float* values, int count) {
  ContentNode seq = ContentNode::MakeSequence({});
  for (int i = 0; i < count; ++i) seq.Append(Number(values[i]));
  return seq;
}

ContentNode WriteRotation(const Quat& rotation) {
  const Vec3 euler = EulerAngles(rotation);
  float degrees[3];
  for (int i = 0; i < 3; ++i) {
    double d = std::round(static_cast<double>(euler[i]) * 1000.0) / 1000.0;
    if (d >= 360.0) d -= 360.0;
    degrees[i] = d == 0.0 ? 0.0f : static_cast<float>(d);  // no "-0"
  }
  return WriteFloats(degrees, 3);
}

ContentNode WritePath(Object* target) {
  if (!target) return ContentNode();
  return Quoted(OwnerObject(*target).Path());
}

}  // namespace detail
}  // namespace engine
