// Writing and reading the default game-data tree, against the .NET binary formatter (mono)
// doing the same in this run: the formatter times its own loop inside mono and reports ns/op,
// shown here as mono_ns, and x_vs_mono = mono's time per op / ours (wall time both).

#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"
#include "game/progress/SaveLoadData.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program without a shell; returns its stdout, or nothing if it failed.
bool Run(const std::vector<std::string>& argv, std::string* out = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; spawned == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(pipeFds[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path InteropSources() {
  if (const char* dir = std::getenv("WR_SOURCE_DIR")) return fs::path(dir) / "tests/game/progress/interop";
  return fs::path(__FILE__).parent_path().parent_path() / "tests/game/progress/interop";
}

struct MonoFigures {
  double writeNs = 0;
  double readNs = 0;
  std::string problem;  // why there are no figures
};

// Compiles the interop program once and lets the formatter time its own loops.
const MonoFigures& Mono() {
  static const MonoFigures figures = [] {
    MonoFigures f;
    std::string dir = (fs::temp_directory_path() / "wardrounds-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return f.problem = "no temporary directory", f;
    const fs::path dll = fs::path(dir) / "Wardrounds.Progress.dll";
    const fs::path exe = fs::path(dir) / "interop.exe";
    std::string out;
    const bool ok = Run({"mcs", "-nologo", "-target:library", "-out:" + dll.string(), (InteropSources() / "Records.cs").string()}) &&
                    Run({"mcs", "-nologo", "-r:" + dll.string(), "-out:" + exe.string(), (InteropSources() / "Interop.cs").string()}) &&
                    Run({"mono", exe.string(), "bench", "20000"}, &out);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!ok) return f.problem = "mono or mcs unavailable", f;
    std::istringstream lines(out);
    std::string key;
    double value = 0;
    while (lines >> key >> value) {
      if (key == "write_ns") f.writeNs = value;
      if (key == "read_ns") f.readNs = value;
    }
    if (f.writeNs <= 0 || f.readNs <= 0) f.problem = "unexpected output from mono";
    return f;
  }();
  return figures;
}

using Clock = std::chrono::steady_clock;

// `loop`: our wall time over the timed loop.
void ReportAgainstMono(benchmark::State& state, const MonoFigures& mono, double monoNs, Clock::duration loop) {
  if (!mono.problem.empty()) {
    state.SetLabel(mono.problem);
    return;
  }
  const double oursNs = std::chrono::duration<double, std::nano>(loop).count() / static_cast<double>(state.iterations());
  state.counters["mono_ns"] = monoNs;
  state.counters["x_vs_mono"] = monoNs / oursNs;
}

void BM_WriteDefaultTree(benchmark::State& state) {
  const MonoFigures& mono = Mono();  // before any timing: the first call runs mono
  const game::GameData tree;
  std::vector<uint8_t> out;
  const Clock::time_point began = Clock::now();
  for (auto _ : state) {
    game::NrbfWriter::Write(tree, out);
    benchmark::DoNotOptimize(out.data());
  }
  ReportAgainstMono(state, mono, mono.writeNs, Clock::now() - began);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteDefaultTree)->UseRealTime();

void BM_ReadDefaultTree(benchmark::State& state) {
  const MonoFigures& mono = Mono();
  const std::vector<uint8_t> bytes = game::NrbfWriter::Write(game::GameData());
  const Clock::time_point began = Clock::now();
  for (auto _ : state) {
    game::NrbfReadResult result = game::NrbfReader::Read(bytes);
    benchmark::DoNotOptimize(result.tree.get());
  }
  ReportAgainstMono(state, mono, mono.readNs, Clock::now() - began);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadDefaultTree)->UseRealTime();

// The whole save as the game does it: encode, temporary file, flush to disk, rename.
void BM_SaveDataToDisk(benchmark::State& state) {
  std::string dir = (fs::temp_directory_path() / "wardrounds-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) return state.SkipWithError("no temporary directory");
  const game::SaveLoadData store(dir);
  const game::GameData tree;
  for (auto _ : state) benchmark::DoNotOptimize(store.SaveData(tree));
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SaveDataToDisk)->UseRealTime();

}  // namespace
