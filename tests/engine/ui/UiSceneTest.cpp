/*
 * Loads UI widgets from scene text and checks that their fields, references and wired calls work
 * once loaded, and that bad sprite references are refused. The fixture writes one valid sprite
 * asset before a test loads anything. The parameterized test puts different sprite values into the
 * same small scene and looks for the matching problem, while the last test uses the scene loader
 * and asset store directly, with no world around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/core/SceneGraph.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/assets/AssetLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Tweens.h"
#include "UiFixture.h"

namespace {

using engine::Vec2;

// The 128 by 64 size is what the native-size check below expects to find on the Lock rectangle.
constexpr const char* kLockSprite = "Sprite: {name: Lock, width: 128, height: 64}\n";

class UiSceneTest : public ui_test::UiFixture {
 protected:
  // Base constructors run first, so the world and its UI system exist by now; the asset is written
  // before a test body can load a scene that names it.
  UiSceneTest() { WriteAsset("ui/Lock.yaml", kLockSprite); }

};

TEST_F(UiSceneTest, AUiSceneLoadsEveryWidgetFromYaml) {
  LoadScene("Level_Selection", R"(
objects:
  - name: Event System
    components: [EventSystem: {}]
  - name: Canvas
    components:
      - RectTransform: {sizeDelta: [1280, 720]}
      - CanvasGroup: {alpha: 0.5, interactable: true, blocksRaycasts: false}
    children:
      - name: Pages
        components:
          - RectTransform: {sizeDelta: [300.6, 400], anchorMin: [0.5, 0.5], anchorMax: [0.5, 0.5], pivot: [0.5, 0.5]}
          - ScrollRect: {content: Canvas/Pages/Content, vertical: false, movementType: Clamped, inertia: false,
                         decelerationRate: 0.2, elasticity: 0.3}
          - PointerEvents: {onPointerDown: [{target: Canvas/Lock, call: Image.SetNativeSize}]}
        children:
          - name: Content
            components: [RectTransform: {anchoredPosition: [450, 0], sizeDelta: [900, 0]}]
      - name: Lock
        components:
          - RectTransform: {}
          - Image: {sprite: ui/Lock.yaml, color: [1, 0, 0, 0.5], fillAmount: 0.75}
          - Tween: {id: Fade, property: Alpha, from: 0, to: 1, duration: 0.4, ease: InOutSine, autoPlay: false}
          - Tween: {id: Scale, property: Scale, from: 0.8, to: [1, 1.2], duration: 0.4, loops: 2, loopType: Yoyo,
                    autoPlay: false}
      - name: Next
        components: [RectTransform: {}, Button: {interactable: false, onClick: [{target: Canvas/Loading Text, call: Text.SetText, arg: Next}]}]
      - name: Loading Slider
        components: [Slider: {minValue: 0, maxValue: 1, wholeNumbers: false, value: 0.5}]
      - name: Loading Text
        components: [Text: {text: "50%", color: [1, 1, 1, 1], fontSize: 32}]
  - name: Empty
    components: [Image: {sprite: null}]
)");
  const auto& group = Get<engine::CanvasGroup>("Canvas");
  EXPECT_FLOAT_EQ(group.Alpha(), 0.5f);
  EXPECT_FALSE(group.BlocksRaycasts());

  auto& scroll = Get<engine::ScrollRect>("Canvas/Pages");
  // The ScrollRect names a child that is written further down in the scene, so the path has to
  // resolve to the finished component, not to what exists when the field is read.
  EXPECT_EQ(scroll.Content(), &Get<engine::RectTransform>("Canvas/Pages/Content"));
  // The scene does not set horizontal, so this checks the default; vertical is set to false there.
  EXPECT_TRUE(scroll.Horizontal());
  EXPECT_FALSE(scroll.Vertical());
  EXPECT_EQ(scroll.MovementType(), engine::ScrollMovement::Clamped);
  EXPECT_FALSE(scroll.Inertia());
  EXPECT_FLOAT_EQ(scroll.DecelerationRate(), 0.2f);
  // Both anchors are the same point, so the size is sizeDelta itself, and the cast cuts 300.6 down
  // to 300.
  EXPECT_EQ(static_cast<int>(Get<engine::RectTransform>("Canvas/Pages").Size().x), 300) << "a viewport read as layout code does";
  EXPECT_EQ(scroll.Content()->AnchoredPosition(), Vec2(450.0f, 0.0f));

  auto& image = Get<engine::Image>("Canvas/Lock");
  ASSERT_TRUE(image.GetSprite());
  EXPECT_EQ(image.GetSprite().Path(), "ui/Lock.yaml");
  EXPECT_EQ(image.GetSprite()->name, "Lock");
  // Alpha is the fourth component of the colour [1, 0, 0, 0.5].
  EXPECT_FLOAT_EQ(image.Alpha(), 0.5f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
  // The CanvasGroup sits on Canvas, the parent of Pages, and starts with blocksRaycasts false, so
  // the press is not taken. Once the group blocks raycasts the same press returns true and runs
  // the onPointerDown list, which calls Image.SetNativeSize on Lock. The order of these steps
  // matters, because the size check after them depends on the second press.
  EXPECT_FALSE(engine::EventSystem::Current(Graph())->PointerDown(Object("Canvas/Pages"))) << "the canvas lets pointers pass";
  Get<engine::CanvasGroup>("Canvas").SetBlocksRaycasts(true);
  EXPECT_TRUE(engine::EventSystem::Current(Graph())->PointerDown(Object("Canvas/Pages")));
  EXPECT_EQ(Get<engine::RectTransform>("Canvas/Lock").SizeDelta(), Vec2(128.0f, 64.0f)) << "native size, wired from the scene";
  EXPECT_FALSE(Get<engine::Image>("Empty").GetSprite());
  // With no sprite there is no size to copy, and the call must not add a RectTransform to an
  // object that lacks one.
  Get<engine::Image>("Empty").SetNativeSize();
  EXPECT_EQ(Object("Empty").GetComponent<engine::RectTransform>(), nullptr) << "no sprite, no change";

  // The result counts the tweens restarted: Lock has two, but just one has the id Scale.
  // Restarting puts the object at the start value at once, and the single number 0.8 applies to
  // all three axes.
  EXPECT_EQ(engine::Tweens::Restart(Object("Canvas/Lock"), "Scale"), 1);
  EXPECT_EQ(Object("Canvas/Lock").GetTransform().LocalScale(), engine::Vec3(0.8f));
  // Two Yoyo loops run from 0.8 to [1, 1.2] and back, so completing the tween lands on 0.8 again.
  // An odd number of loops would end at the far value.
  engine::Tweens::Complete(Object("Canvas/Lock"), "Scale");
  EXPECT_EQ(Object("Canvas/Lock").GetTransform().LocalScale(), engine::Vec3(0.8f)) << "an even yoyo ends at the start";

  const auto& text = Get<engine::Text>("Canvas/Loading Text");
  EXPECT_EQ(text.GetText(), "50%");
  EXPECT_EQ(text.FontSize(), 32);
  auto& next = Get<engine::Button>("Canvas/Next");
  // A button that is not interactable reports false. After it is enabled, the same click returns
  // true and its onClick list writes "Next" into the label, which the reference taken above shows
  // without a new lookup.
  EXPECT_FALSE(next.Click());
  next.SetInteractable(true);
  EXPECT_TRUE(next.Click());
  EXPECT_EQ(text.GetText(), "Next");
  EXPECT_FLOAT_EQ(Get<engine::Slider>("Canvas/Loading Slider").Value(), 0.5f);
  EXPECT_EQ(engine::EventSystem::Current(Graph()), &Get<engine::EventSystem>("Event System"));
}

struct BadSprite {
  const char* name;
  const char* field;     // the Image's sprite field as written in the scene
  const char* expected;  // a fragment of the problem, after "scenes/Bad.yaml:4: "
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// BadSprite. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadSprite& c, std::ostream* os) { *os << c.name; }

// The fixture comes from UiSceneTest and the parameter from WithParamInterface, so the valid
// sprite and the helpers are available to each case too.
class BadSpriteTest : public UiSceneTest, public ::testing::WithParamInterface<BadSprite> {};

TEST_P(BadSpriteTest, IsRejectedWithTheSceneLineAndLeavesNothing) {
  WriteAsset("ui/Wide.yaml", "Sprite:\n  name: Wide\n  width: wide\n  height: 0\n");
  WriteAsset("ui/Sound.yaml", "AudioClip: {name: Beep}\n");
  WriteAsset("ui/Broken.yaml", "Sprite: {name: [\n");
  const std::string yaml = std::string("objects:\n  - name: Icon\n    components:\n      - Image: {sprite: ") +
                           GetParam().field + "}\n";
  const size_t before = Graph().ObjectCount();
  const std::vector<std::string> problems = LoadProblems(yaml);
  ASSERT_FALSE(problems.empty()) << "accepted";
  const std::string prefix = "scenes/Bad.yaml:4: Icon: Image.sprite: ";
  bool found = false;
  // Searching backwards from position 0 can match just at the start, so this is a starts-with
  // test. One matching problem is enough, since a file such as Wide.yaml yields more than one.
  for (const std::string& p : problems) found = found || (p.rfind(prefix, 0) == 0 && p.find(GetParam().expected) != std::string::npos);
  EXPECT_TRUE(found) << "expected '" << prefix << "..." << GetParam().expected << "' in:\n" << ::testing::PrintToString(problems);
  // A refused scene must be undone entirely: Icon may not remain in the graph.
  EXPECT_EQ(Graph().ObjectCount(), before);
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSpriteTest,
    ::testing::Values(
        BadSprite{"Missing", "ui/Nope.yaml", "cannot load Sprite 'ui/Nope.yaml': asset not found"},
        BadSprite{"ClimbsOut", "../scenes/Bad.yaml", "must not climb out with '..'"},
        BadSprite{"Absolute", "/etc/passwd", "must be relative to content/assets"},
        BadSprite{"NotAPath", "[ui, Lock.yaml]", "expected asset path of a Sprite, found a list"},
        BadSprite{"AnotherKind", "ui/Sound.yaml", "Sprite 'ui/Sound.yaml' is invalid: assets/ui/Sound.yaml:1: expected a Sprite asset, found 'AudioClip'"},
        BadSprite{"BadFieldInside", "ui/Wide.yaml", "Sprite 'ui/Wide.yaml' is invalid: assets/ui/Wide.yaml:3: width: expected int, found 'wide'"},
        BadSprite{"ZeroSize", "ui/Wide.yaml", "assets/ui/Wide.yaml:4: height must be at least 1 pixel, found 0"},
        BadSprite{"MalformedFile", "ui/Broken.yaml", "cannot load Sprite 'ui/Broken.yaml': assets/ui/Broken.yaml:"}),
    [](const ::testing::TestParamInfo<BadSprite>& info) { return std::string(info.param.name); });

TEST(AssetLoaderTest, OutsideAWorldTheLoadersOwnStoreSuppliesAssets) {
  testing_support::TempDir content;
  testing_support::WriteFile(content.Path() / "assets" / "ui" / "Lock.yaml", kLockSprite);
  testing_support::WriteFile(content.Path() / "assets" / "ui" / "Bad.yaml", "Sprite: {name: Bad, width: 0, height: 4}\n");
  testing_support::WriteFile(content.Path() / "assets" / "ui" / "Clip.yaml", "AudioClip: {name: Beep}\n");
  // As the content checker builds scenes: a scratch graph whose hooks never run, and no World.
  engine::Time time;
  engine::SceneGraph graph(time);
  engine::AssetStore assets(content.Path());
  engine::SceneLoader loader(graph, assets);
  const engine::ContentDocument file =
      engine::ContentReader::ReadText("objects:\n  - name: Icon\n    components: [Image: {sprite: ui/Lock.yaml}]\n", "scenes/Check.yaml");
  const engine::ContentNode& scene = file.Root();
  // Builds the scene inside a batch and then aborts it, which keeps the hooks from running. The
  // problems are held in a local vector, so they outlive the scene that is unloaded before the
  // return.
  auto build = [&] {
    engine::Scene& s = graph.CreateScene("Check");
    graph.BeginBatch();
    std::vector<engine::ContentDiagnostic> problems = loader.Build(scene, s);
    graph.AbortBatch();
    graph.UnloadScene(s);
    return problems;
  };

  EXPECT_TRUE(build().empty()) << "the loader reads assets from its own store";
  EXPECT_TRUE(engine::AssetLoader::Check(assets, "ui/Lock.yaml").empty());
  const auto bad = engine::AssetLoader::Check(assets, "ui/Bad.yaml");
  // The height of 4 is valid, so the zero width is the one problem; the assert guards the index
  // below.
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(bad[0].ToString(), "assets/ui/Bad.yaml:1: width must be at least 1 pixel, found 0");
  EXPECT_TRUE(engine::AssetLoader::Check(assets, "ui/Clip.yaml").empty()) << "kinds nobody registered are left alone";
}

}  // namespace
