/*
 * Passes each write to the real store first, then logs it and, if a trace is set and on, emits it
 * there too.
 */
#include "app/TranscriptPreferences.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace app {

void TranscriptPreferences::Store(std::string_view key, int value) {
  store_->SetInt(key, value);
  engine::Log::Info("Preference \"" + std::string(key) + "\" = " + std::to_string(value));
  if (trace_ && trace_->On()) trace_->Emit("preference", {{"key", std::string(key)}, {"value", int64_t{value}}});
}

}  // namespace app
