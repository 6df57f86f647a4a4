#include "app/StopAccount.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "game/activities/Activity.h"
#include "game/activities/ActivityManager.h"
#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/DelayTriggerEvent.h"
#include "game/activities/EventTriggersDelay.h"
#include "game/activities/TriggerEvents.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/hub/GameManager.h"
#include "game/progress/PrefKeys.h"

namespace app {
namespace {

std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string ActivityLine(engine::World& world, const game::ActivityManager& manager) {
  const int level = game::ReadPref(world, game::PrefKeys::Activity);
  const game::Activity* current = manager.CurrentActivity();
  if (current && current->IsActiveAndEnabled()) {
    return "  activity: " + current->GetGameObject().Path() + " (Activity = " + std::to_string(level) + ")\n";
  }
  return "  activity: none active (Activity = " + std::to_string(level) + ")\n";
}

// Each conditional slot filled on `zone`, as "on enter -> Path".
std::string Slots(const game::TriggerEvents& zone) {
  std::string slots;
  if (const auto* events = zone.OnEnterConditionalEvents.Get()) slots += ", on enter -> " + events->GetGameObject().Path();
  if (const auto* events = zone.OnExitConditionalEvents.Get()) slots += ", on exit -> " + events->GetGameObject().Path();
  return slots;
}

std::string ArmedLines(engine::SceneGraph& graph, const engine::GameObject* player) {
  std::string lines;
  for (const game::ButtonEventsAssign* assign : graph.FindObjectsOfType<game::ButtonEventsAssign>()) {
    if (!assign->Armed()) continue;
    lines += "  armed: " + assign->Button->GetGameObject().Path() + " by " + assign->GetGameObject().Path();
    if (const auto* events = assign->ConditionalEvents.Get()) lines += ", then " + events->GetGameObject().Path();
    lines += "\n";
  }
  for (const game::TriggerEvents* zone : graph.FindObjectsOfType<game::TriggerEvents>()) {
    lines += "  zone: " + zone->GetGameObject().Path();
    if (player) {
      const float distance = glm::length(zone->GetTransform().Position() - player->GetTransform().Position());
      lines += ", " + Fixed(distance, 1) + " m from the player";
    }
    lines += Slots(*zone) + "\n";
  }
  return lines;
}

template <class T>
void AddDelays(engine::SceneGraph& graph, double now, std::string& lines) {
  for (const T* component : graph.FindObjectsOfType<T>()) {
    for (const game::PendingDelays::Delay& delay : component->RunningDelays()) {
      lines += "  waiting: " + component->Describe() + " " + delay.what + " in " + Fixed(std::max(0.0, delay.dueAt - now), 2) + " s\n";
    }
  }
}

// "dialogue: SPEAKER, N lines left (typing)" while a conversation is open.
std::string DialogueLine(engine::World& world) {
  const game::DialogueManager* dialogue = game::DialogueManager::Instance(world);
  if (!dialogue || !dialogue->IsDialoging()) return {};
  return "  dialogue: " + dialogue->SpeakerName() + ", " + std::to_string(dialogue->LinesLeft()) + " lines left (" +
         (dialogue->SentenceTyped() ? "typed" : "typing") + ")\n";
}

// "cutscene: PATH at T of D s" while the scene is in cutscene mode.
std::string CutsceneLine(engine::World& world) {
  const game::TimelineManager* cutscenes = game::TimelineManager::Instance(world);
  const engine::PlayableDirector* director = cutscenes ? cutscenes->playableDirector() : nullptr;
  if (!director || !cutscenes->IsTimelinePlaying()) return {};
  return "  cutscene: " + director->GetGameObject().Path() + " at " + Fixed(director->Time(), 2) + " of " +
         Fixed(director->Duration(), 2) + " s\n";
}

}  // namespace

std::string StopAccount(engine::World& world) {
  game::ActivityManager* manager = game::ActivityManager::Instance(world);
  if (!manager) return {};
  engine::SceneGraph& graph = world.Graph();
  const game::GameManager* hub = game::GameManager::Instance(world);
  const engine::GameObject* player = hub && hub->Player ? &hub->Player->GetGameObject() : nullptr;
  const double now = world.GetTime().GameTime();
  std::string lines = "Stop account at " + Fixed(now, 3) + " s (frame " + std::to_string(world.GetTime().FrameCount()) + "):\n";
  lines += ActivityLine(world, *manager);
  lines += DialogueLine(world) + CutsceneLine(world);
  lines += ArmedLines(graph, player);
  AddDelays<game::Activity>(graph, now, lines);
  AddDelays<game::DelayTriggerEvent>(graph, now, lines);
  AddDelays<game::EventTriggersDelay>(graph, now, lines);
  return lines;
}

void WriteStopAccount(engine::World& world, std::FILE* out) {
  const std::string account = StopAccount(world);
  std::fputs(account.c_str(), out);
}

}  // namespace app
