#pragma once
// Slider: a value between `minValue` and `maxValue`, optionally whole numbers only.
//
// Every value set is clamped to the range (either order of the ends is accepted) and then, with
// `wholeNumbers`, rounded to the nearest integer. A change of the resulting value runs
// `onValueChanged` (designer-wired calls, which take no value) and then the value listeners, once;
// setting the value it already has runs nothing. Changing the range or `wholeNumbers` re-applies
// them to the current value, which notifies as any change does. NaN is refused.

#include "engine/core/ListenerList.h"
#include "engine/reflect/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  float Value() const { return Constrain(value_); }
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as a fraction 0..1 of the range; 0 when the range is empty.
  float NormalizedValue() const;
  void SetNormalizedValue(float fraction);

  float MinValue() const { return minValue_; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  EventList& OnValueChanged() { return onValueChanged_; }
  ListenerList<float>& ValueListeners() { return valueListeners_; }

  static void Reflect(TypeBuilder<Slider>& t);

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  // After a change of the range or rounding: `before` is the value as it read until then.
  void Reconstrain(float before);
  void Notify();

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;  // as last written; read through Constrain
  EventList onValueChanged_;
  ListenerList<float> valueListeners_;
};

}  // namespace engine
