/*
 * Shared helpers that field codecs use to write numbers, rotations and object paths as content
 * nodes, to read fixed-length number lists, and to word type errors. Numbers are written as the
 * shortest text that reads back to the same value, and rotations are rounded first so that equal
 * poses give equal text.
 */
#include "engine/reflect/FieldCodec.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace detail {
namespace {

// Instantiated per type because the shortest text depends on it: 0.1f gives "0.1", but widened to
// double it would give "0.10000000149011612". to_chars adds no terminator, so result.ptr marks the
// end.
template <class F>
ContentNode ShortestNumber(F value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return Scalar(std::string(text, result.ptr));
}

// To a thousandth of a degree, in [0, 360), never "-0".
float RoundDegrees(float degrees) {
  double d = std::round(static_cast<double>(degrees) * 1000.0) / 1000.0;
  d = std::fmod(d, 360.0);
  if (d < 0.0) d += 360.0;
  // 359.9996 rounds to 360 and wraps to 0, and -0.0001 rounds to -0; both end as plain 0.
  if (d >= 360.0 || d == 0.0) d = 0.0;
  return static_cast<float>(d);
}

}  // namespace

void ReportType(const ContentNode& node, LoadContext& ctx, std::string_view expected) {
  std::string found = node.IsScalar() ? "'" + std::string(node.Scalar()) + "'" : std::string(node.KindName());
  ctx.Error(node, "expected " + std::string(expected) + ", found " + found + QuoteHint(node, expected));
}

// Reads the same text again as if unquoted, so the hint appears only where removing the quotes
// would cure the error: "5" in quotes for an int, but not "five".
std::string QuoteHint(const ContentNode& node, std::string_view expected) {
  if (!node.IsScalar() || !node.Quoted()) return {};
  const ContentNode bare = ContentNode::MakeScalar(node.Scalar(), false, {});
  const bool reads = (expected == "bool" && bare.AsBool()) || (expected == "int" && bare.AsInt()) ||
                     (expected == "float" && bare.AsNumber());
  return reads ? " (in quotes it is a string: remove the quotes)" : "";
}

std::string TypeNameOf(const std::type_info& type) { return std::string(ComponentTypeName(type)); }

ContentNode Scalar(std::string text) { return ContentNode::MakeScalar(std::move(text), false, {}); }

ContentNode Quoted(std::string text) { return ContentNode::MakeScalar(std::move(text), true, {}); }

ContentNode Number(float value) { return ShortestNumber(value); }

ContentNode Number(double value) { return ShortestNumber(value); }

// On failure, elements before the bad one have already been written to `out`.
bool ReadFloats(const ContentNode& node, LoadContext& ctx, float* out, int count, std::string_view typeName) {
  // Made only for a report: a scene reads thousands of these.
  auto expected = [&] { return std::string(typeName) + " ([" + std::to_string(count) + " numbers])"; };
  if (!node.IsSequence() || node.Items().size() != static_cast<size_t>(count)) {
    ReportType(node, ctx, expected());
    return false;
  }
  for (int i = 0; i < count; ++i) {
    auto v = node.Items()[static_cast<size_t>(i)].AsNumber();
    // Checked after narrowing, because 1e39 is finite as a double but not as a float.
    if (!v || !std::isfinite(static_cast<float>(*v))) {
      ReportType(node.Items()[static_cast<size_t>(i)], ctx, "a number in " + expected());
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
  Vec3 e = EulerAngles(rotation);
  for (int i = 0; i < 3; ++i) e[i] = RoundDegrees(e[i]);
  // Exact comparison works because the angles are already rounded: 89.9997 has become 90, and -90
  // has become 270.
  if (e.x == 90.0f || e.x == 270.0f) {
    // Gimbal lock: y and z turn about the same axis, and float noise decides how the extraction
    // shares the turn between them. All of it goes to y, so the text does not depend on noise.
    const Quat yaw = rotation * Inverse(AngleAxis(e.x, kVecRight));
    // With the pitch removed, a turn about y remains, and atan2 gives half its angle: y = w =
    // 0.7071 gives 45, doubled to 90.
    e.y = RoundDegrees(2.0f * glm::degrees(std::atan2(yaw.y, yaw.w)));
    e.z = 0.0f;
  }
  return WriteFloats(&e.x, 3);
}

// A component is written as its owner's path.
ContentNode WritePath(Object* target) {
  if (!target) return ContentNode();
  return Quoted(OwnerObject(*target).Path());
}

}  // namespace detail
}  // namespace engine
