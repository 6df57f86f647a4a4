#pragma once
// The binary serialization format [MS-NRBF] as the save file uses it: the record type bytes,
// the member type codes, the fixed values this game's streams carry, and the encodings the
// writer and the reader share.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace game::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
};

// The standard's BinaryTypeEnumeration, the kind of a member or array element.
enum class BinaryType : uint8_t { Primitive = 0, String = 1, Class = 4 };

// The standard's PrimitiveTypeEnumeration, the codes this game uses.
enum class PrimitiveType : uint8_t { Boolean = 1, Int32 = 8 };

inline constexpr uint8_t kSingleArray = 0;  // BinaryArrayTypeEnumeration "Single"
inline constexpr int32_t kMajorVersion = 1;
inline constexpr int32_t kMinorVersion = 0;
inline constexpr int32_t kHeaderId = -1;
inline constexpr int32_t kRootId = 1;
inline constexpr int32_t kLibraryId = 2;  // the root takes 1; the one library is met next

// Runs of this many empty array entries or more take the long null record.
inline constexpr int32_t kLongNullRun = 256;

// The library every record class belongs to. Readers do not interpret it; the standard's
// assembly-name form lets a .NET reader that carries the same classes resolve them.
inline constexpr std::string_view kLibraryName =
    "Wardrounds.Progress, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Appends the standard's length-prefixed string: the byte length in 7-bit groups, low group
// first, then the bytes.
void PutString(std::vector<uint8_t>& out, std::string_view text);
void PutInt32(std::vector<uint8_t>& out, int32_t value);

// Everything of a class-with-members-and-types record of record type `recordType` (a
// RecordSchema index) after its object id, with every library id kLibraryId: the bytes this
// game's streams, and the .NET formatter's, carry for that class.
std::span<const uint8_t> ClassMetadata(int recordType);

}  // namespace game::nrbf
