#include "app/TranscriptPreferences.h"

#include <string>

#include "engine/core/Log.h"

namespace app {

void TranscriptPreferences::Store(std::string_view key, int value) {
  store_->SetInt(key, value);
  engine::Log::Info("Preference \"" + std::string(key) + "\" = " + std::to_string(value));
}

}  // namespace app
