#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btQuickprof.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_map>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/physics/CapsuleBoxAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerTracker.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// What a Bullet object's user pointer names.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
constexpr float kMinimumExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Bullet's defaults (0.8 m/s, 1 rad/s) put slowly sliding bodies to sleep.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;

// Debian's Bullet is built with its profiler on: every step enters and leaves dozens of timed
// zones. Nothing here reads them, so they are switched off, once per process.
void NoProfileZone(const char*) {}
void NoProfileZoneLeave() {}
const bool kProfilerOff = [] {
  btSetCustomEnterProfileZoneFunc(NoProfileZone);
  btSetCustomLeaveProfileZoneFunc(NoProfileZoneLeave);
  return true;
}();

btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(Vec3 position, Quat rotation) { return btTransform(ToBullet(rotation), ToBullet(position)); }

// Bullet damps by (1 - d)^dt; the fields promise a factor of 1 / (1 + drag * dt) per step.
float Damping(float drag, float step) {
  if (drag <= 0.0f || step <= 0.0f) return 0.0f;
  return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider::Geometry& g) {
  switch (g.kind) {
    case Collider::ShapeKind::Box: {
      const Vec3 half = glm::max(g.halfExtents, Vec3(kMinimumExtent));
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      // The margin lies inside the box; a thin box needs a thinner one.
      box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case Collider::ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(g.radius, kMinimumExtent));
    case Collider::ShapeKind::Capsule: {
      const float radius = std::max(g.radius, kMinimumExtent);
      const float cylinder = std::max(g.height - 2.0f * radius, 0.0f);
      if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

// Standalone colliders of one shape and size share one Bullet shape: a level built from a few
// kinds of wall and floor piece needs a few shapes, not one per piece.
class SharedShapes {
 public:
  btCollisionShape* Acquire(const Collider::Geometry& g) {
    Shared& shared = shapes_[KeyOf(g)];
    if (!shared.shape) shared.shape = MakeShape(g);
    ++shared.users;
    return shared.shape.get();
  }
  void Release(const Collider::Geometry& g) {
    auto it = shapes_.find(KeyOf(g));
    if (it != shapes_.end() && --it->second.users == 0) shapes_.erase(it);
  }

 private:
  // What MakeShape reads, as bit patterns: every float orders, even one that is not a number.
  using Key = std::array<uint32_t, 7>;
  static Key KeyOf(const Collider::Geometry& g) {
    return {static_cast<uint32_t>(g.kind),           std::bit_cast<uint32_t>(g.halfExtents.x),
            std::bit_cast<uint32_t>(g.halfExtents.y), std::bit_cast<uint32_t>(g.halfExtents.z),
            std::bit_cast<uint32_t>(g.radius),        std::bit_cast<uint32_t>(g.height),
            static_cast<uint32_t>(g.axis)};
  }
  struct Shared {
    std::unique_ptr<btCollisionShape> shape;
    int users = 0;
  };
  std::map<Key, Shared> shapes_;
};

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  uint32_t id = 0;
  // As last taken from the component; a change rebuilds the entry.
  Collider::Geometry geometry;
  bool trigger = false;
  int layer = 0;
  const Transform* parent = nullptr;
  // The object pose last given to the simulation, and its transform's version then.
  Vec3 position{0.0f};
  Quat rotation = Identity();
  uint64_t version = 0;
  bool watching = false;  // its transform is watched (while placed)
  bool queued = false;    // on the world's list of colliders with written fields
  int pendingSlot = -1;   // its place on the list of objects waiting to enter the broadphase

  btCollisionShape* shape = nullptr;          // its own (`partShape`) or one it shares with others
  std::unique_ptr<btCollisionShape> partShape;  // when part of a body
  std::unique_ptr<btCollisionObject> object;  // when not part of a body
  BodyEntry* host = nullptr;                  // the body whose shape this is part of
  BodyEntry* attached = nullptr;              // the body it moves with (the host or an ancestor's)
};

struct BodyEntry {
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> parts;
  bool inWorld = false;

  // Settings as last applied.
  bool kinematic = false;
  int layer = 0;
  float mass = 0.0f;
  bool useGravity = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  float dampingStep = 0.0f;

  // The transform pose and velocity fields as last synchronised: a difference is a write by
  // game code.
  Vec3 position{0.0f};
  Quat rotation = Identity();
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};
};

// The collider a hit or contact on `object` belongs to, `part` being the shape it is on (a body's
// child shape). A standalone collider is named by its object, whose shape it may share; a part of
// a body by its own shape.
const ColliderEntry* EntryOn(const btCollisionObject& object, const btCollisionShape& part) {
  const void* entry = object.getUserIndex() == kColliderTag ? object.getUserPointer() : part.getUserPointer();
  return static_cast<const ColliderEntry*>(entry);
}

// The nearest hit among the ray's layers, mapped back to its collider: the broadphase hands it
// the colliders the ray may meet (Impl::WalkRay), and each is tested exactly (RayShapes.h).
class RayCallback final : public btBroadphaseRayCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, QueryTriggers triggers)
      : from_(from), to_(to), layerMask_(layerMask), hitTriggers_(triggers == QueryTriggers::Collide) {
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  // Layers are one-way here: the ray's mask against the collider's layer only.
  bool process(const btBroadphaseProxy* proxy) override {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layerMask_) == 0) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!hitTriggers_ && !object->hasContactResponse()) return true;
    const std::optional<RayShapeHit> hit = RayTestShape(*object->getCollisionShape(), object->getWorldTransform(), from_, to_);
    if (!hit || hit->fraction >= fraction_) return true;
    if (const ColliderEntry* entry = EntryHit(*object, hit->child)) {
      fraction_ = hit->fraction;
      normal_ = hit->normal;
      entry_ = entry;
    }
    return true;
  }

  const ColliderEntry* Entry() const { return entry_; }
  btScalar Fraction() const { return fraction_; }
  Vec3 Normal() const { return SafeNormalize(FromBullet(normal_)); }

 private:
  // A body's shape is a compound of its colliders' shapes; `child` is the one hit.
  static const ColliderEntry* EntryHit(const btCollisionObject& object, int child) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
      shape = compound->getChildShape(child);
    }
    return EntryOn(object, *shape);
  }

  btVector3 from_, to_;
  uint32_t layerMask_;
  bool hitTriggers_;
  btScalar fraction_ = 1;
  btVector3 normal_{0, 0, 0};
  const ColliderEntry* entry_ = nullptr;
};

