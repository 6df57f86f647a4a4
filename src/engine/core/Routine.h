#pragma once
// Routines: timed continuations written as C++20 coroutines.
//
//   Routine Blink(float seconds) {
//     co_await WaitForSeconds(seconds);   // scaled game time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await WaitFor(loadOperation);    // anything with `bool IsDone() const`
//   }
//   StartRoutine(Blink(2.0f));            // a Component member
//
// A Routine does nothing until it is started; starting runs its body at once up to the first
// wait. Every wait, even of 0 seconds, resumes no earlier than the next frame. The frame loop
// resumes routines once per frame, in the order they were started.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Scheduler;

// Why a suspended routine is waiting. Filled by the awaitables, read by the Scheduler.
struct RoutineWait {
  enum class Kind : uint8_t { None, NextFrame, Seconds, UnscaledSeconds, Condition };
  Kind kind = Kind::None;
  int64_t suspendedFrame = 0;
  double until = 0.0;
  // A condition lives in the awaiter inside the suspended coroutine frame, so a pointer to it
  // stays valid for exactly as long as the wait.
  const void* conditionState = nullptr;
  bool (*condition)(const void*) = nullptr;
};

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    RoutineWait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // Hands the coroutine over to its runner; the Routine is empty afterwards.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a started routine, for stopping it or waiting on it.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {
// Fills the promise's wait record; defined with the Scheduler, which knows the clock.
void SuspendOn(Routine::Handle h, RoutineWait::Kind kind, double seconds);
void SuspendOnCondition(Routine::Handle h, const void* state, bool (*condition)(const void*));
}  // namespace detail

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::Kind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

// Waits in unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::Kind::UnscaledSeconds, seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, RoutineWait::Kind::NextFrame, 0.0); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame after the suspension at which `condition()` is true.
template <class F>
struct WaitUntil {
  explicit WaitUntil(F f) : condition(std::move(f)) {}
  F condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOnCondition(h, this, [](const void* self) {
      return static_cast<const WaitUntil*>(self)->condition();
    });
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame after the suspension at which `operation.IsDone()`. The operation
// must outlive the wait.
template <class Op>
struct WaitFor {
  explicit WaitFor(const Op& op) : operation(&op) {}
  const Op* operation;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOnCondition(h, this, [](const void* self) {
      return static_cast<const WaitFor*>(self)->operation->IsDone();
    });
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
