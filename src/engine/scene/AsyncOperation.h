#pragma once
// AsyncOperation: a background scene load as its caller sees it. Progress runs 0..0.9 while
// loading; it stays at 0.9 while activation is held back, and reads 1 once IsDone().
// Awaitable from a routine: `co_await WaitFor(operation);`.

#include <memory>

namespace engine {

class AsyncOperation {
 public:
  struct State {
    float progress = 0.0f;
    bool done = false;
    bool failed = false;
    bool allowActivation = true;
  };

  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  float Progress() const { return state_ ? state_->progress : 1.0f; }
  // An empty operation (nothing was started) counts as done.
  bool IsDone() const { return !state_ || state_->done; }
  // The load ended without loading anything (unknown scene or bad content; the log says why).
  bool Failed() const { return state_ && state_->failed; }
  bool AllowSceneActivation() const { return !state_ || state_->allowActivation; }
  void SetAllowSceneActivation(bool allow) {
    if (state_) state_->allowActivation = allow;
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
