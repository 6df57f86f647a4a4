#pragma once
// `wardrounds play`: runs the game, in the desktop window when one can open (frontend/WindowPlay.h:
// real time, at the target frame rate) or headless, where frames run at a fixed 60 per second of
// game time as fast as the machine allows. The transcript (log lines stamped with game time, scene
// loads) goes to the output. When play stops, the transcript ends with an account of the current
// level (StopAccount.h).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "frontend/Screenshot.h"

namespace app {

struct PlayOptions {
  // In-process callers (tests) play headless unless they ask for the window; the command line
  // asks for it unless --headless is given.
  bool headless = true;
  // In-process callers keep HTTP requests (analytics hits) recorded, never sent; the command
  // line sends them unless --offline is given.
  bool offline = true;
  // The device reports no network connection (--offline, which also keeps requests recorded):
  // the no-connection message and the offline paths of the game can be played.
  bool deviceOffline = false;
  bool untilClosed = false;   // the window plays until closed, not for `seconds`
  bool autopilot = false;     // press what a player would press
  int level = -1;             // the level index the autopilot chooses; -1: the highest unlocked
  bool skipCutscenes = false; // the autopilot presses the skip button of skippable cutscenes
  std::string scene;          // empty: the first scene of game.yaml
  double seconds = 10.0;      // of unscaled time
  uint32_t seed = engine::Random::kDefaultSeed;
  std::string dataDir;        // empty: $XDG_DATA_HOME/wardrounds
  std::string contentDir = "content";
  std::string settingsFile;   // empty: settings.yaml as it stands
  // Designers' instruments (PlayInstruments.h); empty or default: off.
  std::string traceFile;            // JSON Lines of the run's events
  std::vector<std::string> watch;   // object paths sampled into the trace
  int watchEvery = 1;               // sample every Nth frame
  std::string inputFile;            // scripted input to play
  std::string recordFile;           // where to write the run's input
  std::vector<frontend::ScreenshotRequest> screenshots;  // window only
};

// Returns the process exit code: 1 when the run could not start, or when the autopilot could not
// choose the level asked for (no page offers it, or it is locked) and stopped the run early.
int Play(const PlayOptions& options, std::FILE* out);

}  // namespace app
