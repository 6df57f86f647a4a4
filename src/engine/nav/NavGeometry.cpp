/*
 * Turns the colliders of a scene into world-space triangles for the navigation mesh build.
 * FromScene walks the objects, settles the modifier and area once per object, and passes each
 * static collider to AddBox as an oriented box. AddBox appends to the three arrays in step, one
 * area per triangle, and Digest hashes those arrays so that a change in the geometry can be
 * noticed.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/SceneSearch.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

Vec3 BoundingHalfExtents(const Collider::Geometry& g) {
  switch (g.kind) {
    case Collider::ShapeKind::Box: return g.halfExtents;
    case Collider::ShapeKind::Sphere: return Vec3(g.radius);
    case Collider::ShapeKind::Capsule: {
      // The height counts as the full length, caps included: radius 0.5 and height 2 along axis 1
      // give (0.5, 1, 0.5).
      Vec3 half(g.radius);
      half[g.axis] = g.height * 0.5f;
      return half;
    }
  }
  return g.halfExtents;
}

bool IsStatic(const Collider& c) { return c.IsActiveAndEnabled() && !c.isTrigger && c.AttachedRigidbody() == nullptr; }

}  // namespace

NavGeometry NavGeometry::FromScene(const SceneGraph& graph) {
  NavGeometry geometry;
  std::vector<Collider*> colliders;
  graph.ForEachObject(
      [&](GameObject& object) {
        // The list is shared by the whole walk to save allocations, so the previous object's
        // colliders have to go first.
        colliders.clear();
        object.GetComponents<Collider>(colliders);
        if (colliders.empty()) return true;
        const NavMeshModifier* modifier = object.GetComponentInParent<NavMeshModifier>();
        if (modifier && modifier->ignoreFromBuild) return true;
        // The clamp keeps the cast within a byte and lets NavMesh give each area its own bit of
        // 16-bit polygon flags.
        const auto area = static_cast<uint8_t>(modifier ? std::clamp(modifier->area, 0, kMaxArea) : 0);
        const Transform& t = object.GetTransform();
        for (const Collider* c : colliders) {
          if (!IsStatic(*c)) continue;
          const Collider::Geometry g = c->WorldGeometry();
          geometry.AddBox(t.Position() + t.Rotation() * g.offset, t.Rotation(), BoundingHalfExtents(g), area);
        }
        return true;
      },
      false);
  return geometry;
}

void NavGeometry::AddBox(Vec3 center, Quat rotation, Vec3 halfExtents, uint8_t area) {
  // Triangle indices are relative to the whole vertex array, so they start after the boxes already
  // added.
  const int first = static_cast<int>(vertices.size());
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sides in x, y and z: corner 5 is +x, -y, +z.
    const Vec3 corner((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                      (i & 4) ? halfExtents.z : -halfExtents.z);
    vertices.push_back(center + rotation * corner);
  }
  // Each face as two triangles, by corner bits; the winding is fixed below against the centre so a
  // mirrored rotation cannot turn a floor upside down.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : kFaces) {
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      std::array<int, 3> idx{first + tri[0], first + tri[1], first + tri[2]};
      const Vec3 a = vertices[idx[0]], b = vertices[idx[1]], c = vertices[idx[2]];
      // A normal pointing towards the box centre means the triangle faces inwards; swapping two
      // indices turns it round.
      if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center) < 0.0f) std::swap(idx[1], idx[2]);
      triangles.insert(triangles.end(), idx.begin(), idx.end());
      areas.push_back(area);
    }
  }
}

uint64_t NavGeometry::Digest() const {
  // FNV-1a over the raw values: the same colliders give the same bytes.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  // The hash runs on through all three arrays, so order counts too: the same boxes added in
  // another order give another digest.
  mix(vertices.data(), vertices.size() * sizeof(Vec3));
  mix(triangles.data(), triangles.size() * sizeof(int));
  mix(areas.data(), areas.size());
  return h;
}

}  // namespace engine
