/*
 * Runs scene loads through World().Scenes() and checks which scenes the graph holds afterwards,
 * and when. The fixture writes three small scene files before each test, and the tests then load
 * them at once, at the end of a frame, or in the background over several frames. Frames(n) moves
 * the world on, so the frame counts are part of what is being checked. Failed loads must leave the
 * loaded scenes as they were, and a changed file must be seen by the next load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/core/SceneGraph.h"
#include "engine/scene/SceneManager.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using engine::LoadMode;
using testing_support::Recorder;

class SceneManagerTest : public testing_support::WorldFixture {
 protected:
  // Calls() is static and so outlives a single test; clearing it here keeps records of an earlier
  // test from satisfying a later one.
  SceneManagerTest() {
    WriteScene("Gameplay", "objects: [{name: Hub, components: [Recorder: {Label: hub}]}]");
    WriteScene("Environment", "objects: [{name: Ward, components: [Recorder: {Label: ward}]}]");
    WriteScene("Main Menu", "objects: [{name: Menu}]");
    Recorder::Calls().clear();
  }
  // Names come in the graph's own order, and the tests compare whole lists, so a scene too many or
  // in another place fails as well.
  std::vector<std::string> Loaded() {
    std::vector<std::string> names;
    for (engine::Scene* s : Graph().LoadedScenes()) names.push_back(s->Name());
    return names;
  }
};

TEST_F(SceneManagerTest, ReplacingLoadUnloadsTheOthersAtTheEndOfTheFrameAndNamesIgnoreCase) {
  World().Scenes().LoadSceneNow("gameplay");
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Gameplay"});
  EXPECT_TRUE(World().Scenes().LoadScene("MAIN MENU"));
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Gameplay"}) << "takes effect at the end of the frame";
  Frames(1);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Main Menu"});
  EXPECT_EQ(World().Scenes().ActiveScene().Name(), "Main Menu");
  // The recorded text is the component's Label, a dot and the method, so this entry proves that
  // Hub was destroyed along with its scene.
  EXPECT_NE(std::find(Recorder::Calls().begin(), Recorder::Calls().end(), "hub.OnDestroy"), Recorder::Calls().end());
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsScenesAndTheActiveOne) {
  World().Scenes().LoadSceneNow("Gameplay");
  World().Scenes().LoadScene("Environment", LoadMode::Additive);
  Frames(1);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"Gameplay", "Environment"}));
  EXPECT_EQ(World().Scenes().ActiveScene().Name(), "Gameplay");
  EXPECT_NE(Graph().Find("Ward"), nullptr);
  EXPECT_TRUE(World().Scenes().UnloadScene("environment"));
  // No frame runs between the unload and this check: UnloadScene has removed the objects by the
  // time it returns, unlike LoadScene, which waits for the end of the frame.
  EXPECT_EQ(Graph().Find("Ward"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressOverFramesThenDone) {
  World().Scenes().LoadSceneNow("Main Menu");
  engine::AsyncOperation op = World().Scenes().LoadSceneAsync("Gameplay");
  // The first sample is taken before a frame has run, which is why the expected list starts at 0.
  std::vector<float> progress{op.Progress()};
  // The cap of ten samples ends the loop if the load never completes, so the test fails on the
  // comparison instead of hanging.
  while (!op.IsDone() && progress.size() < 10) {
    Frames(1);
    progress.push_back(op.Progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.3f, 0.6f, 1.0f}));
  EXPECT_FALSE(op.Failed());
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Gameplay"});
}

TEST_F(SceneManagerTest, HeldActivationWaitsAtNinetyPercent) {
  engine::AsyncOperation op = World().Scenes().LoadSceneAsync("Gameplay");
  op.SetAllowSceneActivation(false);
  // Six frames are twice the three an unheld load of this scene takes, so progress is held at 0.9
  // by the flag and not by a lack of time.
  Frames(6);
  EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
  EXPECT_FALSE(op.IsDone());
  op.SetAllowSceneActivation(true);
  Frames(1);
  EXPECT_TRUE(op.IsDone());
}

TEST_F(SceneManagerTest, UnknownOrBrokenScenesChangeNothing) {
  World().Scenes().LoadSceneNow("Gameplay");
  EXPECT_FALSE(World().Scenes().LoadScene("Nowhere"));
  // The file parses, but no component is registered as Nope, so the load fails on its content. It
  // is written after the Nowhere request, which is why the scene list in the logged message
  // doesn't name it.
  WriteScene("Broken", "objects: [{name: X, components: [Nope: {}]}]");
  engine::AsyncOperation op = World().Scenes().LoadSceneAsync("Broken");
  Frames(4);
  // A failed load still counts as done, so code that waits on IsDone goes on and has to ask Failed
  // as well.
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(op.Failed());
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Gameplay"});
  EXPECT_TRUE(log_.Contains("Scene couldn't be loaded: no scene named 'Nowhere' in scenes/; the scenes are: Environment, Gameplay, Main Menu"));
}

TEST_F(SceneManagerTest, ANowLoadNamesTheRealScenesFolderAndRefusesNamesThatDifferOnlyInCase) {
  const std::string folder = (content_.Path() / "scenes").generic_string();
  // Turns the outcome into text, the error's message or "loaded", so that a load that wrongly
  // succeeds shows up in the comparison.
  auto problem = [&](std::string_view name) {
    try {
      World().Scenes().LoadSceneNow(name);
    } catch (const engine::ContentError& e) {
      return std::string(e.what());
    }
    return std::string("loaded");
  };
  EXPECT_EQ(problem("Nowhere"), folder + ":0: no scene named 'Nowhere' in scenes/; the scenes are: Environment, Gameplay, Main Menu");
  // On a file system that tells letter case apart, this adds a second file beside "Main Menu".
  // Even the exact spelling is then refused, as names are matched without case.
  WriteScene("main menu", "objects: [{name: Other}]");
  EXPECT_EQ(problem("Main Menu"),
            folder + ":0: two scene files are named 'Main Menu' but for letter case; rename one (scene names ignore case)");
  EXPECT_EQ(Graph().FindScene("Main Menu"), nullptr);
}

TEST_F(SceneManagerTest, RoutineCanWaitForABackgroundLoad) {
  struct Loader : engine::Component {
    bool resumed = false;
    engine::Routine Run(engine::AsyncOperation op) {
      co_await engine::WaitFor(op);
      resumed = true;
    }
  };
  World().Scenes().LoadSceneNow("Main Menu");
  engine::GameObject& keeper = Graph().CreateObject("Keeper");
  // The background load replaces the current scenes, so the object running the routine must be
  // kept or it would go with them.
  Graph().DontDestroyOnLoad(keeper);
  Loader& loader = *keeper.AddComponent<Loader>();
  loader.StartRoutine(loader.Run(World().Scenes().LoadSceneAsync("Gameplay")));
  Frames(3);  // the scene loads at the end of the third frame
  EXPECT_FALSE(loader.resumed);
  Frames(1);
  EXPECT_TRUE(loader.resumed);
}

}  // namespace

namespace {

// Parsed scenes are kept between loads, but never stand in for a file that changed since.
TEST_F(SceneManagerTest, EachLoadSeesTheSceneFileAsItIsNow) {
  WriteScene("Ward", "objects: [{name: Bed}]");
  World().Scenes().LoadSceneNow("Ward");
  ASSERT_NE(Graph().Find("Bed"), nullptr);
  World().Scenes().LoadSceneNow("Ward");
  ASSERT_NE(Graph().Find("Bed"), nullptr);

  // One more object changes the file's size, so the change can be noticed even if both writes got
  // the same time stamp.
  WriteScene("Ward", "objects: [{name: Desk}, {name: Lamp}]");  // another size
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_EQ(Graph().Find("Bed"), nullptr);
  EXPECT_NE(Graph().Find("Lamp"), nullptr);

  const auto file = content_.Path() / "scenes/Ward.yaml";
  const auto stamp = std::filesystem::last_write_time(file);
  // Lamp and Sofa have four letters each, so size can't tell the two files apart. The stamp is
  // then set one second past the old one, since two quick writes might otherwise share it.
  WriteScene("Ward", "objects: [{name: Desk}, {name: Sofa}]");  // the same size, a later stamp
  std::filesystem::last_write_time(file, stamp + std::chrono::seconds(1));
  World().Scenes().LoadSceneNow("Ward");
  EXPECT_EQ(Graph().Find("Lamp"), nullptr);
  EXPECT_NE(Graph().Find("Sofa"), nullptr);
}

}  // namespace
