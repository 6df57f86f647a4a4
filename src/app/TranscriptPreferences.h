#pragma once
// TranscriptPreferences: a preference store that writes every change to the transcript (and,
// once TraceTo names one, to the run's trace as a "preference" event), then passes it on to the
// real store, whose failures it leaves to that store to report.

#include <memory>

#include "engine/prefs/PreferenceStore.h"

namespace engine {
class Trace;
}

namespace app {

class TranscriptPreferences final : public engine::PreferenceStore {
 public:
  explicit TranscriptPreferences(std::unique_ptr<engine::PreferenceStore> store) : store_(std::move(store)) {}

  // `trace` must outlive this store's writes; nullptr stops tracing.
  void TraceTo(engine::Trace* trace) { trace_ = trace; }

 protected:
  std::optional<int64_t> Load(std::string_view key) const override { return store_->StoredValue(key); }
  void Store(std::string_view key, int value) override;
  void Erase(std::string_view key) override { store_->DeleteKey(key); }
  void EraseAll() override { store_->DeleteAll(); }
  std::vector<std::string> LoadKeys() const override { return store_->Keys(); }

 private:
  std::unique_ptr<engine::PreferenceStore> store_;
  engine::Trace* trace_ = nullptr;
};

}  // namespace app
