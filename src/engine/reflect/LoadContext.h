#pragma once
// What a field reader can ask of the loader it runs in: report a problem at a node, resolve an
// object path once every object of the scene exists, name the field being read, and find the
// asset store and layer names of the world being loaded into.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

class AssetStore;
class GameObject;
class Layers;

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // Records a problem at `where`, prefixed with the object path and field being read.
  virtual void Error(const ContentNode& where, std::string message) = 0;
  // Runs `resolve` in the second step of loading, after every object exists. The field path in
  // effect now is restored while it runs, so its errors name the right field. The nodes a reader
  // is given live until that step has run, so `resolve` may keep pointers to them rather than
  // copies.
  virtual void ResolveLater(std::function<void(LoadContext&)> resolve) = 0;
  // Second step only: the object at `path` (from the scene root, "HUD/Panel"), or nullptr after
  // reporting the problem at `where`.
  virtual GameObject* ResolveObject(const ContentNode& where, std::string_view path) = 0;
  // Where asset paths in the content being read are found; absent outside a loader.
  virtual AssetStore* Assets() { return nullptr; }
  // The layer names of the world being loaded into; the engine's own outside a loader.
  virtual const Layers& LayerNames() const;

  // Field names for messages, outermost first ("m_Data.Speed").
  void PushField(std::string name) { fields_.push_back(std::move(name)); }
  void PopField() { fields_.pop_back(); }
  std::string FieldPath() const;

 protected:
  std::vector<std::string> fields_;
};

// Names the field being read for as long as it lives.
class FieldScope {
 public:
  FieldScope(LoadContext& ctx, std::string name) : ctx_(ctx) { ctx_.PushField(std::move(name)); }
  ~FieldScope() { ctx_.PopField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

 private:
  LoadContext& ctx_;
};

}  // namespace engine
