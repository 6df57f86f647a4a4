// The window's parts that need no window: screenshot requests, the keyboard source, the HUD's
// layout, the view, and what the 3-D view gathers from a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

#include "engine/systems/StandardSystems.h"
#include "support/WorldFixture.h"
#include "engine/content/ContentReader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/CameraSource.h"
#include "frontend/Drawables.h"
#include "frontend/HudLayout.h"
#include "frontend/PropertyPanel.h"
#include "frontend/Screenshot.h"
#include "frontend/WindowInput.h"

namespace {

using engine::InputSource;
using frontend::Key;

// The text is split at its first colon, so "0:a:b.png" gives 0 seconds and the file "a:b.png".
// Both sides must be present, and the whole left side must be a number: "1s" is refused for what
// follows the digit. "nan" needs its own refusal because NaN compares false with every number, so
// a plain test for less than 0 would let it through.
TEST(ScreenshotRequest, ParsesSecondsAndFileAndRefusesTheRest) {
  struct Case {
    const char* text;
    double seconds;  // < 0: refused
    // Holds the expected file name when the request is accepted, and a fragment of the error when
    // it is refused.
    const char* fileOrError;
  };
  const Case cases[] = {
      {"2.5:shot.png", 2.5, "shot.png"},
      {"0:a:b.png", 0.0, "a:b.png"},  // the file may hold colons
      {"shot.png", -1, "expected SECONDS:FILE"},
      {"3:", -1, "expected SECONDS:FILE"},
      {":x.png", -1, "got ''"},
      {"-1:x.png", -1, "0 or more"},
      {"nan:x.png", -1, "got 'nan'"},
      {"1s:x.png", -1, "got '1s'"},
  };
  for (const Case& c : cases) {
    // Adds the input text to failure messages, since the cases share the same checks.
    SCOPED_TRACE(c.text);
    std::string error;
    const auto request = frontend::ParseScreenshotRequest(c.text, error);
    if (c.seconds < 0) {
      EXPECT_FALSE(request);
      EXPECT_NE(error.find(c.fileOrError), std::string::npos) << error;
    } else {
      ASSERT_TRUE(request) << error;
      EXPECT_EQ(request->seconds, c.seconds);
      EXPECT_EQ(request->file, c.fileOrError);
    }
  }
}

// The picture is encoded in memory and written with every write checked: a full disk (a file
// size limit stands in for one), a directory or a missing folder fails with a reason and leaves
// no empty or torn file where the picture was asked for.
TEST(ScreenshotWriter, WritesThePictureOrSaysWhyNotAndLeavesNothingHalfMade) {
  testing_support::TempDir dir;
  std::vector<unsigned char> pixels(64 * 64 * 3);
  // The seed is fixed and std::mt19937 is fully specified by the standard, so the same pixels are
  // made on each run.
  std::mt19937 noise(7);  // noise does not compress: the picture is bigger than the limit below
  for (unsigned char& p : pixels) p = static_cast<unsigned char>(noise());
  // A directory that already bears the picture's name, for the case where the path exists but
  // cannot be opened as a file.
  std::filesystem::create_directories(dir.Path() / "folder.png");
  struct Case {
    const char* name;
    std::filesystem::path file;
    bool fullDisk;
    bool written;
  };
  for (const Case& c : {Case{"a writable place", dir.Path() / "shot.png", false, true},
                        Case{"a full disk", dir.Path() / "full.png", true, false},
                        Case{"a directory", dir.Path() / "folder.png", false, false},
                        Case{"a missing folder", dir.Path() / "missing" / "shot.png", false, false}}) {
    SCOPED_TRACE(c.name);
    std::string error;
    bool written = false;
    {
      // The limit is set for the full-disk case alone and ends with this block, before the checks
      // and the next case.
      std::optional<testing_support::FileSizeLimit> fullDisk;
      if (c.fullDisk) fullDisk.emplace(1024);
      // The last number is the row stride: 64 pixels of 3 bytes, 192 bytes with no padding between
      // rows.
      written = frontend::WritePng(c.file.string(), 64, 64, pixels.data(), 64 * 3, error);
    }
    EXPECT_EQ(written, c.written) << error;
    // The error text must be empty exactly when the write succeeded, so a failure without a reason
    // fails here.
    EXPECT_EQ(error.empty(), c.written) << error;
    // This also fits the directory case: folder.png still exists, but it is not a regular file.
    EXPECT_EQ(std::filesystem::is_regular_file(c.file), c.written);
    if (c.written) {
      // The raw pixels take 12288 bytes, so the picture must exceed 6144. That is well above the
      // limit of 1024, which shows that the limited write could not have fitted.
      EXPECT_GT(std::filesystem::file_size(c.file), 64u * 64u * 3u / 2u);
    }
  }
}

// Passes the same first two arguments on each call, so differences between polls come from the
// keys and the stick. The vector starts empty, so a result holds the events of one poll.
std::vector<InputSource::Event> Poll(frontend::WindowInput& input) {
  std::vector<InputSource::Event> events;
  input.Poll(0, 0.0, events);
  return events;
}

// Writes a press as "+Name", a release as "-Name" and an axis as "Name=value". The value is cut to
// four characters, so 1.000000 reads 1.00. A space follows each event, which is why the expected
// strings end in one.
std::string Describe(const std::vector<InputSource::Event>& events) {
  std::string text;
  for (const auto& e : events) {
    text += e.kind == InputSource::Event::Kind::Press     ? "+" + e.name
            : e.kind == InputSource::Event::Kind::Release ? "-" + e.name
                                                          : e.name + "=" + std::to_string(e.value).substr(0, 4);
    text += " ";
  }
  return text;
}

TEST(WindowInput, KeysAndTheStickMakeAxesAndButtonsInOrder) {
  frontend::WindowInput input;
  input.SetKey(Key::Up, true);
  input.SetKey(Key::Up, true);  // a key repeat
  input.SetKey(Key::Jump, true);
  input.SetKey(Key::Right, true);
  // Events come in the order in which the keys changed, and the repeated Up adds nothing.
  EXPECT_EQ(Describe(Poll(input)), "Vertical=1.00 +Jump Horizontal=1.00 ");
  EXPECT_EQ(Describe(Poll(input)), "") << "delivered once";

  input.SetStick({0.5f, -0.5f});  // adds to the keys, clamped
  // Horizontal is 1 from the key plus 0.5 from the stick, clamped to 1; it has not changed, so no
  // event is sent. Vertical is 1 - 0.5 = 0.5.
  EXPECT_EQ(Describe(Poll(input)), "Vertical=0.50 ");
  input.SetKey(Key::Left, true);  // left and right cancel, the stick remains
  EXPECT_EQ(Describe(Poll(input)), "Horizontal=0.50 ");

  // The window lost the focus: everything held lets go.
  input.ReleaseAll();
  // The stick is let go as well as the keys. Had it stayed at (0.5, -0.5), Horizontal would have
  // kept its 0.5 and sent nothing, and Vertical would have gone to -0.5.
  EXPECT_EQ(Describe(Poll(input)), "-Jump Horizontal=0.00 Vertical=0.00 ");
}

using FrontendScene = testing_support::WorldFixture;

TEST_F(FrontendScene, HudLayoutPlacesRectanglesFromTheCentreScaledToFit) {
  // A full reference-screen canvas and a 200 x 100 button anchored to its upper-right corner.
  LoadScene("Hud", R"(
objects:
  - name: Canvas
    components:
      - RectTransform: {sizeDelta: [1280, 720]}
    children:
      - name: Corner
        components:
          - RectTransform: {anchorMin: [1, 1], anchorMax: [1, 1], pivot: [1, 1], sizeDelta: [200, 100]}
)");
  const auto& corner = *Object("Canvas/Corner").GetComponent<engine::RectTransform>();
  struct Case {
    float width, height;
    engine::Vec2 min, max;
  };
  // At 1280 x 720 the scale is 1, so the button covers x 1080 to 1280 and y 0 to 100, with y
  // counted down from the top. At 640 x 720 the width decides: the scale is 0.5, the canvas is 360
  // high and starts at (720 - 360) / 2 = 180. The button is then 100 x 50, from (540, 180) to
  // (640, 230).
  const Case cases[] = {
      {1280, 720, {1080, 0}, {1280, 100}},
      {640, 720, {540, 180}, {640, 230}},  // half scale, centred vertically
  };
  for (const Case& c : cases) {
    const frontend::ScreenRect r = frontend::HudLayout(c.width, c.height).RectOf(corner);
    EXPECT_NEAR(r.min.x, c.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, c.min.y, 1e-3);
    EXPECT_NEAR(r.max.x, c.max.x, 1e-3);
    EXPECT_NEAR(r.max.y, c.max.y, 1e-3);
    // Converting to the screen and back must return the same point, or presses would land beside
    // what is drawn.
    const frontend::HudLayout layout(c.width, c.height);
    const engine::Vec2 back = layout.ToUi(layout.ToScreen({-300, 120}));  // pointer positions, back in UI units
    EXPECT_NEAR(back.x, -300.0f, 1e-3);
    EXPECT_NEAR(back.y, 120.0f, 1e-3);
  }
}

TEST(CameraSource, FollowsBehindAndAboveLookingAtThePlayer) {
  // Facing +X and tilted down: only the horizontal facing counts.
  const frontend::ViewPose pose = frontend::FollowBehind({10, 0, 0}, glm::normalize(engine::Vec3(1, -1, 0)));
  EXPECT_LT(pose.position.x, 10.0f);
  EXPECT_NEAR(pose.position.z, 0.0f, 1e-5);
  EXPECT_GT(pose.position.y, pose.target.y);
  EXPECT_NEAR(pose.target.x, 10.0f, 1e-5);
  // What it looks at lands in the middle of the picture.
  const engine::Vec4 clip = frontend::ViewProjection(pose, 16.0f / 9.0f) * engine::Vec4(pose.target, 1.0f);
  EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4);
  EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4);
  // A point behind the camera can also divide to the middle of the picture; a positive w shows
  // that the target is in front.
  EXPECT_GT(clip.w, 0.0f);
}

