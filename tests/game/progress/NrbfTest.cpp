// The save file's stream format: the bytes the writer produces and what the reader accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NrbfBytes.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

namespace game {
namespace {

using test::NrbfBytes;
using Bytes = std::vector<uint8_t>;

// Finds needle as one unbroken run of bytes anywhere in haystack; it does not tell where, so
// needles carry ids or neighbouring bytes to pin the place.
bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Bytes Ascii(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A read error is reported without stopping the test, and the returned tree is then null, so
// callers that go on to use it check it first.
std::unique_ptr<GameData> RoundTrip(const GameData& tree) {
  NrbfReadResult result = NrbfReader::Read(NrbfWriter::Write(tree));
  EXPECT_EQ(result.error, "");
  return std::move(result.tree);
}

// A level of the first episode, counted from 0: the fourth level is Level(g, 3).
LevelData& Level(GameData& g, size_t i) { return *(*(*g.m_EpisodeData)[0]->m_LevelData)[i]; }

TEST(NrbfWriter, DefaultTreeStartsWithTheHeaderAndCarriesThePlayerDataRecord) {
  const Bytes bytes = NrbfWriter::Write(GameData());
  // 17 bytes: the record type, then four little-endian integers for root id 1, header id -1 and
  // format version 1.0.
  const Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  ASSERT_GE(bytes.size(), header.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 17), header);

  // Record type 5 with id 3, the name with its length 10, one member, the member's name with its
  // length 11, the type bytes 0 and 8 for an Int32, library id 2 and the value 0. That makes 6 +
  // 10 + 5 + 11 + 10 = 42 bytes.
  const Bytes playerData = Concat({{0x05, 0x03, 0x00, 0x00, 0x00, 0x0A}, Ascii("PlayerData"), {0x01, 0x00, 0x00, 0x00, 0x0B},
                                   Ascii("PlayerCoins"), {0x00, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}});
  ASSERT_EQ(playerData.size(), 42u);
  EXPECT_TRUE(Contains(bytes, playerData));
  EXPECT_EQ(bytes.back(), 0x0B) << "message end";
}

TEST(NrbfWriter, RoundTripKeepsTheTreeAndTheSharedWeaponName) {
  const GameData original;
  const auto copy = RoundTrip(original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, original);

  // Borrowed addresses of strings that copy owns. They are compared as pointers, because equal
  // text would not show that the reader rebuilt a single shared object.
  std::vector<const std::string*> names;
  for (const auto& category : *copy->m_WeaponData->m_Weapons) {
    for (const auto& weapon : *category->Weapon) names.push_back(weapon->Name.get());
  }
  ASSERT_EQ(names.size(), 10u);
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), [&](auto* n) { return n == names[0]; }));
  EXPECT_EQ(*names[0], "Weapon");
  // Equal text alone is not sharing: distinct level names stay distinct objects.
  GameData twins;
  // Two calls to MakeString make two objects with the same text, and the writer must not merge
  // them.
  Level(twins, 1).LevelSceneName = MakeString("Same");
  Level(twins, 2).LevelSceneName = MakeString("Same");
  const auto twinsCopy = RoundTrip(twins);
  EXPECT_NE(Level(*twinsCopy, 1).LevelSceneName.get(), Level(*twinsCopy, 2).LevelSceneName.get());
}

TEST(NrbfWriter, EmptyMembersAreNullRecordsAndReadBackEmpty) {
  GameData tree;
  // Levels take consecutive ids from 14, so index 3 has id 17 (0x11). Its record below is of type
  // 1, which refers back to the member list of id 14 (0x0E), followed by 0A for the null name and
  // 00 for the flag.
  Level(tree, 3).LevelSceneName.reset();
  Level(tree, 4).LevelSceneName = MakeString("");
  // The LevelData of id 17 (the fourth level) holds a null, then its flag.
  EXPECT_TRUE(Contains(NrbfWriter::Write(tree), {0x01, 0x11, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, 0x0A, 0x00}));
  tree.m_CharacterData.reset();
  const auto copy = RoundTrip(tree);
  ASSERT_TRUE(copy);
  EXPECT_EQ(Level(*copy, 3).LevelSceneName, nullptr);
  ASSERT_NE(Level(*copy, 4).LevelSceneName, nullptr);
  EXPECT_EQ(*Level(*copy, 4).LevelSceneName, "");
  EXPECT_EQ(copy->m_CharacterData, nullptr);
  EXPECT_EQ(*copy, tree);
}

