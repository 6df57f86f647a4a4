#include "app/MapCommand.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/NavScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/World.h"
#include "game/navigation/PathTarget.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBackground{40, 40, 46}, kFloor{200, 200, 190}, kSolid{60, 60, 70}, kMesh{70, 130, 220},
    kTrigger{240, 150, 40}, kTarget{60, 200, 90}, kText{20, 20, 20};
constexpr Rgb kRoutes[] = {{230, 60, 60}, {250, 220, 60}, {200, 80, 220}, {60, 220, 220}, {255, 255, 255}};
// Boxes whose top is this low count as floor.
constexpr float kFloorTop = 0.3f;

// A picture of the XZ plane seen from above: +X right, +Z up.
class Canvas {
 public:
  Canvas(Vec2 min, Vec2 max, int pixelsPerMetre) : min_(min), scale_(static_cast<float>(pixelsPerMetre)) {
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) * scale_)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) * scale_)));
    pixels_.resize(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0; i < pixels_.size(); i += 3) Set(i, kBackground, 1.0f);
  }
  Vec2 ToPixel(Vec3 world) const {
    return {(world.x - min_.x) * scale_, static_cast<float>(height_) - (world.z - min_.y) * scale_};
  }
  void Plot(int x, int y, Rgb c, float alpha = 1.0f) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Set((static_cast<size_t>(y) * width_ + x) * 3, c, alpha);
  }
  // A convex polygon in pixels, filled.
  void Fill(const std::vector<Vec2>& poly, Rgb c, float alpha = 1.0f) {
    if (poly.size() < 3) return;
    float top = poly[0].y, bottom = poly[0].y;
    for (const Vec2& p : poly) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    for (int y = std::max(0, static_cast<int>(top)); y <= std::min(height_ - 1, static_cast<int>(bottom)); ++y) {
      const float sy = static_cast<float>(y) + 0.5f;
      float left = 1e9f, right = -1e9f;
      for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        if ((a.y <= sy) == (b.y <= sy)) continue;
        const float x = a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x);
        left = std::min(left, x), right = std::max(right, x);
      }
      for (int x = std::max(0, static_cast<int>(std::lround(left))); x < std::min(width_, static_cast<int>(std::lround(right))); ++x) {
        Plot(x, y, c, alpha);
      }
    }
  }
  void Line(Vec2 a, Vec2 b, Rgb c, float alpha = 1.0f) {
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a))));
    for (int i = 0; i <= steps; ++i) {
      const Vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
      Plot(static_cast<int>(p.x), static_cast<int>(p.y), c, alpha);
    }
  }
  void Outline(const std::vector<Vec2>& poly, Rgb c, float alpha = 1.0f) {
    for (size_t i = 0; i < poly.size(); ++i) Line(poly[i], poly[(i + 1) % poly.size()], c, alpha);
  }
  void Disc(Vec2 centre, float radius, Rgb c) {
    for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y) {
      for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x) {
        if (glm::length(Vec2(static_cast<float>(x), static_cast<float>(y)) - centre) <= radius) Plot(x, y, c);
      }
    }
  }
  void Text(Vec2 at, const std::string& text, Rgb c, float alpha = 1.0f) {
    static char buffer[60000];  // about 270 characters' quads
    std::vector<char> mutableText(text.begin(), text.end());
    mutableText.push_back('\0');
    const int quads = stb_easy_font_print(0, 0, mutableText.data(), nullptr, buffer, sizeof buffer);
    const auto* v = reinterpret_cast<const float*>(buffer);  // 4 vertices of x, y, z, colour
    for (int q = 0; q < quads; ++q) {
      const float* quad = v + q * 16;
      std::vector<Vec2> poly;
      for (int k = 0; k < 4; ++k) poly.emplace_back(at.x + quad[k * 4], at.y + quad[k * 4 + 1]);
      Fill(poly, c, alpha);
    }
  }
  bool Write(const std::filesystem::path& file) const {
    return stbi_write_png(file.string().c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
  }

 private:
  void Set(size_t i, Rgb c, float alpha) {
    const uint8_t rgb[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      pixels_[i + k] = static_cast<uint8_t>(std::lround(pixels_[i + k] * (1.0f - alpha) + rgb[k] * alpha));
    }
  }
  Vec2 min_;
  float scale_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

struct Footprint {
  std::vector<Vec3> corners;  // four, on the ground
  float top = 0.0f;
  bool trigger = false;
  bool active = true;
  std::string name;
};

std::vector<Footprint> Footprints(engine::SceneGraph& graph) {
  std::vector<Footprint> found;
  // Trigger zones waiting for a mission step are drawn too, faintly: the map shows the whole level.
  for (engine::Collider* c : graph.FindObjectsOfType<engine::Collider>(true)) {
    const bool on = c->GetGameObject().ActiveInHierarchy() && c->Enabled();
    if (!on && !c->isTrigger) continue;
    const engine::Collider::Geometry g = c->WorldGeometry();
    Vec3 half = g.halfExtents;
    if (g.kind != engine::Collider::ShapeKind::Box) {
      half = Vec3(g.radius);
      if (g.kind == engine::Collider::ShapeKind::Capsule) half[g.axis] = g.height * 0.5f;
    }
    const engine::Transform& t = c->GetTransform();
    const Vec3 centre = t.Position() + t.Rotation() * g.offset;
    Footprint f{{}, -1e9f, c->isTrigger, on, c->GetGameObject().Path()};
    for (const Vec2 s : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      f.corners.push_back(centre + t.Rotation() * Vec3(s.x * half.x, 0.0f, s.y * half.z));
    }
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      f.top = std::max(f.top, (centre + t.Rotation() * corner).y);
    }
    found.push_back(std::move(f));
  }
  return found;
}

