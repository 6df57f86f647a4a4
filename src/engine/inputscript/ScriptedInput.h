#pragma once
// A timeline of input for tests and the headless runner:
//
//   auto& script = input.AddSource(std::make_unique<ScriptedInput>());
//   script.Tap(Moment::Frame(3), "Jump")
//         .HoldAxis("Vertical", 1.0f, Moment::Seconds(0.5), Moment::Seconds(2.0))
//         .HoldButton("Run", Moment::Frame(10), Moment::Frame(12));
//
// Button steps are delivered by the first poll whose frame or time has reached their moment;
// steps falling due in the same poll go out in the order they were added. An axis reads the
// value of the latest-added hold covering the current moment (from reached, to not yet), and 0
// when none does; the source reports an axis only when that value changes, so another source
// can drive the same axis outside the holds. A poll costs about the holds that start or end in
// it, not all of them, as long as polls go forward in frame and time (going back starts over).

#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInput final : public InputSource {
 public:
  // A frame number, or a game time in seconds. A time counts as reached by a frame whose time
  // is at most kTimeTolerance short of it, so that "at 1 s" is not a frame late when 50 steps
  // of 0.02 s add up to a hair under 1.
  class Moment {
   public:
    static constexpr double kTimeTolerance = 1e-4;

    static Moment Frame(int64_t frame) { return Moment(false, static_cast<double>(frame)); }
    static Moment Seconds(double time) { return Moment(true, time); }
    static Moment Never() { return Moment(false, std::numeric_limits<double>::infinity()); }

    bool Reached(int64_t frame, double time) const {
      return inSeconds_ ? time + kTimeTolerance >= at_ : static_cast<double>(frame) >= at_;
    }
    bool InSeconds() const { return inSeconds_; }
    double At() const { return at_; }

   private:
    Moment(bool inSeconds, double at) : inSeconds_(inSeconds), at_(at) {}
    bool inSeconds_;
    double at_;
  };

  ScriptedInput& Press(Moment at, std::string button);
  ScriptedInput& Release(Moment at, std::string button);
  // Press and release at the same moment: down in one frame, up in the next.
  ScriptedInput& Tap(Moment at, std::string button);
  ScriptedInput& HoldButton(std::string button, Moment from, Moment to);
  ScriptedInput& HoldAxis(std::string axis, float value, Moment from, Moment to);

  // True once the last poll has delivered every button step and passed the end of every axis
  // hold.
  bool Finished() const;

  void Poll(int64_t frame, double time, std::vector<Event>& events) override;

 private:
  struct Step {
    Moment at;
    Event::Kind kind;
    std::string button;
    bool delivered = false;
  };
  struct AxisHold {
    std::string axis;
    float value;
    Moment from;
    Moment to;
  };

  // One axis's holds, walked once per poll: a cursor into its holds sorted by start (one list
  // for frame starts, one for time starts, as the two do not order against each other), and
  // the started holds by the order they were added, latest on top. Polls go forward in frame
  // and time, so a hold that has ended stays ended and is dropped when it comes to the top.
  struct AxisTrack {
    std::string axis;
    std::vector<size_t> byFrame, bySeconds;  // indices into holds_
    size_t nextFrame = 0, nextSeconds = 0;
    std::priority_queue<size_t> started;
  };

  void RebuildTracks();
  float AxisValue(AxisTrack& track, int64_t frame, double time);

  std::vector<Step> steps_;
  std::vector<AxisHold> holds_;
  std::vector<AxisTrack> tracks_;  // in the order their axes were first held
  bool tracksStale_ = false;
  std::map<std::string, float, std::less<>> reported_;
  size_t undelivered_ = 0;
  int64_t lastFrame_ = std::numeric_limits<int64_t>::min();
  double lastTime_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
