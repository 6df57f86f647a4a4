#pragma once
// HookLists: the components the frame loop calls: the Start queue, and one list for each
// per-frame hook (Update, LateUpdate, FixedUpdate), in the order the components were enabled.
//
// A component is listed from its OnEnable to its OnDisable, for the hooks its type overrides
// (ComponentHooks), and is called by a pass only once its Start ran. Hooks change the lists while
// a pass runs over them, so:
// - a component listed during a pass waits for the next pass (a Start due to it, the next frame);
// - a component taken off during a pass is skipped from then on, later in that same pass too.

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class HookLists {
 public:
  HookLists() = default;
  HookLists(const HookLists&) = delete;
  HookLists& operator=(const HookLists&) = delete;

  void Add(Component& component);
  void Remove(Component& component);

  // Frame loop only.
  void RunStarts();
  void Run(FrameHook hook);

  // How many components are listed for `hook` (those still waiting for Start included).
  size_t Listed(FrameHook hook) const;

 private:
  void Compact(FrameHook hook);

  std::vector<Component*> lists_[kFrameHookCount];
  bool dirty_[kFrameHookCount] = {};
  std::vector<Component*> startQueue_;
};

}  // namespace engine
