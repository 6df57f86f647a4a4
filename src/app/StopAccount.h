#pragma once
// The account of the current level printed when `play` stops: which activity is active, whether
// the completion panel is shown, an open conversation, the cutscene in progress and any other
// director that plays (with what its events track still has to do), each character in the middle
// of an action, each NPC with its target and route, what is armed (button events, conditional
// slots, trigger zones and how far the player is from each), and which delays are still running.
// Read off the live objects, so it shows what a designer would find on inspecting the scene at
// that moment: a finished level and a stuck one read differently.

#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace app {

// The account's lines, each ending in a newline; empty when no level is loaded.
std::string StopAccount(engine::World& world);
void WriteStopAccount(engine::World& world, std::FILE* out);

}  // namespace app
