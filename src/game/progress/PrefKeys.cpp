/*
 * Forwards preference access to the world's store; reads pass the key's default along, writes only
 * its name.
 */
#include "game/progress/PrefKeys.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/World.h"

namespace game {

int ReadPref(engine::World& world, const PrefKey& key) { return world.Preferences().GetInt(key.name, key.defaultValue); }

void WritePref(engine::World& world, const PrefKey& key, int value) { world.Preferences().SetInt(key.name, value); }

}  // namespace game
