/*
 * Keeps a number within a range and reports its changes. Setters pass through Constrain and
 * compare the readable value before and after, so listeners hear only of real changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void Slider::Reflect(TypeBuilder<Slider>& t) {
  t.about("A value between two ends that the player drags")
      .base<Selectable>()
      .field("minValue", &Slider::minValue_).about("One end of the range")
      .field("maxValue", &Slider::maxValue_).about("The other end of the range")
      .field("wholeNumbers", &Slider::wholeNumbers_).about("Round every value to the nearest integer")
      .field("value", &Slider::value_).about("The current value, clamped to the range")
      .field("onValueChanged", &Slider::onValueChanged_).about("Runs when the value changes")
      .op("SetValue", &Slider::SetValue).about("Sets the value (clamped and rounded) and runs onValueChanged if it changed");
}
REGISTER_COMPONENT(Slider);

float Slider::Constrain(float value) const {
  // std::clamp needs its bounds in order, so the ends are sorted here and minValue may be the
  // larger one.
  const float clamped = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(clamped) : clamped;
}

void Slider::Set(float value, bool notify) {
  // NaN would pass through the clamp and, being unequal to everything, count as a change.
  if (std::isnan(value)) {
    Log::Warning("Slider value NaN ignored", this);
    return;
  }
  const float before = Value();
  value_ = Constrain(value);
  if (notify && value_ != before) Notify();
}

void Slider::Reconstrain(float before) {
  value_ = Constrain(before);
  if (value_ != before) Notify();
}

void Slider::Notify() {
  onValueChanged_.Invoke();
  // value_ is read after the wired calls return, so if one of them set the slider again, these
  // listeners get the newer value.
  valueListeners_.Invoke(value_);
}

float Slider::NormalizedValue() const {
  const float span = maxValue_ - minValue_;
  // Reversed ends work because both differences change sign: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  return span == 0.0f ? 0.0f : Clamp01((Value() - minValue_) / span);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(fraction)); }

void Slider::SetMinValue(float value) {
  // Must be read before the range changes, since Value() applies the current range. Lowering the
  // maximum from 10 to 5 at value 8 would otherwise compare 5 with 5 and notify nobody.
  const float before = Value();
  minValue_ = value;
  Reconstrain(before);
}

void Slider::SetMaxValue(float value) {
  const float before = Value();
  maxValue_ = value;
  Reconstrain(before);
}

void Slider::SetWholeNumbers(bool whole) {
  const float before = Value();
  wholeNumbers_ = whole;
  Reconstrain(before);
}

}  // namespace engine
