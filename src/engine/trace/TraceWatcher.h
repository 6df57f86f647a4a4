#pragma once
// TraceWatcher: a sample of each watched object every Nth frame, at the end of the frame's late
// work, into the World's trace (JsonLinesTrace.h shows the line):
//   object    the path as given          position  world position [x, y, z]
//   rotation  world Euler degrees [x, y, z] (Z, then X, then Y)
//   active    active in hierarchy
// plus what the object's components add (Component::AddWatchFields). A path that finds no object
// gives a sample with "found": false, so a misspelt path shows at once. Paths are looked up as
// SceneSearch::FindCandidates takes them ("SCENE:PATH" for one scene); a bare name that several
// objects have is a warning, once per path, and the first of them is sampled.

#include <set>
#include <string>
#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class World;

class TraceWatcher final : public EngineSystem {
 public:
  // Paths name objects active or not. `every` >= 1.
  TraceWatcher(World& world, std::vector<std::string> paths, int every);
  void AfterLateUpdate(float deltaTime) override;

 private:
  World& world_;
  std::vector<std::string> paths_;
  int every_;
  std::set<std::string> warned_;  // paths already reported as ambiguous
};

}  // namespace engine
