#pragma once
// Per-frame work through the hub instead of one engine callback per component. Implementers are
// components: they add their TickUpdate to the tick list of their World's hub when enabled and
// remove it when disabled; the hub then calls it once per frame, in list order.

namespace game {

class IUpdateOptimizer {
 public:
  virtual ~IUpdateOptimizer() = default;
  // Appends (this, TickUpdate) to the hub's tick list.
  virtual void AddUpdate();
  // Removes that pair; does nothing when there is no hub (scenes being unloaded).
  virtual void RemoveUpdate();
  virtual void TickUpdate() = 0;
};

// The same for physics steps. Nothing in the game implements it yet; the hub still runs the list.
class IFixedUpdateOptimizer {
 public:
  virtual ~IFixedUpdateOptimizer() = default;
  virtual void AddFixedUpdate();
  virtual void RemoveFixedUpdate();
  virtual void FixedTickUpdate() = 0;
};

}  // namespace game
