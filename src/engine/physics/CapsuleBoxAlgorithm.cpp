/*
 * Makes the contact between a capsule and a box by reducing the capsule to one sphere, giving at
 * most one new contact per call. processCollision brings the capsule's axis into the box's frame
 * as a segment, NearestOnSegment picks its point closest to the box, and clamping that point to
 * the box gives normal and distance; a point inside is pushed out through a face instead. The
 * manifold is either lent by the caller or obtained from the dispatcher, and ownManifold_ records
 * which, deciding whether this object releases, lists and refreshes it.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

btVector3 ClampToBox(const btVector3& p, const btVector3& half) {
  return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()), std::clamp(p.z(), -half.z(), half.z())};
}

btScalar DistanceSquared(const btVector3& p, const btVector3& half) { return (p - ClampToBox(p, half)).length2(); }

// The parameter t in [0, 1] of the point a + t d nearest the box of half extents `half` at the
// origin. The squared distance is convex and quadratic between the t at which the point crosses a
// face plane, so each such piece is minimised in closed form.
btScalar NearestOnSegment(const btVector3& a, const btVector3& d, const btVector3& half) {
  // Room for both ends and at most six crossings, two per axis.
  std::array<btScalar, 8> cuts{0, 1};  // in ascending order, from 0 to 1
  size_t count = 2;
  for (int i = 0; i < 3; ++i) {
    // A segment parallel to these faces never crosses them, and the division below needs a nonzero
    // d[i].
    if (d[i] == 0) continue;
    for (const btScalar plane : {-half[i], half[i]}) {
      const btScalar t = (plane - a[i]) / d[i];
      if (!(t > 0 && t < 1)) continue;
      size_t at = count++;  // insertion keeps the order (0 < t stops it)
      for (; cuts[at - 1] > t; --at) cuts[at] = cuts[at - 1];
      cuts[at] = t;
    }
  }
  btScalar best = 0, bestDistance = DistanceSquared(a, half);
  for (size_t k = 0; k + 1 < count; ++k) {
    const btScalar from = cuts[k], to = cuts[k + 1];
    // No face plane is crossed within a piece, so its midpoint tells for the whole piece which
    // side of each slab the segment is on.
    const btVector3 middle = a + d * ((from + to) / 2);
    // On this piece each axis is either within the slab (no term) or beyond one face plane.
    btScalar quadratic = 0, linear = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(middle[i]) <= half[i]) continue;
      const btScalar offset = a[i] - (middle[i] > 0 ? half[i] : -half[i]);
      quadratic += d[i] * d[i];
      linear += 2 * d[i] * offset;
    }
    // The minimum of quadratic * t^2 + linear * t, kept within the piece. With half 1, a.x = -3
    // and d.x = 6 the first piece is 0 to 1/3, offset is -2, and 24 / 72 gives t = 1/3, the point
    // where x = -1. A zero quadratic means the distance is constant here, so any t serves; this
    // also covers a capsule of zero axis length.
    const btScalar t = quadratic > 0 ? std::clamp(-linear / (2 * quadratic), from, to) : from;
    const btScalar distance = DistanceSquared(a + d * t, half);
    // On a tie the earlier t stays.
    if (distance < bestDistance) {
      best = t;
      bestDistance = distance;
    }
  }
  return best;
}

// A centre inside the box leaves through the nearest face (as btSphereBoxCollisionAlgorithm).
btScalar PenetrationFromInside(const btVector3& half, const btVector3& centre, btVector3& pointOnBox, btVector3& normal) {
  btScalar least = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    for (const btScalar side : {btScalar(-1), btScalar(1)}) {
      // Distance to the face on this side: with half 1 and centre 0.7 along X, side 1 gives 0.3
      // and side -1 gives 1.7, so the centre leaves through +X.
      const btScalar depth = half[i] - side * centre[i];
      if (depth < least) {
        least = depth;
        normal = btVector3(0, 0, 0);
        normal[i] = side;
        pointOnBox = centre;
        pointOnBox[i] = side * half[i];
      }
    }
  }
  return least;
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                                         const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold_(info.m_manifold), swapped_(swapped) {
  const btCollisionObjectWrapper* capsule = swapped ? body1 : body0;
  const btCollisionObjectWrapper* box = swapped ? body0 : body1;
  // A manifold handed in through info is used as it is. Otherwise one is requested only if the
  // dispatcher wants this pair to collide, always in capsule, box order, even when the bodies
  // arrive swapped.
  if (!manifold_ && m_dispatcher->needsCollision(capsule->getCollisionObject(), box->getCollisionObject())) {
    manifold_ = m_dispatcher->getNewManifold(capsule->getCollisionObject(), box->getCollisionObject());
    ownManifold_ = true;
  }
}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
  if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
  // A lent manifold is left out, as it is not this object's to report.
  if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  // Still null when the dispatcher's filter refused the pair in the constructor.
  if (!manifold_) return;
  const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
  const btTransform& boxPose = boxWrap->getWorldTransform();
  const btVector3 half = box->getHalfExtentsWithoutMargin();

  // The capsule's axis in the box's frame.
  btVector3 axis(0, 0, 0);
  // Half the length between the cap centres, caps excluded; the radius comes in later through
  // touching.
  axis[capsule->getUpAxis()] = capsule->getHalfHeight();
  const btTransform& capsulePose = capsuleWrap->getWorldTransform();
  const btVector3 a = boxPose.invXform(capsulePose * -axis);
  const btVector3 d = boxPose.invXform(capsulePose * axis) - a;
  const btVector3 centre = a + d * NearestOnSegment(a, d, half);

  // Bullet's sphere-box test from here on.
  const btScalar touching = capsule->getRadius() + box->getMargin();
  // Contacts are also made slightly before touching. With radius 0.5, margin 0.04 and threshold
  // 0.02, a centre 0.55 from the core box is within the reach of 0.56 and gives a separation of
  // 0.01.
  const btScalar reach = touching + manifold_->getContactBreakingThreshold();
  btVector3 closest = ClampToBox(centre, half);
  btVector3 normal = centre - closest;
  const btScalar distance2 = normal.length2();
  result->setPersistentManifold(manifold_);
  if (distance2 <= reach * reach) {
    btScalar distance;
    // A centre on or inside the core box has no usable difference vector to normalise, so the
    // nearest face supplies the normal, and the distance turns negative.
    if (distance2 <= SIMD_EPSILON) {
      distance = -PenetrationFromInside(half, centre, closest, normal);
    } else {
      distance = std::sqrt(distance2);
      normal /= distance;
    }
    const btVector3 pointOnBox = closest + normal * box->getMargin();
    // Normal and point go back to world space. The last argument is negative on overlap: a centre
    // 0.3 inside, with touching 0.54, gives -0.84.
    result->addContactPoint(boxPose.getBasis() * normal, boxPose * pointOnBox, distance - touching);
  }
  if (ownManifold_ && manifold_->getNumContacts()) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
  // The object lives in the dispatcher's memory, so it must be destroyed and returned there, not
  // deleted.
  void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
  return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
}

}  // namespace engine
