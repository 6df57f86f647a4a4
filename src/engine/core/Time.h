#pragma once
// Game time. Scaled time drives delays, fades and smoothing; unscaled time is wall-clock-like
// frame time. Inside physics-step hooks DeltaTime() is the fixed step.

#include <cstdint>

namespace engine {

class Time {
 public:
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  float TimeScale() const { return timeScale_; }
  // Seconds of scaled game time since the world started.
  double GameTime() const { return inFixedStep_ ? fixedTime_ : gameTime_; }
  double UnscaledTime() const { return unscaledTime_; }
  // Scaled time at the last physics step.
  double FixedTime() const { return fixedTime_; }
  int64_t FrameCount() const { return frameCount_; }
  // Frames per second the player asked for; -1 means the platform default.
  int TargetFrameRate() const { return targetFrameRate_; }
  bool InFixedStep() const { return inFixedStep_; }

  // [Limit: >= 0] Negative scales are clamped to 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  // [Limit: > 0]
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0f ? step : fixedDeltaTime_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Frame loop only: advances by one frame of the given unscaled length.
  void BeginFrame(float unscaledDelta);
  // Frame loop only: brackets one physics step.
  void BeginFixedStep() { inFixedStep_ = true; fixedTime_ += fixedDeltaTime_; }
  void EndFixedStep() { inFixedStep_ = false; }

  // Longest scaled frame the loop accounts for; longer frames are cut so a stall cannot cause
  // a spiral of physics steps.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  double gameTime_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace engine
