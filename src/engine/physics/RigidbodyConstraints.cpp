/*
 * Translates constraint flags to and from their scene data names, and turns them into per-axis
 * factors of 0 or 1 for multiplying into vectors. Reading and writing share one name table, whose
 * order matters to writing only.
 */
#include "engine/physics/RigidbodyConstraints.h"

#include <string_view>
#include <utility>

namespace engine {
namespace {
// Composite names first, so writing picks the shortest description.
constexpr std::pair<RigidbodyConstraints, std::string_view> kNames[] = {
    {RigidbodyConstraints::FreezeAll, "FreezeAll"},
    {RigidbodyConstraints::FreezePosition, "FreezePosition"},
    {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
    {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
    {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
    {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
    {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
    {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
    {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
    {RigidbodyConstraints::None, "None"},
};

// Adds the flags of one exact, case-sensitive name to `out`. On failure it reports an error
// listing the accepted names and leaves `out` as it was.
bool ReadOne(const ContentNode& n, RigidbodyConstraints& out, LoadContext& ctx) {
  if (n.IsScalar()) {
    for (const auto& [flags, name] : kNames) {
      if (n.Scalar() == name) {
        out |= flags;
        return true;
      }
    }
  }
  std::string names;
  for (const auto& [flags, name] : kNames) names += (names.empty() ? "" : ", ") + std::string(name);
  ctx.Error(n, "expected constraint names (" + names + "), found " +
                   (n.IsScalar() ? "'" + std::string(n.Scalar()) + "'" : std::string(n.KindName())));
  return false;
}
}  // namespace

Vec3 FreePositionAxes(RigidbodyConstraints c) {
  return {HasAll(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasAll(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasAll(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vec3 FreeRotationAxes(RigidbodyConstraints c) {
  return {HasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

// Null and an empty sequence both read as None. If any name fails, `out` keeps its earlier value
// instead of a partial set.
void FieldCodec<RigidbodyConstraints>::Read(const ContentNode& n, RigidbodyConstraints& out, LoadContext& ctx) {
  RigidbodyConstraints read = RigidbodyConstraints::None;
  bool ok = true;
  if (n.IsSequence()) {
    // ReadOne stands before `&& ok` so that later items are still checked, and their errors
    // reported, after one has failed.
    for (const ContentNode& item : n.Items()) ok = ReadOne(item, read, ctx) && ok;
  } else if (!n.IsNull()) {
    ok = ReadOne(n, read, ctx);
  }
  if (ok) out = read;
}

// FreezeRotation | FreezePositionY matches FreezeRotation first, which leaves only FreezePositionY
// for a later entry, so two names are written.
ContentNode FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v) {
  ContentNode seq = ContentNode::MakeSequence({});
  RigidbodyConstraints left = v;
  for (const auto& [flags, name] : kNames) {
    // HasAll is true of None for any set, so None must be skipped; a value without flags becomes
    // an empty sequence.
    if (flags != RigidbodyConstraints::None && HasAll(left, flags)) {
      seq.Append(ContentNode::MakeScalar(std::string(name), false, {}));
      // Clearing the flags just named stops their single-axis entries from being written too.
      left &= ~flags;
    }
  }
  return seq;
}

}  // namespace engine