// Watched objects' positions from a trace, in order, by object path.
std::map<std::string, std::vector<Vec3>> Routes(const std::filesystem::path& file, std::FILE* out) {
  std::map<std::string, std::vector<Vec3>> routes;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(out, "%s: cannot be read\n", file.string().c_str());
    return routes;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded()) {
      std::fprintf(out, "%s:%d: not a JSON line; skipped\n", file.string().c_str(), number);
      continue;
    }
    if (!record.is_object() || !record.contains("object") || !record.contains("position")) continue;
    const auto& p = record["position"];
    if (!record["object"].is_string() || !p.is_array() || p.size() != 3 || !p[0].is_number()) continue;
    routes[record["object"].get<std::string>()].emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  }
  return routes;
}

}  // namespace

int Map(const MapOptions& options, std::FILE* out) {
  try {
    NavScene s(options.contentDir, options.scene, NavStart{options.level, std::nullopt});
    if (options.level) s.World().RunSeconds(1.0);
    engine::SceneGraph& graph = s.World().Graph();
    const std::vector<Footprint> footprints = Footprints(graph);
    const auto routes = options.traceFile.empty() ? std::map<std::string, std::vector<Vec3>>{} : Routes(options.traceFile, out);

    Vec2 min(1e9f), max(-1e9f);
    auto grow = [&](Vec3 p) { min = glm::min(min, Vec2(p.x, p.z)), max = glm::max(max, Vec2(p.x, p.z)); };
    for (const Footprint& f : footprints) for (const Vec3& c : f.corners) grow(c);
    for (const auto& [name, route] : routes) for (const Vec3& p : route) grow(p);
    if (min.x > max.x) min = Vec2(-10.0f), max = Vec2(10.0f);
    min -= Vec2(2.0f), max += Vec2(2.0f);
    constexpr float kMaxPixels = 8192.0f;
    const int ppm = std::clamp(options.pixelsPerMetre, 1, static_cast<int>(kMaxPixels / std::max(max.x - min.x, max.y - min.y)) + 1);
    Canvas canvas(min, max, ppm);
    auto pixels = [&](const std::vector<Vec3>& points) {
      std::vector<Vec2> poly;
      for (const Vec3& p : points) poly.push_back(canvas.ToPixel(p));
      return poly;
    };

    for (const Footprint& f : footprints) if (!f.trigger && f.top <= kFloorTop) canvas.Fill(pixels(f.corners), kFloor);
    for (const auto& poly : s.Nav().Mesh().Polygons()) canvas.Fill(pixels(poly), kMesh, 0.45f);
    for (const Footprint& f : footprints) if (!f.trigger && f.top > kFloorTop) canvas.Fill(pixels(f.corners), kSolid);
    for (const Footprint& f : footprints) {
      if (!f.trigger) continue;
      const float alpha = f.active ? 1.0f : 0.5f;
      canvas.Outline(pixels(f.corners), kTrigger, alpha);
      canvas.Text(canvas.ToPixel(f.corners[3]) + Vec2(3.0f, 3.0f), f.name, kTrigger, alpha);
    }
    for (const game::PathTarget* t : graph.FindObjectsOfType<game::PathTarget>(true)) {
      const Vec2 at = canvas.ToPixel(t->GetTransform().Position());
      canvas.Disc(at, 0.4f * static_cast<float>(ppm), kTarget);
      canvas.Text(at + Vec2(0.5f * static_cast<float>(ppm), -4.0f), t->GetGameObject().Name() +
                      (t->GetGameObject().ActiveInHierarchy() ? "" : " (inactive)"), kText);
    }
    size_t colour = 0;
    for (const auto& [name, route] : routes) {
      const Rgb c = kRoutes[colour++ % std::size(kRoutes)];
      for (size_t i = 1; i < route.size(); ++i) canvas.Line(canvas.ToPixel(route[i - 1]), canvas.ToPixel(route[i]), c);
      if (!route.empty()) {
        canvas.Disc(canvas.ToPixel(route.front()), 3.0f, c);
        canvas.Text(canvas.ToPixel(route.front()) + Vec2(5.0f, 5.0f), name, c);
      }
    }
    if (!canvas.Write(options.outFile)) {
      std::fprintf(out, "%s: cannot be written\n", options.outFile.string().c_str());
      return 1;
    }
    std::fprintf(out, "%s: %s, %zu colliders, %d mesh polygons, %zu routes\n", options.outFile.string().c_str(),
                 s.Scene().Name().c_str(), footprints.size(), s.Nav().Mesh().PolygonCount(), routes.size());
    return 0;
  } catch (const engine::ContentError& e) {
    for (const auto& d : e.Diagnostics()) std::fprintf(out, "%s\n", d.ToString().c_str());
    return 1;
  }
}

}  // namespace app
