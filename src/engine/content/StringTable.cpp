/*
 * Interns strings under small reference-counted numbers; a number indexes both the stored text and
 * its entry, and the map leads from text back to number.
 */
#include "engine/content/StringTable.h"

#include <cassert>

namespace engine {

StringTable::StringTable() {
  texts_.emplace_back();
  entries_.push_back({texts_.back(), 0});
  numbers_.emplace(std::string_view(), 0);
}

uint32_t StringTable::Intern(std::string_view text, uint32_t limit) {
  if (auto it = numbers_.find(text); it != numbers_.end()) return it->second;
  uint32_t number = 0;
  if (!free_.empty()) {
    number = free_.back();
    free_.pop_back();
    texts_[number] = text;
  } else {
    // Slot 0 counts towards the size: with limit 2, numbers 1 and 2 can be added, and at size 3 a
    // new string gets 0.
    if (entries_.size() > limit) return 0;
    number = static_cast<uint32_t>(entries_.size());
    texts_.emplace_back(text);
    entries_.emplace_back();
  }
  entries_[number] = {texts_[number], 0};
  numbers_.emplace(entries_[number].view, number);
  return number;
}

uint32_t StringTable::Hold(std::string_view text) {
  const uint32_t number = Intern(text);
  Hold(number);
  return number;
}

void StringTable::Hold(uint32_t number) {
  if (number != 0) ++entries_[number].holders;
}

void StringTable::Release(uint32_t number) {
  if (number == 0) return;
  assert(entries_[number].holders > 0 && "a Release without its Hold");
  if (--entries_[number].holders > 0) return;
  // Must come before the swap: the map's key is a view into texts_[number], which the swap
  // empties.
  numbers_.erase(entries_[number].view);
  entries_[number] = {};
  std::string().swap(texts_[number]);
  free_.push_back(number);
}

}  // namespace engine
