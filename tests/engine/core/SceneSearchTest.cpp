#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/SceneGraph.h"
#include "support/WorldFixture.h"

namespace {

class SceneSearchTest : public testing_support::WorldFixture {
 protected:
  // Creates an object named `name` and remembers it as `label`.
  engine::GameObject& Make(const std::string& label, std::string name, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = Graph().CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    labels_[&o] = label;
    return o;
  }
  std::string Label(const engine::GameObject* o) const { return o ? labels_.at(o) : "none"; }

  std::map<const engine::GameObject*, std::string> labels_;
};

// Both modes over one scene: the game's searches see active objects only, the designers'
// instruments (watches, scripted clicks) also switched-off ones.
TEST_F(SceneSearchTest, FindByNameOrPathTakesTheFirstMatchInSceneOrderInBothModes) {
  Graph().SetActiveScene(Graph().CreateScene("Ward"));
  engine::GameObject& hud1 = Make("hud1", "HUD");
  Make("next1", "Next", &Make("panel1", "Panel", &hud1));
  Make("next2", "Next", &Make("panel2", "Panel", &hud1));
  Make("under", "Under", &Make("doomed", "Doomed", &hud1));
  Make("child1", "Child", &Make("off1", "Off"));
  Make("next3", "Next", &Make("panel3", "Panel", &Make("hud2", "HUD")));
  Make("left", "Left", &Make("gone", "Gone"));
  // The persistent scene comes after every loaded scene.
  engine::GameObject& off2 = Make("off2", "Off");
  Make("child2", "Child", &off2);
  Graph().DontDestroyOnLoad(off2);

  Graph().Find("Panel")->SetActive(false);  // panel1
  Graph().Find("Off")->SetActive(false);    // off1
  Graph().Destroy(*Graph().Find("Doomed"));
  Graph().Destroy(*Graph().Find("Gone"));   // both still pending: no frame has ended

  const struct {
    const char* query;
    const char* active;  // without includeInactive
    const char* any;     // with it
  } cases[] = {
      {"HUD", "hud1", "hud1"},
      // A name is searched through the whole tree, but not below a switched-off object unless asked.
      {"Next", "next2", "next1"},
      {"Child", "child2", "child1"},
      {"Off", "off2", "off1"},
      // A path starts at a root and takes the first child of each name: hud1's path runs into the
      // switched-off panel1 (panel2 is not tried), so the active search goes on to the next root.
      {"HUD/Panel/Next", "next3", "next1"},
      {"HUD/Panel", "panel3", "panel1"},
      {"Off/Child", "child2", "child1"},
      {"Panel/Next", "none", "none"},  // not a root
      {"HUD/Next", "none", "none"},
      {"Nowhere", "none", "none"},
      // A pending destroy hides the object and its subtree from a name, and a root from a path;
      // a path's later steps do not look at it.
      {"Doomed", "none", "none"},
      {"Under", "none", "none"},
      {"Left", "none", "none"},
      {"Gone/Left", "none", "none"},
      {"HUD/Doomed", "doomed", "doomed"},
      {"HUD/Doomed/Under", "under", "under"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Label(Graph().Find(c.query)), c.active) << c.query;
    EXPECT_EQ(Label(Graph().Find(c.query, true)), c.any) << c.query << ", inactive included";
  }
}

// The instruments' lookup: every object a bare name could mean, in scene order, and a scene
// prefix that narrows the search to one scene.
TEST_F(SceneSearchTest, FindCandidatesListsEveryObjectOfANameAndTakesASceneFirst) {
  Graph().SetActiveScene(Graph().CreateScene("Gameplay"));
  engine::GameObject& placeholder = Make("placeholder", "Nurse", &Make("activities", "Activities"));
  placeholder.SetActive(false);
  Make("room", "Room", &Make("hospitalRoot", "Hospital"));  // a root named like the other scene
  Make("colon", "Bed:2");
  Graph().SetActiveScene(Graph().CreateScene("Hospital"));
  engine::GameObject& agent = Make("agent", "Agent", &Make("nurse", "Nurse"));
  engine::GameObject& kept = Make("kept", "Kept");
  Make("keptNurse", "Nurse", &kept);
  Graph().DontDestroyOnLoad(kept);

  const struct {
    const char* query;
    const char* found;  // the candidates' labels, in order
  } cases[] = {
      {"Nurse", "placeholder nurse keptNurse"},  // inactive ones too, when asked
      {"Hospital:Nurse", "nurse"},
      {"hospital:Nurse/Agent", "agent"},          // a scene's name ignores letter case
      {"Gameplay:Nurse", "placeholder"},
      {"DontDestroyOnLoad:Nurse", "keptNurse"},
      {"Hospital/Room", "room"},                  // a slash is still a path from a root
      {"Hospital:Room", ""},
      {"Activities/Nurse", "placeholder"},        // a path gives at most one
      {"Bed:2", "colon"},                          // no scene "Bed": the colon is part of the name
      {"Ward:Nurse", ""},
      {"Hospital:", ""},
  };
  for (const auto& c : cases) {
    std::string labels;
    for (const engine::GameObject* o : Graph().FindCandidates(c.query, true)) labels += (labels.empty() ? "" : " ") + Label(o);
    EXPECT_EQ(labels, c.found) << c.query;
  }
  EXPECT_EQ(Label(Graph().FindCandidates("Nurse").front()), "nurse") << "without includeInactive the placeholder is skipped";
  EXPECT_EQ(engine::SceneSearch::QualifiedPath(agent), "Hospital:Nurse/Agent");
  EXPECT_EQ(engine::SceneSearch::AmbiguityNote(Graph().FindCandidates("Nurse", true)),
            "3 objects have that name (Gameplay:Activities/Nurse, Hospital:Nurse, DontDestroyOnLoad:Kept/Nurse); "
            "the first is taken, name one as SCENE:PATH");
}

}  // namespace
