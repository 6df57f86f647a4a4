// Lint rule: a Camera clip of a director's timeline whose camera is not in the scene. The director
// looks the path up below its own object, then from the scene's roots, and plays the clip without
// a cut when neither holds a virtual camera there.

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Transform.h"
#include "engine/scene/LintScene.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"

namespace engine {
namespace {

void TimelineCameras(LintScene& scene) {
  for (const PlayableDirector* director : scene.All<PlayableDirector>()) {
    const std::vector<TimelineTrack>& tracks = director->Outputs();
    for (const TimelineTrack& track : tracks) {
      if (track.kind != TimelineTrackKind::Camera) continue;
      for (size_t c = 0; c < track.clips.size(); ++c) {
        const std::string& path = track.clips[c].camera;
        if (path.empty()) continue;  // refused when the timeline loads
        const Transform* at = director->GetTransform().Find(path);
        const GameObject* object = at ? &at->GetGameObject() : director->GetGameObject().Graph().Find(path, true);
        const std::string clip = "track '" + track.name + "' clip " + std::to_string(c) + " names camera '" + path + "'";
        if (!object) {
          scene.Warn(*director, "playableAsset", clip + ", but no object is there (below this one or from a root), so the clip cuts to nothing");
        } else if (!object->GetComponent<VirtualCamera>()) {
          scene.Warn(*director, "playableAsset", clip + ", but " + object->Path() + " has no VirtualCamera, so the clip cuts to nothing");
        }
      }
    }
  }
}
REGISTER_LINT_RULE(TimelineCameras);

}  // namespace
}  // namespace engine