TEST_F(FrontendScene, CollidersBecomeSolidsTriggersAndCharacters) {
  LoadScene("View", R"(
objects:
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [20, 1, 20]}]
  - name: Zone
    components: [BoxCollider: {isTrigger: true, size: [2, 2, 2]}]
  - name: Nurse
    transform: {position: [3, 1, 0], rotation: [0, 90, 0]}
    components: [CapsuleCollider: {radius: 0.4, height: 1.8}]
  - name: Hidden
    active: false
    components: [BoxCollider: {}]
  - name: Switched Off
    components: [BoxCollider: {enabled: false}]
)");
  const frontend::Drawables d = frontend::Gather(Graph());
  // Floor is the one solid: Zone is a trigger, Hidden is inactive and the collider of Switched Off
  // is disabled. The assert guards the indexing that follows.
  ASSERT_EQ(d.solids.size(), 1u);
  // The model matrix places a unit cube centred on its origin, so (0.5, 0.5, 0.5) is a top corner.
  // With size [20, 1, 20] at y -0.5 it lands at x = 10 and y = -0.5 + 0.5 = 0.
  const engine::Vec3 floorTop = engine::Vec3(d.solids[0].model * engine::Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_NEAR(floorTop.x, 10.0f, 1e-4);
  EXPECT_NEAR(floorTop.y, 0.0f, 1e-4);
  EXPECT_EQ(d.triggers.size(), 1u);
  // Triggers are drawn partly transparent, unlike walls that would hide what stands inside.
  EXPECT_LT(d.triggers[0].color.a, 1.0f);
  ASSERT_EQ(d.characters.size(), 1u);
  const frontend::Character& nurse = d.characters[0];
  EXPECT_EQ(nurse.name, "Nurse");
  // The capsule is centred on the object, so its top is 1 + 1.8 / 2 = 1.9.
  EXPECT_NEAR(nurse.head.y, 1.9f, 1e-4);
  EXPECT_NEAR(nurse.forward.x, 1.0f, 1e-4) << "turned 90 degrees: facing +X";
}

