/*
 * Builds a plain-text account of the running level by querying its live objects. StopAccount
 * fetches the managers, the player and the game time once, then joins the text of one helper per
 * subject; a helper with nothing to tell adds nothing, so its lines drop out. Lines are indented
 * under a header and end in a newline, which lets the parts be joined without separators.
 * WriteStopAccount prints the result.
 */
#include "app/StopAccount.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/Time.h"
#include "engine/runtime/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavPath.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "game/actions/ActionTrigger.h"
#include "game/actions/HumanoidBehavior.h"
#include "game/activities/Activity.h"
#include "game/activities/ActivityManager.h"
#include "game/activities/ButtonEventsAssign.h"
#include "game/activities/DelayTriggerEvent.h"
#include "game/activities/EventTriggersDelay.h"
#include "game/activities/TriggerEvents.h"
#include "game/cutscenes/TimelineEvents.h"
#include "game/cutscenes/TimelineManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/hub/GameManager.h"
#include "game/navigation/AIController.h"
#include "game/progress/PrefKeys.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

// `value` in fixed notation: 3.14159 with 2 decimals gives "3.14". snprintf cuts the text at 31
// characters instead of overrunning the buffer.
std::string Fixed(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The stored Activity preference is printed in both cases, so a saved level that disagrees with
// the scene shows up. A current activity that is switched off counts as none.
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

// Buttons whose assignment is armed come first, then the trigger zones, whether or not their
// conditional slots are filled. `player` may be null, and the distances are then left out.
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
      // Straight line between the two positions, not a walking route and not the distance to the
      // zone's edge.
      const float distance = glm::length(zone->GetTransform().Position() - player->GetTransform().Position());
      lines += ", " + Fixed(distance, 1) + " m from the player";
    }
    lines += Slots(*zone) + "\n";
  }
  return lines;
}

