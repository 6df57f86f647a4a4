#pragma once
// CameraAxis: one steerable axis of a free-look camera. Each rig step the axis reads its input
// (the input axis `inputName`, or, when that name is empty, whatever code last wrote to
// `inputValue`) and moves its value by inputValue x speed x delta time (scaled game time), then
// wraps it into [min, max) or clamps it to [min, max].

#include <string>

#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Input;

struct CameraAxis {
  float value = 0.0f;
  float inputValue = 0.0f;
  std::string inputName;
  float speed = 180.0f;
  float min = -180.0f;
  float max = 180.0f;
  bool wrap = true;

  void Step(const Input& input, float deltaTime);

  static void Reflect(TypeBuilder<CameraAxis>& t);
};

}  // namespace engine
