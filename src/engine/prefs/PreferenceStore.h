#pragma once
// Persistent integers by string key. A key never written reads as the caller's default (0 unless
// given). Writes are immediate: once SetInt returns true, a later read in this run and any later
// run sees the value. Keys are outside input and are kept verbatim, whatever they hold (quotes,
// SQL words, spaces, any UTF-8).
//
// No call throws. When the storage underneath fails (disk full, a read-only or damaged file), the
// store keeps playing from memory: it copies what it can still read, applies the call there, and
// every later call of this run stays in memory; the write calls return false from then on. Only
// the first failure is reported, through the warning sink given at construction, so a game that
// writes every level logs it once. A stored value that does not fit 32 bits reads as the default,
// with one warning for that key. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferenceStore {
 public:
  // A failure of the storage underneath; implementations throw it, the public calls catch it.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  using WarningSink = std::function<void(std::string_view message)>;
  using Values = std::map<std::string, int, std::less<>>;

  virtual ~PreferenceStore() = default;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The value as stored, even one outside 32 bits (a file edited by hand); nothing for an absent
  // key. For tools that show the store as it is.
  std::optional<int64_t> StoredValue(std::string_view key) const;
  // False: the value is kept in memory for this run only.
  bool SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  // Deleting an absent key does nothing. False: deleted in memory for this run only.
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Every stored key, in byte order.
  std::vector<std::string> Keys() const;

  // Whether a failure has moved the store to memory, so nothing written now is kept.
  bool InMemoryOnly() const { return memory_.has_value(); }

 protected:
  explicit PreferenceStore(WarningSink warn = {}) : warn_(std::move(warn)) {}

  // The storage underneath; each throws Error when it fails. Load answers the stored value as
  // kept, even outside 32 bits, or nothing for an absent key.
  virtual std::optional<int64_t> Load(std::string_view key) const = 0;
  virtual void Store(std::string_view key, int value) = 0;
  virtual void Erase(std::string_view key) = 0;
  virtual void EraseAll() = 0;
  virtual std::vector<std::string> LoadKeys() const = 0;

  // Stops using the storage for the rest of the run, starting from `values`, and warns with
  // `why`. For a store that cannot be opened for writing.
  void KeepInMemory(Values values, std::string_view why) const;
  void Warn(std::string_view message) const;
  // A key in double quotes, printable whatever it holds, for messages.
  static std::string Quoted(std::string_view key);

 private:
  void FallBack(const Error& failure) const;

  WarningSink warn_;
  mutable std::optional<Values> memory_;
  mutable std::set<std::string, std::less<>> reportedValues_;
};

}  // namespace engine
