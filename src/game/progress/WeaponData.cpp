/*
 * Builds the default weapon progress from the top down, with WeaponData creating the categories
 * and filling the empty slots of each, and compares two records level by level through SameValue.
 */
#include "game/progress/WeaponData.h"

namespace game {

WeaponSelectionData::WeaponSelectionData(bool isunlock) : Name(DefaultName()), unlock(isunlock) {}

const SharedString& WeaponSelectionData::DefaultName() {
  static const SharedString name = MakeString("Weapon");
  return name;
}

bool operator==(const WeaponSelectionData& a, const WeaponSelectionData& b) {
  return SameValue(a.Name, b.Name) && a.unlock == b.unlock;
}

// A size below 0 becomes 0 before the cast, because -1 turned straight into size_t would ask for
// an enormous array.
WeaponCategoriesData::WeaponCategoriesData(int32_t size)
    : Weapon(MakeArray<WeaponSelectionData>(size > 0 ? static_cast<size_t>(size) : 0)) {}

bool operator==(const WeaponCategoriesData& a, const WeaponCategoriesData& b) {
  return SameValue(a.Weapon, b.Weapon);
}

WeaponData::WeaponData() : m_Weapons(MakeArray<WeaponCategoriesData>(kDefaultCategories)) {
  for (auto& category : *m_Weapons) {
    // The category has to exist before its Weapon array can be walked, since the slots start
    // empty. The i == 0 test gives the flags true, false, false, false, false.
    category = std::make_unique<WeaponCategoriesData>(kDefaultWeaponsPerCategory);
    for (size_t i = 0; i < category->Weapon->size(); ++i) {
      (*category->Weapon)[i] = std::make_unique<WeaponSelectionData>(i == 0);
    }
  }
}

bool operator==(const WeaponData& a, const WeaponData& b) {
  return a.CurrentLightWeapon == b.CurrentLightWeapon && a.CurrentHeavyWeapon == b.CurrentHeavyWeapon &&
         a.CurrentRangedWeapon == b.CurrentRangedWeapon && SameValue(a.m_Weapons, b.m_Weapons);
}

}  // namespace game
