/*
 * Finds where a world-space ray segment first enters a box, sphere, capsule or compound of them. A
 * compound is split into its children, each tested by a recursive call, and the nearest result
 * wins. A single shape has the ray moved into its own frame, where a closed-form solver gives the
 * fraction and normal, and the normal is then turned back to world space. Fractions run from 0 at
 * the start to 1 at the end of the same segment in every frame, so they can be compared directly.
 */
#include "engine/physics/RayShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A hit in the shape's own frame: fraction and outward normal.
struct LocalHit {
  btScalar fraction;
  btVector3 normal;
};

// Slabs: the ray enters the box where it has entered all three pairs of faces.
std::optional<LocalHit> RayBox(const btVector3& half, const btVector3& origin, const btVector3& d) {
  // With half extent 1 on x, origin x = -3 and d = (4, 0, 0), near is 0.5 and far is 1, so the ray
  // enters at 0.5 through the -x face.
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them: it misses if it lies outside the slab,
    // else this axis sets no limit. Skipping it also avoids a division by zero.
    if (d[i] == 0) {
      if (std::abs(origin[i]) > half[i]) return std::nullopt;
      continue;
    }
    btScalar near = (-half[i] - origin[i]) / d[i], far = (half[i] - origin[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = i;
    }
    exit = std::min(exit, far);
  }
  // A miss, a box behind the start or beyond the end, or a start inside.
  if (enterAxis < 0 || enter > exit || enter < 0 || enter > 1) return std::nullopt;
  btVector3 normal(0, 0, 0);
  normal[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
  return LocalHit{enter, normal};
}

// The first entry into the sphere of `radius` at `centre`; none from inside.
std::optional<LocalHit> RaySphere(const btVector3& centre, btScalar radius, const btVector3& origin, const btVector3& d) {
  const btVector3 o = origin - centre;
  // Half-b form of the quadratic a*t^2 + 2*b*t + c = 0. Radius 1, o = (-3, 0, 0) and d = (4, 0, 0)
  // give a = 16, b = -12, c = 8, disc = 16 and t = 0.5.
  const btScalar a = d.length2(), b = o.dot(d), c = o.length2() - radius * radius;
  if (c < 0 || a == 0) return std::nullopt;
  const btScalar disc = b * b - a * c;
  if (disc < 0) return std::nullopt;
  const btScalar t = (-b - std::sqrt(disc)) / a;
  if (t < 0 || t > 1) return std::nullopt;
  return LocalHit{t, (o + d * t) / radius};
}

// A capsule along `axis`: the first entry into its cylinder (within its length) or either end.
std::optional<LocalHit> RayCapsule(int axis, btScalar radius, btScalar halfHeight, const btVector3& origin, const btVector3& d) {
  // The point of the capsule's core segment closest to the start. This test must come first: a ray
  // starting in the middle would otherwise report entering an end sphere from within.
  const btScalar along = std::clamp(origin[axis], -halfHeight, halfHeight);
  btVector3 nearest(0, 0, 0);
  nearest[axis] = along;
  if ((origin - nearest).length2() < radius * radius) return std::nullopt;  // starts inside
  std::optional<LocalHit> best;
  const auto keep = [&](const std::optional<LocalHit>& hit) {
    if (hit && (!best || hit->fraction < best->fraction)) best = hit;
  };
  btVector3 radialOrigin = origin, radialD = d;
  radialOrigin[axis] = 0;
  radialD[axis] = 0;
  const btScalar a = radialD.length2(), b = radialOrigin.dot(radialD), c = radialOrigin.length2() - radius * radius;
  // When a is 0 the ray runs along the axis, and when c < 0 it starts within the endless cylinder
  // but past an end; either way only the end spheres can be hit.
  if (a > 0 && c >= 0 && b * b - a * c >= 0) {
    const btScalar t = (-b - std::sqrt(b * b - a * c)) / a;
    if (t >= 0 && t <= 1 && std::abs(origin[axis] + d[axis] * t) <= halfHeight) {
      keep(LocalHit{t, (radialOrigin + radialD * t) / radius});
    }
  }
  btVector3 end(0, 0, 0);
  end[axis] = halfHeight;
  keep(RaySphere(end, radius, origin, d));
  end[axis] = -halfHeight;
  keep(RaySphere(end, radius, origin, d));
  return best;
}

std::optional<LocalHit> RayConvex(const btCollisionShape& shape, const btVector3& origin, const btVector3& d) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), origin, d);
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), origin, d);
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      return RayCapsule(capsule.getUpAxis(), capsule.getRadius(), capsule.getHalfHeight(), origin, d);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<RayShapeHit> RayTestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                        const btVector3& to) {
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    std::optional<RayShapeHit> best;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      // Strict comparison below keeps the lower index when two children are hit at the same
      // fraction.
      std::optional<RayShapeHit> hit = RayTestShape(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, to);
      if (hit && (!best || hit->fraction < best->fraction)) {
        best = hit;
        // Overwrites the child's own index, so for nested compounds the result names the child of
        // the outermost one.
        best->child = i;
      }
    }
    return best;
  }
  // Bullet inverts by transposing the basis, so `pose` must be a rotation and translation without
  // scale.
  const btTransform toLocal = pose.inverse();
  const btVector3 origin = toLocal * from;
  const std::optional<LocalHit> hit = RayConvex(shape, origin, toLocal * to - origin);
  if (!hit) return std::nullopt;
  return RayShapeHit{hit->fraction, (pose.getBasis() * hit->normal).normalized(), -1};
}

}  // namespace engine
