/*
 * Runs the bake, check, path, map and play commands in-process and judges them by exit code,
 * printed text and the files they leave. Captured hands a command an output stream, returns what
 * was printed and stores the command's result in code. The fixture's tests share a small Ward
 * scene written to a temporary content folder, which they bake, edit or surround with links to
 * reach the state they need. Order matters in them: a bake goes stale only through a collider
 * change made after it, so they bake, then edit, then check. The NavigationPlay tests play the
 * shipped content, or a changed copy of it, instead.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "CapturedOutput.h"
#include "app/CheckCommand.h"
#include "app/MapCommand.h"
#include "app/NavScene.h"
#include "app/PlayCommand.h"
#include "engine/nav/NavBuild.h"
#include "support/WorldFixture.h"

namespace app_test {
namespace {

using testing_support::Captured;

// A 20 x 20 m floor with a wall along z = 0 from x = -10 to x = 6; a path target and an
// activity's start point far off the floor; a project layer, which the tools name as the game does.
constexpr const char* kWard = R"(objects:
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [20, 1, 20]}]
  - name: Wall
    transform: {position: [-2, 1.5, 0]}
    components: [BoxCollider: {size: [16, 3, 0.4]}]
  - name: Targets
    children:
      - name: Bed
        transform: {position: [-5, 0, 5]}
        components: [PathTarget: {}]
      - name: Far
        active: false
        transform: {position: [40, 0, 0]}
        components: [PathTarget: {}]
  - name: Start
    transform: {position: [0, 0, -30]}
  - name: Level0
    layer: Missions
    components: [Activity: {PlayerInitPosition: Start}]
)";

// GoogleTest builds a new fixture object for each TEST_F, so a bake or an edited scene in one test
// is not there in the next; a test that needs a mesh has to bake it itself.
class NavigationCommandsTest : public ::testing::Test {
 protected:
  // The layer table gives number 12 the name Missions, which kWard uses for Level0's layer. The
  // scene is written without a Ward.navmesh beside it, so each test starts unbaked.
  NavigationCommandsTest() {
    testing_support::WriteFile(content_.Path() / "game.yaml", "firstScene: Ward\nlayers: {12: Missions}\n");
    testing_support::WriteFile(content_.Path() / "scenes" / "Ward.yaml", kWard);
  }
  // Overwrites code on each call, so an exit code from an earlier command has to be tested before
  // the next RunCheck.
  std::string RunCheck(int& code) {
    return Captured([&](std::FILE* out) { return app::Check(content_.Path(), out); }, code);
  }
  testing_support::TempDir content_;
};

// Walks one scene through three states: never baked, baked, and changed since the bake. The two
// points off the mesh are in kWard itself, so baking does not cure them.
TEST_F(NavigationCommandsTest, CheckReportsAMissingOrStaleBakeAndPointsOffTheMesh) {
  int code = 0;
  std::string report = RunCheck(code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(report.find("scenes/Ward.yaml:1: no baked navigation mesh ("), std::string::npos) << report;
  EXPECT_NE(report.find("scenes/Ward.yaml:13: path target 'Targets/Far' at (40.0, 0.0, 0.0) is off the navigation mesh"),
            std::string::npos) << report;
  EXPECT_NE(report.find("scenes/Ward.yaml:17: player start point 'Start' at (0.0, 0.0, -30.0) is off the navigation mesh"),
            std::string::npos) << report;
  EXPECT_EQ(report.find("'Targets/Bed'"), std::string::npos) << "on the floor";

  // The scene is asked for as "ward" and the file still comes out as Ward.navmesh: the name is
  // matched without regard to case, and the scene's own spelling is used for the output.
  const std::string baked = Captured([&](std::FILE* out) { return app::Bake(content_.Path(), "ward", out); }, code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(baked.find("scenes/Ward.navmesh: "), std::string::npos) << baked;
  EXPECT_TRUE(std::filesystem::exists(content_.Path() / "scenes" / "Ward.navmesh"));
  report = RunCheck(code);
  // Both the "no baked navigation mesh" and the "the baked navigation mesh ... is out of date"
  // messages contain "baked", so its absence rules out either. The exit code is not tested here,
  // since Far and Start are still off the mesh.
  EXPECT_EQ(report.find("baked"), std::string::npos) << report;

  std::string moved = kWard;
  // The 12 is the length of "[-2, 1.5, 0]". Moving the wall's centre by a metre makes it span x =
  // -9 to 7 instead of -10 to 6, while the mesh on disk still has the old wall.
  moved.replace(moved.find("[-2, 1.5, 0]"), 12, "[-1, 1.5, 0]");
  testing_support::WriteFile(content_.Path() / "scenes" / "Ward.yaml", moved);
  report = RunCheck(code);
  EXPECT_NE(report.find("scenes/Ward.yaml:1: the baked navigation mesh "), std::string::npos) << report;
  EXPECT_NE(report.find("is out of date; run 'wardrounds bake Ward'"), std::string::npos) << report;
}

// A baked mesh is content: bake replaces whatever sits at its name (or at a temporary name beside
// it) without writing through a link, and a mesh is read only as a regular file inside content/.
TEST_F(NavigationCommandsTest, BakedMeshesAreNeitherWrittenNorReadThroughLinksOutOfContent) {
  testing_support::TempDir outside;
  const std::filesystem::path mesh = content_.Path() / "scenes" / "Ward.navmesh";
  const std::filesystem::path victim = outside.Path() / "victim";
  // The first pass puts the link at the mesh's final name, the second at the temporary name beside
  // it. The victim is written again in each pass so that the second does not depend on the first.
  for (const char* planted : {"Ward.navmesh", "Ward.navmesh.tmp"}) {
    SCOPED_TRACE(planted);
    testing_support::WriteFile(victim, "not a mesh");
    // Makes sure the mesh tested below comes from this pass's bake. Removing a file that is not
    // there is no error for std::filesystem::remove.
    std::filesystem::remove(mesh);
    std::filesystem::create_symlink(victim, content_.Path() / "scenes" / planted);
    int code = 0;
    const std::string baked = Captured([&](std::FILE* out) { return app::Bake(content_.Path(), "Ward", out); }, code);
    EXPECT_EQ(code, 0) << baked;
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a mesh");
    // symlink_status looks at the name itself. is_regular_file on the path alone would follow a
    // link to the victim, which is a regular file, and pass even if the link had been left in
    // place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(mesh)));
    std::filesystem::remove(content_.Path() / "scenes" / planted);
  }
  // A good mesh, but out of content/ (through a link), or a pipe, is not read.
  int code = 0;
  Captured([&](std::FILE* out) { return app::Bake(content_.Path(), "Ward", out); }, code);
  // Moves a mesh that is good in itself out of the content folder, so that a refusal in the link
  // case below can only come from where the file is, not from what it holds. It also frees the
  // name for the planted entries.
  std::filesystem::rename(mesh, outside.Path() / "Ward.navmesh");
  // One way to occupy the mesh's name: plant puts the entry there, given the good mesh's place as
  // its second argument, and said is the reason check has to print.
  struct Case {
    const char* name;
    void (*plant)(const std::filesystem::path& mesh, const std::filesystem::path& elsewhere);
    const char* said;
  };
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // Case. For the pipe, an ordinary blocking open for reading would wait for a writer, and none
  // ever comes here, so a check that opened it before looking at its type would hang the test.
  const Case cases[] = {
      {"a link out of content/", [](const auto& m, const auto& e) { std::filesystem::create_symlink(e, m); },
       "links outside the content folder"},
      {"a pipe", [](const auto& m, const auto&) { ASSERT_EQ(mkfifo(m.c_str(), 0600), 0); }, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant(mesh, outside.Path() / "Ward.navmesh");
    const std::string report = RunCheck(code);
    EXPECT_NE(report.find("scenes/Ward.yaml:1: "), std::string::npos) << report;
    EXPECT_NE(report.find(c.said), std::string::npos) << report;
    // Removes the link or the pipe, not what a link points to, and so clears the name for the next
    // case.
    std::filesystem::remove(mesh);
  }
}

// Start and target face each other across the wall, which reaches the floor's west edge at x = -10
// and stops at x = 6, so the one way round is past the east end.
TEST_F(NavigationCommandsTest, PathPrintsStatusCornersAndLength) {
  int code = 0;
  const std::string around = Captured([&](std::FILE* out) { return app::Path(content_.Path(), "Ward", {-5, 0, -5}, {-5, 0, 5}, -1, out); }, code);
  EXPECT_EQ(code, 0);
  // rfind with position 0 matches only at the start of the text, so this means "begins with". The
  // request has y = 0 and the corners print 0.10: they are points on the mesh, not the coordinates
  // passed in.
  EXPECT_EQ(around.rfind("status: complete\n-5.00 0.10 -5.00\n", 0), 0u) << around;
  EXPECT_NE(around.find("\n-5.00 0.10 5.00\nlength: "), std::string::npos) << around;
  // The 8 skips "length: ". The straight line would be 10 m, but each leg has to go from x = -5 to
  // at least x = 6, which is 11 m in x alone; with 5 m in z it is about 12.1 m, so a real detour
  // is over 24 m and passes the bound of 22.
  EXPECT_GT(std::stof(around.substr(around.find("length: ") + 8)), 2 * 11.0f) << "round the wall's east end";

  // The target is 30 m beyond the floor's edge. The whole output is compared, so an invalid path
  // must print no corners, and a length of zero.
  const std::string none = Captured([&](std::FILE* out) { return app::Path(content_.Path(), "Ward", {-5, 0, -5}, {40, 0, 0}, -1, out); }, code);
  EXPECT_EQ(none, "status: invalid\nlength: 0.00\n");
  EXPECT_EQ(code, 1) << "scripts test the exit code";
  const std::string unknown = Captured([&](std::FILE* out) { return app::Path(content_.Path(), "Attic", {}, {}, -1, out); }, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(unknown.find("Attic"), std::string::npos) << unknown;
}

// Draws a trace of one object and samples single pixels of the picture. The route's two points are
// joined across the scene_loaded line between them, which belongs to no object.
TEST_F(NavigationCommandsTest, MapDrawsTheFloorTheWallAndTracedRoutes) {
  const auto trace = content_.Path() / "run.jsonl";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Map opens the file.
  std::ofstream(trace) << R"({"t":0,"frame":1,"object":"Player","position":[-5,0,-5]})" "\n"
                       << R"({"t":0.1,"frame":2,"event":"scene_loaded","scene":"Ward"})" "\n"
                       << R"({"t":0.2,"frame":3,"object":"Player","position":[5,0,-5]})" "\n";
  app::MapOptions options;
  options.contentDir = content_.Path();
  options.scene = "Ward";
  options.traceFile = trace;
  options.outFile = content_.Path() / "ward.png";
  options.pixelsPerMetre = 10;
  int code = 0;
  const std::string said = Captured([&](std::FILE* out) { return app::Map(options, out); }, code);
  EXPECT_EQ(code, 0) << said;
  EXPECT_NE(said.find("1 routes"), std::string::npos) << said;

  int width = 0, height = 0, channels = 0;
  // The last argument makes stb return three bytes a pixel whatever the file holds, which the * 3
  // in the lookup below relies on; channels receives the file's own count. The ASSERT keeps the
  // later lookups from reading through a null pointer.
  unsigned char* pixels = stbi_load(options.outFile.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  // 2 m margins: the scene spans x and z -12..12 (240 px); x = 0, z = 0 is at pixel (120, 120).
  EXPECT_EQ(width, 240);
  EXPECT_EQ(height, 240);
  // Turns metres into a pixel: 12 m from the centre to the edge, 10 pixels a metre, and rows
  // counted from the top while z grows upwards. For x = 5, z = 5 that is column 170 and row 240 -
  // 170 = 70.
  auto at = [&](float x, float z) {
    const int px = static_cast<int>((x + 12) * 10), py = static_cast<int>(240 - (z + 12) * 10);
    const unsigned char* p = pixels + (py * width + px) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(-11.5f, -11.5f), (std::array<int, 3>{40, 40, 46})) << "background";
  EXPECT_EQ(at(-4.0f, 0.0f), (std::array<int, 3>{60, 60, 70})) << "wall";
  EXPECT_EQ(at(0.0f, -5.0f), (std::array<int, 3>{230, 60, 60})) << "the traced route";
  // Clear of both the wall and the route. Only the balance of blue against red is tested, not an
  // exact colour.
  const auto mesh = at(5.0f, 5.0f);
  EXPECT_GT(mesh[2], mesh[0]) << "blue over the walkable floor";
  stbi_image_free(pixels);
}

// A trace is the player's file: a mistyped line is skipped with its place, and points far out
// neither size the picture nor leave the scene's bounds.
TEST_F(NavigationCommandsTest, MapSkipsMistypedTraceLinesAndClipsFarRoutesToTheScene) {
  const auto trace = content_.Path() / "run.jsonl";
  std::ofstream(trace) << R"({"object":"Player","position":[-5,0,-5]})" "\n"
                       << R"({"object":"Player","position":[1,"a",2]})" "\n"
                       << R"({"object":7,"position":[1,0,2]})" "\n"
                       << R"({"object":"Player","position":[1,0]})" "\n"
                       << R"({"object":"Player","position":[1e39,0,0]})" "\n"
                       << R"({"object":"Player","position":[20000,0,-5]})" "\n"
                       << R"({"object":"Far","position":[-10000000,0,10000000]})" "\n"
                       << R"({"object":"Far","position":[10000000,0,-10000000]})" "\n";
  app::MapOptions options;
  options.contentDir = content_.Path();
  options.scene = "Ward";
  options.traceFile = trace;
  options.outFile = content_.Path() / "ward.png";
  options.pixelsPerMetre = 10;
  int code = 0;
  const std::string said = Captured([&](std::FILE* out) { return app::Map(options, out); }, code);
  EXPECT_EQ(code, 0) << said;
  const std::string file = trace.string();
  for (int line : {2, 3, 4}) {
    EXPECT_NE(said.find(file + ":" + std::to_string(line) + ": expected \"object\" text and \"position\" [x, y, z] numbers; skipped"),
              std::string::npos) << line << "\n" << said;
  }
  EXPECT_NE(said.find(file + ":5: position out of range; skipped"), std::string::npos) << said;
  EXPECT_NE(said.find("2 routes"), std::string::npos) << said;

  int width = 0, height = 0, channels = 0;
  unsigned char* pixels = stbi_load(options.outFile.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 240) << "the scene's size, whatever the routes";
  EXPECT_EQ(height, 240);
  auto at = [&](float x, float z) {
    const int px = static_cast<int>((x + 12) * 10), py = static_cast<int>(240 - (z + 12) * 10);
    const unsigned char* p = pixels + (py * width + px) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Routes take colours in name order: Far first.
  EXPECT_EQ(at(8.0f, -5.0f), (std::array<int, 3>{250, 220, 60})) << "the player's route towards x = 20000, clipped";
  // Far runs from (-1e7, 1e7) to (1e7, -1e7), the line z = -x, which passes through (-6, 6). At 10
  // pixels a metre 0.1 m is one pixel, so the loop accepts the line one column to either side,
  // where rounding over such a length may put it.
  bool diagonal = false;
  for (float d : {-0.1f, 0.0f, 0.1f}) diagonal = diagonal || at(-6.0f + d, 6.0f) == std::array<int, 3>{230, 60, 60};
  EXPECT_TRUE(diagonal) << "the far diagonal crosses the scene";
  stbi_image_free(pixels);
}

// stb's file writer reports no failed write: a picture that does not fit on the disk (a file
// size limit stands in for a full one) or cannot be put in place fails the command.
TEST_F(NavigationCommandsTest, MapFailsWhenThePictureCannotBeWritten) {
  app::MapOptions options;
  options.contentDir = content_.Path();
  options.scene = "Ward";
  options.pixelsPerMetre = 10;
  // One place the picture cannot go: out is the requested file, and fullDisk says whether the size
  // limit is on while the command runs.
  struct Case {
    const char* name;
    std::filesystem::path out;
    bool fullDisk;
  };
  std::filesystem::create_directories(content_.Path() / "folder.png");
  for (const Case& c : {Case{"a full disk", content_.Path() / "full.png", true},
                        Case{"a directory", content_.Path() / "folder.png", false},
                        Case{"a missing directory", content_.Path() / "missing" / "ward.png", false}}) {
    options.outFile = c.out;
    int code = 0;
    std::string said;
    {
      // The optional lives only in this block, so the limit object is gone before the expectations
      // run and does not outlast its own case.
      std::optional<testing_support::FileSizeLimit> fullDisk;
      if (c.fullDisk) fullDisk.emplace(64);
      said = Captured([&](std::FILE* out) { return app::Map(options, out); }, code);
    }
    EXPECT_EQ(code, 1) << c.name << "\n" << said;
    EXPECT_NE(said.find(c.out.string() + ": cannot be written: "), std::string::npos) << c.name << "\n" << said;
    // Asks for a regular file rather than for existence, because in the directory case folder.png
    // exists before and after the command.
    EXPECT_FALSE(std::filesystem::is_regular_file(c.out)) << c.name << ": no empty or torn picture left";
  }
}

// A ward whose level 1 switches a barrier on under its activity: a collider the scene has only
// as level 1 starts.
constexpr const char* kLevels = R"(objects:
  - name: Floor
    transform: {position: [0, -0.5, 0]}
    components: [BoxCollider: {size: [20, 1, 20]}]
  - name: Activities
    components:
      - ActivityManager:
          InitFromGameManager: false
          Activity: [{LevelIndex: 0, m_Activity: Activities/Level0}, {LevelIndex: 1, m_Activity: Activities/Level1}]
    children:
      - name: Level0
        components: [Activity: {}]
      - name: Level1
        components: [Activity: {}]
        children:
          - name: Barrier
            transform: {position: [0, 1.5, 0]}
            components: [BoxCollider: {size: [12, 3, 0.4]}]
)";

// The scene has two collider states: as it loads, and with the Barrier once level 1 starts. Bake
// has to store tiles for both, and check has to compare both, not just the scene as loaded.
TEST_F(NavigationCommandsTest, CheckReportsABakeThatMissesAColliderOneLevelSwitchesOn) {
  testing_support::WriteFile(content_.Path() / "scenes" / "Ward.yaml", kLevels);
  int code = 0;
  const std::string baked = Captured([&](std::FILE* out) { return app::Bake(content_.Path(), "Ward", out); }, code);
  EXPECT_EQ(code, 0) << baked;
  EXPECT_NE(baked.find("scenes/Ward.navmesh: 2 tile sets, "), std::string::npos) << "with and without the barrier: " << baked;
  // kLevels has no path targets or start points, so unlike kWard it leaves check nothing at all to
  // say about navigation after a bake.
  EXPECT_EQ(RunCheck(code).find("navigation"), std::string::npos);

  // A second collider under level 1's activity: the scene as it loads has not changed.
  std::string more = kLevels;
  // The indentation matches the Barrier entry, the last one in kLevels, so the Cart becomes its
  // sibling under Level1. Another object added at the end of kLevels would take the Cart instead.
  more += "          - name: Cart\n            transform: {position: [5, 0.5, 5]}\n"
          "            components: [BoxCollider: {size: [1, 1, 2]}]\n";
  testing_support::WriteFile(content_.Path() / "scenes" / "Ward.yaml", more);
  const std::string report = RunCheck(code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(report.find("scenes/Ward.yaml:1: the baked navigation mesh "), std::string::npos) << report;
  EXPECT_NE(report.find("is out of date; run 'wardrounds bake Ward' (as it is when Ward at level 1 starts)"), std::string::npos)
      << report;
}

// A level that adds its environment as the game's gameplay scene does: bake writes both scenes'
// files, and path finds routes in the environment as the level has it.
TEST_F(NavigationCommandsTest, BakeWritesWhatTheEnvironmentAddsAndPathWalksIt) {
  testing_support::WriteFile(content_.Path() / "scenes" / "Level.yaml", R"(objects:
  - name: Environment
    components: [EnvironmentSceneLoadManager: {InitFromGameManager: false, sceneName: [Annex]}]
  - name: Porch
    transform: {position: [0, -0.5, -30]}
    components: [BoxCollider: {size: [6, 1, 6]}]
)");
  testing_support::WriteFile(content_.Path() / "scenes" / "Annex.yaml", R"(objects:
  - name: Floor
    transform: {position: [0, -0.5, 30]}
    components: [BoxCollider: {size: [10, 1, 10]}]
)");
  int code = 0;
  // With an empty scene name bake covers all the scenes in the folder, so the fixture's Ward gets
  // a mesh as well.
  const std::string baked = Captured([&](std::FILE* out) { return app::Bake(content_.Path(), "", out); }, code);
  EXPECT_EQ(code, 0) << baked;
  for (const char* file : {"Level.navmesh", "Annex.navmesh", "Ward.navmesh"}) {
    EXPECT_TRUE(std::filesystem::exists(content_.Path() / "scenes" / file)) << file << "\n" << baked;
  }
  const std::string report = RunCheck(code);
  EXPECT_EQ(report.find("baked"), std::string::npos) << report;

  // Both points lie on Annex's floor, x = -5 to 5 and z = 25 to 35. Level's own Porch ends at z =
  // -27, so a complete route shows that the environment scene was added before the path was
  // sought.
  const std::string route = Captured([&](std::FILE* out) { return app::Path(content_.Path(), "Level", {-3, 0, 28}, {3, 0, 32}, -1, out); }, code);
  EXPECT_EQ(route.rfind("status: complete\n", 0), 0u) << route;
}

// The shipped game from the splash through several levels: baked tiles only.
TEST(NavigationPlay, TheShippedGameStartsItsLevelsWithoutAMeshBuild) {
  testing_support::TempDir data;
  app::PlayOptions options;
  options.autopilot = true;
  options.seconds = 120;
  options.dataDir = data.Path().string();
  // The count belongs to the process, and other tests may have built meshes before this one, so
  // only the difference across the run means anything.
  const int64_t before = engine::NavBuildsStarted();
  int code = -1;
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  ASSERT_EQ(code, 0) << transcript;
  size_t levels = 0;
  // Searching on from at + 1 finds each later occurrence in turn, and the loop ends when find
  // returns npos.
  for (size_t at = transcript.find("Scene loaded: Hospital (additive)"); at != std::string::npos;
       at = transcript.find("Scene loaded: Hospital (additive)", at + 1))
    ++levels;
  EXPECT_GE(levels, 5u) << transcript;
  EXPECT_EQ(engine::NavBuildsStarted(), before);
  EXPECT_EQ(transcript.find("navigation:"), std::string::npos) << transcript;
}

// Content changed since its bake: check says so, and play builds the mesh anew on a worker
// thread, saying so, and plays on.
TEST(NavigationPlay, AStaleBakeIsReportedAndBuiltAgainInPlay) {
  testing_support::TempDir content;
  // The path is relative, so the test has to run from the folder that holds content/. The edits go
  // to the copy, and the shipped files stay as they are.
  std::filesystem::copy("content", content.Path(), std::filesystem::copy_options::recursive);
  const auto hospital = content.Path() / "scenes" / "Hospital.yaml";
  std::ifstream in(hospital);
  std::string yaml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The 24 is the length of the text sought. If the desk's position in the scene changes, find
  // returns npos and replace throws std::out_of_range, so the test fails rather than playing
  // unchanged content.
  yaml.replace(yaml.find("position: [0, 0.55, -16]"), 24, "position: [0, 0.55, -17]");  // the reception desk
  testing_support::WriteFile(hospital, yaml);
  int code = 0;
  const std::string report = Captured([&](std::FILE* out) { return app::Check(content.Path(), out); }, code);
  EXPECT_EQ(code, 1);
  EXPECT_NE(report.find("scenes/Hospital.yaml:1: the baked navigation mesh "), std::string::npos) << report;

  testing_support::TempDir data;
  app::PlayOptions options;
  options.contentDir = content.Path().string();
  options.scene = "Gameplay";
  options.autopilot = true;
  options.seconds = 8;
  options.dataDir = data.Path().string();
  const std::string transcript = Captured([&](std::FILE* out) { return app::Play(options, out); }, code);
  ASSERT_EQ(code, 0) << transcript;
  const size_t building = transcript.find(
      "navigation: scenes/Hospital.navmesh was baked from other colliders than the scene has; building the mesh of "
      "scene 'Hospital' in the background");
  // Tested against npos before its use below, as it is the point from which the activity's start
  // is sought: the level has to start after the new mesh is in use, not merely at some time in the
  // run.
  const size_t inUse = transcript.find("navigation: the mesh of scene 'Hospital' is built (");
  ASSERT_NE(building, std::string::npos) << transcript;
  ASSERT_NE(inUse, std::string::npos) << transcript;
  EXPECT_LT(building, inUse);
  EXPECT_NE(transcript.find("Ward Round Activity Start", inUse), std::string::npos) << "plays on: " << transcript;
  EXPECT_EQ(transcript.find("navigation: scenes/Gameplay.navmesh"), std::string::npos) << "Gameplay's bake is current";
}

}  // namespace
}  // namespace app_test