TEST_F(FrontendScene, LinesParticlesAndTheViewComeFromTheirComponents) {
  engine::AddStandardSystems(World());
  LoadScene("View", R"(
objects:
  - name: Guide
    transform: {position: [5, 0, 0]}
    components:
      - LineRenderer: {positions: [[0, 0, 0], [0, 0, 2]], useWorldSpace: false, startWidth: 0.2, endWidth: 0.4}
  - name: Single Point
    components: [LineRenderer: {positions: [[1, 1, 1]]}]
  - name: Dust
    transform: {position: [0, 0, 3]}
    components: [ParticleSystem: {playOnAwake: true}]
  - name: Idle Dust
    components: [ParticleSystem: {}]
  - name: Camera
    components: [CameraBrain: {}]
  - name: Overhead
    transform: {position: [0, 10, 0], rotation: [90, 0, 0]}
    components: [VirtualCamera: {fieldOfView: 40}]
)");
  // One frame has to run before gathering, so that the effect is playing and the brain has taken
  // its view from the virtual camera.
  Frames(1);
  const frontend::Drawables d = frontend::Gather(Graph());
  ASSERT_EQ(d.ribbons.size(), 1u) << "a line of one point draws nothing";
  // The second local point (0, 0, 2) moves with Guide at (5, 0, 0) and becomes (5, 0, 2).
  EXPECT_NEAR(d.ribbons[0].points[1].x, 5.0f, 1e-5) << "local points are placed by the object";
  EXPECT_NEAR(d.ribbons[0].points[1].z, 2.0f, 1e-5);
  // A ribbon has a single width, the mean of both ends: (0.2 + 0.4) / 2 = 0.3.
  EXPECT_NEAR(d.ribbons[0].width, 0.3f, 1e-5);
  ASSERT_EQ(d.particles.size(), 1u) << "only a playing effect shows";
  EXPECT_NEAR(d.particles[0].points[0].z, 3.0f, 1e-5);

  // The view is the brain's: from the overhead camera, looking down.
  const frontend::ViewPose view = frontend::MainCamera(Graph());
  EXPECT_NEAR(view.position.y, 10.0f, 1e-4);
  // The target lies one unit ahead of the camera. A pitch of 90 degrees looks straight down, so y
  // is 10 - 1 = 9.
  EXPECT_NEAR(view.target.y, 9.0f, 1e-4);
  EXPECT_NEAR(view.fieldOfView, 40.0f, 1e-4);
}