// Bullet allocates and clears pools for 4096 contact manifolds and collision algorithms at start,
// most of the start-up time; a level's bodies touch far fewer at once. Past these sizes Bullet
// takes further ones from the heap.
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

// The simulation's pass over broadphase pairs, except that pairs with a trigger get no contacts:
// only triggers lack a contact response, and FindTriggerContacts tests their pairs itself.
void NearCallbackWithoutTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->hasContactResponse() && b->hasContactResponse()) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's broadphase keeps two trees: what moved lately (every new proxy starts there, and a
// resting one moves back when its bounds change) and what rests. A short ray walks both, so this
// one also keeps the layers found in the first, as a superset: a ray whose layers meet none of
// them (a character's ground probe among moving characters) does not walk it. Every way into that
// tree passes through createProxy or setAabb; what leaves it shows in its leaf count, and the
// layers are taken again from its leaves only then.
class LayeredBroadphase final : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& low, const btVector3& high, int shapeType, void* user, int group,
                                 int mask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(low, high, shapeType, user, group, mask, dispatcher);
    Entered(group);
    return proxy;
  }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& low, const btVector3& high, btDispatcher* dispatcher) override {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) Entered(proxy->m_collisionFilterGroup);
    btDbvtBroadphase::setAabb(proxy, low, high, dispatcher);
  }

  // The layers (as collision filter groups) of the proxies in the tree of what moved lately, or
  // more.
  uint32_t MovingLayers() {
    const btDbvt& moving = m_sets[DYNAMIC_SET];
    if (moving.m_leaves < expectedLeaves_) {
      layers_ = 0;
      if (moving.m_root) {
        stack_.assign(1, moving.m_root);
        while (!stack_.empty()) {
          const btDbvtNode* node = stack_.back();
          stack_.pop_back();
          if (node->isinternal()) {
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
          } else {
            layers_ |= static_cast<uint32_t>(static_cast<const btDbvtProxy*>(node->data)->m_collisionFilterGroup);
          }
        }
      }
      expectedLeaves_ = moving.m_leaves;
    }
    return layers_;
  }

 private:
  void Entered(int group) {
    layers_ |= static_cast<uint32_t>(group);
    ++expectedLeaves_;
  }

  uint32_t layers_ = 0;
  int expectedLeaves_ = 0;
  std::vector<const btDbvtNode*> stack_;
};

// No body sets a continuous-collision threshold, so Bullet's predictive contacts never exist; its
// step still predicts every body's motion to decide that. This world skips the prediction.
class DiscreteWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

// Two colliders fixed in place (standalone, moving with no body) never need a broadphase pair:
// they cannot touch under the simulation, and a trigger hears only bodies and what moves with
// them. Without this filter a level of adjoining walls and floors keeps a pair per neighbour,
// and every removal of a proxy walks all pairs (a scene of 100k such colliders took minutes to
// load and unload).
class FixedPairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    const bool layers = (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
                        (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    return layers && !(IsFixed(*a) && IsFixed(*b));
  }

 private:
  static bool IsFixed(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return object->getUserIndex() == kColliderTag &&
           static_cast<const ColliderEntry*>(object->getUserPointer())->attached == nullptr;
  }
};

