#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/SceneGraph.h"
#include "engine/reflect/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "support/WorldFixture.h"

namespace {

struct Flagged {
  virtual ~Flagged() = default;
  int flag = 7;
};
// A class, a class derived from it that also implements an interface, and one unrelated.
struct SearchProbe : engine::Component {
  static void Reflect(engine::TypeBuilder<SearchProbe>&) {}
};
REGISTER_COMPONENT(SearchProbe);
struct FlaggedProbe : SearchProbe, Flagged {
  static void Reflect(engine::TypeBuilder<FlaggedProbe>&) {}
};
REGISTER_COMPONENT(FlaggedProbe);
struct Bystander : engine::Component {
  static void Reflect(engine::TypeBuilder<Bystander>&) {}
};
REGISTER_COMPONENT(Bystander);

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

namespace {

class TypeSearchTest : public SceneSearchTest {
 protected:
  template <class T>
  void Add(const std::string& label, engine::GameObject& o) {
    componentLabels_[o.AddComponent<T>()] = label;
  }
  std::string LabelOf(const engine::Component* c) const { return c ? componentLabels_.at(c) : "none"; }
  template <class T>
  std::string All(bool includeInactive) {
    std::string out;
    for (T* c : Graph().FindObjectsOfType<T>(includeInactive)) out += (out.empty() ? "" : " ") + LabelOf(AsComponent(c));
    return out;
  }
  template <class T>
  std::string First(bool includeInactive) {
    return LabelOf(AsComponent(Graph().FindObjectOfType<T>(includeInactive)));
  }
  template <class T>
  static const engine::Component* AsComponent(T* c) {
    return dynamic_cast<const engine::Component*>(c);
  }

