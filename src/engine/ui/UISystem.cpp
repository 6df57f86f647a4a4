/*
 * Keeps the lists of tweens and scroll rectangles that need stepping and runs them once per frame.
 * Insert and Erase maintain a two-way link: the list refers to the item, and the item's
 * systemSlot_ holds its index. Compact restores that link after closing the gaps.
 */
#include "engine/ui/UISystem.h"

#include "engine/runtime/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Tween.h"

namespace engine {

UISystem* UISystem::Of(const World& world) { return world.GetSystem<UISystem>(); }

template <class T>
void UISystem::Insert(std::vector<Ref<T>>& list, T& item) {
  if (item.systemSlot_ >= 0) return;
  item.systemSlot_ = static_cast<int>(list.size());
  list.emplace_back(&item);
}

template <class T>
void UISystem::Erase(std::vector<Ref<T>>& list, T& item, size_t& freed) {
  const int slot = item.systemSlot_;
  item.systemSlot_ = -1;
  // Checks that the entry really is this item before emptying it. The freed count may grow only
  // for an emptied entry, because TweenCount and ScrollRectCount subtract it from the list size.
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[slot].Get() != &item) return;
  list[slot].Reset();
  ++freed;
}

// Closes gaps while keeping the order: [A, empty, C] becomes [A, C] and C's slot changes from 2 to
// 1. Writing in place works because kept never passes i.
template <class T>
void UISystem::Compact(std::vector<Ref<T>>& list, size_t& freed) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* item = list[i].Get();
    if (!item) continue;
    item->systemSlot_ = static_cast<int>(kept);
    list[kept++] = list[i];
  }
  list.resize(kept);
  freed = 0;
}

void UISystem::Add(Tween& tween) { Insert(tweens_, tween); }
void UISystem::Remove(Tween& tween) { Erase(tweens_, tween, freeTweens_); }
void UISystem::Add(ScrollRect& scrollRect) { Insert(scrollRects_, scrollRect); }
void UISystem::Remove(ScrollRect& scrollRect) { Erase(scrollRects_, scrollRect, freeScrollRects_); }

void UISystem::AfterLateUpdate(float) {
  const float unscaled = time_.UnscaledDeltaTime();
  // Counts taken up front: what registers during the step waits for the next one. Entries are
  // read by index because a step may register more (and reallocate).
  for (size_t i = 0, count = scrollRects_.size(); i < count; ++i) {
    if (ScrollRect* s = scrollRects_[i].Get(); s && s->IsActiveAndEnabled()) s->Step(unscaled);
  }
  for (size_t i = 0, count = tweens_.size(); i < count; ++i) {
    if (Tween* t = tweens_[i].Get(); t && t->IsActiveAndEnabled()) t->Step(time_);
  }
  // Compacting waits until both loops are done, since moving entries during a step would shift
  // indices and skip items.
  if (freeScrollRects_ > 0) Compact(scrollRects_, freeScrollRects_);
  if (freeTweens_ > 0) Compact(tweens_, freeTweens_);
}

}  // namespace engine