// Colliders that truly overlap one trigger (Bullet also reports points up to a small positive
// distance, which do not count).
class TriggerContacts final : public btCollisionWorld::ContactResultCallback {
 public:
  TriggerContacts(const ColliderEntry& trigger, uint32_t layers, std::vector<TriggerTracker::Pair>& out)
      : trigger_(trigger), layers_(layers), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers_) == 0) return false;
    if (trigger_.attached) return true;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object->getUserIndex() == kBodyTag || static_cast<const ColliderEntry*>(object->getUserPointer())->attached;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    if (point.getDistance() > 0.0f) return 0.0f;
    const btCollisionObjectWrapper* otherSide = a->getCollisionObject() == trigger_.object.get() ? b : a;
    // The wrapper's shape is the part the contact is on.
    const auto* other = EntryOn(*otherSide->getCollisionObject(), *otherSide->getCollisionShape());
    if (!other || other == &trigger_ || (trigger_.attached && other->attached == trigger_.attached)) return 0.0f;
    const uint64_t key = TriggerTracker::MakeKey(trigger_.id, other->id);
    if (!out_.empty() && out_.back().key == key) return 0.0f;
    const bool otherFirst = other->trigger && other->id < trigger_.id;
    out_.push_back({key, otherFirst ? other->collider : trigger_.collider, otherFirst ? trigger_.collider : other->collider});
    return 0.0f;
  }

 private:
  const ColliderEntry& trigger_;
  uint32_t layers_;
  std::vector<TriggerTracker::Pair>& out_;
};

}  // namespace

struct PhysicsWorld::Impl {
  PhysicsWorld& owner;
  SceneGraph& graph;
  btDefaultCollisionConfiguration configuration{PoolSizes()};
  CapsuleBoxAlgorithm::CreateFunc capsuleBox{false};
  CapsuleBoxAlgorithm::CreateFunc boxCapsule{true};
  btCollisionDispatcher dispatcher{&configuration};
  LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DiscreteWorld world{&dispatcher, &broadphase, &solver, &configuration};
  FixedPairFilter fixedPairFilter;

  SharedShapes shapes;  // before the colliders, which use them
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::array<uint32_t, 32> collidesWith{};  // the layer collision matrix, one row per layer
  TriggerTracker triggers;
  std::vector<TriggerTracker::Pair> touching;  // reused each step
  std::vector<ColliderEntry*> followers;
  std::vector<Collider*> writtenColliders;    // fields written since the last sync
  std::vector<Transform*> changedTransforms;  // reused each sync
  std::vector<const btDbvtNode*> rayStack;      // reused by each short ray
  std::unordered_multimap<const Transform*, ColliderEntry*> watched;  // colliders by the transform they watch
  std::vector<ColliderEntry*> pendingProxies;   // standalone objects not in the broadphase yet
  bool listsStale = false;
  uint32_t nextId = 1;
  float stepLength = 0.02f;

