#pragma once
// Renderer: the 3-D view's few primitives over OpenGL 3.3 core: lit boxes, spheres and cylinders
// (capsules are made of them), and unlit ribbons and points. Needs a current context for its whole
// life. Colours are straight (not premultiplied) RGBA; an alpha below 1 blends.

#include <vector>

#include "engine/math/Math.h"

namespace frontend {

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears the frame and sets the camera for what follows.
  void Begin(int width, int height, const engine::Mat4& viewProjection);
  // Unit shapes centred on the origin (box edges 1, sphere radius 1, cylinder radius 1 and height
  // 1 along Y), placed by `model`.
  void Box(const engine::Mat4& model, engine::Color color);
  void Sphere(const engine::Mat4& model, engine::Color color);
  void Cylinder(const engine::Mat4& model, engine::Color color);
  // A capsule along the local Y axis of `pose` (which holds no scale), `height` end to end.
  void Capsule(const engine::Mat4& pose, float radius, float height, engine::Color color);
  // A flat strip through `points`, `width` wide, turned to face `eye`.
  void Ribbon(const std::vector<engine::Vec3>& points, float width, engine::Vec3 eye, engine::Color color);
  void Points(const std::vector<engine::Vec3>& points, float size, engine::Color color);
  // Translucent shapes are drawn after opaque ones and do not hide what lies behind them.
  void SetDepthWrite(bool write);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
  };
  Mesh Upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices);
  void Draw(const Mesh& mesh, const engine::Mat4& model, engine::Color color);
  void DrawDynamic(const std::vector<engine::Vec3>& points, unsigned mode, engine::Color color);

  unsigned program_ = 0;
  int modelLoc_ = -1, viewProjLoc_ = -1, normalLoc_ = -1, colorLoc_ = -1, litLoc_ = -1, pointSizeLoc_ = -1;
  Mesh box_, sphere_, cylinder_;
  unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
};

}  // namespace frontend
