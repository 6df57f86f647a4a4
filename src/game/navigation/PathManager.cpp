/*
 * Queries a navigation route, draws it as a line object and fades that line through its material.
 * Every drawing path goes through AssignPath with two transforms, which replaces the line,
 * refreshes the corners and starts the fade routine. FindPath adds the choice of player and target
 * and may start a second routine that moves the follow object and rebuilds the line each frame.
 * The two routines run side by side: one writes the material's alpha, the other works on corners,
 * currentCorner and pathLine.
 */
#include "game/navigation/PathManager.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "game/navigation/PathTarget.h"

namespace game {

namespace {
// Serves both as the drop in alpha per write and as the seconds between writes, so the opacity
// falls by 1 per second. Changing it alters the smoothness of the fade, not its speed.
constexpr float kFadeStep = 0.05f;
constexpr float kCornerReached = 1.0f;  // m
}  // namespace

void PathManager::Reflect(engine::TypeBuilder<PathManager>& t) {
  t.about("Draws the guidance line from the player to the active PathTarget and fades it out")
      .field("m_PlayerNode", &PathManager::m_PlayerNode).about("Start of the line; FindPath sets it to the player")
      .field("m_TargetNode", &PathManager::m_TargetNode).about("Destination of AssignPath without arguments")
      .field("pathOffset", &PathManager::pathOffset).about("Height of the line above the route").unit("m").range(0.0f, 2.0f)
      .field("pathWidth", &PathManager::pathWidth).about("Width of the line").unit("m").range(0.0f, 5.0f)
      .field("pathTime", &PathManager::pathTime).about("How long the line shows before it fades").unit("s").range(0.0f, 30.0f)
      .field("pathAlpha", &PathManager::pathAlpha).about("Opacity the line shows at; the fade steps down by 0.05 every 0.05 s").unit("0..1").range(0.0f, 1.0f)
      .field("followSpeed", &PathManager::followSpeed).about("Speed of the follow object").unit("m/s").range(0.0f, 50.0f)
      .field("GradientColor", &PathManager::GradientColor).about("Colour of the line, applied while a follow run redraws it")
      .field("pathMaterial", &PathManager::pathMaterial).about("Material of the line; its _Alpha is faded")
      .field("textreMode", &PathManager::textreMode).about("How the line's texture runs along it")
      .field("hasFollowTrail", &PathManager::hasFollowTrail).about("FindPath also sends the follow object along the route")
      .field("followObject", &PathManager::followObject).about("Object (with a particle effect) that runs along the route")
      .op("InitPath", &PathManager::InitPath).about("Makes a fresh, empty line object")
      .op("FindPath", &PathManager::FindPath).about("Draws the line from the Player to the first active PathTarget (ignored until the last line faded)")
      .op("AssignPath", static_cast<void (PathManager::*)()>(&PathManager::AssignPath)).about("Draws the line from m_PlayerNode to m_TargetNode and closes the gate")
      .op("DeletePath", &PathManager::DeletePath).about("Removes the line at once");
}
REGISTER_COMPONENT(PathManager);

PathManager* PathManager::Instance(engine::World& world) {
  return engine::ManagerInstance<PathManager>::Searching(world.Graph());
}

void PathManager::Awake() { engine::ManagerInstance<PathManager>::Claim(*this); }

void PathManager::Start() { InitPath(); }

// Only redirects pathLine to the new object and does not remove an earlier one, so code that
// redraws calls DeletePath first. Otherwise the old line would stay in the scene with nothing here
// referring to it.
void PathManager::InitPath() {
  engine::GameObject& object = Graph().CreateObject("PathLine", GetGameObject().GetScene());
  engine::LineRenderer* line = object.AddComponent<engine::LineRenderer>();
  line->material = pathMaterial;
  line->textureMode = textreMode;
  // The ribbon faces along its object's Z axis, which the rotation below turns vertical; the two
  // settings only lay the line flat together.
  line->alignment = engine::LineAlignment::TransformZ;
  object.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // flat, face up
  line->castShadows = false;
  line->receiveShadows = false;
  pathLine = line;
  engine::GameObject* follow = followObject.Get();
  pathTrail = follow ? follow->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
}

// May be called when there is no line; clearing the reference then changes nothing.
void PathManager::DeletePath() {
  if (engine::LineRenderer* line = pathLine.Get()) Graph().DestroyImmediate(line->GetGameObject());
  pathLine = nullptr;
}

// The offset is added to a fresh copy of the route's corners, so it does not pile up when a follow
// run queries every frame. The corners inside path keep their original height.
void PathManager::Query(engine::Vec3 from, engine::Vec3 to) {
  engine::NavigationSystem* nav = engine::NavigationSystem::Of(World());
  path = nav ? nav->FindPath(from, to, -1) : engine::NavPath{};
  if (!path.Found()) return;  // the previous corners are drawn again
  corners = path.corners;
  for (engine::Vec3& c : corners) c.y += pathOffset;
}

void PathManager::DrawCorners() {
  engine::LineRenderer* line = pathLine.Get();
  if (!line) return;
  line->startWidth = pathWidth;
  line->endWidth = pathWidth;
  line->SetPositions(corners);
}

// The new line object must exist before DrawCorners, which does nothing without one, and the query
// must come before it so that the new route is drawn. The gate is left alone here; the callers
// that use it close it themselves.
void PathManager::AssignPath(engine::Transform& source, engine::Transform& destination) {
  DeletePath();
  InitPath();
  Query(source.Position(), destination.Position());
  DrawCorners();
  // A fade still running from an earlier line goes on: both write the one material.
  StartRoutine(ChangePathAlpha());
}

void PathManager::AssignPath() {
  engine::Transform* source = m_PlayerNode.Get();
  engine::Transform* destination = m_TargetNode.Get();
  if (!source || !destination) {
    DeletePath();
    InitPath();
    std::string message = "AssignPath: ";
    // A source that is set means the destination is the missing one. When both are missing, only
    // m_PlayerNode is named.
    message += source ? "m_TargetNode" : "m_PlayerNode";
    message += " is not set; no line is drawn";
    engine::Log::Warning(message, this);
    return;
  }
  AssignPath(*source, *destination);
  canFindPath = false;
  if (engine::ParticleSystem* trail = pathTrail.Get()) trail->Play();
}

void PathManager::FindPath() {
  // The returns below for a missing player or target come before the gate is closed, so the next
  // call can try again at once.
  if (!canFindPath) return;
  engine::GameObject* player = Graph().FindWithTag("Player");
  if (!player) {
    engine::Log::Error("No Player TAG Found", this);
    return;
  }
  std::vector<PathTarget*> found = Graph().FindObjectsOfType<PathTarget>();
  if (found.empty()) {
    engine::Log::Error("No Path Found", this);
    return;
  }
  // The follow run reads the front of this list and m_PlayerNode in each frame, so both are set
  // before it starts.
  pathtargets.assign(found.begin(), found.end());
  m_PlayerNode = &player->GetTransform();
  AssignPath(player->GetTransform(), found.front()->GetTransform());
  if (hasFollowTrail && followObject) {
    // One run at a time: two would share currentCorner and both move the follow object.
    StopRoutine(followRun_);
    // Started after AssignPath because the run takes its starting point and its first goal from
    // the corners queried there.
    followRun_ = StartRoutine(FollowObject());
  }
  canFindPath = false;
  if (engine::ParticleSystem* trail = pathTrail.Get()) trail->Play();
}

void PathManager::WriteAlpha(float value) {
  // The alpha lives in the material rather than in the line object, so a line rebuilt in mid-fade
  // keeps the current opacity.
  if (const engine::Material* material = pathMaterial.Get()) material->SetFloat("_Alpha", value);
}

// pathAlpha is read once at the start, so a later change affects only the next fade. With
// pathAlpha 0 the loop still runs once: it writes 0, then the value drops to -0.05f, which as a
// double lies just below -0.05 and ends it.
engine::Routine PathManager::ChangePathAlpha() {
  float alphaVal = pathAlpha;
  WriteAlpha(alphaVal);
  co_await engine::WaitForSeconds(pathTime);
  // Single-precision steps compared in double: from 0.5 this writes 0.5 ... 0.05 and a last value
  // a hair off zero, eleven writes.
  while (static_cast<double>(alphaVal) > -0.05) {
    co_await engine::WaitForSeconds(kFadeStep);
    WriteAlpha(alphaVal);
    alphaVal -= kFadeStep;
  }
  canFindPath = true;
}

engine::Routine PathManager::FollowObject() {
  // The object is placed on corner 0, so its first goal is corner 1. The index wraps to 0 after
  // the last corner, and that ends the loop: with three corners it goes 1, 2, 0.
  currentCorner = 1;
  engine::GameObject* follow = followObject.Get();
  if (follow && corners.size() >= 2) {
    follow->GetTransform().SetPosition(corners[0]);
    follow->SetActive(true);
    while (currentCorner != 0) {
      // Fetched again after each wait, since the object may have been destroyed between frames.
      follow = followObject.Get();
      // The corners are those of the current frame: a shorter route ends the run.
      if (!follow || currentCorner >= corners.size()) break;
      engine::Transform& t = follow->GetTransform();
      t.SetPosition(engine::MoveTowards(t.Position(), corners[currentCorner], followSpeed * Time().DeltaTime()));
      // A corner counts as reached from under 1 m away, so the object cuts corners slightly and
      // may stop short of the last one.
      if (engine::Distance(t.Position(), corners[currentCorner]) < kCornerReached) {
        currentCorner = (currentCorner + 1) % corners.size();
      }
      DeletePath();
      InitPath();
      engine::Transform* player = m_PlayerNode.Get();
      PathTarget* target = pathtargets.empty() ? nullptr : pathtargets.front().Get();
      // If no route is found, the corners of the previous frame stay and both the line and the
      // follow object go on using them.
      if (player && target) Query(player->Position(), target->GetTransform().Position());
      DrawCorners();
      // Has to be repeated in each frame, because the line object is new and InitPath does not set
      // its colour.
      if (engine::LineRenderer* line = pathLine.Get()) line->colorGradient = GradientColor;
      co_await engine::NextFrame();
    }
  }
  // Reached when the route is finished, cut short or has fewer than two corners. The follow object
  // is left active where it ended.
  if (engine::ParticleSystem* trail = pathTrail.Get()) trail->Stop();
}

void PathManager::AddWatchFields(engine::TraceRecord& sample) const {
  std::ostringstream text;
  // The stream position is still 0 before the first corner, so separators appear only between
  // corners, as in "0 0 1; 2 0 3".
  for (const engine::Vec3& c : corners) text << (text.tellp() > 0 ? "; " : "") << c.x << ' ' << c.y << ' ' << c.z;
  sample.fields.emplace_back("PathManager.corners", text.str());
  if (const engine::Material* material = pathMaterial.Get()) {
    sample.fields.emplace_back("PathManager.alpha", static_cast<double>(material->GetFloat("_Alpha")));
  }
}

}  // namespace game