TEST_F(FrontendScene, HandsReachingForTargetsMarkTheTargets) {
  LoadScene("View", R"(
objects:
  - name: Wrist
    transform: {position: [1, 0.9, 2]}
  - name: Cup
    transform: {position: [-1, 1, 0]}
  - name: Doctor
    components: [FullBodyIK: {rightHand: {target: Wrist, positionWeight: 1}, leftHand: {target: Cup, positionWeight: 0}}]
  - name: Nurse
    components: [FullBodyIK: {enabled: false, rightHand: {target: Cup, positionWeight: 1}}]
)");
  const frontend::Drawables d = frontend::Gather(Graph());
  ASSERT_EQ(d.ikTargets.size(), 1u) << "a hand at weight 0 and a switched-off IK reach for nothing";
  // Exact comparison works because Wrist has no parent, so its world position is the one written
  // in the scene.
  EXPECT_EQ(d.ikTargets[0].position, (engine::Vec3{1, 0.9f, 2}));
}

TEST(PropertyPanel, WritesFieldValuesOnOneLineAsAScene) {
  const engine::ContentDocument file =
      engine::ContentReader::ReadText("{size: [1, 2.5, 3], name: \"Desk\", tags: [], on: true}", "inline");
  const engine::ContentNode& node = file.Root();
  // The text must come back unchanged: quotes around strings stay, whole numbers gain no decimals
  // and an empty list is still written as [].
  EXPECT_EQ(frontend::FlowText(node), "{size: [1, 2.5, 3], name: \"Desk\", tags: [], on: true}");
}

}  // namespace

namespace {

// An edit is read as a scene file's value: kept when it reads, refused with the reader's words
// (and the field left as it was) when it does not.
TEST_F(FrontendScene, PropertyPanelEditsReadBackThroughTheFieldReaders) {
  LoadScene("Edit", R"(
objects:
  - name: Label
    components: [Text: {text: "Hi", fontSize: 14}]
  - name: Panel
    components: [RectTransform: {}, ScrollRect: {}]
    children:
      - name: Content
        components: [RectTransform: {}]
)");
  engine::Text& text = *Object("Label").GetComponent<engine::Text>();
  engine::ScrollRect& scroll = *Object("Panel").GetComponent<engine::ScrollRect>();
  // Applies one edit and returns the error text, empty on success. typeid on the reference gives
  // the component's actual class, so the registry finds Text or ScrollRect, not the Component
  // base. A field that is not registered returns a message instead of dereferencing null.
  auto edit = [&](engine::Component& c, const char* field, const char* value) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(std::type_index(typeid(c)));
    const engine::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return std::string("no field ") + field;
    return frontend::EditField(Graph(), c, *f, value);
  };
  EXPECT_EQ(edit(text, "fontSize", "24"), "");
  EXPECT_EQ(text.FontSize(), 24);
  EXPECT_NE(edit(text, "fontSize", "big"), "");
  EXPECT_EQ(text.FontSize(), 24) << "a refused value changes nothing";
  // The value is parsed as YAML even for a text field, so an unclosed bracket is refused, and in
  // the next edit the quotes are syntax and do not become part of the text.
  EXPECT_NE(edit(text, "text", "[unclosed"), "");
  EXPECT_EQ(edit(text, "text", "\"Hello\""), "");
  EXPECT_EQ(text.GetText(), "Hello");
  // A reference is edited by writing an object's path, which resolves to the RectTransform on that
  // object.
  EXPECT_EQ(edit(scroll, "content", "Panel/Content"), "");
  EXPECT_EQ(scroll.Content(), Object("Panel/Content").GetComponent<engine::RectTransform>());
  EXPECT_NE(edit(scroll, "content", "Nowhere").find("no active object at 'Nowhere'"), std::string::npos);
}

}  // namespace
