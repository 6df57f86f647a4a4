#pragma once
// A headless world with the standard systems and a ward floor plan in scene text:
//   a 20 x 20 m floor centred on the origin, a wall along x = 0 from z = -10 to z = 6 (a doorway
//   at the north end, z 6..10), and a closed room (four walls) around (6, 0, -6).

#include <string>

#include "engine/nav/NavigationSystem.h"
#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"

namespace nav_test {

inline std::string Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz,
                       const std::string& extra = "") {
  auto f = [](float v) { return std::to_string(v); };
  return "  - name: " + name + "\n    transform: {position: [" + f(x) + ", " + f(y) + ", " + f(z) +
         "]}\n    components:\n      - BoxCollider: {size: [" + f(sx) + ", " + f(sy) + ", " + f(sz) + "]}\n" + extra;
}

inline std::string WardObjects() {
  return Box("Floor", 0, -0.5f, 0, 20, 1, 20) + Box("Wall", 0, 1.5f, -2, 0.4f, 3, 16) +
         Box("RoomN", 6, 1.5f, -4, 4, 3, 0.4f) + Box("RoomS", 6, 1.5f, -8, 4, 3, 0.4f) +
         Box("RoomE", 8, 1.5f, -6, 0.4f, 3, 4) + Box("RoomW", 4, 1.5f, -6, 0.4f, 3, 4);
}

class NavTest : public testing_support::WorldFixture {
 protected:
  NavTest() { AddSystems(); }
  // The standard systems; builds are waited for at the mesh's first use.
  void AddSystems() {
    engine::AddStandardSystems(World());
    Nav().SetBuilds(engine::NavigationSystem::Builds::Awaited);
  }
  engine::NavigationSystem& Nav() { return *engine::NavigationSystem::Of(World()); }
  void LoadWard(const std::string& extra = "") { LoadScene("Ward", "objects:\n" + WardObjects() + extra); }
};

}  // namespace nav_test
