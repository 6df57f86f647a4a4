/*
 * On the frames that are due, turns each watched path into one trace sample: it looks the path up
 * in the scene graph, gathers fields from the first match and hands them to the World's trace.
 * Paths are searched afresh each time, so no object pointer is kept between frames.
 */
#include "engine/trace/TraceWatcher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {
std::array<float, 3> Triple(Vec3 v) { return {v.x, v.y, v.z}; }
}  // namespace

TraceWatcher::TraceWatcher(World& world, std::vector<std::string> paths, int every)
    : world_(world), paths_(std::move(paths)), every_(every < 1 ? 1 : every) {}

void TraceWatcher::AfterLateUpdate(float) {
  Trace& trace = world_.GetTrace();
  // With every_ at 3, frames 0, 3 and 6 are sampled; the constructor raises anything below 1 to 1,
  // which keeps this modulo from dividing by zero.
  if (!trace.On() || world_.GetTime().FrameCount() % every_ != 0) return;
  for (const std::string& path : paths_) {
    TraceRecord sample{0.0, 0, {}, {{"object", path}}};
    const std::vector<GameObject*> candidates = world_.Graph().FindCandidates(path, true);
    // Said once: the match set only grows while scenes are added, and a sample per frame would bury it.
    if (candidates.size() > 1 && warned_.insert(path).second) {
      Log::Warning("Watch '" + path + "': " + SceneSearch::AmbiguityNote(candidates));
    }
    if (GameObject* object = candidates.empty() ? nullptr : candidates.front()) {
      const Transform& transform = object->GetTransform();
      sample.fields.emplace_back("position", Triple(transform.Position()));
      sample.fields.emplace_back("rotation", Triple(transform.EulerAngles()));
      sample.fields.emplace_back("active", object->ActiveInHierarchy());
      for (const auto& component : object->Components()) component->AddWatchFields(sample);
    } else {
      sample.fields.emplace_back("found", false);
    }
    // Just the fields go on; the zero time and frame set above are left behind.
    trace.Sample(std::move(sample.fields));
  }
}

}  // namespace engine
