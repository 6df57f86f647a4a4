// The reader against hostile save files: every malformed stream yields no tree and a message,
// never a crash, and the heap stays within a bound proportional to the input.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "NrbfBytes.h"
#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

namespace game {
namespace {

using test::NrbfBytes;

// Peak heap while reading, measured by this program's counting operator new (the reader's stack
// arena is not heap). Parse state is a few words per input byte; the tree built at the end adds
// a pointer per array entry, which long null runs make cheap in bytes.
size_t PeakBound(size_t inputBytes, size_t treeEntries) { return 64 * 1024 + 32 * inputBytes + 16 * treeEntries; }

// Library 2 is the one that the class and array records refer to. Rows without an End stop at the
// point where the reader should already have failed.
NrbfBytes Begin() {
  NrbfBytes b;
  b.Header().Library();
  return b;
}

// A root whose only member is an episode array: Ref(6) in the last member.
NrbfBytes RootWithEpisodes() {
  // GameData has six members in a fixed order: three references, two integers and the episode
  // array. The caller must still add object 6 and the End record.
  NrbfBytes b = Begin();
  b.Class(1, "GameData").Null().Null().Null().I32(0).I32(0).Ref(6);
  return b;
}

// The build function is called inside the test loop, so each stream is made when its row runs.
struct Row {
  const char* check;
  std::function<NrbfBytes()> build;
  std::string expect;  // a piece of the error; empty: a tree is expected
  // Array entries in the tree that an accepted stream produces, passed to PeakBound. Rejected rows
  // leave it at 0, because no tree is built for them.
  size_t treeEntries = 0;
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"control: the smallest valid stream", [] { return NrbfBytes::MinimalGameData(); }, ""},
      {"empty input", [] { return NrbfBytes(); }, "truncated"},
      {"not a serialization stream", [] { return NrbfBytes().U8(0x42).I32(1); }, "first record is not a header"},
      {"unsupported version", [] { return NrbfBytes().U8(0).I32(1).I32(-1).I32(2).I32(0); }, "unsupported format version 2.0"},
      {"root id not positive", [] { return NrbfBytes().Header(0).Library().End(); }, "root id 0 is not positive"},
      {"root object missing", [] {
         NrbfBytes b = NrbfBytes::MinimalGameData();
         // Byte 0 is the header's record type and byte 1 the low byte of its root id, so the
         // header now names object 5, which no record defines.
         b.bytes[1] = 5;
         return b;
       }, "root object id 5 is missing"},
      {"unknown record type", [] { return Begin().U8(0x20); }, "unknown or unsupported record type 32"},
      {"standard record of no use here (ArraySingleObject)", [] { return Begin().U8(16).I32(3).I32(1); },
       "unknown or unsupported record type 16"},
      {"null outside an object", [] { return Begin().Null(); }, "record type 10 is not allowed here, outside an object"},
      {"header inside an object", [] { return Begin().Class(1, "GameData").U8(0); }, "record type 0 is not allowed here, as a member value"},
      {"message end inside an object", [] { return Begin().Class(1, "GameData").Null().End(); }, "record type 11 is not allowed here"},
      {"truncated: no message end", [] {
         NrbfBytes b = NrbfBytes::MinimalGameData();
         // The last byte is the message end record. Everything before it is complete, so only its
         // absence can cause the error.
         b.bytes.pop_back();
         return b;
       }, "truncated"},
      {"duplicate object id", [] {
         NrbfBytes b = Begin();
         b.String(1, "first").Class(1, "GameData").Null().Null().Null().I32(0).I32(0).Null().End();
         return b;
       }, "duplicate object id 1"},
      {"object id not positive", [] { return Begin().String(-4, "x"); }, "object id -4 is not positive"},
      {"duplicate library id", [] { return Begin().Library(2); }, "duplicate library id 2"},
      {"too many libraries", [] {
         NrbfBytes b = Begin();
         // Begin has already added library 2. Ids 3 to 17 bring the count to the limit of 16, and
         // id 18 is the one that must be refused.
         for (int i = 3; i < 20; ++i) b.Library(i);
         return b;
       }, "more than 16 libraries"},
      {"class before its library", [] { return NrbfBytes().Header().Class(1, "GameData"); }, "library id 2 has no earlier library record"},
      {"dangling member reference", [] {
         NrbfBytes b = Begin();
         // A reference may point forward to an object that comes later, so a missing one can be
         // detected only once the whole stream has been read. The row therefore needs its End
         // record.
         b.Class(1, "GameData").Ref(99).Null().Null().I32(0).I32(0).Null().End();
         return b;
       }, "reference to missing object id 99"},
      {"dangling reference in an unreachable object", [] {
         NrbfBytes b = Begin();
         b.Class(1, "GameData").Null().Null().Null().I32(0).I32(0).Null();
         // Nothing in the root refers to objects 3 and 4. References are checked in every record,
         // not only in those that end up in the tree.
         b.Class(3, "PlayerData").I32(0).Array(4, "LevelData", 1).Ref(123).End();
         return b;
       }, "reference to missing object id 123"},
      {"dangling metadata id", [] { return Begin().ClassWithId(1, 50); }, "metadata id 50 names no earlier class record"},
      {"metadata id of a string", [] { return Begin().String(5, "x").ClassWithId(1, 5); }, "metadata id 5 names no earlier class record"},
      {"reference cycle back to the root", [] {
         NrbfBytes b = Begin();
         // The episode member points back at the root itself. The type check must refuse it before
         // the builder follows the reference, or it would go round without end.
         b.Class(1, "GameData").Null().Null().Null().I32(0).I32(0).Ref(1).End();
         return b;
       }, "object 1 is a GameData where an array of EpisodeData belongs"},
      {"one object under two owners", [] {
         NrbfBytes b = Begin();
         b.Class(1, "GameData").Null().Null().Ref(5).I32(0).I32(0).Null();
         b.Class(5, "WeaponData").I32(0).I32(0).I32(0).Ref(6);
         b.Array(6, "WeaponCategoriesData", 2).Ref(7).Ref(8);
         // Object 8 reuses the class description of object 7, and both point to array 9. In the
         // tree each object has one owner, so the second reference must be refused even though its
         // type is right.
         b.Class(7, "WeaponCategoriesData").Ref(9).ClassWithId(8, 7).Ref(9);
         b.Array(9, "WeaponSelectionData", 0).End();
         return b;
       }, "object 9 is referenced twice"},
      {"wrong class for a member", [] {
         NrbfBytes b = Begin();
         b.Class(1, "GameData").Ref(3).Null().Null().I32(0).I32(0).Null();
         // CharacterData holds a single integer just as PlayerData does here, so only the class
         // name can tell them apart.
         b.Class(3, "CharacterData").I32(0).End();
         return b;
       }, "object 3 is a CharacterData where a PlayerData belongs"},
      {"string where a record belongs", [] {
         NrbfBytes b = Begin();
         b.Class(1, "GameData").Ref(3).Null().Null().I32(0).I32(0).Null().String(3, "x").End();
         return b;
       }, "object 3 is a string where a PlayerData belongs"},
      {"record where a string belongs", [] {
         NrbfBytes b = RootWithEpisodes();
         b.Array(6, "EpisodeData", 1).Ref(8).Class(8, "EpisodeData").I32(1).U8(1).Ref(11);
         // The wrong record sits at the end of a valid chain: episode array 6, episode 8, level
         // array 11, level 14, and then its string member pointing at a PlayerData.
         b.Array(11, "LevelData", 1).Ref(14).Class(14, "LevelData").Ref(3).U8(1).Class(3, "PlayerData").I32(0).End();
         return b;
       }, "object 3 is a PlayerData where a string belongs"},
      {"array of the wrong class", [] {
         NrbfBytes b = RootWithEpisodes();
         // The array is empty, so the class must be checked on the array itself and not on its
         // entries.
         b.Array(6, "LevelData", 0).End();
         return b;
       }, "object 6 is an array of LevelData where an array of EpisodeData belongs"},
      {"member declared with the wrong type", [] {
         // The record is spelled out value by value because the declared type is what is under
         // test: the byte after the member name says 1 where an integer member needs another type.
         return Begin().U8(5).I32(3).Str("PlayerData").I32(1).Str("PlayerCoins").U8(1).I32(2);
       }, "member PlayerCoins of class PlayerData is stored as type 1, expected a 32-bit integer"},
      {"member declared as the wrong class", [] {
         // Type 4 is followed by a class name and a library id. The last I32(2) is the library of
         // the class itself.
         return Begin().U8(5).I32(3).Str("WeaponCategoriesData").I32(1).Str("Weapon").U8(4).Str("LevelData[]").I32(2).I32(2);
       }, "member Weapon of class WeaponCategoriesData is stored as class \"LevelData[]\""},
      {"unknown class", [] { return Begin().U8(5).I32(1).Str("System.Diagnostics.Process").I32(0); },
       "unknown class \"System.Diagnostics.Process\""},
      {"member count bomb", [] { return Begin().U8(5).I32(1).Str("GameData").I32(0x7fffffff); },
       "declares 2147483647 members, expected 6"},
      {"unknown member", [] { return Begin().U8(5).I32(3).Str("PlayerData").I32(1).Str("Coins"); }, "has no member \"Coins\""},
      {"member declared twice", [] {
         // The count of 2 is what LevelData expects and both names are known, so only the check
         // for repeated names can catch this.
         return Begin().U8(5).I32(3).Str("LevelData").I32(2).Str("Unlock").Str("Unlock");
       }, "member Unlock declared twice"},
      {"array length bomb", [] { return Begin().Array(6, "LevelData", 0x7fffffff); }, "array length 2147483647 outside 0..65536"},
      {"negative array length", [] { return Begin().Array(6, "LevelData", -1); }, "array length -1 outside"},
      {"array entries over the total limit", [] {
         NrbfBytes b = Begin();
         // Each array stays within the limit for a single one. Four of them make exactly 262144
         // entries, so the fifth goes over the total, while each run of nulls takes only a few
         // bytes of input.
         for (int i = 0; i < 5; ++i) b.Array(10 + i, "LevelData", 65536).Nulls(65536);
         return b;
       }, "more than 262144 array entries in all"},
      {"jagged array", [] { return Begin().U8(7).I32(6).U8(1).I32(1).I32(1); }, "array kind 1 is not single-dimensional"},
      {"array of rank 2", [] { return Begin().U8(7).I32(6).U8(0).I32(2).I32(1).I32(1); }, "array rank 2, expected 1"},
      {"array of primitives", [] { return Begin().U8(7).I32(6).U8(0).I32(1).I32(3).U8(0).U8(8); },
       "array element type 0 is not a class"},
      {"array of an unknown class", [] { return Begin().Array(6, "Evil", 1); }, "array of unknown class \"Evil\""},
      {"null run longer than the array", [] { return Begin().Array(6, "LevelData", 3).Nulls(4); },
       "run of 4 nulls with 3 array entries left"},
      {"long null run longer than the array", [] { return Begin().Array(6, "LevelData", 3).U8(14).I32(0x7fffffff); },
       "run of 2147483647 nulls with 3 array entries left"},
      {"null run of zero", [] { return Begin().Array(6, "LevelData", 3).U8(13).U8(0); }, "run of 0 nulls"},
      {"null run in a class", [] { return Begin().Class(1, "GameData").Nulls(3); }, "a run of nulls is allowed only in arrays"},
      {"string length bomb", [] { return Begin().U8(6).I32(5).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07); },
       "string of 2147483647 bytes exceeds the limit of 65536"},
      {"string past the end", [] { return Begin().U8(6).I32(5).U8(100).U8('a').U8('b'); }, "truncated"},
      {"length prefix over 5 bytes", [] { return Begin().U8(6).I32(5).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(1); },
       "string length prefix longer than 5 bytes or beyond 2^31 - 1"},
      {"length prefix beyond 2^31 - 1", [] { return Begin().U8(6).I32(5).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x0F); },
       "string length prefix longer than 5 bytes or beyond 2^31 - 1"},
      {"nesting bomb", [] {
         NrbfBytes b = Begin();
         // Each array declares one entry, and the next array record fills it, so every step goes
         // one level deeper. The reader must stop at its depth limit before the nesting exhausts
         // the stack.
         for (int i = 0; i < 10000; ++i) b.Array(10 + i, "LevelData", 1);
         return b;
       }, "records nested more than 32 deep"},
      {"object count bomb", [] {
         NrbfBytes b = Begin();
         // The strings are empty and lie side by side, so neither the length limit nor the nesting
         // limit applies and only the object count can stop the reader.
         for (int i = 0; i < 70000; ++i) b.String(10 + i, "");
         return b;
       }, "more than 65536 objects"},
      {"control: a long null run within the limits", [] {
         NrbfBytes b = RootWithEpisodes();
         b.Array(6, "EpisodeData", 1).Ref(8).Class(8, "EpisodeData").I32(0).U8(1).Ref(11);
         // The array has exactly the largest length allowed, so this stream must be accepted. The
         // input is small but the tree is not, so the row adds 16 * 65536 = 1048576 bytes to its
         // bound.
         b.Array(11, "LevelData", 65536).Nulls(65536).End();
         return b;
       }, "", 65536},
  };
  return rows;
}

