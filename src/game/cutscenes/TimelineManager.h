#pragma once
// TimelineManager: the gameplay scene's cutscene manager. Knows the director of the current (or
// last) cutscene and whether the scene is in cutscene mode, owns the HUD's skip button, and
// switches the player, the HUD and the camera brain between normal and cutscene mode.
//
// PlayFromTimelines(director): store it; activate its object (a TimelineEvents object on or
//   under it enters cutscene mode here, before playback); play; the skip button's only run-time
//   listener becomes SkipCutscene, so a press skips only this director.
// isTimeLine(status): IsTimelinePlaying = status; the director's object active = status (once a
//   director was played); the player's look-at IK enabled = !status; the player's handler
//   IsTimeLine(status); HUD focus = status; the brain updates per target (SmartUpdate) in
//   cutscene mode and on the physics step (FixedUpdate) after it, whatever it did before.
// SkipCutscene: the director jumps to 0.1 s (single precision, widened) before its end and
//   finishes from there; cutscene mode ends as the cutscene's own content ends it.
// Cutscene mode is entered and left only through isTimeLine (TimelineEvents calls it); the
// director's end does not end it. Start, skip and end are written to the log (the transcript).
//
// Instance is the plain form: it does not search, so before the manager is created no cutscene
// plays. The player's look-at IK is the first component registered as "LookAtIK" on the player's
// handler object or below it; a player without one has none switched.

#include "engine/reflect/ReflectFwd.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "game/hub/HubManager.h"

namespace game {

class TimelineHandler;

// Instance(world): the stored manager; absent before one was created.
class TimelineManager : public HubManager<TimelineManager, engine::InstanceRead::Plain> {
 public:
  static constexpr const char* kLookAtIK = "LookAtIK";
  static constexpr float kSkipBeforeEnd = 0.1f;

  bool InitFromGameManager = true;
  engine::Ref<engine::Button> SkipButton;

  engine::PlayableDirector* playableDirector() const { return playableDirector_.Get(); }
  bool IsTimelinePlaying() const { return isTimelinePlaying_; }

  void Init();
  void PlayFromTimelines(engine::PlayableDirector* director);
  void isTimeLine(bool status);
  void SkipButtonHandler(bool skippable);
  void SkipCutscene();

  // The first component registered as "LookAtIK" on `object` or below it; may be absent.
  static engine::Component* FindLookAtIK(engine::GameObject& object);

  void AddWatchFields(engine::TraceRecord& sample) const override;
  static void Reflect(engine::TypeBuilder<TimelineManager>& t);

 private:
  std::string DirectorName() const;

  // Set by Init; each may be absent.
  engine::Ref<TimelineHandler> player_;
  engine::Ref<engine::Component> lookAtIK_;
  engine::Ref<engine::PlayableDirector> playableDirector_;
  bool isTimelinePlaying_ = false;
};

}  // namespace game
