#pragma once
// Tween: animates one property of an object from one value to another over time, addressed by
// its `id` ("Fade", "Scale", "IsOpen"). An object may carry several; Tweens.h acts on them by id.
//
// A tween waits `delay` seconds, then runs `duration` seconds per loop along its `ease`. `loops`
// counts the runs (0 and 1 both mean once; -1 repeats for ever); a Yoyo loop runs every second
// run backwards. Time is scaled game time unless `ignoreTimeScale`. Tweens advance in the UI step
// (UISystem) after the late hooks; a tween (re)started during a frame first advances in the next.
//
// States: Idle (never played, or killed), Playing, Paused, Completed.
//   Restart   from the start value, delay included; shows the start value at once
//   Play      starts an Idle tween (as Restart), resumes a Paused one
//   Pause     holds a Playing tween where it is
//   Complete  jumps a Playing or Paused tween to its final value, then runs `onComplete` and the
//             completion listeners (after the state is Completed, so they may restart it)
//   Kill      stops a Playing or Paused tween where it is, without completion
// A tween only advances while its component is enabled on an active object; disabling holds it.
// With `autoPlay` it restarts on its first frame, unless something has played it by then.
//
// The property's target is `target`, or this object when empty:
//   Alpha             its CanvasGroup's alpha, else its Image's colour alpha, else its Text's
//   Scale             its Transform's local scale
//   AnchoredPosition  its RectTransform's anchored position (x, y)
// Should the target be destroyed, the tween stops without completion.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/ui/Ease.h"
#include "engine/ui/TweenValue.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Time;
class UISystem;

enum class TweenProperty { Alpha, Scale, AnchoredPosition };
enum class TweenLoop { Restart, Yoyo };
enum class TweenState { Idle, Playing, Paused, Completed };

template <>
struct EnumNames<TweenProperty> {
  static constexpr std::pair<TweenProperty, std::string_view> kValues[] = {
      {TweenProperty::Alpha, "Alpha"}, {TweenProperty::Scale, "Scale"}, {TweenProperty::AnchoredPosition, "AnchoredPosition"}};
};
template <>
struct EnumNames<TweenLoop> {
  static constexpr std::pair<TweenLoop, std::string_view> kValues[] = {{TweenLoop::Restart, "Restart"}, {TweenLoop::Yoyo, "Yoyo"}};
};

class Tween : public Component {
 public:
  const std::string& Id() const { return id_; }
  TweenProperty Property() const { return property_; }
  TweenState State() const { return state_; }
  bool IsPlaying() const { return state_ == TweenState::Playing; }
  // Playing or Paused: started and neither completed nor killed.
  bool IsRunning() const { return state_ == TweenState::Playing || state_ == TweenState::Paused; }
  // Seconds since the last restart, delay included.
  double Elapsed() const { return elapsed_; }

  void Play();
  void Pause();
  void Restart();
  void Complete();
  void Kill();

  EventList& OnComplete() { return onComplete_; }
  ListenerList<>& CompleteListeners() { return completeListeners_; }

  // One UI step. Called by UISystem.
  void Step(const engine::Time& time);

  static void Reflect(TypeBuilder<Tween>& t);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;

  // Finds what the property lives on; false (logged) when there is nothing to animate.
  bool Bind();
  bool StillBound() const;
  Vec3 CurrentValue() const;
  void Apply(Vec3 value);
  Vec3 FinalValue() const;
  void Advance();
  void Finish();
  void Register();
  void Unregister();
  // The designer-facing by-id operations act on this tween's object.
  void RestartById(const std::string& id);
  void CompleteById(const std::string& id);

  std::string id_;
  TweenProperty property_ = TweenProperty::Alpha;
  Ref<GameObject> target_;
  TweenValue from_;
  TweenValue to_{Vec3(1.0f)};
  bool fromCurrent_ = false;  // start from the property's value at each restart instead of `from`
  float duration_ = 1.0f;
  float delay_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  TweenLoop loopType_ = TweenLoop::Restart;
  bool autoPlay_ = true;
  bool ignoreTimeScale_ = false;
  EventList onComplete_;
  ListenerList<> completeListeners_;

  TweenState state_ = TweenState::Idle;
  double elapsed_ = 0.0;
  Vec3 start_{0.0f};
  int64_t startedFrame_ = -1;
  int systemSlot_ = -1;  // index in the UI step's list while registered
  bool warnedNoSystem_ = false;
  Ref<CanvasGroup> group_;
  Ref<Image> image_;
  Ref<Text> text_;
  Ref<RectTransform> rect_;
  Ref<Transform> transform_;
};

}  // namespace engine
