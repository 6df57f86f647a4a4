#pragma once
// Drawables: what the 3-D view shows, gathered afresh from the scene graph each frame. Each kind
// comes from one function, so a kind follows its engine component wherever that lives.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class SceneGraph;
}

namespace frontend {

struct Solid {
  enum class Shape { Box, Sphere };
  Shape shape = Shape::Box;
  engine::Mat4 model{1.0f};  // the unit shape placed and sized in the world
  engine::Color color{1.0f};
};

struct Character {
  engine::Mat4 pose{1.0f};  // at the capsule's centre, its axis along local Y, no scale
  float radius = 0.5f;
  float height = 2.0f;
  engine::Vec3 head{0.0f};     // the top of the capsule, where the name goes
  engine::Vec3 forward{0.0f};  // the object's facing, horizontal
  std::string name;
};

struct Ribbon {
  std::vector<engine::Vec3> points;
  float width = 0.3f;
  engine::Color color{1.0f};  // its alpha is the line's
};

struct PointCloud {
  std::vector<engine::Vec3> points;
  float size = 4.0f;  // pixels
  engine::Color color{1.0f};
};

struct Marker {
  engine::Vec3 position{0.0f};
  engine::Color color{1.0f};
};

struct Drawables {
  std::vector<Solid> solids;      // floors, walls, props: solid box and sphere colliders
  std::vector<Solid> triggers;    // trigger colliders, drawn translucent
  std::vector<Character> characters;  // solid capsule colliders
  std::vector<Ribbon> ribbons;    // line renderers (the guidance line)
  std::vector<PointCloud> particles;
  std::vector<Marker> ikTargets;  // hand effector targets
};

Drawables Gather(const engine::SceneGraph& graph);

// Each kind, appended to `out`: colliders by shape and pose (enabled, on active objects).
void GatherColliders(const engine::SceneGraph& graph, Drawables& out);
// Line renderers with two points or more, as ribbons of their mean width, coloured by their
// gradient's start and faded by their material's "_Alpha".
void GatherLines(const engine::SceneGraph& graph, Drawables& out);
// Particle effects that are playing, as a cloud at each explicit emission position (or at the
// effect's own place when it emitted without one).
void GatherParticles(const engine::SceneGraph& graph, Drawables& out);
// The targets the hands of enabled FullBodyIK components reach for (position weight above 0).
void GatherIkTargets(const engine::SceneGraph& graph, Drawables& out);

}  // namespace frontend
