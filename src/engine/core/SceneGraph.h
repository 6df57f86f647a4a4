#pragma once
// SceneGraph: every loaded scene, the objects in them, and their lifecycle.
//
// It creates and destroys objects and delivers the lifecycle hooks in the engine's order; the
// components due a hook each frame are kept in its HookLists, which the frame loop runs through
// it. Destroying is deferred to the end of the frame; loading builds objects in a batch whose
// hooks run only when the whole batch is committed. Searches are answered by its SceneSearch,
// from the index of components by class it keeps (ComponentIndex).
// It also keeps what belongs to its World as a whole: the layer names and the scene-wide single
// instances.

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/HookLists.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSearch.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace engine {

class InvokeScheduler;
class World;

class SceneGraph {
 public:
  // `owner` is the World this graph belongs to and `invokes` runs Component::Invoke; both are
  // absent for a scratch graph (the content checker's), whose components must not ask for their
  // World (see InvokeScheduler).
  explicit SceneGraph(Time& time, World* owner = nullptr, InvokeScheduler* invokes = nullptr);
  // Destroys every scene, running disable and destroy hooks.
  ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  Time& GetTime() { return time_; }
  Scheduler& Routines() { return routines_; }
  // The owning World. Asserts for a scratch graph.
  World& Owner() const {
    assert(owner_ && "this SceneGraph belongs to no World (a scratch graph): pass what it needs instead");
    return *owner_;
  }
  Layers& LayerNames() { return layers_; }
  const Layers& LayerNames() const { return layers_; }
  InstanceRegistry& Instances() { return instances_; }
  // The designers' trace of this graph's World (off for a scratch graph: nobody listens).
  Trace& GetTrace() { return trace_; }
  // May be absent.
  InvokeScheduler* Invokes() const { return invokes_; }

  // --- Scenes -------------------------------------------------------------------------------
  Scene& CreateScene(std::string name);
  // Letter case is ignored. Absent when no such scene is loaded.
  Scene* FindScene(std::string_view name) const;
  // Where new objects go. Always valid: a scene named "Untitled" exists until another is made.
  Scene& ActiveScene() const { return *active_; }
  void SetActiveScene(Scene& scene) { active_ = &scene; }
  // Loaded scenes in load order; the persistent scene is not among them.
  std::vector<Scene*> LoadedScenes() const;
  // Holds the objects that survive scene loads.
  Scene& PersistentScene() const { return *persistent_; }
  // Destroys the scene's objects at once (disable hooks for all of them, then destroy hooks) and
  // drops it.
  void UnloadScene(Scene& scene);
  // Destroys every object of every scene, the persistent one included (hooks run).
  void DestroyAll();
  // The end of play (a World's end): destroys every object as DestroyAll does, but delivers no
  // disable hooks. Being switched off is play (event lists run, cutscenes end, trigger zones are
  // left), and play is over: nothing of it follows the last frame. Destroy hooks still run, to
  // release what components hold; systems must not rely on disable hooks to forget components.
  void DestroyAllAtTheEnd();

  // --- Objects ------------------------------------------------------------------------------
  // In the parent's scene, or the active scene for a root.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  GameObject& CreateObject(std::string name, Scene& scene);
  // Deferred to the end of the frame; destroying twice is harmless. Destroying takes the subtree
  // as it is when the destroy is carried out: a child a hook detaches meanwhile is still destroyed
  // (it has had its hooks), an object a hook moves in survives as a root (it has had none).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // At once. Never on an object whose hook is running right now.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Moves a root object (and its subtree) to the persistent scene.
  void DontDestroyOnLoad(GameObject& object);
  void MoveToScene(GameObject& root, Scene& scene);

  // --- Searching: what is found, and in which order, is SceneSearch's contract -----------------
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    return search_.FindObjectOfType<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    return search_.FindObjectsOfType<T>(includeInactive);
  }
  GameObject* FindWithTag(std::string_view tag) const { return search_.FindWithTag(tag); }
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const {
    return search_.FindGameObjectsWithTag(tag);
  }
  GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const {
    return search_.Find(nameOrPath, includeInactive);
  }
  std::vector<GameObject*> FindCandidates(std::string_view scenePath, bool includeInactive = false) const {
    return search_.FindCandidates(scenePath, includeInactive);
  }
  void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const {
    search_.ForEachObject(visit, includeInactive);
  }

  // --- Loading batches ----------------------------------------------------------------------
  // While a batch is open, objects and components are created without hooks. Commit runs Awake
  // and OnEnable for the batch in scene order; Abort destroys the batch without any hook.
  void BeginBatch();
  void CommitBatch();
  void AbortBatch();
  bool InBatch() const { return batch_ != nullptr; }

  // --- Frame loop phases (called by the world, in this order) ---------------------------------
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();
  // The lists those phases run, for inspection.
  const HookLists& Hooks() const { return hooks_; }
  // Delivers a hook to every enabled component of `object` (triggers, animator moves).
  template <class F>
  void ForEachEnabledComponent(GameObject& object, F&& call);

  size_t ObjectCount() const;

  // --- Changed transforms (see Transform::Watch) -----------------------------------------------
  // Moves the watched transforms queued since the last call, those that still exist, into `out`
  // (replacing its contents), each once and with its world pose up to date. One follower system
  // per graph takes them.
  void TakeChangedTransforms(std::vector<Transform*>& out);

  // Used by GameObject, Component and Transform.
  void OnComponentAdded(Component& component);
  void SetComponentEnabled(Component& component, bool enabled);
  void SetObjectActive(GameObject& object, bool active);
  void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
  void QueueChangedTransform(Transform& transform) { changedTransforms_.emplace_back(transform); }

 private:
  struct Batch {
    std::vector<Ref<GameObject>> objects;
  };

  GameObject& Adopt(std::unique_ptr<GameObject> object, Scene& scene);
  void Deliver(Component& component);  // Awake and OnEnable, as due
  void Withdraw(Component& component);  // OnDisable, as due
  void ApplyActivation(GameObject& root);
  void DestroyNow(GameObject& object);
  // Disable hooks for all the trees, then destroy hooks, then frees them.
  void DestroyTrees(const std::vector<GameObject*>& roots);
  void DestroyNow(Component& component);
  void Free(GameObject& object);  // no hooks: release and delete
  // `doomed`: the live doomed objects, sorted by address.
  void ReleaseStrangers(const std::vector<Ref<GameObject>>& objects, const std::vector<const GameObject*>& doomed);
  void DetachDoomedRoots(const std::vector<Ref<GameObject>>& objects, const std::vector<const GameObject*>& doomed);
  void DetachFromOwner(GameObject& object);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;

  Time& time_;
  Trace trace_{time_};
  World* owner_;
  Scheduler routines_;
  Layers layers_;
  InstanceRegistry instances_;
  InvokeScheduler* invokes_;
  HookLists hooks_;
  ComponentIndex index_;
  SceneSearch search_{*this, index_};
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  int nextSceneId_ = 1;

  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<Ref<Transform>> changedTransforms_;
  std::unique_ptr<Batch> batch_;
  bool ending_ = false;  // during DestroyAllAtTheEnd: no disable hooks
};

template <class F>
void SceneGraph::ForEachEnabledComponent(GameObject& object, F&& call) {
  // Hooks may add or remove components: walk refs taken up front.
  std::vector<Ref<Component>> targets;
  for (const auto& c : object.Components()) {
    if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  }
  for (const Ref<Component>& ref : targets) {
    if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(*c);
  }
}

}  // namespace engine