  Impl(PhysicsWorld& o, SceneGraph& g) : owner(o), graph(g) {
    (void)kProfilerOff;
    dispatcher.setNearCallback(NearCallbackWithoutTriggers);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&fixedPairFilter);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxCapsule);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders are left asleep; their bounds are updated when we move them.
    world.setForceUpdateAllAabbs(false);
    // Without continuous collision Bullet still widens each moving body's bounds by its predicted
    // motion, for sweeps that never run.
    world.getDispatchInfo().m_useContinuous = false;
    // The broadphase re-inserts 1% of its resting objects every step by default, for as many
    // steps as it takes to visit them all: after a load, steps cost in proportion to the level.
    // One per step keeps its tree tidy at no cost that grows with the level.
    broadphase.m_fupdates = 0;
    collidesWith.fill(~0u);
  }

  // Hands `callback` the broadphase proxies the ray may meet. A short ray takes the proxies whose
  // bounds overlap its own (a cheaper test per tree node than the ray's); a long one walks the
  // trees along the ray, which keeps far away proxies out.
  // `layers`: the ray's layer mask.
  void WalkRay(const btVector3& from, const btVector3& to, uint32_t layers, btBroadphaseRayCallback& callback) {
    if ((to - from).length2() > kShortRay * kShortRay) {
      broadphase.rayTest(from, to, callback);
      return;
    }
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(low, high);
    // Depth first over the nodes whose bounds meet the ray's, on a stack kept between rays:
    // Bullet's own walk (collideTV) takes a stack from the heap at every call, most of the cost
    // of a short ray. Testing a proxy never casts another ray, so the stack is never shared.
    const bool skipMoving = (broadphase.MovingLayers() & layers) == 0;
    for (const btDbvt& set : broadphase.m_sets) {
      if (!set.m_root || (skipMoving && &set == &broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET])) continue;
      rayStack.assign(1, set.m_root);
      while (!rayStack.empty()) {
        const btDbvtNode* node = rayStack.back();
        rayStack.pop_back();
        if (!Intersect(node->volume, bounds)) continue;
        if (node->isinternal()) {
          rayStack.push_back(node->childs[0]);
          rayStack.push_back(node->childs[1]);
        } else {
          callback.process(static_cast<const btDbvtProxy*>(node->data));
        }
      }
    }
  }
  static constexpr btScalar kShortRay = 2;

  static int Group(int layer) { return static_cast<int>(1u << layer); }
  int Mask(int layer) const { return static_cast<int>(collidesWith[static_cast<size_t>(layer)]); }

  BodyEntry* EntryOf(const Rigidbody* rb) const {
    return rb && rb->world_ == &owner ? bodies[static_cast<size_t>(rb->entry_)].get() : nullptr;
  }
  ColliderEntry& EntryOf(const Collider& c) const { return *colliders[static_cast<size_t>(c.entry_)]; }

  // --- Colliders --------------------------------------------------------------------------------

  void Place(ColliderEntry& e) {
    listsStale = true;
    Collider& c = *e.collider;
    const Transform& t = c.GetTransform();
    e.geometry = c.WorldGeometry();
    e.trigger = c.isTrigger;
    e.layer = c.GetGameObject().Layer();
    e.parent = t.Parent();
    e.position = t.Position();
    e.rotation = t.Rotation();
    e.version = t.Version();
    if (!e.watching) {
      c.GetTransform().Watch();
      e.watching = true;
      watched.emplace(&t, &e);
    }
    e.attached = EntryOf(c.AttachedRigidbody());
    if (!e.trigger && e.attached && &e.attached->rigidbody->GetGameObject() == &c.GetGameObject()) {
      // A hit on a body names its part by the part's shape, so a part has a shape of its own.
      e.partShape = MakeShape(e.geometry);
      e.partShape->setUserPointer(&e);
      e.shape = e.partShape.get();
      e.host = e.attached;
      e.host->parts.push_back(&e);
      Configure(*e.host);
    } else {
      e.shape = shapes.Acquire(e.geometry);
      AddStandalone(e);
    }
  }

  void AddStandalone(ColliderEntry& e) {
    listsStale = true;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(e.shape);
    object->setUserIndex(kColliderTag);
    object->setUserPointer(&e);
    int flags = object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(StandalonePose(e));
    if (e.attached && !e.trigger) object->setIgnoreCollisionCheck(e.attached->body.get(), true);
    object->setActivationState(ISLAND_SLEEPING);
    e.object = std::move(object);
    e.pendingSlot = static_cast<int>(pendingProxies.size());
    pendingProxies.push_back(&e);
  }

  // Objects enter the broadphase's tree at the first step or query after they were added, in an
  // order that keeps the tree balanced. Bullet's tree puts each new leaf beside its nearest, so
  // a scene's objects inserted in file order (walls in a row, floor tiles in a grid) grow one
  // branch as long as the scene and make loading quadratic; bit-reversed order inserts the
  // middles first. Triggers get broadphase pairs like any collider, but no contacts
  // (NearCallbackWithoutTriggers): FindTriggerContacts tests their pairs itself.
  void FlushPendingProxies() {
    if (pendingProxies.empty()) return;
    const size_t count = pendingProxies.size();
    int bits = 0;
    while ((size_t{1} << bits) < count) ++bits;
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
      size_t reversed = 0;
      for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1u) << (bits - 1 - b);
      if (reversed >= count) continue;
      ColliderEntry& e = *pendingProxies[reversed];
      e.pendingSlot = -1;
      AddToBroadphase(*e.object, Group(e.layer), Mask(e.layer));
    }
    pendingProxies.clear();
  }

  // Standalone colliders live in the broadphase only, not in the world's object list: Bullet walks
  // that list several times a step (bounds, kinematic state, simulation islands), and they need
  // none of it. They never move under the simulation, we update their bounds when we move them,
  // and contacts, rays and contact tests reach objects through the broadphase. Island tag and
  // companion -1 mark them as fixed for the solver, as the list walks would have.
  void AddToBroadphase(btCollisionObject& object, int group, int mask) {
    object.setIslandTag(-1);
    object.setCompanionId(-1);
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    object.setBroadphaseHandle(broadphase.createProxy(low, high, object.getCollisionShape()->getShapeType(), &object,
                                                      group, mask, &dispatcher));
  }

  void RemoveFromBroadphase(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) {
      DropPending(*static_cast<ColliderEntry*>(object.getUserPointer()));
      return;
    }
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    object.setBroadphaseHandle(nullptr);
  }

  void DropPending(ColliderEntry& e) {
    if (e.pendingSlot < 0) return;
    ColliderEntry* last = pendingProxies.back();
    pendingProxies[static_cast<size_t>(e.pendingSlot)] = last;
    last->pendingSlot = e.pendingSlot;
    pendingProxies.pop_back();
    e.pendingSlot = -1;
  }

  static btTransform StandalonePose(const ColliderEntry& e) {
    return Pose(e.position + e.rotation * e.geometry.offset, e.rotation);
  }

  void Unplace(ColliderEntry& e) {
    listsStale = true;
    if (BodyEntry* host = e.host) {
      host->parts.erase(std::remove(host->parts.begin(), host->parts.end(), &e), host->parts.end());
      e.host = nullptr;
      Configure(*host);
    }
    if (e.object) {
      RemoveFromBroadphase(*e.object);
      e.object.reset();
    }
    if (e.partShape) {
      e.partShape.reset();
    } else if (e.shape) {
      shapes.Release(e.geometry);
    }
    e.shape = nullptr;
    e.attached = nullptr;
  }

  void StopWatching(ColliderEntry& e) {
    if (e.watching) {
      e.collider->GetTransform().Unwatch();
      auto [first, last] = watched.equal_range(&e.collider->GetTransform());
      while (first != last && first->second != &e) ++first;
      if (first != last) watched.erase(first);
    }
    e.watching = false;
    if (e.queued) {
      writtenColliders.erase(std::find(writtenColliders.begin(), writtenColliders.end(), e.collider));
      e.queued = false;
    }
  }

  void Replace(ColliderEntry& e) {
    Unplace(e);
    Place(e);
  }

  // The standalone colliders that move with a body: the few a step visits after the
  // simulation. Rebuilt after any collider is placed or unplaced.
  void RebuildLists() {
    if (!listsStale) return;
    followers.clear();
    for (const auto& e : colliders) {
      if (e->object && e->attached) followers.push_back(e.get());
    }
    listsStale = false;
  }

  // Takes the collider out of the simulation; no hooks.
  void Drop(Collider& c) {
    const size_t index = static_cast<size_t>(c.entry_);
    Unplace(*colliders[index]);
    StopWatching(*colliders[index]);
    if (index + 1 != colliders.size()) {
      colliders[index] = std::move(colliders.back());
      colliders[index]->collider->entry_ = static_cast<int32_t>(index);
    }
    colliders.pop_back();
    c.world_ = nullptr;
    c.entry_ = -1;
    c.simulationId_ = 0;
  }

  void RefreshCollider(ColliderEntry& e) {
    const Collider& c = *e.collider;
    const Transform& t = c.GetTransform();
    if (c.isTrigger != e.trigger || c.GetGameObject().Layer() != e.layer || t.Parent() != e.parent) {
      Replace(e);
      return;
    }
    // An unchanged version means an unchanged pose and scale: only the shape's own fields can
    // have changed the geometry, and reading it touches nothing but the collider.
    const bool moved = t.Version() != e.version;
    if (c.WorldGeometry() != e.geometry) {
      Replace(e);
    } else if (moved) {
      SyncPose(e);
    }
  }

  void SyncPose(ColliderEntry& e) {
    if (!e.object) return;  // part of a body: moves with it
    const Transform& t = e.collider->GetTransform();
    if (t.Version() == e.version) return;
    e.version = t.Version();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    if (position == e.position && rotation == e.rotation) return;
    e.position = position;
    e.rotation = rotation;
    e.object->setWorldTransform(StandalonePose(e));
    if (e.pendingSlot < 0) world.updateSingleAabb(e.object.get());  // pending ones enter where they are
  }

  // --- Bodies -----------------------------------------------------------------------------------

  // Rebuilds the body's shape from its parts and re-adds it with its current settings.
  void Configure(BodyEntry& b) {
    btRigidBody& body = *b.body;
    if (b.inWorld) world.removeRigidBody(&body);
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    for (const ColliderEntry* part : b.parts) {
      b.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(part->geometry.offset)), part->shape);
    }
    const Rigidbody& rb = *b.rigidbody;
    b.kinematic = rb.isKinematic;
    b.layer = rb.GetGameObject().Layer();
    ApplyDynamics(b);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // An explicit group and mask: without them Bullet files kinematic bodies as static.
    world.addRigidBody(&body, Group(b.layer), Mask(b.layer));
    b.inWorld = true;
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }

  // Mass, gravity, freezes and drag: settings Bullet takes without re-adding the body.
  void ApplyDynamics(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    b.mass = rb.mass;
    b.useGravity = rb.useGravity;
    b.constraints = rb.constraints;
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, kMinimumMass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f && b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(b.useGravity && !b.kinematic ? world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    const btVector3 linear = ToBullet(FreePositionAxes(b.constraints));
    const btVector3 angular = ToBullet(FreeRotationAxes(b.constraints));
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Bullet keeps moving along frozen axes at a velocity it already has.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    body.updateInertiaTensor();
    ApplyDrag(b);
  }

  void ApplyDrag(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampingStep = stepLength;
    b.body->setDamping(Damping(rb.drag, stepLength), Damping(rb.angularDrag, stepLength));
  }

  void RefreshBody(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    if (rb.isKinematic != b.kinematic || rb.GetGameObject().Layer() != b.layer) {
      Configure(b);
    } else if (rb.mass != b.mass || rb.useGravity != b.useGravity || rb.constraints != b.constraints) {
      ApplyDynamics(b);
    } else if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || stepLength != b.dampingStep) {
      ApplyDrag(b);
    }
  }

  // `boundsLater`: the caller sees to the body's bounds (a step recomputes those of every active
  // body before it looks for pairs).
  void Teleport(BodyEntry& b, const btTransform& pose, bool boundsLater = false) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!boundsLater || b.kinematic) world.updateSingleAabb(b.body.get());
    if (!b.kinematic) b.body->activate(true);
  }

  // Game code's writes since the last step: moves, teleports, velocities, forces, sleep.
  // `stepNext`: a step follows at once, and recomputes the bounds of every body left active.
  void SyncBodyIn(BodyEntry& b, bool stepNext) {
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.GetTransform();
    bool boundsDue = false;  // teleported, with the bounds left to the step
    if (rb.movePosition_ || rb.moveRotation_) {
      t.SetPositionAndRotation(rb.movePosition_.value_or(t.Position()), rb.moveRotation_.value_or(t.Rotation()));
      rb.movePosition_.reset();
      rb.moveRotation_.reset();
      const btTransform pose = Pose(t.Position(), t.Rotation());
      if (b.kinematic) {
        // Only the current pose moves: Bullet derives the sweep's velocity from the previous one.
        b.body->setWorldTransform(pose);
        world.updateSingleAabb(b.body.get());
      } else {
        Teleport(b, pose, stepNext);
        boundsDue = stepNext;
      }
    } else if (t.Position() != b.position || t.Rotation() != b.rotation) {
      Teleport(b, Pose(t.Position(), t.Rotation()), stepNext);
      boundsDue = stepNext && !b.kinematic;
    }
    b.position = t.Position();
    b.rotation = t.Rotation();
    if (b.kinematic) return;

    btRigidBody& body = *b.body;
    bool wake = false;
    if (rb.velocity != b.velocity) {
      body.setLinearVelocity(ToBullet(rb.velocity) * body.getLinearFactor());
      wake = true;
    }
    if (rb.angularVelocity != b.angularVelocity) {
      body.setAngularVelocity(ToBullet(rb.angularVelocity) * body.getAngularFactor());
      wake = true;
    }
    if (rb.pendingForce_ != Vec3(0.0f)) {
      body.applyCentralForce(ToBullet(rb.pendingForce_));
      rb.pendingForce_ = Vec3(0.0f);
      wake = true;
    }
    ApplySleepRequest(b, wake);
    // A body put to sleep just now is one the step leaves alone.
    if (boundsDue && !body.isActive()) world.updateSingleAabb(&body);
  }

  static void ApplySleepRequest(BodyEntry& b, bool wake) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (rb.sleepRequest_ == Rigidbody::SleepRequest::Sleep) {
      body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
      body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
      body.setActivationState(ISLAND_SLEEPING);
    } else if (wake || rb.sleepRequest_ == Rigidbody::SleepRequest::WakeUp) {
      body.activate(true);
    }
    rb.sleepRequest_ = Rigidbody::SleepRequest::None;
  }

  // The step's result into the scene: pose to the transform, velocities to the fields.
  void SyncBodyOut(BodyEntry& b) {
    Rigidbody& rb = *b.rigidbody;
    const btRigidBody& body = *b.body;
    rb.sleeping_ = body.getActivationState() == ISLAND_SLEEPING;
    if (b.kinematic) {
      rb.velocity = rb.angularVelocity = Vec3(0.0f);
    } else {
      if (!rb.sleeping_) WritePose(b);
      rb.velocity = FromBullet(body.getLinearVelocity());
      rb.angularVelocity = FromBullet(body.getAngularVelocity());
    }
    b.velocity = rb.velocity;
    b.angularVelocity = rb.angularVelocity;
  }

  static void WritePose(BodyEntry& b) {
    Transform& t = b.rigidbody->GetTransform();
    const btTransform& pose = b.body->getWorldTransform();
    // Round trips through Bullet's rotation matrix would drift a rotation that cannot change.
    const bool rotationFrozen = HasAll(b.constraints, RigidbodyConstraints::FreezeRotation);
    t.SetPositionAndRotation(FromBullet(pose.getOrigin()), rotationFrozen ? b.rotation : FromBullet(pose.getRotation()));
    b.position = t.Position();
    b.rotation = t.Rotation();
  }

  // Bodies and colliders to the scene's current state, before a step or a query.
  // `stepNext`: see SyncBodyIn.
  void SyncIn(bool stepNext = false) {
    for (const auto& b : bodies) {
      RefreshBody(*b);
      SyncBodyIn(*b, stepNext);
    }
    graph.TakeChangedTransforms(changedTransforms);
    // A refresh may place a collider again, but never starts or stops watching its transform,
    // so the index holds still while it is walked.
    for (Transform* t : changedTransforms) {
      auto [first, last] = watched.equal_range(t);
      for (auto it = first; it != last; ++it) RefreshCollider(*it->second);
    }
    // A refresh writes no fields, so the list holds still while it is walked.
    for (Collider* c : writtenColliders) {
      ColliderEntry& e = EntryOf(*c);
      e.queued = false;
      RefreshCollider(e);
    }
    writtenColliders.clear();
  }

  // Trigger pairs come from the broadphase's overlapping pairs (whose bounds contain the shapes'),
  // and only those get the exact test.
  void FindTriggerContacts() {
    touching.clear();
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      const ColliderEntry* trigger = TriggerOf(*a);
      if (!trigger) {
        trigger = TriggerOf(*b);
        std::swap(a, b);
      }
      if (!trigger) continue;
      TriggerContacts contacts(*trigger, collidesWith[static_cast<size_t>(trigger->layer)], touching);
      if (contacts.needsCollision(b->getBroadphaseHandle())) world.contactPairTest(a, b, contacts);
    }
  }

  static const ColliderEntry* TriggerOf(const btCollisionObject& object) {
    if (object.getUserIndex() != kColliderTag) return nullptr;
    const auto* entry = static_cast<const ColliderEntry*>(object.getUserPointer());
    return entry->trigger ? entry : nullptr;
  }

  // --- Layers -----------------------------------------------------------------------------------

  void ReapplyLayerMatrix() {
    for (const auto& b : bodies) Configure(*b);
    for (const auto& e : colliders) {
      if (e->object) Replace(*e);
    }
  }

  // --- Teardown ---------------------------------------------------------------------------------

  void ReleaseAll() {
    listsStale = true;
    writtenColliders.clear();
    watched.clear();
    for (const auto& e : colliders) {
      if (e->object) RemoveFromBroadphase(*e->object);
      if (e->watching) e->collider->GetTransform().Unwatch();
      e->collider->world_ = nullptr;
      e->collider->entry_ = -1;
      e->collider->simulationId_ = 0;
    }
    for (const auto& b : bodies) {
      if (b->inWorld) world.removeRigidBody(b->body.get());
      b->rigidbody->world_ = nullptr;
      b->rigidbody->entry_ = -1;
    }
    colliders.clear();
    bodies.clear();
  }
};