TEST(HostileInput, EachCheckRejectsItsStreamWithinTheMemoryBound) {
  std::string table;
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.check);
    const std::vector<uint8_t> bytes = row.build().bytes;
    // The scope opens after the stream is built, so the input itself is not counted. The peak is
    // read right after Read, before the checks below allocate for their messages.
    test::PeakAllocation peak;
    const NrbfReadResult result = NrbfReader::Read(bytes);
    const size_t used = peak.Bytes();
    if (row.expect.empty()) {
      EXPECT_TRUE(result.tree) << result.error;
    } else {
      EXPECT_FALSE(result.tree);
      EXPECT_NE(result.error.find(row.expect), std::string::npos) << "error was: " << result.error;
    }
    // For a rejected stream of 100 bytes the bound is 65536 + 3200 = 68736 bytes.
    const size_t bound = PeakBound(bytes.size(), row.treeEntries);
    EXPECT_LE(used, bound);
    char line[160];
    // snprintf cuts a row off at the size of the buffer, so a very long check name shortens the
    // table line instead of overrunning it.
    std::snprintf(line, sizeof line, "  %-52s %8zu B in  %9zu B peak  (bound %9zu)\n", row.check, bytes.size(), used, bound);
    table += line;
  }
  std::printf("reader peak heap per hostile input:\n%s", table.c_str());
}

