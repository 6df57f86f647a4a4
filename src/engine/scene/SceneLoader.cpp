/*
 * Turns parsed scene and prefab files into live objects. A Session holds one load, which has two
 * passes: the first creates objects and fills their components, and RunDeferred then resolves the
 * references set aside on the way, so a reference may name an object written later. Problems are
 * collected while the load goes on. `where_` tells what is being read, and it has to be right
 * whenever Error or ResolveLater is called. Instantiate commits its batch only when no problem was
 * collected.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/NearestNames.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneSources.h"

namespace engine {
namespace {

// Counts prefabs inside prefabs, not children inside objects. The outermost prefab is built at
// depth 0 and each nested one adds 1, so depth 15, the sixteenth level, still builds and depth 16
// is refused.
constexpr int kMaxPrefabDepth = 16;

// What object paths are relative to: the scene's roots, or a prefab instance's root. Views into
// the documents being loaded, which outlive the load: the load copies these for every object and
// every reference.
struct PathBase {
  GameObject* root = nullptr;  // absent: the scene's roots
  std::string_view rootName;   // the prefab root's name in its file
  bool rootPending = false;    // the next object built is the prefab root
};

// The state of one load: the objects counted, the problems found and the references still open.
// Build objects first and call RunDeferred once after that; take the diagnostics last, because
// resolving can add to them.
class Session final : public LoadContext {
 public:
  Session(SceneGraph& graph, AssetStore& assets, Scene& scene, size_t maxObjects, SceneSources* sources = nullptr)
      : graph_(graph), assets_(assets), scene_(scene), sources_(sources), maxObjects_(maxObjects) {}

  GameObject* BuildObject(const ContentNode& node, Transform* parent, PathBase base, int depth);
  GameObject* BuildPrefab(const ContentNode& where, std::string_view path, Transform* parent, int depth);
  void RunDeferred();
  std::vector<ContentDiagnostic>& Diagnostics() { return diagnostics_; }

  void Error(const ContentNode& where, std::string message) override {
    // A prefab used many times repeats its problems once per use: each is reported once.
    ContentDiagnostic problem = where.Problem(Prefix() + message);
    if (reported_.insert(problem.ToString()).second) diagnostics_.push_back(std::move(problem));
  }
  void ResolveLater(std::function<void(LoadContext&)> resolve) override {
    // The resolver runs long after `where_` and the field path have moved on, so both are saved
    // with it. Without them a late error would name the wrong object, and a path would be looked
    // up from the wrong root.
    deferred_.push_back({where_, FieldPath(), std::move(resolve)});
  }
  GameObject* ResolveObject(const ContentNode& where, std::string_view path) override;
  AssetStore* Assets() override { return &assets_; }
  const Layers& LayerNames() const override { return graph_.LayerNames(); }

 private:
  struct Where {
    GameObject* object = nullptr;
    PathBase base;
    std::string_view component;  // a type's registered name, or "transform"
  };
  struct Deferred {
    Where where;
    std::string fieldPath;  // restored as one field: FieldPath() reads it back the same
    std::function<void(LoadContext&)> resolve;
  };

  std::string Prefix() const;
  bool CheckKeys(const ContentNode& node, std::initializer_list<std::string_view> allowed);
  // Reads a value outside any table (an object's `active`, a transform's `position`, a
  // component's `enabled`) with its field codec, under `name`; false when it reported a problem.
  template <class T>
  bool ReadValue(const ContentNode& node, std::string name, T& value);
  void ApplyObjectKeys(GameObject& object, const ContentNode& node, const PathBase& base, int depth);
  void ReadTransform(GameObject& object, const ContentNode& node);
  void ReadLayer(GameObject& object, const ContentNode& node);
  void AddComponent(GameObject& object, const ContentNode& item);
  void ReadComponentFields(Component& component, const TypeInfo& type, const ContentNode& fields);
  void ApplyOverrides(GameObject& root, const ContentNode& overrides);
  // Children of `parent` (the scene's roots when absent) by name, built on first use: references
  // resolve after every object exists, and a big scene must not scan siblings once per reference.
  // Sorted by the name's hash: one block, no node per child.
  struct Named {
    size_t hash;
    std::string_view name;
    GameObject* object;
  };
  using NameIndex = std::vector<Named>;
  const NameIndex& ChildrenOf(GameObject* parent);
  GameObject* FindChild(const ContentNode& where, GameObject* parent, std::string_view name, std::string_view path);

  SceneGraph& graph_;
  AssetStore& assets_;
  Scene& scene_;
  SceneSources* sources_;  // absent unless the caller asked where things were written
  Where where_;
  std::vector<Deferred> deferred_;
  std::vector<ContentDiagnostic> diagnostics_;
  // Filled by lookups and cleared at the end of RunDeferred. The entries hold views of object
  // names and pointers to objects, and a list is not refreshed once built, so nothing may be
  // created or renamed between the first lookup and the clearing.
  std::unordered_map<const GameObject*, NameIndex> childIndex_;
  std::unordered_set<std::string> reported_;
  std::vector<std::string> prefabChain_;  // the prefabs being built, outermost first
  size_t maxObjects_;
  size_t built_ = 0;
  bool overLimit_ = false;
};

// Builds the front of a message from the current context. Reading the position of Hall/Door gives
// "Hall/Door: transform.position: ", and its `active` key, which belongs to no component, gives
// "Hall/Door: active: ".
std::string Session::Prefix() const {
  std::string prefix;
  if (where_.object) prefix = where_.object->Path() + ": ";
  if (!where_.component.empty()) {
    prefix += where_.component;
    const std::string fields = FieldPath();
    if (!fields.empty()) prefix += "." + fields;
    prefix += ": ";
  } else if (!fields_.empty()) {
    prefix += FieldPath() + ": ";
  }
  return prefix;
}

template <class T>
bool Session::ReadValue(const ContentNode& node, std::string name, T& value) {
  const size_t problems = diagnostics_.size();
  FieldScope scope(*this, std::move(name));
  FieldCodec<T>::Read(node, value, *this);
  return diagnostics_.size() == problems;
}

// An unknown key is reported at its value, with the allowed names. The callers here ignore the
// result and read the known keys anyway, so a misspelt key does not hide other problems in the
// same node.
bool Session::CheckKeys(const ContentNode& node, std::initializer_list<std::string_view> allowed) {
  bool ok = true;
  for (const auto& [key, value] : node.Entries()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Error(value, "unknown key '" + std::string(key) + "' (expected one of: " + list + ")");
      ok = false;
    }
  }
  return ok;
}

// Builds one object with everything below it, or returns null after a problem that leaves no
// object to fill. A node with a `prefab` key is an instance and takes the first branch; other
// nodes are written out in place. `depth` is the number of prefabs around the node.
GameObject* Session::BuildObject(const ContentNode& node, Transform* parent, PathBase base, int depth) {
  // Once the limit is hit, the remaining objects are refused without a message, so the limit is
  // reported once and not for each of them.
  if (overLimit_) return nullptr;
  // The object does not exist yet, so early problems are reported under its parent.
  where_ = Where{parent ? &parent->GetGameObject() : nullptr, base, {}};
  if (!node.IsMap()) {
    Error(node, "expected an object (a map with at least a name), found " + std::string(node.KindName()));
    return nullptr;
  }
  if (const ContentNode* prefab = node.Find("prefab")) {
    if (!prefab->IsScalar()) {
      Error(*prefab, "expected an asset path for prefab");
      return nullptr;
    }
    GameObject* root = BuildPrefab(*prefab, prefab->Scalar(), parent, depth);
    if (!root) return nullptr;
    // The prefab's own BuildObject has already recorded this root with the node in the prefab
    // file; this call records it with the instance's node.
    if (sources_) sources_->RecordObject(*root, node);
    // Building the prefab left `where_` inside it. It is set back to the enclosing file's base
    // before the instance's keys are read.
    where_ = Where{root, base, {}};
    CheckKeys(node, {"prefab", "name", "tag", "layer", "active", "transform", "components", "children", "overrides"});
    // The instance's own keys are written in the enclosing file and use its paths.
    ApplyObjectKeys(*root, node, base, depth);
    // Overrides come after the instance's own keys, so they can also reach components' objects
    // that its `children` list has just added.
    if (const ContentNode* overrides = node.Find("overrides")) {
      where_ = Where{root, base, {}};
      ApplyOverrides(*root, *overrides);
    }
    return root;
  }
  const ContentNode* name = node.Find("name");
  if (!name || !name->IsScalar() || name->Scalar().empty()) {
    Error(name ? *name : node, "an object needs a name");
    return nullptr;
  }
  if (std::string problem = GameObject::CheckName(name->Scalar()); !problem.empty()) {
    Error(*name, problem);
    return nullptr;
  }
  // The count is checked before the object is created, so no more than maxObjects_ are ever made:
  // with a limit of 2, the third object brings the count to 3 and is refused. An instance counts
  // through the objects its prefab builds.
  if (++built_ > maxObjects_) {
    overLimit_ = true;
    Error(*name, "this load would build more than " + std::to_string(maxObjects_) +
                     " objects; raise maxObjectsPerLoad in game.yaml if the content is meant to be this big");
    return nullptr;
  }
  std::string objectName(name->Scalar());
  GameObject& object = parent ? graph_.CreateObject(std::move(objectName), parent) : graph_.CreateObject(std::move(objectName), scene_);
  // BuildPrefab could not fill in the root, because it did not exist then. From here on the
  // children get a base that points at it, and paths written in the prefab start there.
  if (base.rootPending) base = PathBase{&object, name->Scalar(), false};
  if (sources_) sources_->RecordObject(object, node);
  where_ = Where{&object, base, {}};
  CheckKeys(node, {"name", "tag", "layer", "active", "transform", "components", "children"});
  ApplyObjectKeys(object, node, base, depth);
  return &object;
}

GameObject* Session::BuildPrefab(const ContentNode& where, std::string_view path, Transform* parent, int depth) {
  // Normalised so that "prefabs/./Door.yaml" and "prefabs/Door.yaml" count as one prefab in the
  // cycle test.
  const std::string file = std::filesystem::path(std::string(path)).lexically_normal().generic_string();
  if (auto cycle = std::find(prefabChain_.begin(), prefabChain_.end(), file); cycle != prefabChain_.end()) {
    std::string chain;
    // Starts at the first use of the repeated prefab. If A uses B and B uses A again, the chain
    // holds A and B, and the message reads "A -> B -> A".
    for (auto it = cycle; it != prefabChain_.end(); ++it) chain += *it + " -> ";
    Error(where, "prefab cycle: " + chain + file + "; a prefab cannot contain itself");
    return nullptr;
  }
  if (depth >= kMaxPrefabDepth) {
    Error(where, "prefabs nest more than " + std::to_string(kMaxPrefabDepth) + " deep at '" + std::string(path) + "'");
    return nullptr;
  }
  const ContentNode* prefab = nullptr;
  try {
    prefab = &assets_.Read(path);
  } catch (const ContentError& e) {
    for (const ContentDiagnostic& d : e.Diagnostics()) {
      if (d.line == 0) {
        Error(where, "prefab '" + std::string(path) + "': " + d.message);
      } else if (reported_.insert(d.ToString()).second) {
        diagnostics_.push_back(d);
      }
    }
    return nullptr;
  }
  const ContentNode* rootName = prefab->IsMap() ? prefab->Find("name") : nullptr;
  PathBase base{nullptr, rootName && rootName->IsScalar() ? rootName->Scalar() : std::string_view(), true};
  // The name stays on the chain only while this prefab is being built. Two uses side by side are
  // therefore fine, and only a prefab inside itself counts as a cycle.
  prefabChain_.push_back(file);
  GameObject* root = BuildObject(*prefab, parent, base, depth + 1);
  prefabChain_.pop_back();
  return root;
}

// Serves new objects and prefab instances alike. A key that is absent changes nothing, so an
// instance keeps what its prefab set, while components and children are added to those the prefab
// already has.
void Session::ApplyObjectKeys(GameObject& object, const ContentNode& node, const PathBase& base, int depth) {
  where_ = Where{&object, base, {}};
  if (const ContentNode* name = node.Find("name")) {
    const std::string problem = name->IsScalar() ? GameObject::CheckName(name->Scalar()) : std::string();
    if (!problem.empty()) {
      Error(*name, problem);
    } else if (name->IsScalar() && !name->Scalar().empty()) {
      object.SetName(std::string(name->Scalar()));
    }
  }
  if (const ContentNode* tag = node.Find("tag")) {
    if (tag->IsScalar() && !tag->Scalar().empty()) {
      object.SetTag(std::string(tag->Scalar()));
    } else {
      Error(*tag, "expected a tag name");
    }
  }
  if (const ContentNode* layer = node.Find("layer")) ReadLayer(object, *layer);
  if (const ContentNode* active = node.Find("active")) {
    bool value = object.ActiveSelf();
    if (ReadValue(*active, "active", value)) object.SetActive(value);
  }
  if (const ContentNode* transform = node.Find("transform")) ReadTransform(object, *transform);
  if (const ContentNode* components = node.Find("components")) {
    if (!components->IsSequence()) {
      Error(*components, "expected a list of components (- Type: {fields})");
    } else {
      for (const ContentNode& item : components->Items()) AddComponent(object, item);
    }
  }
  if (const ContentNode* children = node.Find("children")) {
    if (!children->IsSequence()) {
      Error(*children, "expected a list of child objects");
    } else {
      for (const ContentNode& child : children->Items()) {
        // Children share the base and depth of this object, since both change only on entering a
        // prefab.
        BuildObject(child, &object.GetTransform(), base, depth);
        // BuildObject moved `where_` to the child or something below it. Without this reset, what
        // is read next would be reported under the wrong object.
        where_ = Where{&object, base, {}};
      }
    }
  }
}

void Session::ReadLayer(GameObject& object, const ContentNode& node) {
  // Numbers are tried first, so a number outside 0..31 is not looked up as a layer name; it falls
  // through to the last error.
  if (auto index = node.AsInt()) {
    if (*index >= 0 && *index <= 31) {
      object.SetLayer(static_cast<int>(*index));
      return;
    }
  } else if (node.IsScalar()) {
    const int layer = graph_.LayerNames().NameToLayer(node.Scalar());
    if (layer >= 0) {
      object.SetLayer(layer);
      return;
    }
    Error(node, "unknown layer '" + std::string(node.Scalar()) + "'");
    return;
  }
  Error(node, "expected a layer name or a number 0..31");
}

void Session::ReadTransform(GameObject& object, const ContentNode& node) {
  where_.component = "transform";
  if (!node.IsMap()) {
    Error(node, "expected {position, rotation, scale}");
  } else {
    CheckKeys(node, {"position", "rotation", "scale"});
    Transform& t = object.GetTransform();
    // Starts from the current values, so a key left out keeps them: an instance that writes only a
    // position retains the rotation and scale of its prefab.
    Vec3 position = t.LocalPosition(), scale = t.LocalScale();
    Quat rotation = t.LocalRotation();
    if (const ContentNode* p = node.Find("position")) ReadValue(*p, "position", position);
    if (const ContentNode* r = node.Find("rotation")) ReadValue(*r, "rotation", rotation);
    if (const ContentNode* s = node.Find("scale")) ReadValue(*s, "scale", scale);
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
  }
  where_.component = {};
}

void Session::AddComponent(GameObject& object, const ContentNode& item) {
  // Each list item is a map with exactly one entry, the type name and its fields. Two types in one
  // item are refused, not read in turn.
  if (!item.IsMap() || item.Entries().size() != 1) {
    Error(item, "expected a component as '- Type: {fields}'");
    return;
  }
  const auto& [typeName, fields] = item.Entries().front();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || !type->IsComponent()) {
    Error(item, "unknown component type '" + std::string(typeName) + "'" + DidYouMean(typeName, TypeRegistry::Instance().Names(true)));
    return;
  }
  Component& component = object.AddComponent(type->Create(), type->Name());
  ReadComponentFields(component, *type, fields);
}

// Used for new components and for overrides, so the fields not written keep their present values:
// the type's defaults in one case, the prefab's in the other. Empty fields, as in "- Type:", are
// accepted and change nothing.
void Session::ReadComponentFields(Component& component, const TypeInfo& type, const ContentNode& fields) {
  where_.component = type.Name();
  if (sources_) sources_->RecordComponent(component, fields);
  if (fields.IsMap()) {
    // Every component has `enabled`; its table does not list it.
    if (const ContentNode* enabled = fields.Find("enabled")) {
      bool value = component.Enabled();
      if (ReadValue(*enabled, "enabled", value)) component.SetEnabled(value);
    }
    ReadFields(type, static_cast<Object*>(&component), fields, *this, {"enabled"});
  } else if (!fields.IsNull()) {
    Error(fields, "expected the fields of " + type.Name() + " as a map");
  }
  where_.component = {};
}

// Changes components that already exist and never adds one; a wrong path or type is reported and
// the next entry is still read.
void Session::ApplyOverrides(GameObject& root, const ContentNode& overrides) {
  if (!overrides.IsMap()) {
    Error(overrides, "expected overrides as {object path: {Type: {fields}}}");
    return;
  }
  for (const auto& [path, components] : overrides.Entries()) {
    // These paths are relative to the instance's root and leave its name out: "Handle" here, where
    // a reference inside the prefab file would say "Door/Handle".
    Transform* t = path == "." ? &root.GetTransform() : root.GetTransform().Find(path);
    if (!t) {
      Error(components, "the prefab has no object '" + std::string(path) + "' to override");
      continue;
    }
    GameObject& target = t->GetGameObject();
    // Only the object changes; the base stays that of the enclosing file. A reference written in
    // an override is thus resolved from that file, while "." means the object being overridden.
    where_.object = &target;
    if (!components.IsMap()) {
      Error(components, "expected {Type: {fields}} for the overrides of '" + std::string(path) + "'");
      continue;
    }
    for (const auto& [typeName, fields] : components.Entries()) {
      const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
      Object* existing = type && type->IsComponent() ? type->TargetOn(target) : nullptr;
      if (!existing) {
        Error(fields, "object '" + std::string(path) + "' has no component '" + std::string(typeName) + "' to override");
        continue;
      }
      ReadComponentFields(*static_cast<Component*>(existing), *type, fields);
    }
  }
}

const Session::NameIndex& Session::ChildrenOf(GameObject* parent) {
  // A null parent is a key like any other and stands for the scene's roots. An empty list is
  // stored too, so a parent without children is not scanned again.
  auto [it, inserted] = childIndex_.try_emplace(parent);
  if (inserted) {
    NameIndex& index = it->second;
    const std::hash<std::string_view> hash;
    auto add = [&](GameObject& o) { index.push_back({hash(o.Name()), o.Name(), &o}); };
    if (parent) {
      index.reserve(parent->GetTransform().Children().size());
      for (Transform* t : parent->GetTransform().Children()) add(t->GetGameObject());
    } else {
      index.reserve(scene_.Roots().size());
      for (GameObject* root : scene_.Roots()) add(*root);
    }
    std::sort(index.begin(), index.end(), [](const Named& a, const Named& b) { return a.hash < b.hash; });
  }
  return it->second;
}

GameObject* Session::FindChild(const ContentNode& where, GameObject* parent, std::string_view name,
                               std::string_view path) {
  const NameIndex& index = ChildrenOf(parent);
  const size_t hash = std::hash<std::string_view>()(name);
  auto first = std::lower_bound(index.begin(), index.end(), hash, [](const Named& n, size_t h) { return n.hash < h; });
  GameObject* found = nullptr;
  size_t count = 0;
  for (auto it = first; it != index.end() && it->hash == hash; ++it) {
    // Different names can share a hash, so the name itself has to match as well. The loop goes on
    // after a match to count duplicates: two siblings named "Lamp" may both be built, but a path
    // to either is refused as ambiguous.
    if (it->name != name) continue;
    found = it->object;
    ++count;
  }
  if (count == 0) {
    std::vector<std::string> names;
    for (const Named& entry : index) names.emplace_back(entry.name);
    std::sort(names.begin(), names.end());
    Error(where, "no object at path '" + std::string(path) + "' (nothing named '" + std::string(name) + "')" +
                     DidYouMean(name, names));
    return nullptr;
  }
  if (count > 1) {
    Error(where, "path '" + std::string(path) + "' is ambiguous: " + std::to_string(count) + " objects are named '" +
                     std::string(name) + "'");
    return nullptr;
  }
  return found;
}

// Finds the object a reference names, reporting the reason when it returns null. It needs the
// finished tree and the `where_` of the field that holds the reference, which RunDeferred
// provides.
GameObject* Session::ResolveObject(const ContentNode& where, std::string_view path) {
  if (path == ".") return where_.object;
  // The parts between slashes, front to back: each call gives the next, empty when none is left.
  size_t next = 0;
  auto part = [&] {
    const size_t slash = path.find('/', next);
    const std::string_view p = path.substr(next, slash == std::string_view::npos ? std::string_view::npos : slash - next);
    // Moving past the end marks that no part is left. For "Door/Handle", 11 characters long,
    // `next` goes from 0 to 5 and then to 12, which ends the loop below.
    next = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    return p;
  };
  // Rejecting empty parts first means that part() never hands FindChild an empty name.
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos) {
    Error(where, "object path '" + std::string(path) + "' has an empty part");
    return nullptr;
  }
  const std::string_view front = part();
  GameObject* current = nullptr;
  const PathBase& base = where_.base;
  if (base.root) {
    // Compared with the name in the prefab's file, not the object's present one. If an instance
    // renames Door to FrontDoor, "Door/Handle" inside the prefab still resolves, because the walk
    // starts from the root pointer.
    if (front != base.rootName) {
      Error(where, "path '" + std::string(path) + "' must start at the prefab root '" + std::string(base.rootName) + "'");
      return nullptr;
    }
    current = base.root;
  } else {
    current = FindChild(where, nullptr, front, path);
  }
  while (current && next <= path.size()) current = FindChild(where, current, part(), path);
  return current;
}

void Session::RunDeferred() {
  for (Deferred& d : deferred_) {
    // Puts back the context saved by ResolveLater, so that lookups and messages work as if the
    // field were being read now.
    where_ = d.where;
    fields_.clear();
    if (!d.fieldPath.empty()) fields_.push_back(std::move(d.fieldPath));
    d.resolve(*this);
  }
  deferred_.clear();
  childIndex_.clear();
  fields_.clear();
  where_ = Where{};
}

}  // namespace

// Fills `scene` from a parsed file and returns the problems; an empty list means that everything
// was built. With problems the scene may be partly filled, and undoing that is left to the caller,
// as CheckContent does by aborting its batch.
std::vector<ContentDiagnostic> SceneLoader::Build(const ContentNode& sceneFile, Scene& scene, SceneSources* sources) {
  Session session(graph_, assets_, scene, maxObjects_, sources);
  if (!sceneFile.IsMap()) {
    session.Error(sceneFile, "a scene file is a map with 'objects: [...]'");
    return std::move(session.Diagnostics());
  }
  for (const auto& [key, value] : sceneFile.Entries()) {
    if (key != "objects") session.Error(value, "unknown key '" + std::string(key) + "' (a scene file has 'objects')");
  }
  if (const ContentNode* objects = sceneFile.Find("objects")) {
    if (!objects->IsSequence()) {
      session.Error(*objects, "expected a list of objects");
    } else {
      for (const ContentNode& item : objects->Items()) session.BuildObject(item, nullptr, PathBase{}, 0);
    }
  }
  // Runs even after errors, so broken references are reported in the same pass. An object that
  // failed to build can therefore also show up as a missing path.
  session.RunDeferred();
  return std::move(session.Diagnostics());
}

// Expects the caller to have opened a batch and to end it, since Instantiate may commit while
// CheckPrefab must not. Without a parent the prefab goes into the active scene. Each call has its
// own Session, so the object limit is counted afresh.
GameObject* SceneLoader::BuildPrefabInBatch(std::string_view prefabPath, Transform* parent,
                                            std::vector<ContentDiagnostic>& problems) {
  Scene& scene = parent ? parent->GetGameObject().GetScene() : graph_.ActiveScene();
  Session session(graph_, assets_, scene, maxObjects_);
  // Problems of the prefab file as a whole are reported against it.
  const ContentNode where = ContentNode::MakeScalar(prefabPath, false, SourcePosition::In("assets/" + std::string(prefabPath)));
  GameObject* root = session.BuildPrefab(where, prefabPath, parent, 0);
  session.RunDeferred();
  problems = std::move(session.Diagnostics());
  return root;
}

GameObject* SceneLoader::Instantiate(std::string_view prefabPath, Transform* parent) {
  std::vector<ContentDiagnostic> problems;
  graph_.BeginBatch();
  GameObject* root = BuildPrefabInBatch(prefabPath, parent, problems);
  // A root can exist although something below it failed, so both are tested: a prefab is kept
  // whole or not at all.
  if (!problems.empty() || !root) {
    graph_.AbortBatch();
    std::string text = "Cannot instantiate prefab '" + std::string(prefabPath) + "':";
    for (const ContentDiagnostic& d : problems) text += "\n  " + d.ToString();
    Log::Error(text);
    return nullptr;
  }
  Ref<GameObject> ref(root);
  graph_.CommitBatch();
  return ref.Get();
}

// Does the same build as Instantiate but aborts the batch whatever the outcome, so only the
// problems remain.
std::vector<ContentDiagnostic> SceneLoader::CheckPrefab(std::string_view prefabPath) {
  std::vector<ContentDiagnostic> problems;
  graph_.BeginBatch();
  BuildPrefabInBatch(prefabPath, nullptr, problems);
  graph_.AbortBatch();
  return problems;
}

}  // namespace engine
