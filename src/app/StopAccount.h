#pragma once
// The account of the current level printed when `play` stops: which activity is active, what is
// armed (button events, conditional slots, trigger zones and how far the player is from each),
// which delays are still running, and an open conversation or a cutscene in progress. Read off the live objects, so it shows what a designer
// would find on inspecting the scene at that moment.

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
