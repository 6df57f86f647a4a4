#pragma once
// InvokeScheduler: what Component::Invoke, CancelInvoke and IsInvoking ask of whoever runs delayed
// calls of operations by name.
//
// Why an interface in core: calling an operation by its registered name takes the reflection
// registry, which sits above core, and core code may include nothing above it. The runtime
// implements this (InvokeQueue, owned and run by the World) and hands it to the scene graph, which
// holds it for components to reach. A graph that belongs to no world has none; Invoke on it is
// refused with a logged error.

#include <string>
#include <string_view>

namespace engine {

class Component;

class InvokeScheduler {
 public:
  InvokeScheduler(const InvokeScheduler&) = delete;
  InvokeScheduler& operator=(const InvokeScheduler&) = delete;

  // Calls `component`'s operation `operation` once `delay` seconds of game time have passed.
  // A pending call ends when its component is destroyed.
  virtual void Schedule(Component& component, std::string operation, double delay) = 0;
  // Drops the component's pending calls of `operation`; of every operation when it is empty.
  virtual void Cancel(const Component& component, std::string_view operation) = 0;
  // Whether a call of `operation` (of any operation, when empty) is pending for the component.
  virtual bool IsPending(const Component& component, std::string_view operation) const = 0;

 protected:
  InvokeScheduler() = default;
  ~InvokeScheduler() = default;
};

}  // namespace engine
