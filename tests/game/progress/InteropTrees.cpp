/*
 * Builds the named sample trees and prints any tree as text. Each case starts as a default
 * GameData that MakeInteropCase then edits for its name, so a case differs from the default just
 * where its branch says. DumpTree hands the tree to a new Dumper, which asks RecordSchema for the
 * members of each record and lets overloads of Value recurse into records and arrays. The Dumper
 * collects the text and the string objects seen so far, so numbering starts at s0 in every dump. A
 * name added to InteropCaseNames needs its own branch, or MakeInteropCase throws.
 */
#include "InteropTrees.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "game/progress/SaveSchema.h"

namespace game::test {
namespace {

// Returns the owning pointer itself, so a caller can edit the level or replace it. Looks in the
// first episode, with i counted from 0; the episode and its level array must be present.
std::unique_ptr<LevelData>& Level(GameData& g, size_t i) { return (*(*g.m_EpisodeData)[0]->m_LevelData)[i]; }

// Puts a null in each kind of place: a record member, a string, an array element and an episode
// slot. The empty string on the third level is there because it must stay distinct from the null
// on the second.
void MakeEmptyCase(GameData& g) {
  g.m_CharacterData.reset();
  Level(g, 1)->LevelSceneName.reset();
  Level(g, 2)->LevelSceneName = MakeString("");
  (*(*g.m_WeaponData->m_Weapons)[1]->Weapon)[2]->Name.reset();
  (*(*g.m_WeaponData->m_Weapons)[0]->Weapon)[4].reset();
  // The first episode is moved out before the assignment destroys the array that owns it, then
  // goes into slot 0 of the new one. Slot 1 stays null and slot 2 gets an episode with no levels.
  auto first = std::move((*g.m_EpisodeData)[0]);
  g.m_EpisodeData = MakeArray<EpisodeData>(3);
  (*g.m_EpisodeData)[0] = std::move(first);
  (*g.m_EpisodeData)[2] = std::make_unique<EpisodeData>(0, false);
}

// Fills 40 of 300 slots, leaving a run of 260 nulls, more than the 255 a one-byte count can hold.
// The levels are named L1 to L40, and the first three are unlocked.
void MakeNullRunCase(GameData& g) {
  auto episode = std::make_unique<EpisodeData>(300, true);
  for (int i = 0; i < 40; ++i) {
    (*episode->m_LevelData)[i] = std::make_unique<LevelData>(MakeString("L" + std::to_string(i + 1)), i < 3);
  }
  (*g.m_EpisodeData)[0] = std::move(episode);
}

class Dumper {
 public:
  std::string Run(const GameData& g) {
    Record("", g);
    return text_;
  }

 private:
  // Leaves out the dot at the root: "CurrentLevel" at the top, but "m_PlayerData.PlayerCoins" one
  // level down.
  static std::string Path(const std::string& prefix, std::string_view name) {
    return prefix.empty() ? std::string(name) : prefix + "." + std::string(name);
  }
  void Line(const std::string& path, const std::string& value) { text_ += path + "=" + value + "\n"; }

  template <class T>
  void Record(const std::string& prefix, const T& record) {
    // The static type of each member picks the Value overload, so a member of a new kind needs an
    // overload of its own.
    RecordSchema<T>::Members([&](std::string_view name, auto member) { Value(Path(prefix, name), record.*member); });
  }

  void Value(const std::string& path, int32_t v) { Line(path, std::to_string(v)); }
  // Without this overload a bool would convert to int and print as 1 or 0.
  void Value(const std::string& path, bool v) { Line(path, v ? "true" : "false"); }