// --- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(*this, world.Graph())) {
  const SceneGraph& graph = world.Graph();
  for (Rigidbody* body : graph.FindObjectsOfType<Rigidbody>()) {
    if (body->IsActiveAndEnabled()) AddBody(*body);
  }
  for (Collider* collider : graph.FindObjectsOfType<Collider>()) {
    if (collider->IsActiveAndEnabled()) AddCollider(*collider);
  }
}

PhysicsWorld::~PhysicsWorld() { impl_->ReleaseAll(); }

PhysicsWorld* PhysicsWorld::Of(const World& world) { return world.GetSystem<PhysicsWorld>(); }

Vec3 PhysicsWorld::Gravity() const { return FromBullet(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vec3 gravity) {
  impl_->world.setGravity(ToBullet(gravity));
  for (const auto& b : impl_->bodies) impl_->ApplyDynamics(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
  auto& rows = impl_->collidesWith;
  const auto a = static_cast<size_t>(layerA), b = static_cast<size_t>(layerB);
  const uint32_t before = rows[a];
  rows[a] = ignore ? rows[a] & ~(1u << layerB) : rows[a] | (1u << layerB);
  rows[b] = ignore ? rows[b] & ~(1u << layerA) : rows[b] | (1u << layerA);
  if (rows[a] != before) impl_->ReapplyLayerMatrix();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
  return (impl_->collidesWith[static_cast<size_t>(layerA)] & (1u << layerB)) == 0;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, QueryTriggers triggers,
                           RaycastHit& hit) const {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(length) || !std::isfinite(glm::length(origin))) {
    return false;
  }
  // A surface exactly at maxDistance counts: Bullet only reports hits short of the ray's end.
  const float distance = std::min(maxDistance, kMaximumRayLength) * (1.0f + 1e-6f) + 1e-6f;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / length * distance);
  RayCallback callback(from, to, layerMask, triggers);
  impl_->FlushPendingProxies();
  impl_->WalkRay(from, to, layerMask, callback);
  const ColliderEntry* entry = callback.Entry();
  if (!entry) return false;
  const float fraction = callback.Fraction();
  hit.point = FromBullet(from.lerp(to, fraction));
  hit.normal = callback.Normal();
  hit.distance = fraction * distance;
  hit.collider = entry->collider;
  return true;
}

