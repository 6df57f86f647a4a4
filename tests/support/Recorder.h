#pragma once
// Recorder: a test component that writes every lifecycle hook it receives, as "<Label>.<Hook>",
// to one shared list, and can run a test's action inside a chosen hook.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/ReflectFwd.h"

namespace testing_support {

class Recorder : public engine::Component {
 public:
  static std::vector<std::string>& Calls();

  std::string Label;
  int Count = 0;
  engine::EventList OnPing;
  // Runs inside the named hook ("Update", "Awake", ...), if set.
  std::string actOn;
  std::function<void(Recorder&)> action;

  void Ping() { Record("Ping"); }
  void SetCount(int value) { Count = value; }

  static void Reflect(engine::TypeBuilder<Recorder>& t);

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override { Record("Update"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(const std::string& hook);
};

}  // namespace testing_support