// The lengths sit at the borders between encodings: a single null has its own record, 2 to 255 use
// a one-byte count, and from 256 on the count takes four bytes. 260 is 0x104, hence 04 01 00 00.
TEST(NrbfWriter, RunsOfEmptyEntriesFoldIntoOneNullRecordOfTheirLength) {
  struct Case {
    int run;
    Bytes encoding;
  };
  const Case cases[] = {
      {1, {0x0A}},
      {2, {0x0D, 0x02}},
      {255, {0x0D, 0xFF}},
      {256, {0x0E, 0x00, 0x01, 0x00, 0x00}},
      {260, {0x0E, 0x04, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("run of " + std::to_string(c.run));
    GameData tree;
    // 40 slots are filled below, so the remaining c.run slots form one run at the end of the
    // array.
    auto episode = std::make_unique<EpisodeData>(40 + c.run, true);
    for (int i = 0; i < 40; ++i) (*episode->m_LevelData)[i] = std::make_unique<LevelData>(MakeString("L"), false);
    (*tree.m_EpisodeData)[0] = std::move(episode);
    // With ids from 14, the 40th level has 14 + 39 = 53 (0x35). Searching for the run together
    // with the records on both sides proves that it is one record; a run split in two would not
    // match.
    const Bytes bytes = NrbfWriter::Write(tree);
    // The run follows the reference to the 40th level (id 53) and closes the LevelData array;
    // the weapon array of id 12 comes next.
    EXPECT_TRUE(Contains(bytes, Concat({{0x09, 0x35, 0x00, 0x00, 0x00}, c.encoding, {0x07, 0x0C, 0x00, 0x00, 0x00}})));
    const auto copy = RoundTrip(tree);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, tree);
    EXPECT_EQ((*copy->m_EpisodeData)[0]->m_LevelData->size(), static_cast<size_t>(40 + c.run));
  }
}

TEST(NrbfWriter, StringLengthsTakeSevenBitGroups) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // 127 is the longest length that fits one byte. 20000 is 1 * 16384 + 28 * 128 + 32, written
  // lowest group first as A0 9C 01, the first two with the high bit set.
  const Case cases[] = {{127, {0x7F}}, {128, {0x80, 0x01}}, {200, {0xC8, 0x01}}, {20000, {0xA0, 0x9C, 0x01}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    GameData tree;
    Level(tree, 0).LevelSceneName = MakeString(std::string(c.length, 'q'));
    // The two letters after the prefix show that the length ends there, with no further group.
    const Bytes bytes = NrbfWriter::Write(tree);
    // Object string 34 is the first level's name.
    EXPECT_TRUE(Contains(bytes, Concat({{0x06, 0x22, 0x00, 0x00, 0x00}, c.prefix, {'q', 'q'}})));
    const auto copy = RoundTrip(tree);
    ASSERT_TRUE(copy);
    EXPECT_EQ(Level(*copy, 0).LevelSceneName->size(), c.length);
  }
}

// Builds by hand a valid stream laid out unlike the writer's: large and unordered ids, references
// to records that come later, and a record nested in a member's place.
TEST(NrbfReader, AcceptsAnyRecordOrderAnyPositiveIdsAndInlineRecords) {
  NrbfBytes b;
  // Names 700 as the root, though that record comes third among the objects.
  b.Header(700).Library(40);
  // A level array written before its owner, its elements after it, a string referenced before
  // it appears, and the player data inline inside the root.
  b.Array(90, "LevelData", 3, 40).Ref(5000).Nulls(2);
  b.Class(5000, "LevelData", 40).Ref(66).U8(1);
  // Opens the root; its six values follow in member order. The PlayerData record stands where the
  // first value belongs, so its own value, 42, has to come before the root continues.
  b.Class(700, "GameData", 40);
  b.Class(3, "PlayerData", 40).I32(42);  // inline member value
  // The rest of the root: no character data, weapons at id 12, episode 0, level 2 and the episode
  // array at id 8.
  b.Null().Ref(12).I32(0).I32(2).Ref(8);
  b.Array(8, "EpisodeData", 1, 40).Ref(77);
  b.Class(77, "EpisodeData", 40).I32(3).U8(0).Ref(90);
  b.String(66, "Ward B");
  b.Class(12, "WeaponData", 40).I32(1).I32(2).I32(3).Null();
  b.End();

  const NrbfReadResult result = NrbfReader::Read(b.bytes);
  ASSERT_TRUE(result.tree) << result.error;
  const GameData& g = *result.tree;
  EXPECT_EQ(g.m_PlayerData->PlayerCoins, 42);
  EXPECT_EQ(g.m_CharacterData, nullptr);
  EXPECT_EQ(g.m_WeaponData->CurrentRangedWeapon, 3);
  // The Null that ends the WeaponData record must read back as an absent array, not as an empty
  // one.
  EXPECT_FALSE(g.m_WeaponData->m_Weapons.has_value());
  EXPECT_EQ(g.CurrentLevel, 2);
  const EpisodeData& episode = *(*g.m_EpisodeData)[0];
  EXPECT_EQ(episode.EpisodeTotalLevel, 3);
  ASSERT_EQ(episode.m_LevelData->size(), 3u);
  EXPECT_EQ(*(*episode.m_LevelData)[0]->LevelSceneName, "Ward B");
  EXPECT_TRUE((*episode.m_LevelData)[0]->Unlock);
  // The array has 3 slots: one reference and a run of two nulls, which must fill both remaining
  // slots.
  EXPECT_EQ((*episode.m_LevelData)[2], nullptr);
}

// Writes the class record field by field, because NrbfBytes::Class can only put members in
// declaration order.
TEST(NrbfReader, MatchesMembersByNameWhateverTheirOrder) {
  NrbfBytes b;
  b.Header().Library();
  b.U8(5).I32(1).Str("GameData").I32(6);
  for (auto name : {"CurrentLevel", "m_EpisodeData", "m_PlayerData", "m_CharacterData", "m_WeaponData", "CurrentEpisode"}) {
    b.Str(name);
  }
  // Type tags in the order of the names above: 0 for the integers at both ends, 4 for the four
  // class members. The details after them keep that order too, with 8 for each Int32.
  b.U8(0).U8(4).U8(4).U8(4).U8(4).U8(0);
  b.U8(8).Str("EpisodeData[]").I32(2).Str("PlayerData").I32(2).Str("CharacterData").I32(2).Str("WeaponData").I32(2).U8(8);
  b.I32(2);
  // Values follow the stream's order, so 9 belongs to CurrentLevel and 4 to CurrentEpisode. As
  // they differ, a reader that went by position would be caught.
  b.I32(9).Null().Null().Null().Null().I32(4).End();
  const NrbfReadResult result = NrbfReader::Read(b.bytes);
  ASSERT_TRUE(result.tree) << result.error;
  EXPECT_EQ(result.tree->CurrentLevel, 9);
  EXPECT_EQ(result.tree->CurrentEpisode, 4);
}

// The stream itself is well formed; just the class of its root is wrong. The reader must give no
// tree and name both classes in the error.
TEST(NrbfReader, AStreamWhoseRootIsNotGameDataHoldsNoTree) {
  NrbfBytes b;
  b.Header().Library().Class(1, "PlayerData").I32(5).End();
  const NrbfReadResult result = NrbfReader::Read(b.bytes);
  EXPECT_FALSE(result.tree);
  EXPECT_NE(result.error.find("a PlayerData where a GameData belongs"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace game
