#pragma once
// A preference store whose storage can be made to fail on demand, as a full disk or a file gone
// read-only would: writes only, or every call.

#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace testing_support {

class FailingPreferenceStore final : public engine::PreferenceStore {
 public:
  enum class Failing { Nothing, Writes, Everything };

  explicit FailingPreferenceStore(WarningSink warn) : PreferenceStore(std::move(warn)) {}

  Failing failing = Failing::Nothing;

 protected:
  std::optional<int64_t> Load(std::string_view key) const override {
    Check(Failing::Everything, key);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Store(std::string_view key, int value) override {
    Check(Failing::Writes, key);
    values_[std::string(key)] = value;
  }
  void Erase(std::string_view key) override {
    Check(Failing::Writes, key);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  void EraseAll() override {
    Check(Failing::Writes, "");
    values_.clear();
  }
  std::vector<std::string> LoadKeys() const override {
    Check(Failing::Everything, "");
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
  }

 private:
  // Writes fail from Failing::Writes on, reads only at Failing::Everything.
  void Check(Failing from, std::string_view key) const {
    if (failing >= from) throw Error("test store: disk full at key \"" + std::string(key) + "\"");
  }

  Values values_;
};

}  // namespace testing_support
