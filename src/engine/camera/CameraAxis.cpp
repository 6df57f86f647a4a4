/*
 * Advances one camera axis by its input and then brings the value back into its limits, so a step
 * ends in range however long the frame was.
 */
#include "engine/camera/CameraAxis.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflection.h"

namespace engine {

void CameraAxis::Step(const Input& input, float deltaTime) {
  // With no name set, inputValue keeps what code last wrote and goes on turning the axis each step
  // until code changes it.
  if (!inputName.empty()) inputValue = input.GetAxis(inputName);
  value += inputValue * speed * deltaTime;
  // An empty or reversed range pins the axis to min; it must be caught first, as std::clamp needs
  // min <= max.
  if (max <= min) {
    value = min;
  } else if (wrap) {
    // With limits -180 and 180, a value of 190 is 370 above min, repeats to 10 and becomes -170.
    value = min + Repeat(value - min, max - min);
  } else {
    value = std::clamp(value, min, max);
  }
}

void CameraAxis::Reflect(TypeBuilder<CameraAxis>& t) {
  t.about("One steerable axis of a free-look camera")
      .field("value", &CameraAxis::value).about("Where the axis stands: degrees of heading or of pitch").unit("deg")
      .field("inputValue", &CameraAxis::inputValue)
      .about("How hard the axis is pushed (-1..1); read from inputName each step when that is set")
      .range(-1.0f, 1.0f)
      .field("inputName", &CameraAxis::inputName).about("Input axis read into inputValue; empty leaves it to code")
      .field("speed", &CameraAxis::speed).about("Turn at full input").unit("deg/s").range(0.0f, 3600.0f)
      .field("min", &CameraAxis::min).about("Lowest value").unit("deg")
      .field("max", &CameraAxis::max).about("Highest value (with wrap, the value that reads as min)").unit("deg")
      .field("wrap", &CameraAxis::wrap).about("Wrap around from max to min instead of stopping");
}

}  // namespace engine
