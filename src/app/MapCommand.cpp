/*
 * Draws a scene as a top-down PNG, with an optional trace overlaid as coloured routes. Map loads
 * the scene, reduces its colliders to Footprint outlines and reads the trace through Routes. The
 * picture's bounds and scale come from the footprints alone, and routes are cut to those bounds by
 * Clipped. Everything is then painted onto one Canvas, later layers covering earlier ones, so the
 * order of the drawing loops decides what stays visible. Canvas holds the pixels in memory until
 * Write encodes them, and its shapes reach the buffer through the bounds check in Plot.
 */
#include "app/MapCommand.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "app/NavScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/files/AtomicFile.h"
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
  // Sizes round up so a partial pixel at the edge is kept, and are at least 1 so the buffer is not
  // empty. Pixels are three bytes each, row by row from the top, with no padding.
  Canvas(Vec2 min, Vec2 max, float pixelsPerMetre) : min_(min), scale_(pixelsPerMetre) {
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) * scale_)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) * scale_)));
    pixels_.resize(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0; i < pixels_.size(); i += 3) Set(i, kBackground, 1.0f);
  }
  // Z is flipped because picture rows count downwards. With min z at -12, 24 m of depth and 10
  // pixels per metre, z = 12 lands on y = 0 and z = -12 on y = 240, one past the last row, which
  // Plot drops.
  Vec2 ToPixel(Vec3 world) const {
    return {(world.x - min_.x) * scale_, static_cast<float>(height_) - (world.z - min_.y) * scale_};
  }
  void Plot(int x, int y, Rgb c, float alpha = 1.0f) {
    // Line, Disc and Fill rely on this check: Set itself indexes the buffer unchecked.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Set((static_cast<size_t>(y) * width_ + x) * 3, c, alpha);
  }
  // A convex polygon in pixels, filled.
  void Fill(const std::vector<Vec2>& poly, Rgb c, float alpha = 1.0f) {
    // Works row by row: finds where the outline crosses the middle of the pixel row and paints
    // between the outermost crossings. That is only right for convex shapes; a notch in a concave
    // one would be painted over.
    if (poly.size() < 3) return;
    float top = poly[0].y, bottom = poly[0].y;
    for (const Vec2& p : poly) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    if (!(bottom >= 0.0f && top < static_cast<float>(height_))) return;  // off the picture, or not finite
    // Limits the range before the casts below, since converting a float too large for int is
    // undefined.
    top = std::max(top, 0.0f), bottom = std::min(bottom, static_cast<float>(height_));
    for (int y = std::max(0, static_cast<int>(top)); y <= std::min(height_ - 1, static_cast<int>(bottom)); ++y) {
      const float sy = static_cast<float>(y) + 0.5f;
      float left = 1e9f, right = -1e9f;
      for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // An edge counts when exactly one end lies at or above the sample row. A vertex lying on
        // the row is therefore not counted twice, and horizontal edges are skipped, which keeps
        // the division below from dividing by zero.
        if ((a.y <= sy) == (b.y <= sy)) continue;
        const float x = a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x);
        left = std::min(left, x), right = std::max(right, x);
      }
      // If no edge crossed this row, left clamps to the width and right to 0, so the loop below
      // paints nothing.
      left = std::clamp(left, 0.0f, static_cast<float>(width_)), right = std::clamp(right, 0.0f, static_cast<float>(width_));
      // The right end is excluded: 2.4 to 5.6 paints columns 2 to 5. Neighbouring polygons sharing
      // an edge thus don't both blend the same pixel, which would show as a seam when alpha is
      // below 1.
      for (int x = static_cast<int>(std::lround(left)); x < static_cast<int>(std::lround(right)); ++x) {
        Plot(x, y, c, alpha);
      }
    }
  }
  void Line(Vec2 a, Vec2 b, Rgb c, float alpha = 1.0f) {
    // Samples lie at most one pixel apart, so the line has no gaps. A length of 10.2 gives 11
    // steps and 12 samples; the minimum of 1 avoids dividing by zero when both ends coincide. Work
    // grows with length, not with the visible part.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a))));
    for (int i = 0; i <= steps; ++i) {
      const Vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
      Plot(static_cast<int>(p.x), static_cast<int>(p.y), c, alpha);
    }
  }
  void Outline(const std::vector<Vec2>& poly, Rgb c, float alpha = 1.0f) {
    for (size_t i = 0; i < poly.size(); ++i) Line(poly[i], poly[(i + 1) % poly.size()], c, alpha);
  }
  float Scale() const { return scale_; }
  void Disc(Vec2 centre, float radius, Rgb c) {
    // Written as a negated "overlaps the picture" test so that a NaN centre, for which each
    // comparison is false, also returns here before the casts.
    if (!(centre.x + radius >= 0 && centre.y + radius >= 0 && centre.x - radius < width_ && centre.y - radius < height_)) {
      return;
    }
    for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y) {
      for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x) {
        if (glm::length(Vec2(static_cast<float>(x), static_cast<float>(y)) - centre) <= radius) Plot(x, y, c);
      }
    }
  }
  void Text(Vec2 at, const std::string& text, Rgb c, float alpha = 1.0f) {
    // Static, so calls share it and must not run at the same time; each call overwrites the
    // previous text's quads.
    static char buffer[60000];  // about 270 characters' quads
    // The font function takes a non-const char pointer, hence the terminated copy.
    std::vector<char> mutableText(text.begin(), text.end());
    mutableText.push_back('\0');
    const int quads = stb_easy_font_print(0, 0, mutableText.data(), nullptr, buffer, sizeof buffer);
    const auto* v = reinterpret_cast<const float*>(buffer);  // 4 vertices of x, y, z, colour
    for (int q = 0; q < quads; ++q) {
      // A vertex takes 16 bytes, the size of four floats, so a quad spans 16 floats and vertex k
      // starts at k * 4. The fourth slot holds colour bytes and is not read; the caller's colour
      // is used.
      const float* quad = v + q * 16;
      std::vector<Vec2> poly;
      for (int k = 0; k < 4; ++k) poly.emplace_back(at.x + quad[k * 4], at.y + quad[k * 4 + 1]);
      Fill(poly, c, alpha);
    }
  }
  // Encoded in memory and written through the checked atomic writer: stb's own file writer
  // reports no failed write, so a full disk would read as success.
  bool Write(const std::filesystem::path& file, std::string& error) const {
    std::vector<uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through context. It appends, so the output may arrive in several pieces.
    const auto append = [](void* context, void* data, int size) {
      auto* bytes = static_cast<std::vector<uint8_t>*>(context);
      bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (stbi_write_png_to_func(append, &png, width_, height_, 3, pixels_.data(), width_ * 3) == 0) {
      error = "the picture could not be encoded";
      return false;
    }
    return engine::AtomicFile::Replace(file, png, error);
  }

 private:
  // i is the byte index of the pixel's red value, not a pixel number. Alpha must stay within 0 to
  // 1 or the result can leave the byte range. At 0.5, red 240 over 40 gives 140.
  void Set(size_t i, Rgb c, float alpha) {
    const uint8_t rgb[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      pixels_[i + k] = static_cast<uint8_t>(std::lround(pixels_[i + k] * (1.0f - alpha) + rgb[k] * alpha));
    }
  }
  // World X and Z of the picture's bottom left corner; the y member holds Z.
  Vec2 min_;
  float scale_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

// A collider seen from above. The corners run around the outline, so they can go straight to Fill
// or Outline, and Map places a trigger's label at corners[3].
struct Footprint {
  std::vector<Vec3> corners;  // four, on the ground
  // World height of the highest point; compared with kFloorTop to tell floor from obstacle.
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
    // Solid colliders that are switched off are left out altogether, while triggers stay and are
    // marked inactive.
    if (!on && !c->isTrigger) continue;
    const engine::Collider::Geometry g = c->WorldGeometry();
    Vec3 half = g.halfExtents;
    // Spheres and capsules are treated as their enclosing boxes. A capsule of radius 0.5 and
    // height 2 along axis 1 gets half extents (0.5, 1, 0.5).
    if (g.kind != engine::Collider::ShapeKind::Box) {
      half = Vec3(g.radius);
      if (g.kind == engine::Collider::ShapeKind::Capsule) half[g.axis] = g.height * 0.5f;
    }
    const engine::Transform& t = c->GetTransform();
    const Vec3 centre = t.Position() + t.Rotation() * g.offset;
    Footprint f{{}, -1e9f, c->isTrigger, on, c->GetGameObject().Path()};
    for (const Vec2 s : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      // These corners lie in the box's middle plane, so a tilted box is drawn as that slice and
      // not as its full silhouette.
      f.corners.push_back(centre + t.Rotation() * Vec3(s.x * half.x, 0.0f, s.y * half.z));
    }
    // Any of the eight corners can be the highest once the box is rotated, so all are tried. The
    // bits of i choose the signs: i = 5 means +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
      f.top = std::max(f.top, (centre + t.Rotation() * corner).y);
    }
    found.push_back(std::move(f));
  }
  return found;
}

