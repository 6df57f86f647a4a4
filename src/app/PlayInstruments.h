#pragma once
// PlayInstruments: the designers' instruments of one `play` run, set up on its World from the
// options and taken down when the run ends: the trace file (--trace), watch samples (--watch,
// --watch-every), scripted input (--input) and the input recording (--record).

#include <cstdio>
#include <memory>

#include "app/PlayCommand.h"

namespace engine {
class InputRecorder;
class World;
}

namespace app {

class PlayInstruments {
 public:
  // Watch samples go to the trace file, or to `out` when there is none. Throws
  // std::runtime_error when a file cannot be opened, engine::ContentError for a bad input file.
  PlayInstruments(engine::World& world, const PlayOptions& options, std::FILE* out);
  ~PlayInstruments();
  PlayInstruments(const PlayInstruments&) = delete;
  PlayInstruments& operator=(const PlayInstruments&) = delete;

  // The recorder of --record, for the autopilot to report its clicks to; absent without it.
  engine::InputRecorder* Recorder() const;
  // After the run: writes the recording and closes the trace. Throws std::runtime_error when
  // either could not be written whole.
  void Finish();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace app
