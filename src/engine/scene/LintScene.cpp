/*
 * The constructor walks the built scene once and keeps flat lists of its objects and wired calls,
 * which the rules then share. RunRules hands the scene to each rule, and the rules answer through
 * Warn, Fail or ExpectTag, which add to findings shared by all scenes. The lists point into the
 * scene, so a LintScene must not outlive it or see it change.
 */
#include "engine/scene/LintScene.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneSources.h"

namespace engine {
namespace {

// Rules register from static initialisers in several source files, whose order is unspecified. A
// static inside the function is created at first use, so the list exists whichever file comes
// first.
std::vector<LintScene::Rule>& Rules() {
  static std::vector<LintScene::Rule> rules;
  return rules;
}

// Adds the object before going down: A with children B and D, where B has child C, gives A, B, C,
// D.
void AddTree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) AddTree(child->GetGameObject(), out);
}

// A component gives "object path: Type.field: ", without the dot when field is empty. Any other
// object gives its own description and field is ignored.
std::string Prefix(const Object& at, std::string_view field) {
  const auto* component = dynamic_cast<const Component*>(&at);
  if (!component) return at.Describe() + ": ";
  std::string prefix = component->GetGameObject().Path() + ": " + std::string(component->TypeName());
  if (!field.empty()) prefix += "." + std::string(field);
  return prefix + ": ";
}

}  // namespace

void LintFindings::Finish() {
  // Each expectation warns at its own place, so two filters naming one missing tag give two
  // warnings. The diagnostics are moved out, which is why the list is cleared after the loop.
  for (auto& [tag, where] : expectedTags) {
    if (!carriedTags.contains(tag)) warnings.push_back(std::move(where));
  }
  expectedTags.clear();
}

LintScene::LintScene(const Scene& scene, const SceneSources& sources, LintFindings& findings)
    : scene_(scene), sources_(sources), findings_(findings) {
  for (GameObject* root : scene.Roots()) AddTree(*root, objects_);
  for (GameObject* object : objects_) {
    if (!object->Tag().empty()) findings_.carriedTags.insert(object->Tag());
    for (const auto& component : object->Components()) {
      const TypeInfo* type = TypeRegistry::Instance().Of(*component);
      if (!type) continue;
      for (const FieldInfo& field : type->Fields()) {
        if (!field.eachEventList) continue;
        field.eachEventList(static_cast<const Object*>(component.get()), [&](const EventList& list) {
          // Keeps the address of each call, so the event lists must not change while this
          // LintScene is in use.
          for (const PersistentCall& call : list.PersistentCalls()) calls_.push_back({component.get(), &field, &call});
        });
      }
    }
  }
}

bool LintScene::AuthoredActive(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    if (!t->GetGameObject().ActiveSelf()) return false;
  }
  return true;
}

ContentDiagnostic LintScene::At(const Object& at, std::string_view field, std::string message) const {
  const ContentNode* node = sources_.Find(at, field);
  if (!node) return {"scenes/" + scene_.Name() + ".yaml", 0, Prefix(at, field) + message};
  return node->Problem(Prefix(at, field) + message);
}

ContentDiagnostic LintScene::At(const WiredCall& call, std::string message) const {
  return {call.call->source.FileName(), call.call->source.line, Prefix(*call.holder, call.list->name) + message};
}

void LintScene::Warn(const Object& at, std::string_view field, std::string message) {
  findings_.warnings.push_back(At(at, field, std::move(message)));
}

void LintScene::Fail(const Object& at, std::string_view field, std::string message) {
  findings_.errors.push_back(At(at, field, std::move(message)));
}

void LintScene::Warn(const WiredCall& call, std::string message) {
  findings_.warnings.push_back(At(call, std::move(message)));
}

void LintScene::Fail(const WiredCall& call, std::string message) {
  findings_.errors.push_back(At(call, std::move(message)));
}

void LintScene::ExpectTag(std::string tag, const Object& at, std::string_view field) {
  // The place is worked out now, while scene and sources still exist; Finish runs after the scene
  // has been unloaded.
  ContentDiagnostic where = At(at, field, "no object in any scene or prefab has the tag '" + tag + "', so this filter never matches");
  findings_.expectedTags.emplace_back(std::move(tag), std::move(where));
}

// The result carries no news: it gives REGISTER_LINT_RULE a value to initialise its static with,
// which makes the call happen.
bool LintScene::AddRule(Rule rule) {
  Rules().push_back(rule);
  return true;
}

void LintScene::RunRules() {
  for (Rule rule : Rules()) rule(*this);
}

}  // namespace engine
