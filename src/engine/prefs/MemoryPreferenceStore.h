#pragma once
// A preference store that lives only as long as the object: for tests and throwaway runs.

#include <functional>
#include <map>

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }
  std::vector<std::string> Keys() const override;

 private:
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
