/*
 * Holds a game object's own state and the process-wide tables of component type names and tags.
 * Changes that concern the scene, such as activation or a new component, are handed to the scene
 * graph. Both tables hand out pointers or views into their own strings, so they never remove an
 * entry.
 */
#include "engine/core/GameObject.h"

#include <cxxabi.h>
#include <cassert>
#include <cstdlib>
#include <map>
#include <set>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"

namespace engine {
namespace {
// Built on first call, so a type can be named even during another file's static initialization.
std::map<std::type_index, std::string>& TypeNames() {
  static std::map<std::type_index, std::string> names;
  return names;
}
// "game::CameraFocus" -> "CameraFocus", for types that never registered a name.
std::string ReadableName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // The demangler allocates its result with malloc; freeing null after a failure is harmless.
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

std::string_view ComponentTypeName(const std::type_info& type) {
  auto& names = TypeNames();
  auto it = names.find(type);
  if (it == names.end()) it = names.emplace(type, ReadableName(type)).first;
  return it->second;
}

void SetComponentTypeName(const std::type_info& type, std::string_view name) {
  // Overwrites the string that views from ComponentTypeName point into, so set a type's name
  // before anyone keeps such a view.
  TypeNames()[type] = std::string(name);
}

GameObject::GameObject(SceneGraph& graph, Scene& scene, std::string name)
    : graph_(graph), scene_(&scene), name_(std::move(name)), tag_(InternTag(kUntagged)), transform_(*this) {}

// Equal tags share one address, which stays valid because set nodes do not move.
const std::string* GameObject::InternTag(std::string_view tag) {
  static std::set<std::string, std::less<>> tags;
  auto it = tags.find(tag);
  if (it == tags.end()) it = tags.emplace(tag).first;
  return &*it;
}

GameObject::~GameObject() = default;

// An empty result means the name is acceptable; "Arm/Hand" gets the message.
std::string GameObject::CheckName(std::string_view name) {
  if (name.find('/') == std::string_view::npos) return {};
  return "object name '" + std::string(name) + "' contains '/', which separates object paths";
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " is out of range 0..31", this);
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  transform_.QueueChange();
}

void GameObject::SetActive(bool active) { graph_.SetObjectActive(*this, active); }

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* p = transform_.Parent(); p; p = p->Parent()) {
    // Parents are prepended: "Hand" becomes "Arm/Hand", then "Body/Arm/Hand".
    path = p->GetGameObject().Name() + "/" + path;
  }
  return path;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, std::string_view typeName) {
  Component& c = *component;
  // Recorded sets use only bits 0 to 3, at most 0x0f, so they cannot equal the 0xff marker.
  assert(c.frameHooks_ != Component::kHooksNotRecorded &&
         "make components with CreateComponent<T>() or AddComponent<T>(): "
         "they record which per-frame hooks T overrides");
  // Set before OnComponentAdded, since the component reaches its graph through gameObject_.
  // typeName_ is only a view: its characters must outlive the component.
  c.gameObject_ = this;
  c.typeName_ = typeName;
  components_.push_back(std::move(component));
  graph_.OnComponentAdded(c);
  return c;
}

}  // namespace engine
