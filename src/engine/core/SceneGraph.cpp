/*
 * Builds, moves and frees scene objects and decides when each component gets Awake, OnEnable,
 * OnDisable and OnDestroy. An object is owned by its scene's storage, while its place in the scene
 * is kept separately, in either the scene's roots or its parent's children. Creation, activation
 * and enabling meet in Deliver and Withdraw, whose per-component flags keep a hook from being
 * delivered twice in a row. Destruction, queued or immediate, ends in DestroyTrees for objects and
 * in DestroyNow for single components. Hooks may change the graph while it is being walked, so the
 * walks hold Refs and test them again after each hook.
 */
#include "engine/core/SceneGraph.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/CaseFolding.h"

namespace engine {
namespace {
// Refs to the object's components as they are now, in `refs` (a vector the caller keeps across
// objects, so a pass over many objects allocates once): hooks may add or destroy components.
const std::vector<Ref<Component>>& ComponentRefs(const GameObject& object, std::vector<Ref<Component>>& refs) {
  // Clearing keeps the vector's capacity. The returned reference is to that same vector, so the
  // next call with it replaces the contents.
  refs.clear();
  for (const auto& c : object.Components()) refs.emplace_back(c.get());
  return refs;
}
}  // namespace

SceneGraph::SceneGraph(Time& time, World* owner, InvokeScheduler* invokes)
    : time_(time), owner_(owner), routines_(time, &trace_), invokes_(invokes) {
  // The persistent scene takes id 0 and nextSceneId_ starts at 1, so "Untitled" becomes scene 1.
  auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
  persistent->persistent_ = true;
  persistent_ = persistent.get();
  scenes_.push_back(std::move(persistent));
  active_ = &CreateScene("Untitled");
}

SceneGraph::~SceneGraph() { DestroyAll(); }

void SceneGraph::DestroyAll() {
  // LoadedScenes returns its own vector, so UnloadScene can erase from scenes_ during this loop.
  for (Scene* scene : LoadedScenes()) UnloadScene(*scene);
  // Hooks may make new roots meanwhile: those go too.
  while (!persistent_->roots_.empty()) DestroyTrees(std::vector<GameObject*>(persistent_->roots_));
  FlushDestroyed();
}

void SceneGraph::DestroyAllAtTheEnd() {
  // Withdraw reads this flag: components still leave the hook lists and lose their enabled mark,
  // but OnDisable is not called.
  ending_ = true;
  DestroyAll();
  ending_ = false;
}

// --- Scenes -------------------------------------------------------------------------------------

Scene& SceneGraph::CreateScene(std::string name) {
  index_.Changed();
  scenes_.push_back(std::make_unique<Scene>(std::move(name), nextSceneId_++));
  return *scenes_.back();
}

// When two loaded scenes share a name, the one loaded first is returned.
Scene* SceneGraph::FindScene(std::string_view name) const {
  for (const auto& s : scenes_) {
    if (!s->persistent_ && EqualsIgnoreCase(s->name_, name)) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> SceneGraph::LoadedScenes() const {
  std::vector<Scene*> loaded;
  for (const auto& s : scenes_) {
    if (!s->persistent_) loaded.push_back(s.get());
  }
  return loaded;
}

// The roots are copied for each round because DestroyTrees edits the list, and the loop repeats
// because a destroy hook may create new roots in this scene. The scene itself is dropped only once
// it has no roots left.
void SceneGraph::UnloadScene(Scene& scene) {
  if (scene.persistent_) {
    Log::Error("The persistent scene cannot be unloaded");
    return;
  }
  while (!scene.roots_.empty()) DestroyTrees(std::vector<GameObject*>(scene.roots_));
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; }),
                scenes_.end());
  index_.Changed();
  // Runs after the erase, so LoadedScenes no longer lists the scene being dropped. The first
  // remaining scene becomes active, or a new "Untitled" one, which keeps active_ valid.
  if (active_ == &scene) {
    std::vector<Scene*> loaded = LoadedScenes();
    active_ = loaded.empty() ? &CreateScene("Untitled") : loaded.front();
  }
}

// --- Objects ------------------------------------------------------------------------------------

