#pragma once
// Weapon categories and their unlock flags.

#include <cstdint>

#include "game/progress/RecordTypes.h"

namespace game {

struct WeaponSelectionData {
  SharedString Name;
  bool unlock = false;

  // Name is the one process-wide "Weapon" string, so every default weapon shares it.
  explicit WeaponSelectionData(bool isunlock);
  explicit WeaponSelectionData(EmptyRecord) {}
  static const SharedString& DefaultName();
  friend bool operator==(const WeaponSelectionData& a, const WeaponSelectionData& b);
};

struct WeaponCategoriesData {
  RecordArray<WeaponSelectionData> Weapon;

  // `size` empty entries; the owner fills them.
  explicit WeaponCategoriesData(int32_t size);
  friend bool operator==(const WeaponCategoriesData& a, const WeaponCategoriesData& b);
};

struct WeaponData {
  int32_t CurrentLightWeapon = 0;
  int32_t CurrentHeavyWeapon = 0;
  int32_t CurrentRangedWeapon = 0;
  RecordArray<WeaponCategoriesData> m_Weapons;

  static constexpr int32_t kDefaultCategories = 2;
  static constexpr int32_t kDefaultWeaponsPerCategory = 5;

  // Two categories of five weapons; weapon 0 of each is unlocked.
  WeaponData();
  explicit WeaponData(EmptyRecord) {}
  friend bool operator==(const WeaponData& a, const WeaponData& b);
};

}  // namespace game
