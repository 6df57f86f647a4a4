#pragma once
// SceneManager: loads scenes by name from <content>/scenes/<Name>.yaml; letter case is ignored.
//
// A replacing (Single) load unloads every loaded scene and makes the new one active; an additive
// load keeps them and leaves the active scene as it was. Requested loads take effect at the end of
// the frame; background loads report progress for a few frames first. A load whose content is bad
// changes nothing: the error is logged and the scenes already loaded stay.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class AssetStore;
class Scene;
class SceneGraph;
class SceneLoader;

enum class LoadMode { Single, Additive };

class SceneManager {
 public:
  SceneManager(SceneGraph& graph, AssetStore& assets, SceneLoader& loader);

  // Scene names as their files spell them, sorted.
  std::vector<std::string> SceneNames() const;
  bool HasScene(std::string_view name) const;
  // The one wording of "no such scene", for every report of a name with no file in scenes/: it
  // names the nearest of `scenes` and lists them all.
  static std::string UnknownSceneMessage(std::string_view name, const std::vector<std::string>& scenes);

  // At the end of this frame. False (and logged) when there is no such scene.
  bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  // In the background: progress over a few frames, then the load at the end of a frame.
  AsyncOperation LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  // Now. Throws ContentError for bad content or an unknown scene; nothing changes then.
  Scene& LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);
  // Unloads a loaded scene now; false when it is not loaded.
  bool UnloadScene(std::string_view name);
  bool SetActiveScene(std::string_view name);
  Scene& ActiveScene() const;

  // Called after every load with the new scene.
  void AddLoadedListener(std::function<void(Scene&, LoadMode)> listener) { loaded_.push_back(std::move(listener)); }

  // Frame loop only: advances background loads (start of frame) and applies due loads (end).
  void AdvanceBackgroundLoads();
  void ApplyPendingLoads();
  // Whether loads were requested that have not been applied yet.
  bool HasPendingLoads() const { return !pending_.empty(); }

  // Background loads report this much progress per frame.
  static constexpr float kProgressPerFrame = 0.3f;

 private:
  struct Pending {
    std::string name;
    LoadMode mode;
    std::shared_ptr<AsyncOperation::State> state;  // empty for immediate loads
  };
  // The scene's file name (canonical spelling) and path; empty when unknown.
  std::string CanonicalName(std::string_view name) const;
  bool Perform(const Pending& pending);
  void Rescan() const;
  // Parsed scenes stay between loads (reloading the gameplay scene for every level parses
  // nothing), up to these bounds on what their documents hold: one document above
  // kMaxCachedDocumentBytes is kept only for its one load, so that a very big scene never holds
  // its parsed form beside its objects; past kMaxCachedBytes in all, the scenes loaded longest ago
  // are let go.
  static constexpr size_t kMaxCachedDocumentBytes = size_t{16} << 20;
  static constexpr size_t kMaxCachedBytes = size_t{32} << 20;
  // The file's content, parsed again only when the file changed since it was parsed (or its
  // document was let go); a document too big to keep is parsed into `uncached`, which holds it for
  // the one load.
  const ContentNode& Parsed(const std::filesystem::path& file, std::optional<ContentDocument>& uncached);
  void KeepWithin(size_t budget, const std::filesystem::path& keep);

  SceneGraph& graph_;
  AssetStore& assets_;
  SceneLoader& loader_;
  mutable std::map<std::string, std::filesystem::path> files_;  // lower-case name -> file
  mutable std::set<std::string> sameButCase_;                   // lower-case names of two files or more
  struct ParsedScene {
    std::filesystem::file_time_type stamp;
    uintmax_t size = 0;
    ContentDocument content;
    uint64_t lastUse = 0;
  };
  std::map<std::filesystem::path, ParsedScene> parsed_;
  size_t parsedBytes_ = 0;  // what the documents in parsed_ hold
  uint64_t uses_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::function<void(Scene&, LoadMode)>> loaded_;
};

}  // namespace engine
