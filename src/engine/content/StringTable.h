#pragma once
// StringTable: gives each distinct string a small number, kept for the life of the process, so
// that content nodes can name their map key and file in four bytes each. Content uses few distinct
// keys and files however big it is, so the table stays small. Single-threaded.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class StringTable {
 public:
  // Id 0 always stands for the empty string.
  StringTable();
  StringTable(const StringTable&) = delete;
  StringTable& operator=(const StringTable&) = delete;

  // The id of `text`, added on first use. Ids never exceed `limit`: once that many strings are
  // known, a new one gets 0 (the caller decides what an unnamed string means).
  uint32_t Intern(std::string_view text, uint32_t limit = UINT32_MAX);
  // The text of an id that Intern gave.
  std::string_view Text(uint32_t id) const { return views_[id]; }

 private:
  std::deque<std::string> texts_;  // a deque never moves what it holds, so views stay valid
  std::vector<std::string_view> views_;
  std::unordered_map<std::string_view, uint32_t> ids_;
};

}  // namespace engine
