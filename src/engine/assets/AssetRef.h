#pragma once
// AssetRef<T>: a field naming an asset file by its path under content/assets, with the asset
// loaded when the field is read. In scene data it is the path, or null for none:
//   - Image: {sprite: ui/Lock.yaml}
// A path that does not load (missing, unsafe, malformed, another kind) fails the load with the
// referring file and line and, for problems inside the asset, the asset's own.
//
// Assets are immutable shared data, not scene objects: refs to one file share nothing but the
// path, and two refs are equal when they name the same file.

#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldCodec.h"
#include "engine/assets/AssetLoader.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<const T> asset) : path_(std::move(path)), asset_(std::move(asset)) {}

  // Absent for an empty reference.
  const T* Get() const { return asset_.get(); }
  explicit operator bool() const { return asset_ != nullptr; }
  const T* operator->() const { return asset_.get(); }
  // The asset's path under content/assets; empty for an empty reference.
  const std::string& Path() const { return path_; }
  void Reset() { *this = AssetRef(); }
  bool operator==(const AssetRef& other) const { return path_ == other.path_; }

 private:
  std::string path_;
  std::shared_ptr<const T> asset_;
};

template <class T>
struct FieldCodec<AssetRef<T>> {
  static std::string TypeName() { return "asset path of a " + detail::TypeNameOf(typeid(T)); }
  static void Read(const ContentNode& n, AssetRef<T>& out, LoadContext& ctx) {
    if (n.IsNull()) {
      out.Reset();
      return;
    }
    if (!n.IsScalar() || n.Scalar().empty()) {
      detail::ReportType(n, ctx, TypeName());
      return;
    }
    if (auto asset = AssetLoader::Load(typeid(T), n.Scalar(), n, ctx)) {
      out = AssetRef<T>(std::string(n.Scalar()), std::static_pointer_cast<const T>(std::move(asset)));
    }
  }
  static ContentNode Write(const AssetRef<T>& v) {
    if (v.Path().empty()) return ContentNode();
    return ContentNode::MakeScalar(v.Path(), true, {});
  }
  static FieldShape Shape() { return {FieldShape::Kind::Reference}; }
};

}  // namespace engine