// The part of the segment a-b inside the box [min, max] (Liang-Barsky), or nothing.
std::optional<std::pair<Vec2, Vec2>> Clipped(Vec2 a, Vec2 b, Vec2 min, Vec2 max) {
  // Fractions along a-b between which the segment is inside; each side of the box can only narrow
  // them. From (-5, 0) to (5, 0) with a box of -2 to 2, enter becomes 0.3 and leave 0.7, giving
  // (-2, 0) to (2, 0).
  float enter = 0.0f, leave = 1.0f;
  const Vec2 d = b - a;
  for (int axis = 0; axis < 2; ++axis) {
    for (const auto& [p, q] : {std::pair{-d[axis], a[axis] - min[axis]}, std::pair{d[axis], max[axis] - a[axis]}}) {
      // The segment runs parallel to this side, so it is either wholly outside it or not limited
      // by it. This also handles a zero-length segment, which is returned unchanged when inside.
      if (p == 0.0f) {
        if (q < 0.0f) return std::nullopt;
        continue;
      }
      const float t = q / p;
      if (p < 0.0f) enter = std::max(enter, t);
      else leave = std::min(leave, t);
    }
  }
  // Equal values pass, so a segment that just touches a corner yields a single point.
  if (enter > leave) return std::nullopt;
  return std::pair{a + enter * d, a + leave * d};
}

