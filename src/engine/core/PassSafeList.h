#pragma once
// PassSafeList<T>: the members a system visits once per pass, in the order they joined, for
// members that join and leave while a pass is visiting them (an animator's state callback
// disabling another animator, a cutscene track switching its own director's object off).
//
//   Add      appends; equal members may be added more than once (each is visited)
//   Remove   takes off the first entry of `member`; a member not listed changes nothing
//   ForEach  one pass over the members, in order
//
// Hazard: during a pass,
// - a member added waits for the next pass (the pass visits only the entries present at its start);
// - a member removed is skipped from then on, later in that same pass too: its entry is cleared,
//   not erased, so positions stay put, and cleared entries are dropped when the outermost pass ends.
// So a member may remove itself or any other from inside the pass, and the pass never visits a
// member after its Remove.
//
// This is the rule the frame loop's hook lists follow (HookLists.h, which keep their own indexed
// lists). Listener lists differ: there a removal waits for the next pass (ListenerList.h).
// The list holds plain pointers: a member removes itself before it goes.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class PassSafeList {
 public:
  void Add(T& member) { members_.push_back(&member); }

  void Remove(T& member) {
    auto it = std::find(members_.begin(), members_.end(), &member);
    if (it == members_.end()) return;
    if (passDepth_ > 0) {
      *it = nullptr;
    } else {
      members_.erase(it);
    }
  }

  // The members listed, those removed during a pass not counted.
  size_t Count() const {
    return static_cast<size_t>(std::count_if(members_.begin(), members_.end(), [](const T* m) { return m != nullptr; }));
  }

  // `visit(T&)` for each member present when the pass starts and not removed since.
  template <class Visit>
  void ForEach(Visit&& visit) {
    const Pass pass(*this);
    const size_t count = members_.size();
    for (size_t i = 0; i < count; ++i) {
      if (T* member = members_[i]) visit(*member);
    }
  }

 private:
  // Holds the pass open, and ends it even when a visit throws.
  class Pass {
   public:
    explicit Pass(PassSafeList& list) : list_(list) { ++list_.passDepth_; }
    ~Pass() {
      if (--list_.passDepth_ == 0) std::erase(list_.members_, nullptr);
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    PassSafeList& list_;
  };

  std::vector<T*> members_;  // null where one left during a pass
  int passDepth_ = 0;
};

}  // namespace engine
