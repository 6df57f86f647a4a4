#pragma once
// TranscriptPreferences: a preference store that writes every change to the transcript (and,
// once TraceTo names one, to the run's trace as a "preference" event), then passes it on to the
// real store.

#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {
class Trace;
}

namespace app {

class TranscriptPreferences final : public engine::PreferenceStore {
 public:
  explicit TranscriptPreferences(std::unique_ptr<engine::PreferenceStore> store) : store_(std::move(store)) {}

  int GetInt(std::string_view key, int defaultValue = 0) const override { return store_->GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override;
  // `trace` must outlive this store's writes; nullptr stops tracing.
  void TraceTo(engine::Trace* trace) { trace_ = trace; }
  bool HasKey(std::string_view key) const override { return store_->HasKey(key); }
  void DeleteKey(std::string_view key) override { store_->DeleteKey(key); }
  void DeleteAll() override { store_->DeleteAll(); }
  std::vector<std::string> Keys() const override { return store_->Keys(); }

 private:
  std::unique_ptr<engine::PreferenceStore> store_;
  engine::Trace* trace_ = nullptr;
};

}  // namespace app
