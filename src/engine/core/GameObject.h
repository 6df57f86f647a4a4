#pragma once
// GameObject: a named thing in a scene with a Transform and an ordered list of components.
// Created and destroyed through its SceneGraph; owned by its Scene.

#include <memory>
#include <typeinfo>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class SceneGraph;

inline constexpr std::string_view kUntagged = "Untagged";

class GameObject final : public Object {
 public:
  GameObject(SceneGraph& graph, Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  // Why `name` cannot name an object, or empty when it can: object paths join names with '/'
  // ("HUD/Panel/Next"), so a name may not contain one.
  static std::string CheckName(std::string_view name);
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return *tag_; }
  void SetTag(std::string_view tag) { tag_ = InternTag(tag); }
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
  // Physics layer, 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  // Itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs OnEnable/OnDisable through the active part of the subtree; deactivating ends the
  // routines of every component in the subtree.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  SceneGraph& Graph() const { return graph_; }
  // "Parent/Child/This", from the scene root.
  std::string Path() const;
  std::string Describe() const override { return Path(); }
  // Destroy was requested; the object goes at the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  // Adds a component. On an active object outside a scene load, Awake and OnEnable run at once.
  template <class T>
  T* AddComponent();
  // `component` comes from CreateComponent<T>() (the type registry's factory calls it).
  Component& AddComponent(std::unique_ptr<Component> component, std::string_view typeName);

  // First component of type T (or derived), absent if none. A component whose destroy is pending
  // is not found.
  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Searches this object, then its descendants depth-first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class SceneGraph;
  friend class Transform;

  // Tags are few and objects many: each distinct tag is kept once, for the life of the process.
  static const std::string* InternTag(std::string_view tag);

  // The small fields come first, where they fill the unused tail of Object's storage: a big
  // scene holds a million objects.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  int layer_ = 0;
  SceneGraph& graph_;
  Scene* scene_;
  std::string name_;
  const std::string* tag_;
  size_t ownerIndex_ = 0;  // position in the scene's storage
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// The registered name of a component type; set up by the reflection registry, falling back to
// the compiler's type name for unregistered types.
std::string_view ComponentTypeName(const std::type_info& type);
void SetComponentTypeName(const std::type_info& type, std::string_view name);

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
  return static_cast<T*>(&AddComponent(CreateComponent<T>(), ComponentTypeName(typeid(T))));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const Transform* child : transform_.Children()) {
    if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (const Transform* child : transform_.Children()) {
    child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent()) {
    if (T* c = t->GetGameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
