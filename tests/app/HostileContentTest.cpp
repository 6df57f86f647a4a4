/*
 * Feeds check and play content that is malformed, oversized or linked out of its folder, and
 * bounds the heap each may use. Most of it is a table: a case writes its files over a minimal
 * game, check runs under an allocation meter, and the report, exit code and peak are compared with
 * the case. The separate tests cover what the table cannot: playing a large valid scene, reading a
 * device that never ends, and running out of memory. A meter is built only around the call it
 * measures, so writing the files stays out of the figure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "AllocationMeter.h"
#include "app/CheckCommand.h"
#include "app/PlayCommand.h"
#include "engine/content/ContentReader.h"
#include "support/WorldFixture.h"
#include "CapturedOutput.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AllocationMeter;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr size_t kMiB = size_t{1} << 20;

// Content made to cost far more to load than its size, or to reach outside its folder. Each is
// laid over a valid game.yaml and checked; `check` must name the file and line and stay within
// `maxBytes` of heap at its peak.
struct HostileCase {
  const char* name;
  // Runs after a valid game.yaml is in place, so a case may replace that file or leave it alone.
  std::function<void(const fs::path& content)> write;
  std::string expected;  // after the content folder: "/file:line: message"
  size_t maxBytes;
};

// gtest finds this through the argument's namespace and prints the case name; otherwise a failure
// would dump the struct's raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// About `bytes` of plain objects, then one with an unknown key on line `badLine`.
std::string BigSceneWithOneBadObject(size_t bytes, int& badLine) {
  std::string text = "objects:\n";
  badLine = 2;
  for (int i = 0; text.size() < bytes; ++i, ++badLine) {
    text += "  - {name: Bed" + std::to_string(i) + ", transform: {position: [1, 2, 3]}, components: [Text: {}]}\n";
  }
  return text + "  - {name: Last, colour: red}\n";
}

constexpr size_t kBigScene = 2 * (size_t{1} << 20);

std::string AliasBomb() {
  std::string text = "a: &a [x, x, x, x, x, x, x, x, x]\n";
  for (char level = 'b'; level <= 'i'; ++level) {
    const char previous = static_cast<char>(level - 1);
    text += std::string(1, level) + ": &" + level + " [";
    for (int i = 0; i < 9; ++i) text += std::string(i ? ", " : "") + "*" + previous;
    text += "]\n";
  }
  return text;
}

void Scene(const fs::path& content, const std::string& prefab) {
  WriteFile(content / "scenes/Start.yaml", "objects:\n  - prefab: " + prefab + "\n");
}

const std::vector<HostileCase>& Cases() {
  // Built once, on the first call, and returned by reference afterwards.
  static const std::vector<HostileCase> cases = {
      {"AliasBomb", [](const fs::path& c) { WriteFile(c / "scenes/Start.yaml", AliasBomb()); },
       "/scenes/Start.yaml:2: aliases are not allowed in content; use a prefab", kMiB},
      {"PrefabContainsItself",
       [](const fs::path& c) {
         Scene(c, "prefabs/A.yaml");
         WriteFile(c / "assets/prefabs/A.yaml",
                   "name: A\nchildren: [{prefab: prefabs/A.yaml}, {prefab: prefabs/A.yaml}, {prefab: prefabs/A.yaml}]\n");
       },
       "/assets/prefabs/A.yaml:2: A: prefab cycle: prefabs/A.yaml -> prefabs/A.yaml; a prefab cannot contain itself", kMiB},
      {"PrefabCycleThroughAnother",
       [](const fs::path& c) {
         Scene(c, "prefabs/A.yaml");
         WriteFile(c / "assets/prefabs/A.yaml", "name: A\nchildren: [{prefab: prefabs/B.yaml}]\n");
         // The leading "./" spells the same file differently. The cycle must still be seen, and
         // the message shows the path without it.
         WriteFile(c / "assets/prefabs/B.yaml", "name: B\nchildren:\n  - prefab: ./prefabs/A.yaml\n");
       },
       "/assets/prefabs/B.yaml:3: A/B: prefab cycle: prefabs/A.yaml -> prefabs/B.yaml -> prefabs/A.yaml", kMiB},
      {"PrefabFanOutPastTheObjectLimit",
       [](const fs::path& c) {
         // Replaces the default settings so that the limit is reached after 1000 objects.
         WriteFile(c / "game.yaml", "firstScene: Start\nmaxObjectsPerLoad: 1000\n");
         Scene(c, "prefabs/P0.yaml");
         // P0 to P14 each hold the next prefab three times, which would make 3^15, or 14,348,907,
         // leaves out of sixteen small files. The expected message names P15 under fifteen
         // parents, so the load follows one branch to its end first; going level by level, 1 + 3 +
         // 9 + ... + 729 = 1093 objects would already pass the limit at P6.
         for (int i = 0; i < 15; ++i) {
           const std::string next = "{prefab: prefabs/P" + std::to_string(i + 1) + ".yaml}";
           WriteFile(c / ("assets/prefabs/P" + std::to_string(i) + ".yaml"),
                     "name: P\nchildren: [" + next + ", " + next + ", " + next + "]\n");
         }
         WriteFile(c / "assets/prefabs/P15.yaml", "name: Leaf\n");
       },
       "/assets/prefabs/P15.yaml:1: P/P/P/P/P/P/P/P/P/P/P/P/P/P/P: this load would build more than 1000 objects; raise maxObjectsPerLoad in "
       "game.yaml",
       8 * kMiB},
      {"GameSettingsLinkedToADevice",
       [](const fs::path& c) {
         // The link cannot be created while a file of that name exists.
         fs::remove(c / "game.yaml");
         fs::create_symlink("/dev/zero", c / "game.yaml");
       },
       "/game.yaml:0: links outside the content folder (to '/dev/zero'); content may only read content", kMiB},
      {"SceneLinkedOutside", [](const fs::path& c) { fs::create_directories(c / "scenes"), fs::create_symlink("/etc/passwd", c / "scenes/Start.yaml"); },
       "/scenes/Start.yaml:0: links outside the content folder (to '/etc/passwd')", kMiB},
      {"PrefabLinkedOutside",
       [](const fs::path& c) {
         Scene(c, "prefabs/Passwd.yaml");
         fs::create_directories(c / "assets/prefabs");
         fs::create_symlink("/etc/passwd", c / "assets/prefabs/Passwd.yaml");
       },
       "/scenes/Start.yaml:2: prefab 'prefabs/Passwd.yaml': links outside the content folder (to '/etc/passwd')", kMiB},
      {"PrefabFolderLinkedOutside",
       [](const fs::path& c) {
         Scene(c, "prefabs/etc/passwd");
         fs::create_directories(c / "assets");
         // Here the folder is the link and the file below it is an ordinary one, so looking only
         // at the last part of the path would miss it.
         fs::create_directory_symlink("/", c / "assets/prefabs");
       },
       "/scenes/Start.yaml:2: prefab 'prefabs/etc/passwd': links outside the content folder (to '/etc/passwd')", kMiB},
      {"SceneLargerThanTheLimit",
       [](const fs::path& c) {
         WriteFile(c / "scenes/Start.yaml", "objects: []\n");
         // Grows the file to 67,108,865 bytes, one past the limit, without writing them. The 1 MiB
         // bound then shows that the size is checked before the content is read.
         fs::resize_file(c / "scenes/Start.yaml", (64 << 20) + 1);
       },
       "/scenes/Start.yaml:0: the file is 67108865 bytes; a content file may hold at most 64 MiB", kMiB},
      // Checking this scene takes about 12 times its size: its parsed form (3.5 times), which
      // check keeps to the end, the objects and their Text components, and the record of where
      // each was written.
      {"BigSceneWithOneBadObject",
       [](const fs::path& c) {
         int line = 0;
         WriteFile(c / "scenes/Start.yaml", BigSceneWithOneBadObject(kBigScene, line));
       },
       [] {
         // Makes the same text again just to learn the line of the bad object. Both calls must
         // pass the same size, or the expected line would not fit the file.
         int line = 0;
         BigSceneWithOneBadObject(kBigScene, line);
         return "/scenes/Start.yaml:" + std::to_string(line) + ": Last: unknown key 'colour'";
       }(),
       14 * kBigScene},
      {"SecondDocument",
       [](const fs::path& c) { WriteFile(c / "scenes/Start.yaml", "objects: []\n---\nobjects: [{name: Hidden}]\n"); },
       "/scenes/Start.yaml:2: a second YAML document ('---'); a content file holds one document", kMiB},
      {"NameNotUtf8",
       [](const fs::path& c) { WriteFile(c / "scenes/Start.yaml", "objects:\n  - name: Bed\xff\n"); },
       "/scenes/Start.yaml:2: text is not valid UTF-8; save the file as UTF-8", kMiB},
      {"SceneNamesDifferingOnlyInCase",
       [](const fs::path& c) {
         WriteFile(c / "scenes/Start.yaml", "objects: []\n");
         WriteFile(c / "scenes/start.yaml", "objects: []\n");
       },
       "/scenes/start.yaml:0: scene names 'Start' and 'start' differ only in letter case; rename one", kMiB},
      {"SceneFileNameNotUtf8", [](const fs::path& c) { WriteFile(c / "scenes/Ward\xff.yaml", "objects: []\n"); },
       "/scenes/Ward\\xff.yaml:0: the file name is not valid UTF-8, so it names no scene; rename the file", kMiB},
      {"NumberPastFloatRange",
       [](const fs::path& c) { WriteFile(c / "scenes/Start.yaml", "objects:\n  - name: A\n    transform: {position: [1e39, 0, 0]}\n"); },
       "/scenes/Start.yaml:3: A: transform.position: expected a number in Vector3", kMiB},
      {"NestingTooDeep",
       [](const fs::path& c) { WriteFile(c / "scenes/Start.yaml", "objects: " + std::string(5000, '[') + std::string(5000, ']') + "\n"); },
       "/scenes/Start.yaml:1: lists and maps nest more than 100 deep; flatten the file", 4 * kMiB},
  };
  return cases;
}

std::string Checked(const fs::path& content, int& code) {
  return testing_support::Captured([&](std::FILE* out) { return app::Check(content, out); }, code);
}

// Adds nothing to gtest's fixture; it only gives the cases a suite to run in.
class HostileContent : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileContent, IsRefusedWithFileAndLineWithinABoundOfMemory) {
  TempDir content;
  WriteFile(content.Path() / "game.yaml", "firstScene: Start\n");
  GetParam().write(content.Path());
  int code = -1;
  std::string report;
  size_t peak = 0;
  {
    AllocationMeter meter;
    report = Checked(content.Path(), code);
    // Read while the meter still exists, and before the assertions below allocate their own
    // messages.
    peak = meter.PeakBytes();
  }
  EXPECT_EQ(code, 1);
  const std::string expected = content.Path().generic_string() + GetParam().expected;
  EXPECT_NE(report.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << report;
  EXPECT_LE(peak, GetParam().maxBytes);
}

// gtest accepts only letters, digits and underscores in these names, and each must be unique, so
// the same holds for the `name` of a case.
INSTANTIATE_TEST_SUITE_P(Cases, HostileContent, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Playing a big scene costs a small multiple of its size until its first frame: its parsed form
// (which goes once the objects are built), the objects, and the physics of its colliders.
TEST(HostileContent, ABigSceneIsPlayedWithinTenTimesItsSize) {
  TempDir content, data;
  WriteFile(content.Path() / "game.yaml", "firstScene: Start\n");
  std::string scene = "objects:\n  - name: Ward\n    children:\n";
  for (int i = 0; scene.size() < 6 * kMiB; ++i) {
    // Lays the tiles out in rows of 1000 so that no two share a place: tile 2345 goes to x 345, z
    // 2. Tiles with an odd number also get a collider, which brings physics into the measurement.
    const std::string at = "{position: [" + std::to_string(i % 1000) + ", 0, " + std::to_string(i / 1000) + "]}";
    scene += "      - name: Tile" + std::to_string(i) + "\n        transform: " + at + "\n";
    if (i % 2) scene += "        components:\n          - BoxCollider: {size: [1, 0.1, 1]}\n";
  }
  WriteFile(content.Path() / "scenes/Start.yaml", scene);
  app::PlayOptions options;
  options.contentDir = content.Path().string();
  options.dataDir = data.Path().string();
  // No play time, so the peak is that of loading and not of a running game.
  options.seconds = 0;
  std::FILE* out = std::tmpfile();
  int code = -1;
  size_t peak = 0;
  {
    AllocationMeter meter;
    code = app::Play(options, out);
    peak = meter.PeakBytes();
  }
  std::fclose(out);
  EXPECT_EQ(code, 0);
  EXPECT_LE(peak, 10 * scene.size());
}

// A device reports no useful size in advance, so the limit has to hold while bytes are being read.
// That is why the message says "larger than" the limit, where the oversized scene above gets its
// exact size.
TEST(HostileContent, AnEndlessDeviceIsReadOnlyUpToTheLimit) {
  AllocationMeter meter;
  try {
    engine::ContentReader::ReadFile("/dev/zero", "zero.yaml");
    ADD_FAILURE() << "read an endless file";
  } catch (const engine::ContentError& e) {
    EXPECT_STREQ(e.what(), "zero.yaml:0: the file is larger than 67108864 bytes; a content file may hold at most 64 MiB: "
                           "split it (prefabs) or make it smaller");
  }
  // With the 67,108,864 bytes named in the message, this allows 129 MiB.
  EXPECT_LE(meter.PeakBytes(), 2 * engine::ContentReader::kMaxFileBytes + kMiB);
}

TEST(HostileContent, RunningOutOfMemoryEndsCheckAndPlayWithAMessage) {
  TempDir content, data;
  WriteFile(content.Path() / "game.yaml", "firstScene: Start\n");
  std::string scene = "objects:\n";
  // Comes to about 87 kB of text, more than the 64 KiB that check is given below, so the scene
  // cannot even be held in memory there.
  for (int i = 0; i < 2000; ++i) scene += "  - {name: Bed" + std::to_string(i) + ", components: [Text: {}]}\n";
  WriteFile(content.Path() / "scenes/Start.yaml", scene);
  int code = -1;
  std::string report;
  {
    // The inner scope ends the meter before the assertions, which need heap for their own
    // messages.
    AllocationMeter meter;
    meter.FailAbove(64 * 1024);
    report = Checked(content.Path(), code);
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(report.find("out of memory while checking"), std::string::npos) << report;

  app::PlayOptions options;
  options.contentDir = content.Path().string();
  options.dataDir = data.Path().string();
  options.seconds = 1;
  std::FILE* out = std::tmpfile();
  {
    AllocationMeter meter;
    // Room for the text about three times over, so play gets further than check did before memory
    // runs out.
    meter.FailAbove(256 * 1024);
    code = app::Play(options, out);
  }
  std::fclose(out);
  EXPECT_EQ(code, 1) << "play ends with a message on stderr, not an abort";
}

}  // namespace
