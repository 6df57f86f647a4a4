#pragma once
// Hand-built [MS-NRBF] streams for reader tests: each call appends one record or field, so a
// test can write records in any order, with any ids, or broken on purpose.

#include <cstdint>
#include <string_view>
#include <vector>

namespace game::test {

class NrbfBytes {
 public:
  NrbfBytes& U8(uint8_t value);
  NrbfBytes& I32(int32_t value);
  NrbfBytes& Str(std::string_view text);  // 7-bit length prefix, then the bytes

  NrbfBytes& Header(int32_t rootId = 1);
  NrbfBytes& Library(int32_t id = 2);
  // A class-with-members-and-types record of one of the game's classes, with its standard
  // member names and types in declaration order, in library `library`.
  NrbfBytes& Class(int32_t id, std::string_view className, int32_t library = 2);
  NrbfBytes& ClassWithId(int32_t id, int32_t metadataId);
  NrbfBytes& Array(int32_t id, std::string_view elementClass, int32_t length, int32_t library = 2);
  NrbfBytes& String(int32_t id, std::string_view text);
  NrbfBytes& Ref(int32_t id);
  NrbfBytes& Null();
  NrbfBytes& Nulls(int32_t count);  // a short (<256) or long run
  NrbfBytes& End();

  // The smallest GameData stream: a root (id 1) with every reference empty and both integers 0.
  static NrbfBytes MinimalGameData();

  std::vector<uint8_t> bytes;
};

}  // namespace game::test