GameObject& SceneGraph::Adopt(std::unique_ptr<GameObject> object, Scene& scene) {
  // The size before the push is the index the object is about to get: in a scene owning 3 objects
  // the new one gets 3. Free and MoveToScene use ownerIndex_ to find the storage slot without
  // searching, so it must match the object's position in owned_ at all times.
  object->ownerIndex_ = scene.owned_.size();
  object->scene_ = &scene;
  scene.owned_.push_back(std::move(object));
  return *scene.owned_.back();
}

GameObject& SceneGraph::CreateObject(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->GetGameObject().GetScene() : *active_;
  GameObject& object = Adopt(std::make_unique<GameObject>(*this, scene, std::move(name)), scene);
  index_.Changed();
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    // A child made under an inactive parent starts inactive in the hierarchy, so components added
    // to it get no hooks until the parent is activated.
    object.activeInHierarchy_ = parent->GetGameObject().activeInHierarchy_;
  } else {
    scene.roots_.push_back(&object);
  }
  if (batch_) batch_->objects.emplace_back(&object);
  return object;
}

GameObject& SceneGraph::CreateObject(std::string name, Scene& scene) {
  Scene* previous = active_;
  // A root goes to the active scene, so the target stands in as the active one for this call and
  // the previous one is put back.
  active_ = &scene;
  GameObject& object = CreateObject(std::move(name));
  active_ = previous;
  return object;
}

void SceneGraph::Destroy(GameObject& object) {
  // The flag lets one object enter the queue only once. The queue holds Refs, so an object freed
  // by another path before the flush reads as absent and is skipped.
  if (object.destroyed_) return;
  object.destroyed_ = true;
  index_.Changed();
  destroyObjects_.emplace_back(&object);
}

void SceneGraph::Destroy(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  index_.Changed();
  destroyComponents_.emplace_back(&component);
}

void SceneGraph::DestroyImmediate(GameObject& object) { DestroyNow(object); }
void SceneGraph::DestroyImmediate(Component& component) { DestroyNow(component); }

void SceneGraph::FlushDestroyed() {
  // Destroy hooks may destroy more; keep going until nothing is queued.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // Each round swaps the queue into a local vector, because hooks append to the member queue
    // while the loop runs. If destroying A makes its hook destroy B, B lands in the emptied queue
    // and is handled in the same round or the next.
    std::vector<Ref<Component>> components;
    components.swap(destroyComponents_);
    for (const Ref<Component>& c : components) {
      if (c) DestroyNow(*c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyObjects_);
    for (const Ref<GameObject>& o : objects) {
      if (o) DestroyNow(*o);
    }
  }
}

// Lists a parent before its children. Free depends on this order when it deletes in reverse.
void SceneGraph::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (Transform* child : root.transform_.children_) CollectSubtree(child->GetGameObject(), out);
}

void SceneGraph::DestroyNow(GameObject& root) { DestroyTrees({&root}); }

// Works in passes over one list of Refs taken before any hook runs: disable hooks, destroy hooks,
// then detaching and freeing. An object that a hook frees early drops out of the later passes.
void SceneGraph::DestroyTrees(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> subtrees;
  for (GameObject* root : roots) CollectSubtree(*root, subtrees);
  std::vector<Ref<GameObject>> objects(subtrees.begin(), subtrees.end());
  index_.Changed();
  std::vector<Ref<Component>> refs;
  // Disable hooks for the whole subtree first, then destroy hooks.
  for (const Ref<GameObject>& o : objects) {
    if (!o) continue;
    o->destroyed_ = true;
    // With this flag off, Deliver returns early, so enabling a component from a hook does not
    // bring it back to life.
    o->activeInHierarchy_ = false;
    for (const Ref<Component>& c : ComponentRefs(*o, refs)) {
      if (!c) continue;
      Withdraw(*c);
      routines_.StopOwner(c.Get());
    }
  }
  for (const Ref<GameObject>& o : objects) {
    if (!o) continue;
    for (const Ref<Component>& c : ComponentRefs(*o, refs)) {
      if (!c) continue;
      c->destroyed_ = true;
      // A component that never had Awake, for example on an object that was never active, gets no
      // OnDestroy either.
      if (c->awoken_) c->OnDestroy();
    }
  }
  // Taken after the hooks, from live refs only: an address freed by a hook may have been reused.
  std::vector<const GameObject*> doomed;
  doomed.reserve(objects.size());
  for (const Ref<GameObject>& o : objects) {
    if (o) doomed.push_back(o.Get());
  }
  // Sorted by address so that the two steps below can test membership by binary search.
  std::sort(doomed.begin(), doomed.end());
  // Must come before freeing: Free deletes whatever is under an object at that moment, strangers
  // included.
  ReleaseStrangers(objects, doomed);
  DetachDoomedRoots(objects, doomed);
  // The doomed objects are freed where the hooks left them: under the root, or detached by a hook.
  for (const Ref<GameObject>& o : objects) {
    // Free takes the whole subtree. With root A and child B, freeing A also frees B, whose own Ref
    // then reads absent; if a hook had detached B, B's own entry frees it here.
    if (o) Free(*o);
  }
}

