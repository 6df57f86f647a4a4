/*
 * Hooks and Ping funnel into Record, which appends to one static list shared by all recorders;
 * entries stay until a caller clears them.
 */
#include "support/Recorder.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflection.h"

namespace testing_support {

std::vector<std::string>& Recorder::Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Recorder::Record(const std::string& hook) {
  Calls().push_back((Label.empty() ? GetGameObject().Name() : Label) + "." + hook);
  // The entry is already stored, so anything the action records comes after it.
  if (action && hook == actOn) action(*this);
}

void Recorder::Reflect(engine::TypeBuilder<Recorder>& t) {
  t.field("Label", &Recorder::Label)
      .field("Count", &Recorder::Count)
      .field("OnPing", &Recorder::OnPing)
      .op("Ping", &Recorder::Ping)
      .op("SetCount", &Recorder::SetCount);
}

REGISTER_COMPONENT(Recorder);

}  // namespace testing_support
