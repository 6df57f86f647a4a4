/*
 * Moves an alpha, a scale or an anchored position along an eased curve, one UI step at a time.
 * Restart resolves the target into refs, fixes the start value and registers with the UISystem.
 * From then on Step adds the frame's time and Advance turns the total into a value that Apply
 * writes. Each value is worked out from the total elapsed time, not from the value before it. A
 * tween holds a slot in the system's list only while it is Playing and enabled, so changes of
 * state or enablement go through Register and Unregister.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Tween::Reflect(TypeBuilder<Tween>& t) {
  t.about("Animates one property (alpha, scale, anchored position) from one value to another over time")
      .field("id", &Tween::id_).about("Name the by-id operations find the tween by (\"Fade\", \"Scale\")")
      .field("property", &Tween::property_).about("What is animated: Alpha, Scale or AnchoredPosition")
      .field("target", &Tween::target_).about("Object whose property is animated; this object when empty")
      .field("from", &Tween::from_).about("Start value: a number for Alpha, a list for Scale and AnchoredPosition")
      .field("to", &Tween::to_).about("Final value, in the same form as from")
      .field("fromCurrent", &Tween::fromCurrent_).about("Start from the property's value at each restart instead of from")
      .field("duration", &Tween::duration_).about("Length of one run").unit("s").range(0.0f, 60.0f)
      .field("delay", &Tween::delay_).about("Wait before the first run").unit("s").range(0.0f, 60.0f)
      .field("ease", &Tween::ease_).about("Shape of the motion over a run")
      .field("loops", &Tween::loops_).about("Number of runs: 0 and 1 mean once, -1 repeats for ever").range(-1.0f, 100.0f)
      .field("loopType", &Tween::loopType_).about("Restart runs every loop forwards; Yoyo runs every second one backwards")
      .field("autoPlay", &Tween::autoPlay_).about("Restart on the first frame unless something played it before")
      .field("ignoreTimeScale", &Tween::ignoreTimeScale_).about("Run in real time, unaffected by pause and time scale")
      .field("onComplete", &Tween::onComplete_).about("Runs when the tween reaches its final value")
      .op("Play", &Tween::Play).about("Starts an idle tween from the start, or resumes a paused one")
      .op("Pause", &Tween::Pause).about("Holds a playing tween where it is")
      .op("Restart", &Tween::Restart).about("Starts again from the start value, delay included")
      .op("Complete", &Tween::Complete).about("Jumps to the final value and runs onComplete")
      .op("Kill", &Tween::Kill).about("Stops where it is, without completing")
      .op("RestartById", &Tween::RestartById).about("Restarts every tween on this object with the given id")
      .op("CompleteById", &Tween::CompleteById).about("Completes every tween on this object with the given id");
}
REGISTER_COMPONENT(Tween);

// The Idle test leaves alone a tween that another component has already started, paused or
// completed.
void Tween::Start() {
  if (autoPlay_ && state_ == TweenState::Idle) Restart();
}

// The state survives a disable, so a Playing tween picks up at the same elapsed time. This also
// registers a tween that was started while disabled, when Register turned it away.
void Tween::OnEnable() {
  if (state_ == TweenState::Playing) Register();
}

void Tween::OnDisable() { Unregister(); }

// A Completed tween matches neither branch and stays as it is; it takes Restart to run it again.
// Resuming keeps elapsed_ and the bound refs.
void Tween::Play() {
  if (state_ == TweenState::Idle) {
    Restart();
  } else if (state_ == TweenState::Paused) {
    state_ = TweenState::Playing;
    Register();
  }
}

void Tween::Pause() {
  if (state_ != TweenState::Playing) return;
  state_ = TweenState::Paused;
  Unregister();
}

void Tween::Restart() {
  // Binding comes first because CurrentValue and Apply go through the refs it sets. On failure
  // Kill also takes a tween that was already playing off the list.
  if (!Bind()) {
    Kill();
    return;
  }
  // Kept apart from from_ so the configured value is never overwritten. With fromCurrent_, a fade
  // to 0 restarted when alpha stands at 0.4 runs from 0.4 to 0.
  start_ = fromCurrent_ ? CurrentValue() : from_.value;
  elapsed_ = 0.0;
  // Step skips this frame, so the start value is shown for a frame before time begins to count,
  // even if the UI step has yet to run.
  startedFrame_ = Graph().GetTime().FrameCount();
  state_ = TweenState::Playing;
  Apply(start_);
  Register();
}

void Tween::Complete() {
  if (IsRunning()) Finish();
}

void Tween::Kill() {
  state_ = TweenState::Idle;
  Unregister();
}

void Tween::RestartById(const std::string& id) { Tweens::Restart(GetGameObject(), id); }

void Tween::CompleteById(const std::string& id) { Tweens::Complete(GetGameObject(), id); }

void Tween::Step(const engine::Time& time) {
  if (state_ != TweenState::Playing || time.FrameCount() == startedFrame_) return;
  if (!StillBound()) {
    Kill();
    return;
  }
  // Delay and runs share this one clock; Advance separates them.
  elapsed_ += ignoreTimeScale_ ? time.UnscaledDeltaTime() : time.DeltaTime();
  Advance();
}

// Maps elapsed time to a run and a place in it. With delay 0.5, duration 2 and elapsed 3.0, active
// is 2.5, cycle is 1 and f is 0.25; a Yoyo tween plays run 1 backwards, so f becomes 0.75.
void Tween::Advance() {
  const double active = elapsed_ - delay_;
  if (active < 0.0) return;
  // Avoids dividing by zero below. A tween without length finishes as soon as its delay is over,
  // even with loops_ at -1.
  if (duration_ <= 0.0f) {
    Finish();
    return;
  }
  const double cycle = std::floor(active / duration_);
  // Cycles count from 0, so three loops run as cycles 0 to 2 and end at 3. The max makes 0 loops
  // behave as 1, and a negative count skips the test and never ends.
  if (loops_ >= 0 && cycle >= std::max(loops_, 1)) {
    Finish();
    return;
  }
  float f = static_cast<float>((active - cycle * duration_) / duration_);
  if (loopType_ == TweenLoop::Yoyo && std::fmod(cycle, 2.0) == 1.0) f = 1.0f - f;
  Apply(start_ + (to_.value - start_) * Eased(ease_, f));
}

// A Yoyo tween with an even number of runs ends on a backward one: with 2 loops it goes to to_ and
// back, so it rests at start_.
Vec3 Tween::FinalValue() const {
  const bool endsBackwards = loopType_ == TweenLoop::Yoyo && loops_ >= 2 && loops_ % 2 == 0;
  return endsBackwards ? start_ : to_.value;
}

// The exact final value is written here because the last step seldom lands on the end of a run.
// Unregistering must come before the callbacks: if one restarts this tween, Register needs the
// slot free to add it again, and a later Unregister would drop the new run.
void Tween::Finish() {
  Apply(FinalValue());
  state_ = TweenState::Completed;
  Unregister();
  onComplete_.Invoke();
  completeListeners_.Invoke();
}

bool Tween::Bind() {
  // Generation 0 marks a target that was never set and means this object. A handle that was set
  // but no longer resolves gives null, which is reported below instead of falling back to this
  // object.
  GameObject* object = target_.GetHandle().generation != 0 ? target_.Get() : &GetGameObject();
  // Refs from an earlier bind must go, since Apply writes the alpha of each of the three that is
  // set and StillBound accepts any one of them.
  group_.Reset();
  image_.Reset();
  text_.Reset();
  rect_.Reset();
  transform_.Reset();
  if (!object) {
    Log::Warning("Tween '" + id_ + "' cannot play: its target was destroyed", this);
    return false;
  }
  switch (property_) {
    case TweenProperty::Alpha:
      group_ = Ref<CanvasGroup>(object->GetComponent<CanvasGroup>());
      if (!group_) image_ = Ref<Image>(object->GetComponent<Image>());
      if (!group_ && !image_) text_ = Ref<Text>(object->GetComponent<Text>());
      break;
    case TweenProperty::Scale:
      transform_ = Ref<Transform>(&object->GetTransform());
      break;
    case TweenProperty::AnchoredPosition:
      rect_ = Ref<RectTransform>(object->GetComponent<RectTransform>());
      break;
  }
  if (StillBound()) return true;
  // Scale needs no wording of its own, because its ref comes from the object's own Transform and
  // is set whenever the object exists.
  const char* needs = property_ == TweenProperty::Alpha ? "a CanvasGroup, Image or Text" : "a RectTransform";
  Log::Warning("Tween '" + id_ + "' cannot play: " + object->Path() + " has no " + needs, this);
  return false;
}

bool Tween::StillBound() const {
  switch (property_) {
    case TweenProperty::Alpha: return group_ || image_ || text_;
    case TweenProperty::Scale: return static_cast<bool>(transform_);
    case TweenProperty::AnchoredPosition: return static_cast<bool>(rect_);
  }
  return false;
}

// Alpha is spread over all three components so that it interpolates like the vector properties;
// Apply reads back only x.
Vec3 Tween::CurrentValue() const {
  switch (property_) {
    case TweenProperty::Alpha:
      if (group_) return Vec3(group_->Alpha());
      if (image_) return Vec3(image_->Alpha());
      return text_ ? Vec3(text_->Alpha()) : Vec3(0.0f);
    case TweenProperty::Scale: return transform_ ? transform_->LocalScale() : Vec3(1.0f);
    case TweenProperty::AnchoredPosition: return rect_ ? Vec3(rect_->AnchoredPosition(), 0.0f) : Vec3(0.0f);
  }
  return Vec3(0.0f);
}

void Tween::Apply(Vec3 value) {
  switch (property_) {
    case TweenProperty::Alpha:
      if (CanvasGroup* g = group_.Get()) g->SetAlpha(value.x);
      if (Image* i = image_.Get()) i->SetAlpha(value.x);
      if (Text* t = text_.Get()) t->SetAlpha(value.x);
      break;
    case TweenProperty::Scale:
      if (Transform* t = transform_.Get()) t->SetLocalScale(value);
      break;
    case TweenProperty::AnchoredPosition:
      if (RectTransform* r = rect_.Get()) r->SetAnchoredPosition(Vec2(value));
      break;
  }
}

void Tween::Register() {
  // The slot test keeps a restarted Playing tween from being listed twice. A disabled tween is
  // left to OnEnable.
  if (systemSlot_ >= 0 || !IsActiveAndEnabled()) return;
  if (UISystem* system = UISystem::Of(World())) {
    system->Add(*this);
  } else if (!warnedNoSystem_) {
    // Logged once per tween, as each restart or enable would come through here again.
    warnedNoSystem_ = true;
    Log::Error("Tween '" + id_ + "' cannot run: the world has no UISystem (add one with World::AddSystem<UISystem>)", this);
  }
}

void Tween::Unregister() {
  if (systemSlot_ < 0) return;
  if (UISystem* system = UISystem::Of(World())) system->Remove(*this);
  // Cleared here too, for when the world no longer has a system to do it in Remove.
  systemSlot_ = -1;
}

}  // namespace engine
