#pragma once
// A preference store that lives only as long as the object: for tests and throwaway runs. Its
// storage never fails.

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 protected:
  std::optional<int64_t> Load(std::string_view key) const override;
  void Store(std::string_view key, int value) override;
  void Erase(std::string_view key) override;
  void EraseAll() override { values_.clear(); }
  std::vector<std::string> LoadKeys() const override;

 private:
  Values values_;
};

}  // namespace engine
