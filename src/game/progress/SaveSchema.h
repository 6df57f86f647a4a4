#pragma once
// The save file's class table: for every game-data record, its class name and its members in
// declaration order (which is also their order in the file). The writer, the reader and the JSON
// view all walk this one table, so a member cannot be renamed or reordered in one place only.
//
// RecordSchema<T>::Members(visitor) calls visitor(name, &T::member) once per member, in order.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/progress/GameData.h"

namespace game {

template <class T>
struct RecordSchema;

// Every record type, by its index in the table. The index is stable within a build only.
inline constexpr int kRecordTypeCount = 8;

template <>
struct RecordSchema<GameData> {
  static constexpr int kIndex = 0;
  static constexpr std::string_view kName = "GameData";
  static std::unique_ptr<GameData> MakeEmpty() { return std::make_unique<GameData>(kEmptyRecord); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("m_PlayerData", &GameData::m_PlayerData);
    v("m_CharacterData", &GameData::m_CharacterData);
    v("m_WeaponData", &GameData::m_WeaponData);
    v("CurrentEpisode", &GameData::CurrentEpisode);
    v("CurrentLevel", &GameData::CurrentLevel);
    v("m_EpisodeData", &GameData::m_EpisodeData);
  }
};

template <>
struct RecordSchema<PlayerData> {
  static constexpr int kIndex = 1;
  static constexpr std::string_view kName = "PlayerData";
  static std::unique_ptr<PlayerData> MakeEmpty() { return std::make_unique<PlayerData>(0); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("PlayerCoins", &PlayerData::PlayerCoins);
  }
};

template <>
struct RecordSchema<CharacterData> {
  static constexpr int kIndex = 2;
  static constexpr std::string_view kName = "CharacterData";
  static std::unique_ptr<CharacterData> MakeEmpty() { return std::make_unique<CharacterData>(0); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("CurrentCharacter", &CharacterData::CurrentCharacter);
  }
};

template <>
struct RecordSchema<WeaponData> {
  static constexpr int kIndex = 3;
  static constexpr std::string_view kName = "WeaponData";
  static std::unique_ptr<WeaponData> MakeEmpty() { return std::make_unique<WeaponData>(kEmptyRecord); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("CurrentLightWeapon", &WeaponData::CurrentLightWeapon);
    v("CurrentHeavyWeapon", &WeaponData::CurrentHeavyWeapon);
    v("CurrentRangedWeapon", &WeaponData::CurrentRangedWeapon);
    v("m_Weapons", &WeaponData::m_Weapons);
  }
};

template <>
struct RecordSchema<WeaponCategoriesData> {
  static constexpr int kIndex = 4;
  static constexpr std::string_view kName = "WeaponCategoriesData";
  static std::unique_ptr<WeaponCategoriesData> MakeEmpty() { return std::make_unique<WeaponCategoriesData>(0); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("Weapon", &WeaponCategoriesData::Weapon);
  }
};

template <>
struct RecordSchema<WeaponSelectionData> {
  static constexpr int kIndex = 5;
  static constexpr std::string_view kName = "WeaponSelectionData";
  static std::unique_ptr<WeaponSelectionData> MakeEmpty() { return std::make_unique<WeaponSelectionData>(kEmptyRecord); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("Name", &WeaponSelectionData::Name);
    v("unlock", &WeaponSelectionData::unlock);
  }
};

template <>
struct RecordSchema<EpisodeData> {
  static constexpr int kIndex = 6;
  static constexpr std::string_view kName = "EpisodeData";
  static std::unique_ptr<EpisodeData> MakeEmpty() { return std::make_unique<EpisodeData>(0, false); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("EpisodeTotalLevel", &EpisodeData::EpisodeTotalLevel);
    v("Unlock", &EpisodeData::Unlock);
    v("m_LevelData", &EpisodeData::m_LevelData);
  }
};

template <>
struct RecordSchema<LevelData> {
  static constexpr int kIndex = 7;
  static constexpr std::string_view kName = "LevelData";
  static std::unique_ptr<LevelData> MakeEmpty() { return std::make_unique<LevelData>(nullptr, false); }
  template <class Visitor>
  static void Members(Visitor&& v) {
    v("LevelSceneName", &LevelData::LevelSceneName);
    v("Unlock", &LevelData::Unlock);
  }
};

// How a member is stored, derived from its C++ type.
enum class MemberKind : uint8_t { Int32, Boolean, String, Record, Array };

template <class F>
struct MemberTraits;
template <>
struct MemberTraits<int32_t> {
  static constexpr MemberKind kKind = MemberKind::Int32;
};
template <>
struct MemberTraits<bool> {
  static constexpr MemberKind kKind = MemberKind::Boolean;
};
template <>
struct MemberTraits<SharedString> {
  static constexpr MemberKind kKind = MemberKind::String;
};
template <class T>
struct MemberTraits<std::unique_ptr<T>> {
  static constexpr MemberKind kKind = MemberKind::Record;
  using Element = T;
};
template <class T>
struct MemberTraits<RecordArray<T>> {
  static constexpr MemberKind kKind = MemberKind::Array;
  using Element = T;
};

// The table in data form, for code that matches names at run time.
inline constexpr int kMaxRecordMembers = 6;

struct MemberLayout {
  std::string_view name;
  MemberKind kind = MemberKind::Int32;
  int elementType = -1;  // Record and Array: the RecordSchema index of the element; else -1
};

struct ClassLayout {
  std::string_view name;
  int memberCount = 0;
  std::array<MemberLayout, kMaxRecordMembers> members{};
};

// Indexed by RecordSchema<T>::kIndex.
const std::array<ClassLayout, kRecordTypeCount>& SaveClassLayouts();

// The RecordSchema index of the record class with this name, or -1.
int FindRecordType(std::string_view className);

}  // namespace game
