/*
 * Turns a timeline of button steps and axis holds into input events as polls pass their moments.
 * The building calls only append to steps_ and holds_; Poll does the delivering, button events
 * first and axis changes after them. Axis holds are read through per-axis tracks of indices into
 * holds_, so HoldAxis marks the tracks stale and the next Poll rebuilds them before use.
 */
#include "engine/inputscript/ScriptedInput.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace engine {

ScriptedInput& ScriptedInput::Press(Moment at, std::string button) {
  steps_.push_back({at, Event::Kind::Press, std::move(button)});
  ++undelivered_;
  return *this;
}

ScriptedInput& ScriptedInput::Release(Moment at, std::string button) {
  steps_.push_back({at, Event::Kind::Release, std::move(button)});
  ++undelivered_;
  return *this;
}

ScriptedInput& ScriptedInput::Tap(Moment at, std::string button) {
  Press(at, button);
  return Release(at, std::move(button));
}

ScriptedInput& ScriptedInput::HoldButton(std::string button, Moment from, Moment to) {
  Press(from, button);
  return Release(to, std::move(button));
}

ScriptedInput& ScriptedInput::HoldAxis(std::string axis, float value, Moment from, Moment to) {
  holds_.push_back({std::move(axis), value, from, to});
  tracksStale_ = true;
  return *this;
}

bool ScriptedInput::Finished() const {
  // A hold that ends at Moment::Never() keeps this false for good, since no frame reaches
  // infinity.
  return undelivered_ == 0 && std::all_of(holds_.begin(), holds_.end(), [this](const AxisHold& h) {
           return h.to.Reached(lastFrame_, lastTime_);
         });
}

void ScriptedInput::RebuildTracks() {
  tracks_.clear();
  // The keys view strings inside holds_, which must not change while this map lives.
  std::map<std::string_view, size_t> trackOf;
  for (size_t i = 0; i < holds_.size(); ++i) {
    const auto [it, added] = trackOf.try_emplace(holds_[i].axis, tracks_.size());
    if (added) tracks_.push_back({holds_[i].axis, {}, {}, 0, 0, {}});
    AxisTrack& track = tracks_[it->second];
    (holds_[i].from.InSeconds() ? track.bySeconds : track.byFrame).push_back(i);
  }
  const auto byStart = [this](size_t a, size_t b) { return holds_[a].from.At() < holds_[b].from.At(); };
  for (AxisTrack& track : tracks_) {
    std::stable_sort(track.byFrame.begin(), track.byFrame.end(), byStart);
    std::stable_sort(track.bySeconds.begin(), track.bySeconds.end(), byStart);
  }
  tracksStale_ = false;
}

float ScriptedInput::AxisValue(AxisTrack& track, int64_t frame, double time) {
  // Indices follow adding order, so the queue's top is the latest-added started hold. With hold 0
  // on frames 0 to 10 at value 1 and hold 1 on frames 3 to 5 at -1, frame 4 reads -1; frame 5 pops
  // hold 1 and reads 1 again.
  for (const auto& [order, next] : {std::pair{&track.byFrame, &track.nextFrame}, std::pair{&track.bySeconds, &track.nextSeconds}}) {
    while (*next < order->size() && holds_[(*order)[*next]].from.Reached(frame, time)) track.started.push((*order)[(*next)++]);
  }
  while (!track.started.empty() && holds_[track.started.top()].to.Reached(frame, time)) track.started.pop();
  return track.started.empty() ? 0.0f : holds_[track.started.top()].value;
}

void ScriptedInput::Poll(int64_t frame, double time, std::vector<Event>& events) {
  // Going back resets the axis cursors, but delivered button steps stay delivered and are not sent
  // again.
  if (tracksStale_ || frame < lastFrame_ || time < lastTime_) RebuildTracks();
  lastFrame_ = frame;
  lastTime_ = time;
  for (Step& step : steps_) {
    if (step.delivered || !step.at.Reached(frame, time)) continue;
    step.delivered = true;
    --undelivered_;
    events.push_back({step.kind, step.button, 0.0f});
  }
  for (AxisTrack& track : tracks_) {
    const float value = AxisValue(track, frame, time);
    // An unreported axis counts as 0, so a first value of 0 sends no event.
    auto it = reported_.try_emplace(track.axis, 0.0f).first;
    if (it->second == value) continue;
    it->second = value;
    events.push_back({Event::Kind::SetAxis, track.axis, value});
  }
}

}  // namespace engine
