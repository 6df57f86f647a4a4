#pragma once
// Scene: a loaded set of objects. Owns its GameObjects; the hierarchy order of its roots is the
// scene order used by loading and searching.
//
// A Scene is part of the object model, so it lives in core beside SceneGraph and GameObject,
// which work on it and on each other. Reading a scene from its file and loading it by name are
// engine/scene's job (SceneLoader, SceneManager).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int id) : name_(std::move(name)), id_(id) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int Id() const { return id_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }
  size_t ObjectCount() const { return owned_.size(); }
  // Whether this is the holder of objects that survive scene loads.
  bool IsPersistent() const { return persistent_; }

 private:
  friend class SceneGraph;
  friend class Transform;
  std::string name_;
  int id_;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
