/*
 * Copies poses, eases values, turns objects toward a point and finds the nearest of a list,
 * keeping no state between calls. Both Damp forms share one factor, both LookAt forms take their
 * goal from Heading, and the nearest-element overloads end in one template that differs only in
 * how it reaches a transform.
 */
#include "game/hub/ASMethods.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace game {

void ASMethods::Align(engine::Transform& target, const engine::Transform& AlighTo) {
  target.SetPositionAndRotation(AlighTo.Position(), AlighTo.Rotation());
}

namespace {
// Remaining gaps multiply as e^(-speed*dt), so two short steps equal one long one. With speed 5
// and dt 0.02 the factor is about 0.095. The clamp turns a negative product into no movement.
float DampFactor(float speed, float dt) { return std::clamp(1.0f - std::exp(-speed * dt), 0.0f, 1.0f); }
}  // namespace

float ASMethods::Damp(float source, float target, float speed, float dt) {
  return source + (target - source) * DampFactor(speed, dt);
}

engine::Vec3 ASMethods::Damp(engine::Vec3 source, engine::Vec3 target, float speed, float dt) {
  return source + (target - source) * DampFactor(speed, dt);
}

engine::Quat ASMethods::Heading(engine::Vec3 target, engine::Vec3 position) {
  engine::Quat q = engine::LookRotation(target - position, engine::kVecUp);
  // Pitch scales y and w by the same cosine, so dropping x and z and renormalising leaves the pure
  // yaw. For yaw 90 and pitch 60 degrees, y and w are both 0.612, the length is 0.866, and both
  // become 0.707.
  q.x = 0.0f;
  q.z = 0.0f;
  const float length = std::sqrt(q.y * q.y + q.w * q.w);
  if (length < 1e-6f) return engine::Identity();
  q.y /= length;
  q.w /= length;
  return q;
}

void ASMethods::LookAt(engine::Vec3 target, engine::Transform& t) { t.SetRotation(Heading(target, t.Position())); }

void ASMethods::LookAt(engine::Vec3 target, engine::Transform& t, float Smoothness) {
  const float dt = t.GetGameObject().Graph().GetTime().DeltaTime();
  // The goal has no pitch or roll, so repeated calls also level out any tilt the object started
  // with.
  t.SetRotation(engine::Slerp(t.Rotation(), Heading(target, t.Position()), 1.0f - std::exp(-dt * Smoothness)));
}

namespace {
// Visits in array order, skipping empty entries; strictly nearer replaces, so the first of equals wins.
template <class T, class TransformOf>
engine::Transform* Closest(std::span<const engine::Ref<T>> items, engine::Vec3 from, TransformOf transformOf) {
  // Stays null when every entry is empty, so callers must test the result even for a list that has
  // elements.
  engine::Transform* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& ref : items) {
    T* item = ref.Get();
    if (!item) continue;
    engine::Transform& t = transformOf(*item);
    const float d = engine::Distance(t.Position(), from);
    if (d < bestDistance) {
      best = &t;
      bestDistance = d;
    }
  }
  return best;
}
}  // namespace

engine::Transform* ASMethods::GetClosestTranfrom(std::span<const engine::Ref<engine::Transform>> obj, engine::Vec3 from) {
  return Closest(obj, from, [](engine::Transform& t) -> engine::Transform& { return t; });
}

engine::Transform* ASMethods::GetClosestTranfrom(std::span<const engine::Ref<engine::Collider>> obj,
                                                 const engine::Transform& from) {
  // Distance is measured to the position of the collider's transform, not to the nearest point of
  // its surface.
  return Closest(obj, from.Position(), [](engine::Collider& c) -> engine::Transform& { return c.GetTransform(); });
}

engine::Transform* ASMethods::GetClosestTranfrom(std::span<const engine::Ref<engine::Transform>> obj,
                                                 const engine::Transform& from) {
  return GetClosestTranfrom(obj, from.Position());
}

}  // namespace game
