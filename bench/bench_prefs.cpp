// The preference store on disk. SetInt is one committed transaction, appended to the write-ahead
// log: run it on the file system the game will use (WR_BENCH_DIR, else the system's temporary
// directory). GetInt after a key's first read comes from the store's memory; the first read, from
// the file, is part of BM_SqliteOpen.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class ScratchFile {
 public:
  ScratchFile() {
    const char* dir = std::getenv("WR_BENCH_DIR");
    const fs::path base = dir != nullptr ? fs::path(dir) : fs::temp_directory_path();
    std::string pattern = (base / "wr-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir_ = pattern;
  }
  ~ScratchFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / "prefs.sqlite"; }

 private:
  fs::path dir_;
};

// The game's own keys, so the table has the size it has in play.
void FillLikeTheGame(engine::PreferenceStore& store) {
  for (const char* key : {"Activity", "UnLocked_Activity", "PlayerCharacter", "EnironmentIndex",
                          "AmazonAds", "IsFamily", "banner", "Show_Ads", "POP"}) {
    store.SetInt(key, 1);
  }
}

void BM_SqliteSetInt(benchmark::State& state) {
  ScratchFile scratch;
  engine::SqlitePreferenceStore store(scratch.File());
  FillLikeTheGame(store);
  int value = 0;
  for (auto _ : state) store.SetInt("UnLocked_Activity", ++value);
}
BENCHMARK(BM_SqliteSetInt)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
  ScratchFile scratch;
  engine::SqlitePreferenceStore store(scratch.File());
  FillLikeTheGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("UnLocked_Activity"));
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteGetIntAbsent(benchmark::State& state) {
  ScratchFile scratch;
  engine::SqlitePreferenceStore store(scratch.File());
  FillLikeTheGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("NeverWritten"));
}
BENCHMARK(BM_SqliteGetIntAbsent);

// Start-up cost: opening checks the whole file before use.
void BM_SqliteOpen(benchmark::State& state) {
  ScratchFile scratch;
  {
    engine::SqlitePreferenceStore store(scratch.File());
    FillLikeTheGame(store);
  }
  for (auto _ : state) {
    engine::SqlitePreferenceStore store(scratch.File());
    benchmark::DoNotOptimize(store.GetInt("Activity"));
  }
}
BENCHMARK(BM_SqliteOpen)->UseRealTime();

void BM_MemorySetInt(benchmark::State& state) {
  engine::MemoryPreferenceStore store;
  FillLikeTheGame(store);
  int value = 0;
  for (auto _ : state) store.SetInt("UnLocked_Activity", ++value);
}
BENCHMARK(BM_MemorySetInt);

void BM_MemoryGetInt(benchmark::State& state) {
  engine::MemoryPreferenceStore store;
  FillLikeTheGame(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("UnLocked_Activity"));
}
BENCHMARK(BM_MemoryGetInt);

}  // namespace