TEST(HostileInput, EveryTruncationOfARealStreamIsRejected) {
  // The message end record is the last byte of the stream, so no shorter prefix is complete, and
  // each one, the empty one included, must be reported as truncated and not as some other error.
  const std::vector<uint8_t> bytes = NrbfWriter::Write(GameData());
  for (size_t length = 0; length < bytes.size(); ++length) {
    const NrbfReadResult result = NrbfReader::Read(std::span(bytes).first(length));
    ASSERT_FALSE(result.tree) << length;
    ASSERT_NE(result.error.find("truncated"), std::string::npos) << length << ": " << result.error;
  }
}

// A deterministic slice of what the fuzzer does: every byte of a real stream replaced in turn.
TEST(HostileInput, SingleByteCorruptionsNeverCrashAndStayBounded) {
  const std::vector<uint8_t> original = NrbfWriter::Write(GameData());
  for (size_t at = 0; at < original.size(); ++at) {
    // The first two values may equal the byte already there, which leaves the stream valid;
    // flipping the top bit always changes it. Some changes also only alter a stored number, so a
    // tree is an acceptable result here.
    for (uint8_t replacement : {uint8_t{0x00}, uint8_t{0xFF}, static_cast<uint8_t>(original[at] ^ 0x80)}) {
      std::vector<uint8_t> bytes = original;
      bytes[at] = replacement;
      test::PeakAllocation peak;
      const NrbfReadResult result = NrbfReader::Read(bytes);
      // A changed byte can turn into a large array length, so the bound allows for as many entries
      // as the reader accepts in total.
      ASSERT_LE(peak.Bytes(), PeakBound(bytes.size(), NrbfReader::kMaxTotalElements)) << at;
      // Exactly one of the two must be present: a tree without an error, or an error without a
      // tree.
      ASSERT_NE(result.tree != nullptr, !result.error.empty()) << at;
    }
  }
}

}  // namespace
}  // namespace game
