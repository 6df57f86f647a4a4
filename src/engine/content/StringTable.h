#pragma once
// StringTable: gives each distinct string a small number, so that content nodes can name their
// map key and file in four bytes each. Content uses few distinct keys and files however big it
// is, so the table stays small.
//
// A string stays while anything holds it: Hold and Release count holders, and the last Release
// frees the string and its number for reuse, so that content read and dropped (a fuzzer's
// millions of inputs, a hostile file of a million distinct keys) leaves nothing behind. A string
// that is only interned, never held, stays for the life of the table. Single-threaded.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class StringTable {
 public:
  // Number 0 always stands for the empty string, and is never counted.
  StringTable();
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;

  // The number of `text`, added on first use. Numbers never exceed `limit`: once that many
  // strings are known, a new one gets 0 (the caller decides what an unnamed string means).
  uint32_t Intern(std::string_view text, uint32_t limit = UINT32_MAX);
  // Interns `text` and holds it.
  uint32_t Hold(std::string_view text);
  void Hold(uint32_t number);
  void Release(uint32_t number);
  // The text of a number that Intern gave and that is still held (or was never held).
  std::string_view Text(uint32_t number) const { return entries_[number].view; }
  // Distinct strings known.
  size_t Size() const { return numbers_.size() - 1; }

 private:
  struct Entry {
    std::string_view view;  // into `texts_`
    uint32_t holders = 0;
  };
  std::deque<std::string> texts_;  // a deque never moves what it holds, so views stay valid
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;     // numbers to reuse
  std::unordered_map<std::string_view, uint32_t> numbers_;
};

}  // namespace engine
