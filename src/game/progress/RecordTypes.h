#pragma once
// Building blocks shared by the game-data records: strings with identity, owned children and
// fixed-length arrays whose entries may be empty. These mirror what the save file can express,
// so a tree survives a save and load unchanged, sharing included.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A string member. May be absent (nullptr). One string object may be held by several records;
// the save file keeps that identity, so equal pointers mean "the same string", not just equal text.
using SharedString = std::shared_ptr<const std::string>;
SharedString MakeString(std::string_view text);

// An array member: absent (nullopt), or a fixed number of entries, each of which may be empty.
template <class T>
using RecordArray = std::optional<std::vector<std::unique_ptr<T>>>;

template <class T>
RecordArray<T> MakeArray(size_t size) {
  return std::vector<std::unique_ptr<T>>(size);
}

// Selects the constructor that leaves every member empty (zero, false, absent), for readers that
// fill the members themselves.
struct EmptyRecord {};
inline constexpr EmptyRecord kEmptyRecord{};

// Deep equality by value: both absent, or both present and equal. Strings compare by text;
// an absent string differs from an empty one.
bool SameValue(const SharedString& a, const SharedString& b);

template <class T>
bool SameValue(const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
  return a && b ? *a == *b : !a && !b;
}

template <class T>
bool SameValue(const RecordArray<T>& a, const RecordArray<T>& b) {
  if (!a || !b) return !a && !b;
  if (a->size() != b->size()) return false;
  for (size_t i = 0; i < a->size(); ++i) {
    if (!SameValue((*a)[i], (*b)[i])) return false;
  }
  return true;
}

}  // namespace game