// Watched objects' positions from a trace, in order, by object path.
std::map<std::string, std::vector<Vec3>> Routes(const std::filesystem::path& file, std::FILE* out) {
  std::map<std::string, std::vector<Vec3>> routes;
  std::ifstream in(file);
  // An unreadable trace yields no routes; Map still draws the scene and its exit code is
  // unaffected.
  if (!in) {
    std::fprintf(out, "%s: cannot be read\n", file.string().c_str());
    return routes;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // The false argument turns off exceptions, so a bad line comes back as discarded and the rest
    // of the trace is still read. A blank line counts as bad too.
    const auto record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded()) {
      std::fprintf(out, "%s:%d: not a JSON line; skipped\n", file.string().c_str(), number);
      continue;
    }
    // Other records (events, watches of other keys) carry no position.
    if (!record.is_object() || !record.contains("object") || !record.contains("position")) continue;
    const auto& object = record["object"];
    const auto& p = record["position"];
    const bool threeNumbers = p.is_array() && p.size() == 3 &&
                              std::all_of(p.begin(), p.end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (!object.is_string() || !threeNumbers) {
      std::fprintf(out, "%s:%d: expected \"object\" text and \"position\" [x, y, z] numbers; skipped\n",
                   file.string().c_str(), number);
      continue;
    }
    const Vec3 at(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
    // A value such as 1e300 is a valid JSON number but does not fit the float components of Vec3.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) {
      std::fprintf(out, "%s:%d: position out of range; skipped\n", file.string().c_str(), number);
      continue;
    }
    routes[object.get<std::string>()].push_back(at);
  }
  return routes;
}

}  // namespace

