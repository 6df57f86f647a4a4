// SceneLoader::Instantiate(const GameObject&, Transform*): copying a live object through the
// reflection tables, the same way a scene file fills one.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// Reads fields written from live objects: references are paths of objects that exist now, so
// they resolve at once.
class CopyContext final : public LoadContext {
 public:
  CopyContext(SceneGraph& graph, AssetStore& assets) : graph_(graph), assets_(assets) {}

  // The node is ignored because it was produced by a field's write, not read from a file; the
  // field path says where the trouble is. Problems pile up here so that one failed copy can list
  // them all.
  void Error(const ContentNode&, std::string message) override {
    const std::string field = FieldPath();
    problems_.push_back(field.empty() ? message : field + ": " + message);
  }
  // The resolver runs inside the field read that asked for it, while the temporary node from
  // field.write is still alive.
  void ResolveLater(std::function<void(LoadContext&)> resolve) override { resolve(*this); }
  GameObject* ResolveObject(const ContentNode& where, std::string_view path) override {
    GameObject* object = graph_.Find(path);
    if (!object) Error(where, "object '" + std::string(path) + "' is gone");
    return object;
  }
  AssetStore* Assets() override { return &assets_; }
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  SceneGraph& graph_;
  AssetStore& assets_;
  std::vector<std::string> problems_;
};

void CopyComponents(const GameObject& from, GameObject& to, CopyContext& ctx) {
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& component : from.Components()) {
    const TypeInfo* type = registry.Of(*component);
    if (!type || !type->IsComponent()) continue;  // made by code, not by scene data
    Component& copy = to.AddComponent(type->Create(), type->Name());
    copy.SetEnabled(component->Enabled());
    for (const FieldInfo& field : type->Fields()) {
      FieldScope scope(ctx, type->Name() + "." + field.name);
      // Each value goes through content form: write turns the original's field into a node and
      // read fills the copy from it. No field needs copy code of its own, but only what the type's
      // table lists is carried over.
      field.read(static_cast<Object*>(&copy), field.write(static_cast<const Object*>(component.get())), ctx);
    }
  }
}

GameObject& CopyTree(SceneGraph& graph, const GameObject& from, Transform* parent, Scene& scene, CopyContext& ctx) {
  GameObject& to = parent ? graph.CreateObject(from.Name(), parent) : graph.CreateObject(from.Name(), scene);
  to.SetTag(from.Tag());
  to.SetLayer(from.Layer());
  to.SetActive(from.ActiveSelf());
  const Transform& t = from.GetTransform();
  Transform& c = to.GetTransform();
  c.SetLocalPosition(t.LocalPosition());
  c.SetLocalRotation(t.LocalRotation());
  c.SetLocalScale(t.LocalScale());
  CopyComponents(from, to, ctx);
  // Children are created under the new transform, which also settles their scene; `scene` matters
  // only for a root without a parent.
  for (const Transform* child : t.Children()) CopyTree(graph, child->GetGameObject(), &c, scene, ctx);
  return to;
}

}  // namespace

GameObject* SceneLoader::Instantiate(const GameObject& original, Transform* parent) {
  CopyContext ctx(graph_, assets_);
  graph_.BeginBatch();
  Scene& scene = parent ? parent->GetGameObject().GetScene() : original.GetScene();
  GameObject& root = CopyTree(graph_, original, parent, scene, ctx);
  // CopyTree copied local values, which mean something else once the copy is a scene root. If the
  // original sits at local x 2 under an unrotated, unscaled parent at x 10, the copy starts at 2
  // and is moved here to the world position 12.
  if (!parent) {
    root.GetTransform().SetPosition(original.GetTransform().Position());
    root.GetTransform().SetRotation(original.GetTransform().Rotation());
  }
  // The whole tree has been tried by now, so the log lists every problem found, and one problem is
  // enough to drop the copy.
  if (!ctx.Problems().empty()) {
    graph_.AbortBatch();
    std::string text = "Cannot copy '" + original.Path() + "':";
    for (const std::string& p : ctx.Problems()) text += "\n  " + p;
    Log::Error(text);
    return nullptr;
  }
  // The result is read back through the Ref after the commit, not from `root`, which was obtained
  // before it.
  Ref<GameObject> ref(root);
  graph_.CommitBatch();
  return ref.Get();
}

}  // namespace engine
