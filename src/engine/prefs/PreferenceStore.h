#pragma once
// Persistent integers by string key. A key never written reads as the caller's default (0 unless
// given). Writes are immediate: once SetInt returns, a later read in this run and any later run
// sees the value. Keys are outside input and are kept verbatim, whatever they hold (quotes, SQL words,
// spaces, any UTF-8).
//
// Failures of the storage underneath (disk full, a file damaged while open) throw Error; the
// message names the file and the key. Main thread only.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  virtual ~PreferenceStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  // Deleting an absent key does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every stored key, in byte order.
  virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace engine
