/*
 * Appends the records of a serialization stream to a byte vector, with each call returning the
 * builder so that calls chain. U8, I32 and Str write the raw fields, and the record methods are
 * composed of them. Nothing checks that ids match, that references resolve or that enough values
 * follow, so the caller decides whether the stream is valid.
 */
#include "NrbfBytes.h"

#include <stdexcept>
#include <string>

#include "game/progress/SaveSchema.h"

namespace game::test {

NrbfBytes& NrbfBytes::U8(uint8_t value) {
  bytes.push_back(value);
  return *this;
}

// Little-endian, low byte first. The cast to unsigned makes the shift well defined for negative
// values: -1 becomes four FF bytes.
NrbfBytes& NrbfBytes::I32(int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
  return *this;
}

// Writes the length in groups of 7 bits, lowest first, with the high bit set while more follow:
// 200 gives C8 01. A length of 0 still writes one zero byte.
NrbfBytes& NrbfBytes::Str(std::string_view text) {
  auto n = static_cast<uint32_t>(text.size());
  for (; n >= 0x80; n >>= 7) bytes.push_back(static_cast<uint8_t>(n | 0x80));
  bytes.push_back(static_cast<uint8_t>(n));
  bytes.insert(bytes.end(), text.begin(), text.end());
  return *this;
}

NrbfBytes& NrbfBytes::Header(int32_t rootId) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }

NrbfBytes& NrbfBytes::Library(int32_t id) { return U8(12).I32(id).Str("Test.Library, Version=1.2.3.4"); }

// Writes the description of the class but no values; the caller must append one value per member,
// in the same order. An unknown class name throws.
NrbfBytes& NrbfBytes::Class(int32_t id, std::string_view className, int32_t library) {
  const int type = FindRecordType(className);
  if (type < 0) throw std::invalid_argument("no such class");
  const ClassLayout& layout = SaveClassLayouts()[type];
  U8(5).I32(id).Str(className).I32(layout.memberCount);
  for (int i = 0; i < layout.memberCount; ++i) Str(layout.members[i].name);
  for (int i = 0; i < layout.memberCount; ++i) {
    switch (layout.members[i].kind) {
      case MemberKind::Int32:
      case MemberKind::Boolean: U8(0); break;
      case MemberKind::String: U8(1); break;
      default: U8(4); break;
    }
  }
  // A second pass, because the format lists the type tags of all members before the details of
  // any. Strings need no detail, primitives add one type byte, and records and arrays add a class
  // name and library id, such as "EpisodeData[]".
  for (int i = 0; i < layout.memberCount; ++i) {
    const MemberLayout& m = layout.members[i];
    if (m.kind == MemberKind::Int32) U8(8);
    if (m.kind == MemberKind::Boolean) U8(1);
    if (m.kind == MemberKind::Record || m.kind == MemberKind::Array) {
      std::string name(SaveClassLayouts()[m.elementType].name);
      if (m.kind == MemberKind::Array) name += "[]";
      Str(name).I32(library);
    }
  }
  return I32(library);
}

// Reuses the member list of the earlier class record whose id is metadataId, so the values follow
// directly.
NrbfBytes& NrbfBytes::ClassWithId(int32_t id, int32_t metadataId) { return U8(1).I32(id).I32(metadataId); }

// A one-dimensional array of class elements. Entries for length slots must follow, where a run
// from Nulls counts for as many slots as it spans.
NrbfBytes& NrbfBytes::Array(int32_t id, std::string_view elementClass, int32_t length, int32_t library) {
  return U8(7).I32(id).U8(0).I32(1).I32(length).U8(4).Str(elementClass).I32(library);
}

NrbfBytes& NrbfBytes::String(int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
NrbfBytes& NrbfBytes::Ref(int32_t id) { return U8(9).I32(id); }
NrbfBytes& NrbfBytes::Null() { return U8(10); }
NrbfBytes& NrbfBytes::Nulls(int32_t count) { return count < 256 ? U8(13).U8(static_cast<uint8_t>(count)) : U8(14).I32(count); }
NrbfBytes& NrbfBytes::End() { return U8(11); }

NrbfBytes NrbfBytes::MinimalGameData() {
  NrbfBytes b;
  // Six values in member order: three null records, two integers and a null array. Class id 1
  // matches the default root id of Header.
  b.Header().Library().Class(1, "GameData").Null().Null().Null().I32(0).I32(0).Null().End();
  return b;
}

}  // namespace game::test
