#pragma once
// Every preference key the game uses, with its default, in one table. Game code reads and writes
// progress only through these, never through string literals of its own.

#include <array>
#include <string_view>

namespace engine {
class World;
}

namespace game {

struct PrefKey {
  std::string_view name;
  int defaultValue;
};

namespace PrefKeys {
// Level progress, character and environment.
inline constexpr PrefKey Activity{"Activity", 0};                  // the level to play (0-based)
inline constexpr PrefKey UnLockedActivity{"UnLocked_Activity", 0};  // the highest unlocked level
inline constexpr PrefKey PlayerCharacter{"PlayerCharacter", 0};     // the chosen player model
inline constexpr PrefKey EnvironmentIndex{"EnironmentIndex", 0};    // the environment scene to add
// Advertising set-up.
inline constexpr PrefKey AmazonAds{"AmazonAds", 0};  // 1: distributed through the Amazon store
inline constexpr PrefKey IsFamily{"IsFamily", 0};    // 1: family mode
inline constexpr PrefKey Banner{"banner", 0};        // 0 none, 1 smart banner, 2 top banner
inline constexpr PrefKey ShowAds{"Show_Ads", 0};     // 0: swallow the next interstitial request
inline constexpr PrefKey Pop{"POP", 0};              // 1: pop-up style advertising allowed

inline constexpr std::array kAll{Activity, UnLockedActivity, PlayerCharacter, EnvironmentIndex, AmazonAds,
                                 IsFamily,  Banner,           ShowAds,         Pop};
}  // namespace PrefKeys

// Reads and writes go to `world`'s preference store, at once.
int ReadPref(engine::World& world, const PrefKey& key);
void WritePref(engine::World& world, const PrefKey& key, int value);

}  // namespace game
