/*
 * Issues one frame's draw calls in a fixed order: Begin sets the camera, then come solids,
 * characters, IK markers and particles, then ribbons and trigger zones with depth writes off, and
 * the name labels last. The labels reuse the matrix given to Begin, so they land over their
 * characters. They go into ImGui's draw list, so an ImGui frame must be open when DrawScene runs.
 */
#include "frontend/SceneView.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/Renderer.h"

namespace frontend {
namespace {

constexpr engine::Color kCharacterColor{0.30f, 0.50f, 0.85f, 1.0f};
constexpr engine::Color kFacingColor{0.95f, 0.85f, 0.20f, 1.0f};
constexpr engine::Color kIkColor{0.95f, 0.25f, 0.60f, 1.0f};

void DrawCharacter(Renderer& renderer, const Character& c) {
  renderer.Capsule(c.pose, c.radius, c.height, kCharacterColor);
  // A peak on the crown, reaching past the face, shows the facing from any side, behind included.
  const engine::Vec3 crown = c.head - engine::Vec3(0, 0.1f, 0) + c.forward * (0.5f * c.radius);
  engine::Mat4 nose = glm::translate(engine::Mat4(1.0f), crown);
  nose = nose * glm::mat4_cast(engine::LookRotation(c.forward));
  // The scale is the last factor, so it acts first, on the box's own axes, before the turn.
  // Centred half a radius ahead and 1.2 radii long, the box runs from 0.1 radius behind the head
  // point to 1.1 radii in front.
  renderer.Box(glm::scale(nose, engine::Vec3(0.14f, 0.14f, 1.2f * c.radius)), kFacingColor);
}

void DrawLabel(const engine::Mat4& viewProjection, engine::Vec3 at, const std::string& text, int width, int height) {
  const engine::Vec4 clip = viewProjection * engine::Vec4(at + engine::Vec3(0, 0.3f, 0), 1.0f);
  if (clip.w <= 0.0f) return;  // behind the camera
  // Dividing by w gives -1..1, mapped to framebuffer pixels with y flipped: at width 1280, 0.5
  // becomes (0.25 + 0.5) * 1280 = 960. ImGui lays out in window units, so at a framebuffer scale
  // of 2 the label centres on 480.
  const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
  const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
  const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
  const ImVec2 size = ImGui::CalcTextSize(text.c_str());
  const ImVec2 pos(x / scale - size.x * 0.5f, y / scale - size.y);
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(pos.x - 3, pos.y - 1), ImVec2(pos.x + size.x + 3, pos.y + size.y + 1),
                                                IM_COL32(0, 0, 0, 140), 3.0f);
  ImGui::GetBackgroundDrawList()->AddText(pos, IM_COL32(255, 255, 255, 255), text.c_str());
}

}  // namespace

void DrawScene(Renderer& renderer, const Drawables& drawables, const ViewPose& camera, const ViewToggles& toggles,
               int width, int height) {
  // A height of 0 counts as 1 here, which keeps the aspect ratio finite.
  const engine::Mat4 viewProjection =
      ViewProjection(camera, static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  renderer.Begin(width, height, viewProjection);
  for (const Solid& s : drawables.solids) {
    s.shape == Solid::Shape::Box ? renderer.Box(s.model, s.color) : renderer.Sphere(s.model, s.color);
  }
  for (const Character& c : drawables.characters) DrawCharacter(renderer, c);
  if (toggles.ikTargets) {
    for (const Marker& m : drawables.ikTargets) {
      renderer.Sphere(glm::scale(glm::translate(engine::Mat4(1.0f), m.position), engine::Vec3(0.06f)), kIkColor);
    }
  }
  for (const PointCloud& p : drawables.particles) renderer.Points(p.points, p.size, p.color);

  renderer.SetDepthWrite(false);
  for (const Ribbon& r : drawables.ribbons) renderer.Ribbon(r.points, r.width, camera.position, r.color);
  if (toggles.triggers) {
    for (const Solid& s : drawables.triggers) {
      s.shape == Solid::Shape::Box ? renderer.Box(s.model, s.color) : renderer.Sphere(s.model, s.color);
    }
  }
  // The renderer lives on between frames, so the next frame's solids need depth writes back on.
  renderer.SetDepthWrite(true);

  for (const Character& c : drawables.characters) DrawLabel(viewProjection, c.head, c.name, width, height);
}

}  // namespace frontend