int Map(const MapOptions& options, std::FILE* out) {
  try {
    NavScene s(options.contentDir, options.scene, NavStart{options.level, std::nullopt});
    // With a level given, the world runs for one second before colliders are read, so the map
    // shows the state after that run.
    if (options.level) s.World().RunSeconds(1.0);
    engine::SceneGraph& graph = s.World().Graph();
    const std::vector<Footprint> footprints = Footprints(graph);
    const auto routes = options.traceFile.empty() ? std::map<std::string, std::vector<Vec3>>{} : Routes(options.traceFile, out);

    // Starts inside out so the first corner replaces both limits. If there are no footprints, min
    // stays above max, which the check below uses to choose a 20 m square.
    Vec2 min(1e9f), max(-1e9f);
    auto grow = [&](Vec3 p) { min = glm::min(min, Vec2(p.x, p.z)), max = glm::max(max, Vec2(p.x, p.z)); };
    for (const Footprint& f : footprints) for (const Vec3& c : f.corners) grow(c);
    // The picture covers the scene, not the routes: a trace is the player's file, and a point
    // thousands of metres out must not size the picture; routes are clipped to the scene.
    if (min.x > max.x) min = Vec2(-10.0f), max = Vec2(10.0f);
    // The margin also keeps the extent above zero for the division below.
    min -= Vec2(2.0f), max += Vec2(2.0f);
    constexpr float kMaxPixels = 8192.0f;
    const float extent = std::max(max.x - min.x, max.y - min.y);
    // The requested scale is raised to at least 1, then lowered if the longer side would exceed
    // the limit. A 2000 m extent at 20 pixels per metre would need 40000 pixels, so it is drawn at
    // 4.096.
    const float ppm = std::min(static_cast<float>(std::max(1, options.pixelsPerMetre)), kMaxPixels / extent);
    Canvas canvas(min, max, ppm);
    auto pixels = [&](const std::vector<Vec3>& points) {
      std::vector<Vec2> poly;
      for (const Vec3& p : points) poly.push_back(canvas.ToPixel(p));
      return poly;
    };

    // Floors go first, so the translucent mesh tints them, and solids follow opaque, hiding any
    // mesh beneath them.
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
      // Target discs are sized in metres and scale with the picture, unlike the route start marks,
      // which have a fixed radius of 3 pixels.
      canvas.Disc(at, 0.4f * ppm, kTarget);
      canvas.Text(at + Vec2(0.5f * ppm, -4.0f), t->GetGameObject().Name() +
                      (t->GetGameObject().ActiveInHierarchy() ? "" : " (inactive)"), kText);
    }
    size_t colour = 0;
    for (const auto& [name, route] : routes) {
      // Colours follow the map's alphabetical path order and repeat from the sixth route on.
      const Rgb c = kRoutes[colour++ % std::size(kRoutes)];
      for (size_t i = 1; i < route.size(); ++i) {
        // Clipping comes before Line, whose step count depends on the segment's length. A route
        // that leaves and returns is drawn as separate pieces.
        const auto inside = Clipped(Vec2(route[i - 1].x, route[i - 1].z), Vec2(route[i].x, route[i].z), min, max);
        if (!inside) continue;
        // The clipped points hold world Z in y, so it goes back into z for ToPixel.
        canvas.Line(canvas.ToPixel(Vec3(inside->first.x, 0.0f, inside->first.y)),
                    canvas.ToPixel(Vec3(inside->second.x, 0.0f, inside->second.y)), c);
      }
      const auto inScene = [&](Vec3 p) { return p.x >= min.x && p.x <= max.x && p.z >= min.y && p.z <= max.y; };
      if (!route.empty() && inScene(route.front())) {
        canvas.Disc(canvas.ToPixel(route.front()), 3.0f, c);
        canvas.Text(canvas.ToPixel(route.front()) + Vec2(5.0f, 5.0f), name, c);
      }
    }
    if (std::string error; !canvas.Write(options.outFile, error)) {
      std::fprintf(out, "%s: cannot be written: %s\n", options.outFile.string().c_str(), error.c_str());
      return 1;
    }
    // The collider count includes inactive triggers but not switched-off solids, and the route
    // count includes routes lying wholly outside the picture.
    std::fprintf(out, "%s: %s, %zu colliders, %d mesh polygons, %zu routes\n", options.outFile.string().c_str(),
                 s.Scene().Name().c_str(), footprints.size(), s.Nav().Mesh().PolygonCount(), routes.size());
    return 0;
  } catch (const engine::ContentError& e) {
    for (const auto& d : e.Diagnostics()) std::fprintf(out, "%s\n", d.ToString().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(out, "map: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
