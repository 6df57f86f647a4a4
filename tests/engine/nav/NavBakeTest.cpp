/*
 * Bakes a small floor into tiles, writes it to a temporary directory, and checks what reading
 * those bytes back accepts and refuses. The round trip compares digests and tile data. The damage
 * tests start from bytes that Write produced, change one thing, and expect Parse to fail with the
 * message for that change. Damage behind the hash has to be followed by Rehash, or the hash
 * mismatch would be reported instead of the check under test.
 */
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <fstream>

#include "engine/nav/NavBake.h"
#include "engine/nav/NavGeometry.h"
#include "support/WorldFixture.h"

namespace nav_test {
namespace {

// A floor of 30 x 10 m across a tile border, with a pillar: two tiles.
engine::NavBake SmallBake() {
  // The first box spans x 5..35 and z 0..10 with its top at y 0 (-0.5 + 0.5). The pillar stands on
  // that top, x 19..21 and z 4..6, 3 m high. A change of these sizes can change the tile count,
  // which the tests below expect to be 2.
  engine::NavGeometry geometry;
  geometry.AddBox({20, -0.5f, 5}, glm::identity<engine::Quat>(), {15, 0.5f, 5}, 0);
  geometry.AddBox({20, 1.5f, 5}, glm::identity<engine::Quat>(), {1, 1.5f, 1}, 0);
  engine::NavBake bake;
  bake.variants.emplace_back();
  std::string error;
  EXPECT_TRUE(engine::BuildNavTiles(geometry, bake.shape, bake.variants.back(), error)) << error;
  return bake;
}

// Goes through a real file, so the tests edit exactly what Write puts on disk. The directory is
// the caller's and has to outlive the call only, since the bytes are returned as a copy.
std::vector<unsigned char> Bytes(const engine::NavBake& bake, const testing_support::TempDir& dir) {
  std::string error;
  const auto file = dir.Path() / "Small.navmesh";
  EXPECT_TRUE(bake.Write(file, error)) << error;
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The header's hash made right again, as a forger would.
void Rehash(std::vector<unsigned char>& bytes) {
  // Runs over the bytes after the header only, xor first and then multiply, and stores the result
  // in the eight bytes from offset 24. Call it after the last edit of a case: a later change to
  // the payload would make the hash wrong again.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = engine::NavBake::kHeaderBytes; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  std::memcpy(&bytes[24], &h, sizeof h);
}

// Where the first tile's data starts: header, tile set entry, tile entry.
constexpr size_t kFirstTile = engine::NavBake::kHeaderBytes + 16 + 16;

TEST(NavBake, WritesAndReadsBackEveryTile) {
  const testing_support::TempDir dir;
  const engine::NavBake bake = SmallBake();
  ASSERT_EQ(bake.variants.front().tiles.size(), 2u);
  std::string error;
  ASSERT_TRUE(bake.Write(dir.Path() / "Small.navmesh", error)) << error;
  engine::NavBake read;
  ASSERT_TRUE(engine::NavBake::Read(dir.Path() / "Small.navmesh", read, error)) << error;
  ASSERT_EQ(read.variants.size(), 1u);
  EXPECT_EQ(read.variants[0].digest, bake.variants[0].digest);
  ASSERT_NE(read.Find(bake.variants[0].digest), nullptr);
  // A digest that differs by one finds nothing, so the lookup wants an exact match.
  EXPECT_EQ(read.Find(bake.variants[0].digest + 1), nullptr);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read.variants[0].tiles[i].x, bake.variants[0].tiles[i].x);
    EXPECT_EQ(read.variants[0].tiles[i].data, bake.variants[0].tiles[i].data);
  }
  // Write must leave no temporary file beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Small.navmesh.tmp"));
}

// Skipping the hash (the fuzzer does) skips nothing else: a wrong hash passes, a bad count does not.
TEST(NavBake, ParseWithoutTheHashStillChecksEveryTile) {
  const testing_support::TempDir dir;
  std::vector<unsigned char> bytes = Bytes(SmallBake(), dir);
  // Flipping the bits of one stored hash byte leaves the payload intact, so the first Parse can
  // fail on the hash alone.
  bytes[24] ^= 0xff;
  engine::NavBake read;
  std::string error;
  EXPECT_FALSE(engine::NavBake::Parse(bytes.data(), bytes.size(), "Small.navmesh", read, error));
  ASSERT_TRUE(engine::NavBake::Parse(bytes.data(), bytes.size(), "Small.navmesh", read, error, false)) << error;
  EXPECT_EQ(read.variants.at(0).tiles.size(), 2u);
  reinterpret_cast<dtMeshHeader*>(&bytes[kFirstTile])->vertCount += 1;
  EXPECT_FALSE(engine::NavBake::Parse(bytes.data(), bytes.size(), "Small.navmesh", read, error, false));
  EXPECT_NE(error.find("tile size does not match its counts"), std::string::npos) << error;
  // `read` held two tiles from the successful Parse above, so a failing one has to clear its
  // output rather than leave old tiles in it.
  EXPECT_TRUE(read.variants.empty());
}

TEST(NavBake, RefusesDamagedFilesBeforeDetourSeesThem) {
  const testing_support::TempDir dir;
  const std::vector<unsigned char> good = Bytes(SmallBake(), dir);
  // Hands the change a fresh copy of the good bytes, so no case sees the damage of another.
  auto with = [&](auto change) {
    std::vector<unsigned char> bytes = good;
    change(bytes);
    return bytes;
  };
  auto dtHeader = [](std::vector<unsigned char>& bytes) { return reinterpret_cast<dtMeshHeader*>(&bytes[kFirstTile]); };
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;
  };
  const Case cases[] = {
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 's', 'h'}, "not a baked navigation mesh"},
      {"the first format", with([](auto& b) { std::memcpy(b.data(), "WRNAVMS1", 8); }), "an older format"},
      {"another version", with([](auto& b) { b[8] = 3; }), "of format 3, not 2"},
      {"one byte short", with([](auto& b) { b.pop_back(); }), "cut short or has bytes past its end"},
      {"a byte too many", with([](auto& b) { b.push_back(0); }), "cut short or has bytes past its end"},
      {"a changed byte", with([](auto& b) { b[b.size() / 2] ^= 0x40; }), "its hash does not match"},
      {"another grid", with([](auto& b) { b[40] = 64; Rehash(b); }), "another tile grid"},
      {"a tile at another place", with([&](auto& b) { dtHeader(b)->x += 1; Rehash(b); }), "a tile at another place"},
      {"counts that do not fit the size", with([&](auto& b) { dtHeader(b)->vertCount += 1; Rehash(b); }),
       "tile size does not match its counts"},
      {"a polygon naming a missing vertex",
       with([&](auto& b) {
         // Polygons follow the tile header and the vertices, three floats each, with both blocks
         // rounded up to a multiple of 4.
         const size_t polys = kFirstTile + ((sizeof(dtMeshHeader) + 3) & ~size_t{3}) +
                              ((sizeof(float) * 3 * static_cast<size_t>(dtHeader(b)->vertCount) + 3) & ~size_t{3});
         // 0xfff0 is 65520, far past the vertices of so small a tile.
         reinterpret_cast<dtPoly*>(&b[polys])->verts[0] = 0xfff0;
         Rehash(b);
       }),
       "names a missing vertex"},
      {"a detail mesh without triangles",
       with([&](auto& b) {
         const dtMeshHeader& h = *dtHeader(b);
         // Rounds up to a multiple of 4: 100 stays 100, 101 becomes 104.
         auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
         // Detail meshes come after header, vertices, polygons and links, so four block sizes are
         // added up from the tile's own counts.
         const size_t details = kFirstTile + align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * static_cast<size_t>(h.vertCount)) +
                                align(sizeof(dtPoly) * static_cast<size_t>(h.polyCount)) +
                                align(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
         reinterpret_cast<dtPolyDetail*>(&b[details])->triCount = 0;
         Rehash(b);
       }),
       "a tile detail mesh without triangles"},
      {"a tile set count past the tiles", with([](auto& b) { b[60] = 2; Rehash(b); }), "cut short"},
  };
  for (const Case& c : cases) {
    engine::NavBake read;
    std::string error;
    EXPECT_FALSE(engine::NavBake::Parse(c.bytes.data(), c.bytes.size(), "Small.navmesh", read, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // Found at position 0 means the message starts with the name given to Parse.
    EXPECT_EQ(error.rfind("Small.navmesh: ", 0), 0u) << c.what << ": " << error;
    EXPECT_TRUE(read.variants.empty()) << c.what;
  }
}

}  // namespace
}  // namespace nav_test
