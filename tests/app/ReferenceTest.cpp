/*
 * Checks the component reference against the type registry it is generated from. The tests first
 * walk the registry for missing descriptions, then read the text that `describe` prints, and last
 * compare the committed Markdown and JSON schema with freshly generated ones. The registry also
 * holds types registered by tests, so the walk filters on the source folder. The Describe helper
 * runs the command on two temporary files, which keeps the listing and the error message apart.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/DescribeCommand.h"
#include "app/SchemaCommand.h"
#include "engine/reflect/TypeRegistry.h"
#include "CapturedOutput.h"

namespace {

using engine::TypeInfo;

// What `describe` writes to its output and error streams.
struct Output {
  int code = -1;
  std::string out;
  std::string err;
};

using testing_support::Drain;

// An empty type asks for the index of types by folder, or for the whole Markdown document when
// `markdown` is set.
Output Describe(const std::string& type, bool markdown = false) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Output result;
  result.code = app::Describe({type, markdown}, out, err);
  result.out = Drain(out);
  result.err = Drain(err);
  return result;
}

// rfind with position 0 matches at the start alone: "tests/app" is left out, while "engine/tests"
// would pass. Types without a folder are left out too.
bool FromSources(const TypeInfo& t) { return !t.Folder().empty() && t.Folder().rfind("tests/", 0) != 0; }

// Every field of `type` and of the reflected structs its fields hold has a meaning.
void ExpectFieldsDescribed(const TypeInfo& type, const std::string& owner) {
  for (const engine::FieldInfo& f : type.Fields()) {
    EXPECT_FALSE(f.about.empty()) << owner << "." << f.name << " has no about(\"...\")";
    // The owner path grows with each level, so a failure names the nested field in full, as in
    // "ActivityManager.Activity.LevelIndex". The recursion ends at fields without structInfo and
    // relies on reflected structs not containing themselves.
    if (f.structInfo) ExpectFieldsDescribed(*f.structInfo(), owner + "." + f.name);
  }
}

TEST(ComponentReference, EveryTypeFieldAndOperationFromTheSourcesIsDescribed) {
  int types = 0;
  for (const TypeInfo* t : engine::TypeRegistry::Instance().Types()) {
    if (!FromSources(*t)) continue;
    ++types;
    EXPECT_FALSE(t->About().empty()) << t->Name() << " has no purpose: t.about(\"...\") in its Reflect";
    ExpectFieldsDescribed(*t, t->Name());
    for (const engine::OpInfo& op : t->Ops()) EXPECT_FALSE(op.about.empty()) << t->Name() << "." << op.name << " has no about";
  }
  // An empty registry, or types that lost their folders, would pass the loop without checking
  // anything; the lower bound catches that.
  EXPECT_GT(types, 30);
}

TEST(ComponentReference, TypesAreFiledUnderTheirSourceFolder) {
  const auto& registry = engine::TypeRegistry::Instance();
  EXPECT_EQ(registry.Find("Tween")->Folder(), "engine/ui");
  EXPECT_EQ(registry.Find("Blinker")->Folder(), "game/samples");
  EXPECT_EQ(registry.Find("GameObject")->Folder(), "engine/core");
  const Output index = Describe("");
  EXPECT_EQ(index.code, 0);
  const size_t activities = index.out.find("game/activities\n");
  ASSERT_NE(activities, std::string::npos) << index.out;
  EXPECT_GT(index.out.find("  TriggerEvents "), activities);
  // The run of spaces is part of the check, so a change to the width of the name column shows up
  // here.
  EXPECT_NE(index.out.find("  Blinker                     Sample: toggles"), std::string::npos) << index.out;
}

TEST(ComponentReference, OneTypeListsFieldsWithDefaultsFromAnInstanceThenOperationsInOrder) {
  const Output blinker = Describe("Blinker");
  EXPECT_EQ(blinker.code, 0);
  EXPECT_NE(blinker.out.find("  Interval  float, s, default 1, range 0.01 .. 60\n      Seconds between toggles"),
            std::string::npos)
      << blinker.out;
  EXPECT_NE(blinker.out.find("  Times  int, default 3"), std::string::npos) << blinker.out;
  EXPECT_NE(Describe("CapsuleCollider").out.find("  direction  enum Axis (X, Y, Z), default Y"), std::string::npos);
  EXPECT_LT(blinker.out.find("  Target "), blinker.out.find("  OnDone "));

  // Struct items show their own fields; overloads are listed by argument.
  const Output manager = Describe("ActivityManager");
  // The brackets mark a field of the items in a list, not of the component itself.
  EXPECT_NE(manager.out.find("  Activity[].LevelIndex  int, default 0"), std::string::npos) << manager.out;
  const Output activity = Describe("Activity");
  EXPECT_LT(activity.out.find("  ActivityComplete(none)"), activity.out.find("  ActivityComplete(float)"));
  // Inherited fields come from the base's table.
  EXPECT_NE(Describe("Button").out.find("  interactable  bool, default true"), std::string::npos);
}

TEST(ComponentReference, UnknownTypeFailsWithTheNearestNames) {
  const Output typo = Describe("TrigerEvents");
  EXPECT_EQ(typo.code, 1);
  // 'TriggerEvents' is one inserted letter away and comes first; 'PointerEvents' takes four edits.
  EXPECT_EQ(typo.err, "wardrounds describe: unknown component type 'TrigerEvents' (did you mean 'TriggerEvents' or 'PointerEvents'?)\n");
  EXPECT_EQ(Describe("Recorder").code, 1);  // a test's own probe is not part of the reference
}

// Paths are relative, so the tests must run from the repository root. A missing file reads as
// empty and then fails the comparison as stale.
std::string Committed(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ComponentReference, CommittedMarkdownAndSchemaAreCurrent) {
  // Ties the command to the function, so the regenerate command in the message below writes
  // exactly the text that is compared.
  EXPECT_EQ(Describe("", true).out, app::ComponentsMarkdown());
  // EXPECT_TRUE on == keeps a failure short, where EXPECT_EQ would print both documents.
  EXPECT_TRUE(Committed("docs/components.md") == app::ComponentsMarkdown())
      << "docs/components.md is stale: regenerate it with `build/wardrounds describe --markdown > docs/components.md`";
  EXPECT_TRUE(Committed("docs/scene.schema.json") == app::SceneSchema())
      << "docs/scene.schema.json is stale: regenerate it with `build/wardrounds schema > docs/scene.schema.json`";
}

TEST(SceneSchema, NamesEveryComponentFieldShapeAndCallOfTheRegistry) {
  // parse throws on malformed JSON and at() on a missing key, so either ends the test as a
  // failure.
  const auto schema = nlohmann::json::parse(app::SceneSchema());
  const auto& defs = schema.at("$defs");
  EXPECT_EQ(schema.at("$schema"), "https://json-schema.org/draft/2020-12/schema");
  // A list of structs, an enum, a unit in the description, a two-number vector.
  const auto& activities = defs.at("component.ActivityManager").at("properties").at("Activity").at("anyOf")[0];
  EXPECT_EQ(activities.at("items").at("properties").at("LevelIndex").at("type"), "integer");
  EXPECT_EQ(defs.at("component.Tween").at("properties").at("property").at("enum"),
            nlohmann::json::array({"Alpha", "Scale", "AnchoredPosition"}));
  EXPECT_EQ(defs.at("component.Blinker").at("properties").at("Interval").at("description"), "Seconds between toggles (s)");
  EXPECT_EQ(defs.at("component.RectTransform").at("properties").at("pivot").at("maxItems"), 2);
  // With false, a validator rejects a misspelled field name instead of ignoring it.
  EXPECT_EQ(defs.at("component.Text").at("additionalProperties"), false);
  // Every component type can be placed; calls name each Type.Operation once, overloads included.
  EXPECT_EQ(defs.at("component").at("properties").size(), defs.size() - 5);
  const auto& calls = defs.at("call").at("properties").at("call").at("enum");
  // ActivityComplete has two overloads, (none) and (float), yet its name may appear just once.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Activity.ActivityComplete"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "GameObject.SetActive"), 1);
}

}  // namespace
