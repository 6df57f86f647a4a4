/*
 * Turns engine components into plain shapes for the renderer. Gather runs one pass per kind over
 * the scene graph, and each pass appends to its own lists in Drawables. ForEachActive does the
 * filtering for all of them, so the passes see only enabled components on active objects. World
 * placement and colours are settled here, and the results hold copies, not references to the
 * components.
 */
#include "frontend/Drawables.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneGraph.h"
#include "engine/ik/FullBodyIK.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace frontend {
namespace {

// Props get a stable colour of their own from their name; wide flat boxes read as floor.
engine::Color PropColor(const std::string& name, engine::Vec3 halfExtents) {
  // Half extents of (5, 0.5, 3) count as floor: 0.5 is below a quarter of 5, and 5 is above 4.
  if (halfExtents.y < 0.25f * std::max(halfExtents.x, halfExtents.z) && halfExtents.x > 4.0f) {
    return {0.78f, 0.80f, 0.78f, 1.0f};
  }
  static constexpr engine::Color kPalette[] = {
      {0.85f, 0.55f, 0.40f, 1}, {0.45f, 0.65f, 0.85f, 1}, {0.90f, 0.85f, 0.55f, 1},
      {0.60f, 0.80f, 0.60f, 1}, {0.75f, 0.60f, 0.80f, 1}, {0.70f, 0.70f, 0.72f, 1}};
  // The standard promises equal hashes only within one run of the program, so a name's colour may
  // differ between builds or runs. Different names can share a colour.
  return kPalette[std::hash<std::string>{}(name) % std::size(kPalette)];
}

constexpr engine::Color kTriggerColor{0.25f, 0.95f, 0.45f, 0.22f};

// From Y to the capsule's axis.
engine::Mat4 AxisTurn(int axis) {
  // Turning by -90 degrees about Z takes +Y to +X, and by +90 about X takes +Y to +Z. Any other
  // axis value leaves the capsule along Y.
  if (axis == 0) return glm::rotate(engine::Mat4(1.0f), glm::radians(-90.0f), engine::Vec3(0, 0, 1));
  if (axis == 2) return glm::rotate(engine::Mat4(1.0f), glm::radians(90.0f), engine::Vec3(1, 0, 0));
  return engine::Mat4(1.0f);
}

void AddCollider(const engine::Collider& collider, Drawables& out) {
  const engine::Transform& t = collider.GetGameObject().GetTransform();
  const engine::Collider::Geometry g = collider.WorldGeometry();
  // Read right to left: the offset is applied in the object's axes, then rotated and moved to its
  // position. The object's scale is not part of this frame; sizes come from the geometry and are
  // applied per shape below.
  const engine::Mat4 frame = glm::translate(engine::Mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
                             glm::translate(engine::Mat4(1.0f), g.offset);
  const std::string& name = collider.GetGameObject().Name();
  if (g.kind == engine::Collider::ShapeKind::Capsule && !collider.isTrigger) {
    Character c;
    c.pose = frame * AxisTurn(g.axis);
    c.radius = g.radius;
    c.height = g.height;
    // Half the height along the capsule's own axis: 1 unit from the centre for a height of 2. On a
    // tilted capsule this point tilts with it.
    c.head = engine::Vec3(c.pose * engine::Vec4(0, 0.5f * g.height, 0, 1));
    const engine::Vec3 f = t.Forward();
    // A facing that is nearly vertical flattens to almost nothing, so +Z replaces it to avoid
    // normalizing a zero vector.
    c.forward = glm::length(engine::Vec3(f.x, 0, f.z)) > 1e-4f ? glm::normalize(engine::Vec3(f.x, 0, f.z))
                                                               : engine::Vec3(0, 0, 1);
    c.name = name;
    out.characters.push_back(std::move(c));
    return;
  }
  Solid s;
  if (g.kind == engine::Collider::ShapeKind::Box) {
    // Boxes are scaled by their full size and spheres by their radius, so the unit box must have
    // edges of 1 and the unit sphere a radius of 1.
    s.model = glm::scale(frame, 2.0f * g.halfExtents);
    s.color = PropColor(name, g.halfExtents);
  } else {
    // A trigger capsule is shown by its bounding sphere; triggers are volumes, not bodies.
    const float radius = g.kind == engine::Collider::ShapeKind::Capsule ? 0.5f * g.height : g.radius;
    s.shape = Solid::Shape::Sphere;
    s.model = glm::scale(frame, engine::Vec3(radius));
    // With three equal extents the floor test cannot pass, so a sphere gets a palette colour.
    s.color = PropColor(name, engine::Vec3(radius));
  }
  if (collider.isTrigger) {
    // Replaces the colour chosen from the name, so triggers look alike whatever they are called.
    s.color = kTriggerColor;
    out.triggers.push_back(s);
  } else {
    out.solids.push_back(s);
  }
}

// Each enabled component of type T on an active object.
template <class T, class F>
void ForEachActive(const engine::SceneGraph& graph, F&& add) {
  for (const T* c : graph.FindObjectsOfType<T>()) {
    if (c->IsActiveAndEnabled()) add(*c);
  }
}

}  // namespace

void GatherColliders(const engine::SceneGraph& graph, Drawables& out) {
  ForEachActive<engine::Collider>(graph, [&](const engine::Collider& c) { AddCollider(c, out); });
}

void GatherLines(const engine::SceneGraph& graph, Drawables& out) {
  ForEachActive<engine::LineRenderer>(graph, [&](const engine::LineRenderer& line) {
    // A single point makes no segment to draw.
    if (line.positions.size() < 2) return;
    Ribbon ribbon;
    const engine::Mat4 toWorld = line.GetGameObject().GetTransform().LocalToWorld();
    ribbon.points.reserve(line.positions.size());
    for (const engine::Vec3& p : line.positions) {
      // Local points take the object's full transform; world-space points are used as they are.
      ribbon.points.push_back(line.useWorldSpace ? p : engine::Vec3(toWorld * engine::Vec4(p, 1.0f)));
    }
    ribbon.width = 0.5f * (line.startWidth + line.endWidth);
    ribbon.color = line.colorGradient.Evaluate(0.0f);
    const engine::Material* material = line.material.Get();
    // Materials without the property leave the gradient's alpha unchanged. A gradient alpha of 0.8
    // with "_Alpha" at 0.5 gives 0.4.
    if (material && material->HasFloat("_Alpha")) ribbon.color.a *= material->GetFloat("_Alpha");
    out.ribbons.push_back(std::move(ribbon));
  });
}

void GatherParticles(const engine::SceneGraph& graph, Drawables& out) {
  ForEachActive<engine::ParticleSystem>(graph, [&](const engine::ParticleSystem& effect) {
    if (!effect.IsPlaying()) return;
    PointCloud cloud;
    const engine::Vec3 origin = effect.GetGameObject().GetTransform().Position();
    for (const auto& emission : effect.Emissions()) {
      cloud.points.push_back(emission.params.hasPosition ? emission.params.position : origin);
      // A cloud has a single colour, so the last emission that carries one decides it for all
      // points.
      if (emission.params.hasColor) cloud.color = emission.params.color;
    }
    // A playing effect with no recorded emissions still appears, as one point at its object.
    if (cloud.points.empty()) cloud.points.push_back(origin);
    out.particles.push_back(std::move(cloud));
  });
}

void GatherIkTargets(const engine::SceneGraph& graph, Drawables& out) {
  ForEachActive<engine::FullBodyIK>(graph, [&](const engine::FullBodyIK& body) {
    for (const engine::IKEffector* hand : {&body.leftHand, &body.rightHand}) {
      // A hand with an unset target or no position weight gets no marker.
      if (const engine::Transform* target = hand->target.Get(); target && hand->positionWeight > 0.0f) {
        out.ikTargets.push_back({target->Position()});
      }
    }
  });
}

Drawables Gather(const engine::SceneGraph& graph) {
  Drawables out;
  GatherColliders(graph, out);
  GatherLines(graph, out);
  GatherParticles(graph, out);
  GatherIkTargets(graph, out);
  return out;
}

}  // namespace frontend
