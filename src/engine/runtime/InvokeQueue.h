#pragma once
// InvokeQueue: the world's delayed calls of operations by name (Component::Invoke).
//
// Run once a frame, after the Update hooks. A call is due once game time reaches the time it was
// scheduled for; the calls due in one frame run in the order they were scheduled. A call
// scheduled while they run (even with no delay) is first considered in the next frame. The
// operation is looked up in the reflection registry when the call is due: an operation without
// argument registered for the component's type; a name that is not one is logged and dropped.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Object.h"

namespace engine {

class Time;

class InvokeQueue final : public InvokeScheduler {
 public:
  explicit InvokeQueue(const Time& time) : time_(time) {}

  void Schedule(Component& component, std::string operation, double delay) override;
  void Cancel(const Component& component, std::string_view operation) override;
  bool IsPending(const Component& component, std::string_view operation) const override;

  // Frame loop only: calls every operation that is due.
  void Run();

 private:
  struct Pending {
    Ref<Component> target;  // absent once the component is destroyed: the call is dropped
    std::string operation;
    double due;
    bool Matches(const Component& component, std::string_view name) const;
  };

  const Time& time_;
  std::vector<Pending> pending_;
};

}  // namespace engine
