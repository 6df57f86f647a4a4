/*
 * Collects a scene's static colliders as world-space triangles, twelve to a box, together with the
 * active build volumes. FromScene walks the objects and gathers both, then passes each collider's
 * box to AddBox, which compares it with the volumes; these must therefore be complete before the
 * first box is added. Bounds, InsideVolumes and Digest only read the result.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshBuildVolume.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// Half extents of the box around a shape, before rotation. A capsule's height includes its caps:
// radius 0.5 and height 2 along axis 1 give (0.5, 1, 0.5).
Vec3 BoundingHalfExtents(const Collider::Geometry& g) {
  switch (g.kind) {
    case Collider::ShapeKind::Box: return g.halfExtents;
    case Collider::ShapeKind::Sphere: return Vec3(g.radius);
    case Collider::ShapeKind::Capsule: {
      Vec3 half(g.radius);
      half[g.axis] = g.height * 0.5f;
      return half;
    }
  }
  return g.halfExtents;
}

bool IsStatic(const Collider& c) { return c.IsActiveAndEnabled() && !c.isTrigger && c.AttachedRigidbody() == nullptr; }

// Every active object of the scene, parents first, in scene order.
template <class F>
void ForEachActive(const Scene& scene, F&& visit) {
  // An explicit stack replaces recursion. Roots and children are pushed in reverse so that the
  // first one is popped first, which keeps the visits in scene order and with it the order of the
  // triangles that Digest depends on.
  std::vector<const Transform*> stack;
  for (auto it = scene.Roots().rbegin(); it != scene.Roots().rend(); ++it) stack.push_back(&(*it)->GetTransform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    GameObject& object = t->GetGameObject();
    if (!object.ActiveInHierarchy()) continue;  // and so are its children
    visit(object);
    const auto& children = t->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace

NavGeometry NavGeometry::FromScene(const Scene& scene) {
  // One walk over the scene: the volumes must be known before the boxes are cut to them, so the
  // boxes wait in a list.
  struct Box {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;
    uint8_t area;
  };
  NavGeometry geometry;
  std::vector<Box> boxes;
  ForEachActive(scene, [&](GameObject& object) {
    const NavMeshModifier* modifier = nullptr;
    // Null is a valid answer of the lookup, so a separate flag remembers that it was made. Objects
    // without a static collider never search their ancestors.
    bool modifierRead = false;
    for (const auto& component : object.Components()) {
      if (const auto* v = dynamic_cast<const NavMeshBuildVolume*>(component.get())) {
        if (v->IsActiveAndEnabled()) geometry.volumes.push_back(v->WorldBox());
        continue;
      }
      const auto* c = dynamic_cast<const Collider*>(component.get());
      if (!c || !IsStatic(*c)) continue;
      if (!modifierRead) {
        modifier = object.GetComponentInParent<NavMeshModifier>();
        modifierRead = true;
      }
      if (modifier && modifier->ignoreFromBuild) break;
      // The clamp keeps the area within the 16 flag bits the build has for areas: 20 becomes 15
      // and -1 becomes 0.
      const auto area = static_cast<uint8_t>(modifier ? std::clamp(modifier->area, 0, kMaxArea) : 0);
      const Transform& t = object.GetTransform();
      const Collider::Geometry g = c->WorldGeometry();
      // The collider's offset is turned by the object's rotation before it is added, since the
      // box's centre is stored in world space.
      boxes.push_back({t.Position() + t.Rotation() * g.offset, t.Rotation(), BoundingHalfExtents(g), area});
    }
  });
  for (const Box& b : boxes) geometry.AddBox(b.center, b.rotation, b.halfExtents, b.area);
  return geometry;
}

void NavGeometry::AddBox(Vec3 center, Quat rotation, Vec3 halfExtents, uint8_t area) {
  std::array<Vec3, 8> corners;
  // Starts inside out, so that the first corner sets both ends.
  NavBox box{Vec3(1e30f), Vec3(-1e30f)};
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, -y, +z). The
    // face table below relies on this numbering.
    const Vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                      (i & 4) ? halfExtents.z : -halfExtents.z);
    corners[i] = center + rotation * corner;
    box.min = glm::min(box.min, corners[i]);
    box.max = glm::max(box.max, corners[i]);
  }
  // The test uses the upright box around the rotated corners, so a tilted box may be kept although
  // it only comes near a volume. That adds no walkable ground, as InsideVolumes is asked again for
  // each floor cell.
  if (!volumes.empty() && std::none_of(volumes.begin(), volumes.end(), [&](const NavBox& v) { return v.Overlaps(box); })) {
    return;
  }
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), corners.begin(), corners.end());
  // Each face as two triangles, by corner bits; the winding is fixed below against the centre so a
  // mirrored rotation cannot turn a floor upside down.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      std::array<int, 3> idx{first + tri[0], first + tri[1], first + tri[2]};
      const Vec3 a = vertices[idx[0]], b = vertices[idx[1]], c = vertices[idx[2]];
      // A negative dot product means that the normal points at the centre, and swapping two
      // indices turns it outward. Recast accepts only upward normals as ground, so an inverted top
      // face would not be walkable.
      if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center) < 0.0f) std::swap(idx[1], idx[2]);
      triangles.insert(triangles.end(), idx.begin(), idx.end());
      areas.push_back(area);
    }
  }
}

bool NavGeometry::Bounds(NavBox& bounds) const {
  if (Empty()) return false;
  bounds = {Vec3(1e30f), Vec3(-1e30f)};
  for (const int i : triangles) {
    bounds.min = glm::min(bounds.min, vertices[i]);
    bounds.max = glm::max(bounds.max, vertices[i]);
  }
  if (volumes.empty()) return true;
  // One box around all the volumes, gaps included. Triangles from -10 to 50 in x with volumes at 0
  // to 5 and 20 to 30 give bounds from 0 to 30.
  NavBox reach{Vec3(1e30f), Vec3(-1e30f)};
  for (const NavBox& v : volumes) {
    reach.min = glm::min(reach.min, v.min);
    reach.max = glm::max(reach.max, v.max);
  }
  bounds.min = glm::max(bounds.min, reach.min);
  bounds.max = glm::min(bounds.max, reach.max);
  // Without any overlap a minimum ends up above its maximum, and the caller gets the same false as
  // for empty geometry.
  return bounds.min.x <= bounds.max.x && bounds.min.y <= bounds.max.y && bounds.min.z <= bounds.max.z;
}

bool NavGeometry::InsideVolumes(Vec3 p) const {
  return volumes.empty() || std::any_of(volumes.begin(), volumes.end(), [&](const NavBox& v) { return v.Contains(p); });
}

uint64_t NavGeometry::Digest() const {
  // FNV-1a's step over 8-byte words of the raw values (the same colliders give the same bytes),
  // then a final mix: a digest per scene load, so it has to be quick.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      h = (h ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    // Adding the size marks where one array ends, so the same bytes divided differently between
    // two arrays give another digest.
    h = (h ^ size) * 1099511628211ull;
  };
  mix(vertices.data(), vertices.size() * sizeof(Vec3));
  mix(triangles.data(), triangles.size() * sizeof(int));
  mix(areas.data(), areas.size());
  mix(volumes.data(), volumes.size() * sizeof(NavBox));
  // Multiplication carries changes only towards the higher bits; the shifts bring them back down
  // into the lower ones.
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace engine
