#pragma once
// LintScene: what `wardrounds check` shows a lint rule. A rule looks at one scene as built (no
// hook has run, references are resolved), finds where things were written, and reports warnings
// (the content loads but is likely not what the designer meant) or errors (it certainly cannot
// work). Rules register once with REGISTER_LINT_RULE, from any layer: the game adds its mission
// rules without the engine knowing them. Each finding reads "file:line: object path: message".

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/ContentNode.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/ReflectFwd.h"

namespace engine {

class Scene;
class SceneSources;
struct FieldInfo;
struct PersistentCall;

// One call written in an event list of the scene.
struct WiredCall {
  const Component* holder = nullptr;  // the component whose event list holds the call
  const FieldInfo* list = nullptr;    // that list's field
  const PersistentCall* call = nullptr;
};

// What the rules found over all scenes of a check.
struct LintFindings {
  std::vector<ContentDiagnostic> warnings;
  std::vector<ContentDiagnostic> errors;
  // Tags some object of a scene or prefab carries, and the tags rules expect to meet.
  std::unordered_set<std::string> carriedTags;
  std::vector<std::pair<std::string, ContentDiagnostic>> expectedTags;
  // Adds a warning for each expected tag that nothing carries; call once every file was read.
  void Finish();
};

class LintScene {
 public:
  using Rule = void (*)(LintScene&);

  LintScene(const Scene& scene, const SceneSources& sources, LintFindings& findings);

  const Scene& GetScene() const { return scene_; }
  // Every object of the scene, parents before children, in file order.
  const std::vector<GameObject*>& Objects() const { return objects_; }
  template <class T>
  std::vector<T*> All() const;
  // Every call of every event-list field of every component, in file order.
  const std::vector<WiredCall>& Calls() const { return calls_; }
  // Whether the object and all its parents are active as written (no hook has run to change it).
  static bool AuthoredActive(const GameObject& object);

  // `at` is an object or a component; `field` (of a component) places the finding more precisely.
  void Warn(const Object& at, std::string_view field, std::string message);
  void Fail(const Object& at, std::string_view field, std::string message);
  // At the call's own line.
  void Warn(const WiredCall& call, std::string message);
  void Fail(const WiredCall& call, std::string message);
  // A tag a filter names: warned at the end of the check when no object of any scene or prefab
  // carries it.
  void ExpectTag(std::string tag, const Object& at, std::string_view field);

  static bool AddRule(Rule rule);
  // Runs every registered rule over this scene.
  void RunRules();

 private:
  ContentDiagnostic At(const Object& at, std::string_view field, std::string message) const;
  ContentDiagnostic At(const WiredCall& call, std::string message) const;

  const Scene& scene_;
  const SceneSources& sources_;
  LintFindings& findings_;
  std::vector<GameObject*> objects_;
  std::vector<WiredCall> calls_;
};

template <class T>
std::vector<T*> LintScene::All() const {
  std::vector<T*> found;
  for (GameObject* object : objects_) object->GetComponents(found);
  return found;
}

}  // namespace engine

// Registers a lint rule (a function taking LintScene&); place it in the rule's .cpp.
#define REGISTER_LINT_RULE(rule) \
  [[maybe_unused]] static const bool WR_CONCAT(kLintRule_, __LINE__) = ::engine::LintScene::AddRule(&rule)
