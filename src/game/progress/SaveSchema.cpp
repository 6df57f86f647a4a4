/*
 * Turns the compile-time RecordSchema descriptions into one run-time table, built on first use and
 * shared by later calls. Describe fills the slot at each record's kIndex, and FindRecordType
 * searches those slots by exact class name.
 */
#include "game/progress/SaveSchema.h"

#include <type_traits>

namespace game {
namespace {

template <class T>
void Describe(std::array<ClassLayout, kRecordTypeCount>& table) {
  ClassLayout& layout = table[RecordSchema<T>::kIndex];
  layout.name = RecordSchema<T>::kName;
  RecordSchema<T>::Members([&](std::string_view name, auto member) {
    using Field = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;
    // Members land in visiting order, which is the file order. GameData fills all six slots, so a
    // record with a seventh member needs a larger kMaxRecordMembers.
    MemberLayout& m = layout.members[layout.memberCount++];
    m.name = name;
    m.kind = MemberTraits<Field>::kKind;
    // Only Record and Array traits define Element; other kinds keep elementType at -1.
    if constexpr (requires { typename MemberTraits<Field>::Element; }) {
      m.elementType = RecordSchema<typename MemberTraits<Field>::Element>::kIndex;
    }
  });
}

std::array<ClassLayout, kRecordTypeCount> BuildLayouts() {
  // Value-initialised so that each memberCount starts at 0 before Describe counts up.
  std::array<ClassLayout, kRecordTypeCount> table{};
  Describe<GameData>(table);
  Describe<PlayerData>(table);
  Describe<CharacterData>(table);
  Describe<WeaponData>(table);
  Describe<WeaponCategoriesData>(table);
  Describe<WeaponSelectionData>(table);
  Describe<EpisodeData>(table);
  Describe<LevelData>(table);
  return table;
}

}  // namespace

const std::array<ClassLayout, kRecordTypeCount>& SaveClassLayouts() {
  static const std::array<ClassLayout, kRecordTypeCount> table = BuildLayouts();
  return table;
}

int FindRecordType(std::string_view className) {
  const auto& table = SaveClassLayouts();
  for (int i = 0; i < kRecordTypeCount; ++i) {
    if (table[i].name == className) return i;
  }
  return -1;
}

}  // namespace game
