/*
 * Turns scene names into files, files into parsed content, and content into live objects in the
 * SceneGraph. Queued loads end in LoadSceneNow: LoadScene and LoadSceneAsync only add an entry to
 * pending_, which ApplyPendingLoads later hands to Perform. An entry with a state also needs
 * AdvanceBackgroundLoads to run before it can become due. Name lookups share files_, a snapshot of
 * the scenes directory that is refreshed on demand, and loads share parsed documents through
 * parsed_.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "engine/core/NearestNames.h"
#include "engine/core/SceneGraph.h"
#include "engine/core/CaseFolding.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

SceneManager::SceneManager(SceneGraph& graph, AssetStore& assets, SceneLoader& loader)
    : graph_(graph), assets_(assets), loader_(loader) {
  Rescan();
}

// The first file met for a lower-case name keeps the entry; a further one only marks the name in
// sameButCase_, which makes LoadSceneNow refuse it.
void SceneManager::Rescan() const {
  files_.clear();
  sameButCase_.clear();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assets_.ScenesDirectory(), ec)) {
    // A name that is not UTF-8 names no scene: `check` reports the file.
    if (entry.is_regular_file() && entry.path().extension() == ".yaml" && ContentReader::IsUtf8(entry.path().filename().string())) {
      const auto [it, added] = files_.try_emplace(ToLower(entry.path().stem().string()), entry.path());
      if (!added) sameButCase_.insert(it->first);
    }
  }
}

std::vector<std::string> SceneManager::SceneNames() const {
  Rescan();
  std::vector<std::string> names;
  for (const auto& [key, path] : files_) names.push_back(path.stem().string());
  // The map is ordered by lower-case key, the result by the files' own spelling: "Zoo" comes
  // before "apple" here but after it in the map.
  std::sort(names.begin(), names.end());
  return names;
}

// An empty result means the name is unknown. A hit is answered from the last scan; only a miss
// costs a new look at the directory.
std::string SceneManager::CanonicalName(std::string_view name) const {
  auto it = files_.find(ToLower(name));
  if (it == files_.end()) {
    Rescan();  // a scene file may have been added since
    it = files_.find(ToLower(name));
  }
  return it == files_.end() ? std::string() : it->second.stem().string();
}

bool SceneManager::HasScene(std::string_view name) const { return !CanonicalName(name).empty(); }

std::string SceneManager::UnknownSceneMessage(std::string_view name, const std::vector<std::string>& scenes) {
  std::string message = "no scene named '" + std::string(name) + "' in scenes/" + DidYouMean(name, scenes);
  if (scenes.empty()) return message + "; there are no scenes";
  std::string list;
  for (const std::string& scene : scenes) list += (list.empty() ? "" : ", ") + scene;
  return message + "; the scenes are: " + list;
}

bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
  if (!HasScene(name)) {
    Log::Error("Scene couldn't be loaded: " + UnknownSceneMessage(name, SceneNames()));
    return false;
  }
  // The name is copied because the view need not outlive the call. The null state makes the entry
  // due at the next ApplyPendingLoads.
  pending_.push_back({std::string(name), mode, nullptr});
  return true;
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
  auto state = std::make_shared<AsyncOperation::State>();
  if (!HasScene(name)) {
    Log::Error("Scene couldn't be loaded: " + UnknownSceneMessage(name, SceneNames()));
    // Nothing was queued, so the operation is returned already finished; otherwise a caller
    // waiting for `done` would wait forever.
    state->done = true;
    state->failed = true;
    state->progress = 1.0f;
    return AsyncOperation(state);
  }
  pending_.push_back({std::string(name), mode, state});
  return AsyncOperation(state);
}

Scene& SceneManager::LoadSceneNow(std::string_view name, LoadMode mode) {
  Rescan();  // a file may have come whose name differs from this one only in letter case
  const std::string canonical = CanonicalName(name);
  const std::string folder = assets_.ScenesDirectory().generic_string();
  if (canonical.empty()) throw ContentError({{folder, 0, UnknownSceneMessage(name, SceneNames())}});
  if (sameButCase_.count(ToLower(name))) {
    throw ContentError({{folder, 0, "two scene files are named '" + std::string(name) +
                                        "' but for letter case; rename one (scene names ignore case)"}});
  }
  std::optional<ContentDocument> uncached;
  // Reading comes before CreateScene, so a throw from here leaves the graph as it was. The `at`
  // finds its key because CanonicalName has just found the same one.
  const ContentNode& content = Parsed(files_.at(ToLower(name)), uncached);

  Scene& scene = graph_.CreateScene(canonical);
  graph_.BeginBatch();
  std::vector<ContentDiagnostic> problems = loader_.Build(content, scene);
  // Built: a big file's document goes before the objects wake and make their physics bodies.
  uncached.reset();
  if (!problems.empty()) {
    // The loaded scenes are still untouched here, as a Single load unloads them only after this
    // check. Dropping the batch and the new scene is therefore enough to undo the load.
    graph_.AbortBatch();
    graph_.UnloadScene(scene);
    throw ContentError(std::move(problems));
  }
  if (mode == LoadMode::Single) {
    for (Scene* old : graph_.LoadedScenes()) {
      if (old != &scene) graph_.UnloadScene(*old);
    }
    graph_.SetActiveScene(scene);
  }
  // Before the new objects wake, so that what they do follows their scene in the trace.
  if (Trace& trace = graph_.GetTrace(); trace.On()) {
    trace.Emit("scene", {{"scene", scene.Name()}, {"additive", mode != LoadMode::Single}});
  }
  // For a Single load the old scenes are unloaded and the new one is active by now, so waking
  // objects already find the final state. Listeners run after that.
  graph_.CommitBatch();
  for (const auto& listener : loaded_) listener(scene, mode);
  return scene;
}

const ContentNode& SceneManager::Parsed(const std::filesystem::path& file, std::optional<ContentDocument>& uncached) {
  // The gameplay scene is reloaded for every level; parsing YAML is most of a load's cost.
  std::error_code ec;
  // Taken before the file is read: if it changes in between, the entry carries the older stamp,
  // and the next load sees a difference and parses again.
  const auto stamp = std::filesystem::last_write_time(file, ec);
  const auto size = std::filesystem::file_size(file, ec);
  if (auto it = parsed_.find(file); it != parsed_.end()) {
    if (!ec && it->second.stamp == stamp && it->second.size == size) {
      it->second.lastUse = ++uses_;
      return it->second.content.Root();
    }
    // parsedBytes_ must stay the sum over parsed_, so an entry's bytes are taken off while its
    // document still exists.
    parsedBytes_ -= it->second.content.Bytes();
    parsed_.erase(it);
  }
  ContentDocument content = assets_.ReadContentFile(file, "scenes/" + file.filename().string());
  // A file whose stamp or size can't be read is not cached either, since a later change to it
  // could not be noticed.
  if (ec || content.Bytes() > kMaxCachedDocumentBytes) return uncached.emplace(std::move(content)).Root();
  parsedBytes_ += content.Bytes();
  ParsedScene& entry = parsed_[file] = ParsedScene{stamp, size, std::move(content), ++uses_};
  // With documents of 12 and 12 MiB held, a new one of 10 makes 34, above the limit of 32; the one
  // used longest ago goes and 22 remain. The new file is exempt because the reference returned
  // below points into its entry.
  KeepWithin(kMaxCachedBytes, file);
  return entry.content.Root();
}

// Lets go of the documents used longest ago until the rest hold at most `budget`; `keep` stays.
// A handful of scenes: a scan beats keeping an order.
void SceneManager::KeepWithin(size_t budget, const std::filesystem::path& keep) {
  while (parsedBytes_ > budget) {
    auto oldest = parsed_.end();
    for (auto it = parsed_.begin(); it != parsed_.end(); ++it) {
      if (it->first != keep && (oldest == parsed_.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
    }
    // Only `keep` is left, so the loop ends even if that document alone is over the budget.
    if (oldest == parsed_.end()) return;
    parsedBytes_ -= oldest->second.content.Bytes();
    parsed_.erase(oldest);
  }
}

bool SceneManager::UnloadScene(std::string_view name) {
  // The search is among the graph's scenes, not the files, so a scene that was never loaded gives
  // false.
  Scene* scene = graph_.FindScene(name);
  if (!scene) return false;
  graph_.UnloadScene(*scene);
  return true;
}

bool SceneManager::SetActiveScene(std::string_view name) {
  Scene* scene = graph_.FindScene(name);
  if (!scene) return false;
  graph_.SetActiveScene(*scene);
  return true;
}

Scene& SceneManager::ActiveScene() const { return graph_.ActiveScene(); }

void SceneManager::AdvanceBackgroundLoads() {
  for (Pending& p : pending_) {
    // From zero the steps are 0.3, 0.6 and 0.9. The clamp stops at the same 0.9 that
    // ApplyPendingLoads tests for, and the last tenth is added only once the load has been tried.
    if (p.state && p.state->progress < 0.9f) p.state->progress = std::min(0.9f, p.state->progress + kProgressPerFrame);
  }
}

// Turns a ContentError into a log entry and false, so one bad load doesn't keep the others due in
// the same frame from running.
bool SceneManager::Perform(const Pending& pending) {
  try {
    LoadSceneNow(pending.name, pending.mode);
    return true;
  } catch (const ContentError& e) {
    Log::Error("Scene '" + pending.name + "' couldn't be loaded:\n" + e.what());
    return false;
  }
}

void SceneManager::ApplyPendingLoads() {
  // Loads run their scenes' hooks, which may request more loads: those wait for the next frame.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    // A background load that has reached 0.9 stays queued, frame after frame, until
    // allowActivation is set.
    const bool ready = !p.state || (p.state->progress >= 0.9f && p.state->allowActivation);
    if (ready) due.push_back(std::move(p));
    return ready;
  });
  // Loads run in the order they were requested, so after two good Single loads the later one's
  // scene is what remains.
  for (const Pending& p : due) {
    const bool ok = Perform(p);
    if (p.state) {
      p.state->done = true;
      p.state->failed = !ok;
      p.state->progress = 1.0f;
    }
  }
}

}  // namespace engine