void SceneGraph::DetachDoomedRoots(const std::vector<Ref<GameObject>>& objects,
                                   const std::vector<const GameObject*>& doomed) {
  // One pass over each scene's roots, rather than one per freed root.
  std::vector<Scene*> scenes;
  for (const Ref<GameObject>& o : objects) {
    // Only objects without a parent appear in a scene's root list, so only their scenes need the
    // pass.
    if (o && !o->transform_.parent_ && std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end()) {
      scenes.push_back(o->scene_);
    }
  }
  for (Scene* scene : scenes) {
    std::erase_if(scene->roots_, [&](const GameObject* root) {
      return std::binary_search(doomed.begin(), doomed.end(), root);
    });
  }
}

void SceneGraph::ReleaseStrangers(const std::vector<Ref<GameObject>>& objects,
                                  const std::vector<const GameObject*>& doomed) {
  // Objects a hook moved under a doomed one had no hooks of their own: they survive as roots.
  auto isDoomed = [&](const GameObject& o) { return std::binary_search(doomed.begin(), doomed.end(), &o); };
  // Gathered first and moved afterwards, because Reparent removes entries from the children_ lists
  // this loop walks.
  std::vector<Ref<GameObject>> strangers;
  for (const Ref<GameObject>& o : objects) {
    if (!o) continue;
    for (Transform* child : o->transform_.children_) {
      if (!isDoomed(child->GetGameObject())) strangers.emplace_back(&child->GetGameObject());
    }
  }
  for (const Ref<GameObject>& stranger : strangers) {
    // Reparent may run enable hooks, and those may destroy another stranger, so each Ref is tested
    // just before use. Passing true keeps the object's world pose.
    if (stranger) Reparent(stranger->transform_, nullptr, true);
  }
}

void SceneGraph::DestroyNow(Component& component) {
  // Both OnDisable and OnDestroy may destroy the component by another path. This Ref tells whether
  // it still exists before it is touched again.
  Ref<Component> ref(&component);
  component.destroyed_ = true;
  index_.Changed();
  Withdraw(component);
  routines_.StopOwner(&component);
  if (ref && component.awoken_) component.OnDestroy();
  if (!ref) return;
  hooks_.Remove(component);
  GameObject& owner = component.GetGameObject();
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it == list.end()) return;
  index_.Remove(component);
  HandleTable::Release(component.GetHandle());
  // Moved to a local before the erase, so the component is deleted after it has left its owner's
  // list and its handle is released. Its destructor runs with Refs to it already absent.
  std::unique_ptr<Component> doomed = std::move(*it);
  list.erase(it);
}

// Leaves the object in neither a children list nor a root list, though still owned by its scene.
// The caller must attach it again or free it.
void SceneGraph::DetachFromOwner(GameObject& object) {
  Transform& t = object.transform_;
  if (t.parent_) {
    auto& siblings = t.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    t.parent_ = nullptr;
  } else {
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
}

namespace {
// Takes an object's ownership out of its scene's storage (swap-remove: order there is not scene
// order, which the roots and children lists keep).
std::unique_ptr<GameObject> TakeFromStorage(std::vector<std::unique_ptr<GameObject>>& owned, size_t index) {
  // With owned objects A, B, C, D and index 1, B is taken and D fills its slot, giving A, D, C.
  // The caller must then set D's ownerIndex_ to 1; when the last object is taken nothing moves,
  // and the callers' index check skips that step.
  std::unique_ptr<GameObject> taken = std::move(owned[index]);
  if (index + 1 != owned.size()) {
    owned[index] = std::move(owned.back());
  }
  owned.pop_back();
  return taken;
}
}  // namespace

void SceneGraph::Free(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  DetachFromOwner(root);
  // Handles of the whole subtree are released before anything is deleted, so a Ref read from a
  // destructor does not reach a half-deleted object.
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      index_.Remove(*c);
      hooks_.Remove(*c);
      routines_.StopOwner(c.get());
      HandleTable::Release(c->GetHandle());
    }
    HandleTable::Release(o->GetHandle());
  }
  // Children first, so no object is deleted while a descendant still points at it.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    auto& owned = o->scene_->owned_;
    const size_t index = o->ownerIndex_;
    std::unique_ptr<GameObject> doomed = TakeFromStorage(owned, index);
    if (index < owned.size()) owned[index]->ownerIndex_ = index;
  }
}