// Works for a component type with RunningDelays() and Describe(). It appends to `lines` rather
// than returning text.
template <class T>
void AddDelays(engine::SceneGraph& graph, double now, std::string& lines) {
  for (const T* component : graph.FindObjectsOfType<T>()) {
    for (const game::PendingDelays::Delay& delay : component->RunningDelays()) {
      // A delay already due but still listed shows 0.00, not a negative time: with `now` at 12.5,
      // dueAt 14 gives 1.50 and dueAt 12.4 gives 0.00.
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

// There is no default case, so a compiler that checks enum switches can point out a new state;
// Stopped and an out-of-range value both end at the final return.
const char* StateName(engine::DirectorState state) {
  switch (state) {
    case engine::DirectorState::Playing: return "playing";
    case engine::DirectorState::Paused: return "paused";
    case engine::DirectorState::Stopped: break;
  }
  return "stopped";
}

// The object with a TimelineEvents that one of `director`'s activation tracks switches, if any:
// cutscene mode lasts exactly while that object is active.
const engine::GameObject* EventsObject(const engine::PlayableDirector& director, const engine::TimelineTrack** track) {
  // The first match in output order wins. `*track` is written only on a match, so callers read it
  // only when the result is not null.
  for (const engine::TimelineTrack& t : director.Outputs()) {
    if (t.kind != engine::TimelineTrackKind::Activation) continue;
    const engine::GameObject* bound = director.GetBinding(t.name);
    if (bound && bound->GetComponent<game::TimelineEvents>()) {
      *track = &t;
      return bound;
    }
  }
  return nullptr;
}

std::string DirectorTimes(const engine::PlayableDirector& director) {
  return " at " + Fixed(director.Time(), 2) + " of " + Fixed(director.Duration(), 2) + " s";
}

// The cutscene in progress, "cutscene: PATH at T of D s", with what holds it when its director no
// longer plays; then each other director that plays, "director: PATH playing at T of D s", with
// when its events track starts the cutscene when it has not yet.
std::string CutsceneLines(engine::World& world) {
  const game::TimelineManager* cutscenes = game::TimelineManager::Instance(world);
  const engine::PlayableDirector* current = cutscenes ? cutscenes->playableDirector() : nullptr;
  std::string lines;
  if (cutscenes && cutscenes->IsTimelinePlaying()) {
    // Cutscene mode without a director ends the text here, so other directors that play are not
    // listed.
    if (!current) return "  cutscene: on, with no director\n";
    lines = "  cutscene: " + current->GetGameObject().Path() + DirectorTimes(*current);
    if (current->State() != engine::DirectorState::Playing) {
      lines += ", director " + std::string(StateName(current->State()));
      const engine::TimelineTrack* track = nullptr;
      // An events object left active keeps cutscene mode on although its director no longer plays,
      // so it is named as what holds the cutscene.
      if (const engine::GameObject* events = EventsObject(*current, &track); events && events->ActiveInHierarchy()) {
        lines += " with its events object " + events->Path() + " still on";
      }
    }
    lines += "\n";
  }
  for (const engine::PlayableDirector* director : world.Graph().FindObjectsOfType<engine::PlayableDirector>()) {
    // Paused directors are listed as well; only stopped ones are passed over.
    if (director->State() == engine::DirectorState::Stopped) continue;
    // Already described above. `director` is not null here, so a match means that `cutscenes` is
    // not null either.
    if (director == current && cutscenes->IsTimelinePlaying()) continue;
    lines += "  director: " + director->GetGameObject().Path() + " " + StateName(director->State()) + DirectorTimes(*director);
    const engine::TimelineTrack* track = nullptr;
    if (const engine::GameObject* events = EventsObject(*director, &track); events && !events->ActiveInHierarchy()) {
      const engine::TimelineClip* next = nullptr;
      for (const engine::TimelineClip& clip : track->clips) {
        // Of the clips not yet over, the one that starts first is kept. With clips at 2-5 s and
        // 8-10 s, a director at 6 s gets the second.
        if (clip.end > director->Time() && (!next || clip.start < next->start)) next = &clip;
      }
      // A clip already under way counts from now: at 3 s, inside a clip of 2-5 s, the text says
      // 3.00 s.
      lines += ", waiting for its events track: " + events->Path() +
               (next ? " on at " + Fixed(std::max(next->start, director->Time()), 2) + " s" : " never on again");
    }
    lines += "\n";
  }
  return lines;
}

// "completion panel: PATH shown" once the level is complete.
std::string CompletionLine(engine::World& world) {
  const game::UIManager* hud = game::UIManager::Instance(world);
  const engine::GameObject* panel = hud ? hud->MissionCompletePanel.Get() : nullptr;
  if (!panel || !panel->ActiveInHierarchy()) return {};
  return "  completion panel: " + panel->Path() + " shown\n";
}

// Each character in the middle of an action: its animator is in (or fading into) the action's
// state. "action: PERFORMER ACTION by TRIGGER, normalized time N".
std::string ActionLines(engine::SceneGraph& graph) {
  std::string lines;
  for (const game::HumanoidBehavior* performer : graph.FindObjectsOfType<game::HumanoidBehavior>()) {
    const std::string& action = performer->ActionPerforming;
    const engine::Animator* animator = performer->m_Animator.Get();
    // The name "None" means no action, just as an empty one does.
    if (action.empty() || action == "None" || !animator || !animator->Controller()) continue;
    engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // During a fade into the action the current state is still the previous one, so the state
    // being faded to is tried too.
    if (!state.IsName(action) && animator->IsInTransition(0)) state = animator->GetNextAnimatorStateInfo(0);
    // The action is named but its state is neither playing nor being faded to, so the character is
    // not in the middle of it.
    if (!state.IsName(action)) continue;
    lines += "  action: " + performer->GetGameObject().Path() + " " + action;
    if (const game::ActionTrigger* trigger = performer->CurrentTrigger.Get()) lines += " by " + trigger->GetGameObject().Path();
    // Normalized time counts plays of the state: 0.50 is halfway, and a value above 1 means it has
    // run past its first end.
    lines += ", normalized time " + Fixed(state.normalizedTime, 2) + "\n";
  }
  return lines;
}

// Each non-player character: its target and how far it is, and how its agent gets on.
// "npc: PATH -> TARGET D m away, path STATUS, walking|arrived".
std::string NpcLines(engine::SceneGraph& graph) {
  std::string lines;
  for (const game::AIController* npc : graph.FindObjectsOfType<game::AIController>()) {
    lines += "  npc: " + npc->GetGameObject().Path();
    const engine::Transform* target = npc->target.Get();
    if (!target) {
      lines += ", no target\n";
      continue;
    }
    // Straight-line distance; the agent's RemainingDistance below is a separate figure, so the two
    // can differ.
    const float distance = glm::length(target->Position() - npc->GetTransform().Position());
    lines += " -> " + target->GetGameObject().Path() + " " + Fixed(distance, 1) + " m away";
    const engine::NavMeshAgent* agent = npc->agent.Get();
    if (!agent) {
      lines += ", no agent\n";
    } else if (!agent->IsActiveAndEnabled()) {
      // Reported before the path is looked at, since the character stands whatever its path says.
      lines += ", agent " + agent->GetGameObject().Path() + " switched off (it stands)\n";
    } else if (agent->PathPending()) {
      lines += ", path pending\n";
    } else {
      lines += ", path " + std::string(engine::NavPathStatusName(agent->PathStatus())) + ", " +
               Fixed(agent->RemainingDistance(), 1) + " m to go, " + (npc->ReachDestination() ? "arrived" : "walking") + "\n";
    }
  }
  return lines;
}

}  // namespace

std::string StopAccount(engine::World& world) {
  game::ActivityManager* manager = game::ActivityManager::Instance(world);
  // Having no ActivityManager is taken to mean that no level is loaded.
  if (!manager) return {};
  engine::SceneGraph& graph = world.Graph();
  const game::GameManager* hub = game::GameManager::Instance(world);
  // Null without a hub or a player; only the zone distances need it.
  const engine::GameObject* player = hub && hub->Player ? &hub->Player->GetGameObject() : nullptr;
  // Game time is the clock that the delays' `dueAt` is compared with.
  const double now = world.GetTime().GameTime();
  std::string lines = "Stop account at " + Fixed(now, 3) + " s (frame " + std::to_string(world.GetTime().FrameCount()) + "):\n";
  lines += ActivityLine(world, *manager);
  lines += CompletionLine(world) + DialogueLine(world) + CutsceneLines(world);
  lines += ActionLines(graph) + NpcLines(graph);
  lines += ArmedLines(graph, player);
  AddDelays<game::Activity>(graph, now, lines);
  AddDelays<game::DelayTriggerEvent>(graph, now, lines);
  AddDelays<game::EventTriggersDelay>(graph, now, lines);
  return lines;
}

// Prints nothing when no level is loaded, as the account is empty then.
void WriteStopAccount(engine::World& world, std::FILE* out) {
  const std::string account = StopAccount(world);
  std::fputs(account.c_str(), out);
}

}  // namespace app