void PhysicsWorld::SyncTransforms() { impl_->SyncIn(); }

void PhysicsWorld::PhysicsStep(float fixedDeltaTime) {
  if (!(fixedDeltaTime > 0.0f)) return;
  Impl& impl = *impl_;
  impl.stepLength = fixedDeltaTime;
  impl.SyncIn(true);
  impl.FlushPendingProxies();
  // Exactly one tick of exactly this length: the frame loop keeps the time accumulator.
  impl.world.stepSimulation(fixedDeltaTime, 0);
  for (const auto& b : impl.bodies) impl.SyncBodyOut(*b);
  // Colliders that hang below moved bodies follow them before triggers are tested.
  impl.RebuildLists();
  for (ColliderEntry* e : impl.followers) impl.SyncPose(*e);
  impl.FindTriggerContacts();
  impl.triggers.Update(impl.touching);
}

size_t PhysicsWorld::ColliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::TriggerPairCount() const { return impl_->triggers.PairCount(); }

// --- Registration ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world_) return;
  Impl& impl = *impl_;
  auto entry = std::make_unique<ColliderEntry>();
  entry->collider = &collider;
  entry->id = impl.nextId++;
  if (impl.nextId == 0) impl.nextId = 1;
  collider.world_ = this;
  collider.entry_ = static_cast<int32_t>(impl.colliders.size());
  collider.simulationId_ = entry->id;
  impl.colliders.push_back(std::move(entry));
  impl.Place(*impl.colliders.back());
}