void SceneGraph::MoveToScene(GameObject& root, Scene& scene) {
  // Only roots change scene, so a child is first detached within its own scene, keeping its world
  // pose.
  if (root.transform_.parent_) Reparent(root.transform_, nullptr, true);
  if (root.scene_ == &scene) return;
  index_.Changed();
  auto& roots = root.scene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* o : subtree) {
    auto& owned = o->scene_->owned_;
    const size_t index = o->ownerIndex_;
    std::unique_ptr<GameObject> moved = TakeFromStorage(owned, index);
    if (index < owned.size()) owned[index]->ownerIndex_ = index;
    // Adopt sets both the scene pointer and the new storage index. Parent and child links inside
    // the subtree stay as they are, so only the root needs a new list entry.
    Adopt(std::move(moved), scene);
  }
  scene.roots_.push_back(&root);
}

void SceneGraph::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform_.Root().GetGameObject();
  if (&root != &object) {
    Log::Warning("DontDestroyOnLoad applies to root objects; keeping its root " + root.Name(), &object);
  }
  MoveToScene(root, *persistent_);
}

void SceneGraph::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
  if (parent == child.parent_) return;
  GameObject& object = child.owner_;
  // Prevents a cycle, which would make the recursive subtree walks endless. Moving to no parent
  // cannot create one.
  if (parent && parent->IsChildOf(child)) {
    Log::Error("Cannot parent " + object.Path() + " under its own descendant " + parent->Describe(), &object);
    return;
  }
  // Captured before any link changes, since the world pose still has to come from the old parent.
  const Transform::WorldPose pose = child.CaptureWorldPose();
  index_.Changed();

  Scene& target = parent ? parent->owner_.GetScene() : *object.scene_;
  if (&target != object.scene_) {
    // If the object has a parent, MoveToScene calls Reparent again with none. That nested call
    // stays in the object's own scene, so it does not recurse further.
    MoveToScene(object, target);  // as a root of the target scene; attached below
  }
  DetachFromOwner(object);
  child.parent_ = parent;
  if (parent) {
    parent->children_.push_back(&child);
  } else {
    target.roots_.push_back(&object);
  }
  child.SettleUnderNewParent(pose, worldPositionStays);
  // Comes last because it may run hooks, which then see the finished links and pose.
  ApplyActivation(object);
}

// --- Lifecycle ----------------------------------------------------------------------------------

void SceneGraph::OnComponentAdded(Component& component) {
  // Indexed even while a batch is open; only the hooks wait for the commit.
  index_.Add(component);
  if (!batch_) Deliver(component);
}

void SceneGraph::Deliver(Component& c) {
  if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
  // Awake does not depend on enabled_: a disabled component on an active object still gets it,
  // once, and OnEnable follows when it is enabled.
  if (!c.awoken_) {
    c.awoken_ = true;
    Ref<Component> ref(&c);
    c.Awake();
    // Awake may have destroyed the component or deactivated its object. enabled_ is read only
    // after this, so a component that disables itself in Awake gets no OnEnable.
    if (!ref || c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enableDelivered_) {
    // Marked and listed before the call, so an OnEnable that disables its own component finds it
    // fully registered and Withdraw can undo both.
    c.enableDelivered_ = true;
    hooks_.Add(c);
    c.OnEnable();
  }
}

// Pairs with Deliver: without a delivered OnEnable there is no OnDisable. The flag is cleared
// before the hook, so a nested call does nothing, and the component is not touched after the hook,
// which may destroy it.
void SceneGraph::Withdraw(Component& c) {
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  hooks_.Remove(c);
  if (!ending_) c.OnDisable();
}

void SceneGraph::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  // During a batch only the flag changes; CommitBatch later delivers according to its final value.
  if (batch_) return;
  if (enabled) {
    Deliver(c);
  } else {
    Withdraw(c);
  }
}

