/*
 * Steps the game through its scene changes: splash to menu, menu to level selection, and an
 * environment added to the gameplay scene. A test writes a small target scene where a load must
 * succeed, loads the starting scene, then advances time and watches the active scene's name. Loads
 * spread over several frames, so the order of checks matters: what happens at the press, during
 * the wait, while progress shows, and after the change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/runtime/WorldOptions.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/EnvironmentSceneLoadManager.h"
#include "game/flow/MainMenu.h"
#include "game/services/AdService.h"
#include "game/support/RecordingSender.h"
#include "support/GameFixture.h"

namespace {

using game::AdService;

class SceneFlowTest : public testing_support::GameFixture {
 protected:
  // Installed before a scene is loaded, so that what a scene sends on its first frame is captured.
  // It is set up for the world present now; a test that calls NewWorld() must not rely on it
  // afterwards.
  SceneFlowTest() { sender = &testing_support::KeepRecordingSender(World()); }
  std::string Active() { return World().Scenes().ActiveScene().Name(); }
  // Runs frames until `done` or `seconds` of game time have passed.
  template <class F>
  void RunUntil(F done, double seconds = 5.0) {
    // The limit turns a load that never finishes into a failed check instead of an endless loop.
    // It is measured in game time, so the time scale must not be zero here. A condition that
    // already holds runs no frame.
    const double end = Time().GameTime() + seconds;
    while (!done() && Time().GameTime() < end) Frames(1);
  }
  testing_support::RecordingSender* sender = nullptr;
};

TEST_F(SceneFlowTest, SplashKeepsTheScreenAwakeAndShowsEightSecondsOfGameTime) {
  WriteScene("Main Menu", "objects: [{name: Menu}]");
  LoadScene("Splash", "objects: [{name: Splash, components: [splash: {}]}]");
  Time().SetTimeScale(0.5f);  // game time, not wall time, counts
  // At half speed 15.9 seconds are 7.95 of game time, just short of eight. The 0.2 added below
  // bring it to 8.05.
  Seconds(15.9);
  EXPECT_EQ(Active(), "Splash");
  EXPECT_TRUE(World().Platform().KeepAwake());
  Seconds(0.2);
  EXPECT_EQ(Active(), "Main Menu");
}

TEST_F(SceneFlowTest, LoadOverlayHidesThreeSecondsAfterItsFirstFrame) {
  LoadScene("Menu", "objects: [{name: Overlay, components: [load: {}]}]");
  // The checks stand 0.05 seconds either side of the three-second mark, at 2.95 and 3.05.
  Seconds(2.95);
  EXPECT_TRUE(Object("Overlay").ActiveSelf());
  Seconds(0.1);
  EXPECT_FALSE(Object("Overlay").ActiveSelf());
}

// Loading starts inactive, so finding it active later proves that Play() showed it.
constexpr std::string_view kMenu = R"(
objects:
  - name: Menu
    components:
      - MainMenu: {loading: Loading, loadingSlider: Loading/Slider, LoadingText: Loading/Text}
      - AudioSource: {}
  - name: Loading
    active: false
    children:
      - {name: Slider, components: [Slider: {}]}
      - {name: Text, components: [Text: {}]}
)";

TEST_F(SceneFlowTest, PlayShowsLoadingAndRequestsTheAdAtOnceThenLoadsAfterTheWait) {
  WriteScene("Level_Selection", "objects: [{name: Pages}]");
  // Set before the menu loads; the interstitial counted after Play() is expected with this
  // preference at 1.
  World().Preferences().SetInt("Show_Ads", 1);
  LoadScene("Main Menu", kMenu);
  Time().SetTimeScale(0.25f);  // the menu's first frame sets it back
  Frames(1);
  EXPECT_FLOAT_EQ(Time().TimeScale(), 1.0f);
  EXPECT_TRUE(World().Platform().PointerFree());
  EXPECT_EQ(sender->sent, std::vector<std::string>{"Main Menu"});

  auto& menu = *Object("Menu").GetComponent<game::MainMenu>();
  menu.Play();
  EXPECT_TRUE(Object("Loading").ActiveSelf()) << "shown in the frame of the press";
  EXPECT_EQ(World().Service<AdService>().Count(AdService::Kind::Interstitial), 1) << "requested in the frame of the press";
  // The slider and label go away with the menu scene. A Ref then tests false, where a plain
  // pointer would be left dangling, and the conditions below depend on that.
  const engine::Ref<engine::Slider> slider(Object("Loading/Slider").GetComponent<engine::Slider>());
  const engine::Ref<engine::Text> label(Object("Loading/Text").GetComponent<engine::Text>());
  // Stops just before the wait ends, so the slider is still at zero and the menu is still the
  // active scene.
  Seconds(1.45);
  EXPECT_EQ(slider->Value(), 0.0f);
  EXPECT_EQ(Active(), "Main Menu");
  // Ends on progress or on the loss of the slider. The assertion after it tells the two apart
  // before the slider is read.
  RunUntil([&] { return !slider || slider->Value() > 0.0f; }, 0.1);
  ASSERT_TRUE(slider) << "the read-out shows progress before the scene is replaced";
  EXPECT_GT(slider->Value(), 0.0f);
  // The menu rounds to the nearest percent: a value of 0.456 reads "46%".
  EXPECT_EQ(label->GetText(), std::to_string(static_cast<int>(std::lround(slider->Value() * 100))) + "%");
  RunUntil([&] { return Active() == "Level_Selection"; });
  EXPECT_EQ(Active(), "Level_Selection");
}

TEST_F(SceneFlowTest, PrivacyPageOpensOnlyOutsideTheAmazonStore) {
  // Settings are handed over when a world is built, so the fixture's world has to be replaced to
  // give it a privacy link.
  engine::WorldOptions options = Options();
  auto settings = std::make_unique<engine::ServiceSettings>();
  settings->Set("links.privacyPolicy", "https://example.test/privacy");
  options.settings = std::move(settings);
  NewWorld(std::move(options));
  engine::AddStandardSystems(World());
  LoadScene("Main Menu", kMenu);
  auto& menu = *Object("Menu").GetComponent<game::MainMenu>();
  menu.PrivacyPolicy();
  World().Preferences().SetInt("AmazonAds", 1);
  menu.PrivacyPolicy();
  const engine::PlatformServices::Call opened{engine::PlatformServices::Call::Kind::OpenUrl, "https://example.test/privacy"};
  // The whole call list is compared, so this shows both that the first press opened the page and
  // that the second, with AmazonAds at 1, added nothing.
  EXPECT_EQ(World().Platform().Calls(), std::vector{opened});
}

// The Player hangs at height 5 with nothing beneath it, so any frame in which it is not held lets
// it fall. The two scene names give the valid indexes 0 and 1.
constexpr std::string_view kGameplay = R"(
objects:
  - name: Hub
    components: [GameManager: {Player: Player}]
  - name: Player
    transform: {position: [0, 5, 0]}
    components:
      - Animator: {}
      - CapsuleCollider: {radius: 0.4, height: 1.8}
      - Rigidbody: {}
  - name: HUD
    components:
      - UIManager: {Loading: HUD/Loading, LoadingSlider: HUD/Loading/Slider, LoadingText: HUD/Loading/Text}
    children:
      - name: Loading
        active: false
        children:
          - {name: Slider, components: [Slider: {}]}
          - {name: Text, components: [Text: {}]}
  - name: Environment
    components: [EnvironmentSceneLoadManager: {sceneName: [Ward, Theatre]}]
)";

TEST_F(SceneFlowTest, FreshInstallAddsTheFirstEnvironmentHoldingThePlayerStill) {
  // With no index stored the first entry is used, so Ward alone needs a file. Its Floor has no
  // collider and cannot stop the fall checked at the end.
  WriteScene("Ward", "objects: [{name: Floor, transform: {position: [0, -50, 0]}}]");
  LoadScene("Gameplay", kGameplay);
  Frames(1);
  auto& body = *Object("Player").GetComponent<engine::Rigidbody>();
  auto& loader = *Object("Environment").GetComponent<game::EnvironmentSceneLoadManager>();
  EXPECT_TRUE(body.isKinematic);
  EXPECT_TRUE(Object("HUD/Loading").ActiveSelf());
  EXPECT_FALSE(loader.Operation().IsDone()) << "started on the hub's first frame";
  Frames(1);
  EXPECT_GT(Object("HUD/Loading/Slider").GetComponent<engine::Slider>()->Value(), 0.0f);
  // Measured instead of taken as 5, so the comparison does not depend on what happened to the body
  // before it was held.
  const float heldAt = body.Position().y;
  RunUntil([&] { return loader.Operation().IsDone(); });
  EXPECT_FLOAT_EQ(body.Position().y, heldAt) << "held still while loading";
  // The hand-over takes one more frame after the load is done: Ward becomes active, the body is
  // released and the loading panel is hidden.
  Frames(1);
  EXPECT_EQ(Active(), "Ward");
  // The environment is added beside the hub scene, which must stay loaded because it holds the
  // player and the HUD.
  EXPECT_EQ(World().Scenes().HasScene("Gameplay"), true);
  EXPECT_FALSE(body.isKinematic);
  EXPECT_FALSE(Object("HUD/Loading").ActiveSelf());
  Seconds(0.5);
  EXPECT_LT(body.Position().y, heldAt - 0.5f) << "falls under physics again";
}

TEST_F(SceneFlowTest, AnIndexWithNoEntryLoadsNothingAndLeavesThePlayerAlone) {
  // One past the last valid index of the two entries. The key has to match, letter for letter, the
  // one quoted in the warning below.
  World().Preferences().SetInt("EnironmentIndex", 2);
  LoadScene("Gameplay", kGameplay);
  Frames(1);
  EXPECT_FALSE(Object("Player").GetComponent<engine::Rigidbody>()->isKinematic);
  EXPECT_FALSE(Object("HUD/Loading").ActiveSelf());
  EXPECT_TRUE(log_.Contains("EnvironmentSceneLoadManager: no environment at \"EnironmentIndex\" 2 (sceneName has 2 entries); none is loaded",
                            engine::LogLevel::Warning));
}

}  // namespace
