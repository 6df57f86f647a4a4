#pragma once
// UISystem: the user interface's per-frame step, run by the frame loop after the late hooks.
// Each frame it moves every enabled scroll rectangle (unscaled time), then advances every playing
// tween, in the order they registered. Components register themselves while they need stepping;
// one registered during a step waits for the next.
//
// The World owns it: world.AddSystem<UISystem>(world.GetTime()), before any scene loads, since
// components register as they are enabled. Tweens and scroll rectangles enabled in a world
// without one log an error naming this fix and stand still.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class ScrollRect;
class Tween;
class World;

class UISystem final : public EngineSystem {
 public:
  explicit UISystem(const Time& time) : time_(time) {}

  // `world`'s; absent when it has no UISystem.
  static UISystem* Of(const World& world);

  void AfterLateUpdate(float deltaTime) override;

  void Add(Tween& tween);
  void Remove(Tween& tween);
  void Add(ScrollRect& scrollRect);
  void Remove(ScrollRect& scrollRect);
  size_t TweenCount() const { return tweens_.size() - freeTweens_; }
  size_t ScrollRectCount() const { return scrollRects_.size() - freeScrollRects_; }

 private:
  template <class T>
  static void Insert(std::vector<Ref<T>>& list, T& item);
  template <class T>
  static void Erase(std::vector<Ref<T>>& list, T& item, size_t& freed);
  template <class T>
  static void Compact(std::vector<Ref<T>>& list, size_t& freed);

  const Time& time_;
  // Removed entries are emptied in place and compacted after the step, so removal during a step
  // is safe and costs nothing to find: each component keeps its index.
  std::vector<Ref<Tween>> tweens_;
  std::vector<Ref<ScrollRect>> scrollRects_;
  size_t freeTweens_ = 0;
  size_t freeScrollRects_ = 0;
};

}  // namespace engine