void SceneGraph::SetObjectActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  ApplyActivation(object);
}

// Recomputes the effective state of a subtree and delivers hooks only where it changed. With A
// switched off and its child B on, activating A under an active parent changes both. Deactivating
// that parent while A is still off changes neither, as both were already inactive.
void SceneGraph::ApplyActivation(GameObject& root) {
  std::vector<Ref<GameObject>> changed;
  // Flags first, for the whole subtree, so hooks see a consistent hierarchy.
  auto update = [&](auto& self, GameObject& o, bool parentActive) -> void {
    const bool now = parentActive && o.activeSelf_;
    if (now != o.activeInHierarchy_) {
      o.activeInHierarchy_ = now;
      changed.emplace_back(&o);
    }
    for (Transform* child : o.transform_.children_) self(self, child->GetGameObject(), now);
  };
  const Transform* parent = root.transform_.parent_;
  update(update, root, parent ? parent->GetGameObject().activeInHierarchy_ : true);
  if (!changed.empty()) index_.Changed();
  if (batch_) return;
  std::vector<Ref<Component>> refs;
  for (const Ref<GameObject>& o : changed) {
    if (!o) continue;
    for (const Ref<Component>& c : ComponentRefs(*o, refs)) {
      if (!c) continue;  // destroyed by an earlier hook, and with it any object it was on
      // Hooks run so far may have re-parented, re-activated or deactivated this object (their own
      // nested pass then delivered what they changed): follow its state now, not the state this
      // walk started from.
      if (o->activeInHierarchy_) {
        Deliver(*c);
      } else {
        Withdraw(*c);
        // Routines stop when the object becomes inactive. Disabling just the component, through
        // SetComponentEnabled, leaves them running.
        routines_.StopOwner(c.Get());
      }
    }
  }
}

// --- Frame phases -------------------------------------------------------------------------------

void SceneGraph::RunStarts() { hooks_.RunStarts(); }
void SceneGraph::RunFixedUpdates() { hooks_.Run(kFixedUpdateHook); }
void SceneGraph::RunUpdates() { hooks_.Run(kUpdateHook); }
void SceneGraph::RunLateUpdates() { hooks_.Run(kLateUpdateHook); }

// --- Batches ------------------------------------------------------------------------------------

void SceneGraph::BeginBatch() {
  assert(!batch_ && "A loading batch is already open: commit or abort it first");
  batch_ = std::make_unique<Batch>();
}

void SceneGraph::CommitBatch() {
  assert(batch_ && "CommitBatch without BeginBatch");
  // Taken out of batch_ before the first hook, so objects and components that hooks create are
  // handled normally instead of joining the batch being committed.
  std::unique_ptr<Batch> batch = std::move(batch_);
  std::vector<Ref<Component>> refs;
  for (const Ref<GameObject>& o : batch->objects) {
    // Objects inactive at this point are passed over; their Awake comes when ApplyActivation first
    // finds them active.
    if (!o || !o->activeInHierarchy_) continue;
    for (const Ref<Component>& c : ComponentRefs(*o, refs)) {
      if (c) Deliver(*c);
    }
  }
}

void SceneGraph::AbortBatch() {
  assert(batch_ && "AbortBatch without BeginBatch");
  std::unique_ptr<Batch> batch = std::move(batch_);
  // Newest first, so children created after their parent are freed before it. One already freed
  // with its parent reads as null.
  for (auto it = batch->objects.rbegin(); it != batch->objects.rend(); ++it) {
    if (GameObject* o = it->Get()) Free(*o);
  }
}

// Counts the persistent scene too, as well as inactive objects and those queued for destruction
// but not yet freed.
size_t SceneGraph::ObjectCount() const {
  size_t count = 0;
  for (const auto& s : scenes_) count += s->owned_.size();
  return count;
}

void SceneGraph::TakeChangedTransforms(std::vector<Transform*>& out) {
  out.clear();
  for (const Ref<Transform>& ref : changedTransforms_) {
    Transform* t = ref.Get();
    if (!t) continue;
    // Cleared so that a later change can queue the transform again.
    t->queued_ = false;
    t->UpdateWorld();
    out.push_back(t);
  }
  changedTransforms_.clear();
}

}  // namespace engine