  std::map<const engine::Component*, std::string> componentLabels_;
};

// A search by type answers what a walk of the scenes would: objects in scene order (parents
// before children, loaded scenes before the persistent one), whatever order the components were
// added in; each object's components in its own order; derived classes and interfaces included;
// nothing switched off (unless asked), destroyed, or under a destroy.
TEST_F(TypeSearchTest, FindsWhatAWalkOfTheScenesFindsInSceneOrder) {
  Graph().SetActiveScene(Graph().CreateScene("Ward"));
  engine::GameObject& ward = Make("ward", "Ward");
  engine::GameObject& bed = Make("bed", "Bed", &ward);
  engine::GameObject& desk = Make("desk", "Desk", &ward);
  engine::GameObject& off = Make("off", "Off", &ward);
  engine::GameObject& lamp = Make("lamp", "Lamp", &off);
  engine::GameObject& doomed = Make("doomed", "Doomed");
  engine::GameObject& under = Make("under", "Under", &doomed);
  engine::GameObject& kept = Make("kept", "Kept");
  engine::GameObject& late = Make("late", "Late");
  Add<SearchProbe>("kept.probe", kept);
  Add<FlaggedProbe>("desk.flagged", desk);
  Add<Bystander>("desk.bystander", desk);
  Add<SearchProbe>("desk.probe", desk);
  Add<SearchProbe>("lamp.probe", lamp);
  Add<FlaggedProbe>("under.flagged", under);
  Add<SearchProbe>("gone.probe", bed);
  Add<SearchProbe>("bed.probe", bed);
  Add<SearchProbe>("late.probe", late);
  Graph().DontDestroyOnLoad(kept);
  late.GetTransform().SetParent(&ward.GetTransform());  // now after off, as Ward's last child
  off.SetActive(false);
  Graph().Destroy(doomed);
  Graph().Destroy(*bed.GetComponent<SearchProbe>());  // gone.probe

  for (int frames : {0, 1}) {
    SCOPED_TRACE(frames ? "after the destroys" : "destroys pending");
    Frames(frames);
    EXPECT_EQ(All<SearchProbe>(false), "bed.probe desk.flagged desk.probe late.probe kept.probe");
    EXPECT_EQ(All<SearchProbe>(true), "bed.probe desk.flagged desk.probe lamp.probe late.probe kept.probe");
    EXPECT_EQ(All<FlaggedProbe>(true), "desk.flagged");
    EXPECT_EQ(All<Flagged>(false), "desk.flagged");
    EXPECT_EQ(Graph().FindObjectOfType<Flagged>()->flag, 7);
    EXPECT_EQ(First<SearchProbe>(false), "bed.probe");
    EXPECT_EQ(First<Bystander>(false), "desk.bystander");
  }
  lamp.GetTransform().SetParent(nullptr);  // a root of Ward, before the persistent scene
  EXPECT_EQ(All<SearchProbe>(false), "bed.probe desk.flagged desk.probe late.probe lamp.probe kept.probe");
  Graph().DestroyImmediate(desk);
  EXPECT_EQ(All<SearchProbe>(false), "bed.probe late.probe lamp.probe kept.probe");
  EXPECT_EQ(First<Flagged>(true), "none");
}

// A search that found nothing is remembered, and each change that can make it find something
// again is seen by the next search.
TEST_F(TypeSearchTest, ASearchThatFoundNothingIsAskedAgainAfterEveryChangeThatMatters) {
  WriteScene("Annex", "objects:\n  - name: Annex\n    components: [SearchProbe: {}]\n");
  struct Case {
    const char* change;
    std::function<void(engine::GameObject& holder)> setUp;  // leaves `holder` unfound
    std::function<void(engine::GameObject& holder)> change_;
    bool includeInactive = false;
  };
  engine::GameObject* doomedParent = nullptr;
  const Case cases[] = {
      {"a component added", [](engine::GameObject&) {},
       [this](engine::GameObject& h) { Add<SearchProbe>("probe", h); }},
      {"the object activated",
       [this](engine::GameObject& h) {
         Add<SearchProbe>("probe", h);
         h.SetActive(false);
       },
       [](engine::GameObject& h) { h.SetActive(true); }},
      {"a parent activated",
       [this](engine::GameObject& h) {
         Add<SearchProbe>("probe", h);
         h.GetTransform().Parent()->GetGameObject().SetActive(false);
       },
       [](engine::GameObject& h) { h.GetTransform().Parent()->GetGameObject().SetActive(true); }},
      {"moved from under a switched-off parent",
       [this](engine::GameObject& h) {
         Add<SearchProbe>("probe", h);
         h.GetTransform().Parent()->GetGameObject().SetActive(false);
       },
       [](engine::GameObject& h) { h.GetTransform().SetParent(nullptr); }},
      {"moved from under a parent whose destroy is pending",
       [this, &doomedParent](engine::GameObject& h) {
         Add<SearchProbe>("probe", h);
         doomedParent = &h.GetTransform().Parent()->GetGameObject();
         Graph().Destroy(*doomedParent);
       },
       [](engine::GameObject& h) { h.GetTransform().SetParent(nullptr); }},
      {"a component added, inactive objects included",
       [](engine::GameObject& h) { h.SetActive(false); },
       [this](engine::GameObject& h) { Add<SearchProbe>("probe", h); }, true},
      {"an object created, then given a component", [](engine::GameObject&) {},
       [this](engine::GameObject&) { Add<SearchProbe>("probe", Make("new", "New")); }},
      {"a scene loaded additively", [](engine::GameObject&) {},
       [this](engine::GameObject&) { World().Scenes().LoadSceneNow("Annex", engine::LoadMode::Additive); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    LoadScene("Ward", "objects:\n  - name: Parent\n    children:\n      - name: Holder\n");
    componentLabels_.clear();
    engine::GameObject& holder = Object("Parent/Holder");
    c.setUp(holder);
    ASSERT_EQ(Graph().FindObjectOfType<SearchProbe>(c.includeInactive), nullptr);
    ASSERT_EQ(Graph().FindObjectOfType<SearchProbe>(c.includeInactive), nullptr);  // now remembered
    ASSERT_TRUE(Graph().FindObjectsOfType<SearchProbe>(c.includeInactive).empty());
    c.change_(holder);
    EXPECT_NE(Graph().FindObjectOfType<SearchProbe>(c.includeInactive), nullptr);
    EXPECT_EQ(Graph().FindObjectsOfType<SearchProbe>(c.includeInactive).size(), 1u);
    World().Scenes().UnloadScene("Annex");
  }
}

// And the other way: what is found stops being found at once.
TEST_F(TypeSearchTest, WhatIsFoundGoesAtOnceWhenItStopsBeingFindable) {
  const std::function<void(engine::GameObject& holder)> changes[] = {
      [](engine::GameObject& h) { h.SetActive(false); },
      [this](engine::GameObject& h) { Graph().Destroy(h); },
      [this](engine::GameObject& h) { Graph().Destroy(*h.GetComponent<SearchProbe>()); },
      [this](engine::GameObject& h) { Graph().DestroyImmediate(*h.GetComponent<SearchProbe>()); },
      [this](engine::GameObject&) { World().Scenes().UnloadScene("Ward"); },
  };
  int i = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE("change " + std::to_string(i++));
    LoadScene("Ward", "objects:\n  - name: Holder\n    components: [SearchProbe: {}, Bystander: {}]\n");
    ASSERT_NE(Graph().FindObjectOfType<SearchProbe>(), nullptr);
    change(Object("Holder"));
    EXPECT_EQ(Graph().FindObjectOfType<SearchProbe>(), nullptr);
    EXPECT_TRUE(Graph().FindObjectsOfType<SearchProbe>().empty());
    Frames(1);
    EXPECT_EQ(Graph().FindObjectOfType<SearchProbe>(), nullptr);
  }
}

}  // namespace
