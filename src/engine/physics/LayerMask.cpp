/*
 * Converts layer masks between scene data and bits. Read collects the entries of a list through
 * ReadLayer and assigns the mask only if all of them are valid, so a failed read leaves the old
 * value; Write produces a form that Read accepts.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"

namespace engine {
namespace {
constexpr std::string_view kEverything = "Everything";
constexpr std::string_view kNothing = "Nothing";

// One list entry: a layer name or number. False after reporting the problem.
bool ReadLayer(const ContentNode& n, uint32_t& bits, LoadContext& ctx) {
  if (!n.IsScalar()) {
    ctx.Error(n, "expected a layer name or number, found " + std::string(n.KindName()));
    return false;
  }
  // Quoting decides the meaning: 5 is layer number 5, while "5" is looked up as a layer named 5.
  if (!n.Quoted()) {
    if (auto number = n.AsInt()) {
      if (*number < 0 || *number > 31) {
        ctx.Error(n, "layer number " + std::string(n.Scalar()) + " is out of range 0..31");
        return false;
      }
      bits |= 1u << *number;
      return true;
    }
  }
  const int layer = ctx.LayerNames().NameToLayer(n.Scalar());
  if (layer < 0) {
    ctx.Error(n, "unknown layer '" + std::string(n.Scalar()) + "'");
    return false;
  }
  bits |= 1u << layer;
  return true;
}
}  // namespace

LayerMask LayerMask::FromNames(const Layers& layers, std::initializer_list<std::string_view> names) {
  return layers.GetMask(names);
}

void FieldCodec<LayerMask>::Read(const ContentNode& n, LayerMask& out, LoadContext& ctx) {
  if (n.IsNull()) {
    out = 0u;
    return;
  }
  if (n.IsScalar() && (n.Scalar() == kEverything || n.Scalar() == kNothing)) {
    out = n.Scalar() == kEverything ? ~0u : 0u;
    return;
  }
  if (!n.IsSequence()) {
    ctx.Error(n, "expected a list of layer names (or Everything, Nothing), found " +
                     (n.IsScalar() ? "'" + std::string(n.Scalar()) + "'" : std::string(n.KindName())));
    return;
  }
  uint32_t bits = 0;
  bool ok = true;
  // ReadLayer stands left of && so that it runs for each item, and one load reports every bad
  // entry rather than just the first.
  for (const ContentNode& item : n.Items()) ok = ReadLayer(item, bits, ctx) && ok;
  if (ok) out = bits;
}

ContentNode FieldCodec<LayerMask>::Write(const LayerMask& v) {
  if (v.value == ~0u) return ContentNode::MakeScalar(std::string(kEverything), false, {});
  ContentNode seq = ContentNode::MakeSequence({});
  for (int layer = 0; layer < 32; ++layer) {
    if (!v.Contains(layer)) continue;
    // Names are written quoted and numbers unquoted, matching how ReadLayer tells them apart. A
    // mask of 512 has only bit 9, so an unnamed layer 9 is written as [9]; an empty mask becomes
    // an empty list.
    const std::string& name = Layers::BuiltIn().LayerToName(layer);
    seq.Append(name.empty() ? ContentNode::MakeScalar(std::to_string(layer), false, {})
                            : ContentNode::MakeScalar(name, true, {}));
  }
  return seq;
}

}  // namespace engine