void PhysicsWorld::QueueCollider(Collider& collider) {
  ColliderEntry& e = impl_->EntryOf(collider);
  if (e.queued) return;
  e.queued = true;
  impl_->writtenColliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.world_ != this) return;
  std::vector<TriggerTracker::Pair> pairs = impl_->triggers.Take(collider);
  impl_->Drop(collider);
  TriggerTracker::DeliverExits(pairs);
}

void PhysicsWorld::Forget(Collider& collider) {
  if (collider.world_ != this) return;
  impl_->triggers.Take(collider);
  impl_->Drop(collider);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.world_) return;
  Impl& impl = *impl_;
  auto entry = std::make_unique<BodyEntry>();
  BodyEntry& b = *entry;
  b.rigidbody = &rb;
  b.compound = std::make_unique<btCompoundShape>();
  b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, b.compound.get()));
  b.body->setUserIndex(kBodyTag);
  b.body->setUserPointer(&b);
  b.body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  const Transform& t = rb.GetTransform();
  b.position = t.Position();
  b.rotation = t.Rotation();
  const btTransform pose = Pose(b.position, b.rotation);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  rb.world_ = this;
  rb.entry_ = static_cast<int32_t>(impl.bodies.size());
  impl.bodies.push_back(std::move(entry));
  impl.Configure(b);
  b.body->setLinearVelocity(ToBullet(rb.velocity) * b.body->getLinearFactor());
  b.body->setAngularVelocity(ToBullet(rb.angularVelocity) * b.body->getAngularFactor());
  b.velocity = rb.velocity;
  b.angularVelocity = rb.angularVelocity;

  // Colliders of this object and below now belong to (or hang from) this body.
  std::vector<Collider*> below;
  rb.GetGameObject().GetComponentsInChildren(below, true);
  for (Collider* c : below) {
    if (c->world_ == this) impl.Replace(impl.EntryOf(*c));
  }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  Impl& impl = *impl_;
  std::vector<ColliderEntry*> affected;
  for (const auto& e : impl.colliders) {
    if (e->attached == impl.EntryOf(&rb)) affected.push_back(e.get());
  }
  Forget(rb);
  // Each now stands alone or hangs from a body further up.
  for (ColliderEntry* e : affected) impl.Replace(*e);
}

void PhysicsWorld::Forget(Rigidbody& rb) {
  if (rb.world_ != this) return;
  Impl& impl = *impl_;
  const size_t index = static_cast<size_t>(rb.entry_);
  BodyEntry& b = *impl.bodies[index];
  if (b.inWorld) impl.world.removeRigidBody(b.body.get());
  for (const auto& e : impl.colliders) {
    if (e->attached != &b) continue;
    e->attached = nullptr;
    if (e->object) {
      // It ignored collisions with this body; rebuilt without the pointer that is about to go.
      impl.RemoveFromBroadphase(*e->object);
      e->object.reset();
      impl.AddStandalone(*e);
    }
  }
  for (ColliderEntry* part : b.parts) {
    part->host = nullptr;
    impl.AddStandalone(*part);
  }
  if (index + 1 != impl.bodies.size()) {
    impl.bodies[index] = std::move(impl.bodies.back());
    impl.bodies[index]->rigidbody->entry_ = static_cast<int32_t>(index);
  }
  impl.bodies.pop_back();
  rb.world_ = nullptr;
  rb.entry_ = -1;
}

}  // namespace engine