  void Value(const std::string& path, const SharedString& s) {
    if (!s) return Line(path, "null");
    // Compares addresses, not text, so two equal but separate strings get different numbers. The
    // position in strings_ is the number printed.
    auto it = std::find(strings_.begin(), strings_.end(), s.get());
    if (it == strings_.end()) it = strings_.insert(strings_.end(), s.get());
    std::string escaped;
    for (unsigned char c : *s) {
      // The quote, percent sign and backslash are escaped too, so text cannot end the quotes or
      // pass for an escape. Reading through unsigned char keeps bytes from 0x80 up positive, so
      // that each prints as two digits.
      if (c >= 0x20 && c < 0x7f && c != '"' && c != '%' && c != '\\') {
        escaped += static_cast<char>(c);
      } else {
        // Room for the percent sign, two digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        escaped += hex;
      }
    }
    Line(path, "s" + std::to_string(it - strings_.begin()) + ":\"" + escaped + "\"");
  }

  template <class T>
  void Value(const std::string& path, const std::unique_ptr<T>& record) {
    if (!record) return Line(path, "null");
    Record(path, *record);
  }

  template <class T>
  void Value(const std::string& path, const RecordArray<T>& array) {
    // A null array prints "null" and an empty one "[0]", so the two stay apart.
    if (!array) return Line(path, "null");
    Line(path, "[" + std::to_string(array->size()) + "]");
    for (size_t i = 0; i < array->size(); ++i) Value(path + "[" + std::to_string(i) + "]", (*array)[i]);
  }

  std::string text_;
  std::vector<const std::string*> strings_;
};

}  // namespace

const std::vector<std::string>& InteropCaseNames() {
  static const std::vector<std::string> names = {"default", "progress", "unlocks", "empty",
                                                 "nullrun", "longstring", "nonascii"};
  return names;
}

std::unique_ptr<GameData> MakeInteropCase(std::string_view name) {
  auto g = std::make_unique<GameData>();
  if (name == "default") {
  } else if (name == "progress") {
    g->m_PlayerData->PlayerCoins = 123456;
    g->m_CharacterData->CurrentCharacter = 3;
    g->CurrentLevel = 7;
    g->m_WeaponData->CurrentLightWeapon = 1;
    g->m_WeaponData->CurrentHeavyWeapon = 2;
    g->m_WeaponData->CurrentRangedWeapon = -1;
    for (size_t i = 0; i < 5; ++i) Level(*g, i)->Unlock = true;
  } else if (name == "unlocks") {
    g->m_PlayerData->PlayerCoins = std::numeric_limits<int32_t>::max();
    for (auto& level : *(*g->m_EpisodeData)[0]->m_LevelData) level->Unlock = true;
    for (auto& category : *g->m_WeaponData->m_Weapons) {
      for (auto& weapon : *category->Weapon) weapon->unlock = true;
    }
  } else if (name == "empty") {
    MakeEmptyCase(*g);
  } else if (name == "nullrun") {
    MakeNullRunCase(*g);
  } else if (name == "longstring") {
    // Lengths take 7 bits per byte in the stream, so 200 needs two length bytes and 20000 needs
    // three.
    Level(*g, 0)->LevelSceneName = MakeString(std::string(200, 'x'));
    Level(*g, 1)->LevelSceneName = MakeString(std::string(20000, 'y'));
  } else if (name == "nonascii") {
    // The first characters beyond ASCII in these three names take two, three and four bytes in
    // UTF-8.
    Level(*g, 0)->LevelSceneName = MakeString("Station \u00c4");
    Level(*g, 1)->LevelSceneName = MakeString("\u75c5\u68df 3");
    Level(*g, 2)->LevelSceneName = MakeString("\U0001F3E5 Notaufnahme");
    // One string object is given to every weapon of the second category, so sharing is tested with
    // text outside ASCII as well.
    const SharedString scalpel = MakeString("Skalpell \u00df");
    for (auto& weapon : *(*g->m_WeaponData->m_Weapons)[1]->Weapon) weapon->Name = scalpel;
  } else {
    throw std::invalid_argument("unknown interop case " + std::string(name));
  }
  return g;
}

std::string DumpTree(const GameData& tree) { return Dumper().Run(tree); }

}  // namespace game::test
