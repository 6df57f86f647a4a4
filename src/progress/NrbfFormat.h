#pragma once
// Constants of the binary serialization format [MS-NRBF] used by the save file: the record
// type bytes, the member type codes, and the fixed values this game's streams carry.

#include <cstdint>
#include <string_view>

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

}  // namespace game::nrbf
