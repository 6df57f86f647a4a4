/*
 * Sets up the options' instruments on a World in the constructor, saves and closes their files in
 * Finish, and takes the sink off the trace in the destructor. What they share lives in Parts: the
 * trace, the sink that writes to the trace file or to `out`, and the recorder that Finish saves.
 * Finish has to run before destruction, since the destructor neither saves the recording nor
 * reports a failed close.
 */
#include "app/PlayInstruments.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Trace.h"
#include "engine/runtime/World.h"
#include "engine/inputscript/InputPlayer.h"
#include "engine/inputscript/InputRecorder.h"
#include "engine/inputscript/InputScript.h"
#include "engine/trace/JsonLinesTrace.h"
#include "engine/trace/TraceLog.h"
#include "engine/trace/TraceWatcher.h"

namespace app {
namespace {
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path, const char* what) {
  File file(std::fopen(path.c_str(), "w"));
  if (!file) throw std::runtime_error(std::string("cannot write the ") + what + " '" + path + "': " + std::strerror(errno));
  return file;
}
}  // namespace

struct PlayInstruments::Parts {
  explicit Parts(engine::Trace& t) : trace(t) {}
  engine::Trace& trace;
  // Declared before `sink`, which writes through this handle, so that it is destroyed, and closed,
  // after it.
  File traceFile;
  std::string traceFileName;
  std::optional<engine::JsonLinesTrace> sink;
  std::optional<engine::TraceLog> log;
  // Owned by the World; null when no recording was asked for.
  engine::InputRecorder* recorder = nullptr;
  std::string recordFile;
};

PlayInstruments::PlayInstruments(engine::World& world, const PlayOptions& options, std::FILE* out)
    : parts_(std::make_unique<Parts>(world.GetTrace())) {
  // Read before anything is written, so that a bad input file leaves no half-made trace behind.
  std::vector<engine::InputStep> steps;
  if (!options.inputFile.empty()) steps = engine::InputScript::Read(options.inputFile);
  if (!options.recordFile.empty()) {
    // The temporary closes at once and leaves an empty file, which Finish fills through Save.
    OpenForWriting(options.recordFile, "input recording");  // fail now rather than after the run
    parts_->recordFile = options.recordFile;
    // Added before the InputPlayer, which is handed this pointer.
    parts_->recorder = &world.AddSystem<engine::InputRecorder>(world);
  }
  if (!options.traceFile.empty()) {
    parts_->traceFile = OpenForWriting(options.traceFile, "trace");
    parts_->traceFileName = options.traceFile;
    parts_->sink.emplace(parts_->traceFile.get());
    parts_->log.emplace(parts_->trace);
  } else if (!options.watch.empty()) {
    parts_->sink.emplace(out, true);
  }
  if (parts_->sink) parts_->trace.AddSink(*parts_->sink);
  if (!options.watch.empty()) world.AddSystem<engine::TraceWatcher>(world, options.watch, options.watchEvery);
  if (!options.inputFile.empty()) world.AddSystem<engine::InputPlayer>(world, std::move(steps), parts_->recorder);
}

PlayInstruments::~PlayInstruments() {
  if (parts_->sink) parts_->trace.RemoveSink(*parts_->sink);
}

engine::InputRecorder* PlayInstruments::Recorder() const { return parts_->recorder; }

void PlayInstruments::Finish() {
  if (parts_->recorder) parts_->recorder->Save(parts_->recordFile);
  if (parts_->traceFile) {
    // A trace cut short (a full disk) must not pass for a whole one: the first failed write, or
    // the close that flushes the last buffer, fails the run.
    std::string error = parts_->sink->Error();
    // The sink goes before the file closes, so no event can reach a closed handle, and its reset
    // keeps the destructor from removing it again.
    parts_->trace.RemoveSink(*parts_->sink);
    parts_->sink.reset();
    errno = 0;
    // release() keeps FileCloser from closing a second time; an earlier write error wins over the
    // close's own.
    if (std::fclose(parts_->traceFile.release()) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty()) throw std::runtime_error("cannot write the trace '" + parts_->traceFileName + "': " + error);
  }
}

}  // namespace app
