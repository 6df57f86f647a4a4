#pragma once
// PathManager: the guidance line, a flat ribbon over the navigation-mesh route from the player to
// the active destination (a PathTarget), shown at pathAlpha for pathTime seconds and then faded
// out through the shared material's "_Alpha". Optionally a follow object runs along the route
// while the line is rebuilt every frame from the player's current position.
//
// The gate: FindPath does nothing while canFindPath is false. FindPath and AssignPath() close
// it; the end of a fade opens it (with the defaults about 2.55 s after the line was drawn). The
// argument-taking AssignPath and DeletePath are never gated.
//
// Choices left open:
//   - The first PathTarget is the first in scene order among active objects.
//   - pathTrail is the first ParticleSystem on followObject or below it, inactive ones included:
//     the follow object usually waits inactive until a run makes it active.
//   - A FindPath that starts a follow run stops the one still under way first, so the follow
//     object starts again from the first corner at followSpeed.
//   - AssignPath() without m_PlayerNode or m_TargetNode logs a warning and stops after making the
//     fresh, empty line: no query, no fade, and the gate stays as it was (closing it with no fade
//     to reopen it would block FindPath for good).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/nav/NavPath.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/assets/AssetRef.h"

namespace engine {
class World;
}

namespace game {

class PathTarget;

class PathManager : public engine::Component {
 public:
  // Designer fields.
  engine::Ref<engine::Transform> m_PlayerNode;
  engine::Ref<engine::Transform> m_TargetNode;
  float pathOffset = 0.0f;
  float pathWidth = 0.5f;
  float pathTime = 2.0f;
  float pathAlpha = 0.5f;
  float followSpeed = 5.0f;
  engine::Gradient GradientColor;
  engine::AssetRef<engine::Material> pathMaterial;
  engine::LineTextureMode textreMode = engine::LineTextureMode::Stretch;
  bool hasFollowTrail = false;
  engine::Ref<engine::GameObject> followObject;

  // Working state.
  std::vector<engine::Vec3> corners;  // of the last route found, raised by pathOffset
  engine::NavPath path;
  engine::Ref<engine::LineRenderer> pathLine;
  bool canFindPath = true;
  engine::Ref<engine::ParticleSystem> pathTrail;
  std::vector<engine::Ref<PathTarget>> pathtargets;

  // May be absent.
  static PathManager* Instance(engine::World& world);

  void InitPath();
  void FindPath();
  void AssignPath(engine::Transform& source, engine::Transform& destination);
  void AssignPath();
  void DeletePath();

  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<PathManager>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine ChangePathAlpha();
  engine::Routine FollowObject();
  // A new query from `from` to `to`; corners replaced (and raised) only when a route is found.
  void Query(engine::Vec3 from, engine::Vec3 to);
  void DrawCorners();
  void WriteAlpha(float value);

  size_t currentCorner = 0;
  engine::RoutineId followRun_;  // the follow run under way, if any
};

}  // namespace game
