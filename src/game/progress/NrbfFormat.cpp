/*
 * Encodes integers, strings and class descriptions as save-file bytes. ClassMetadata builds one
 * block per record type from SaveClassLayouts and hands out views of it. The reader compares its
 * input with these blocks first, and checks member by member only when none matches.
 */
#include "game/progress/NrbfFormat.h"

#include <array>
#include <string>

#include "game/progress/SaveSchema.h"

namespace game::nrbf {
namespace {

// Appends the type details that follow the type codes; a string member has none, and the reader
// expects no bytes for it.
void PutMemberType(std::vector<uint8_t>& out, const MemberLayout& member) {
  const auto& layouts = SaveClassLayouts();
  switch (member.kind) {
    case MemberKind::Int32: out.push_back(static_cast<uint8_t>(PrimitiveType::Int32)); break;
    case MemberKind::Boolean: out.push_back(static_cast<uint8_t>(PrimitiveType::Boolean)); break;
    case MemberKind::String: break;
    case MemberKind::Record:
      PutString(out, layouts[member.elementType].name);
      PutInt32(out, kLibraryId);
      break;
    case MemberKind::Array:
      PutString(out, std::string(layouts[member.elementType].name) + "[]");
      PutInt32(out, kLibraryId);
      break;
  }
}

BinaryType BinaryTypeOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Int32:
    case MemberKind::Boolean: return BinaryType::Primitive;
    case MemberKind::String: return BinaryType::String;
    case MemberKind::Record:
    case MemberKind::Array: break;
  }
  return BinaryType::Class;
}

std::vector<uint8_t> BuildClassMetadata(const ClassLayout& layout) {
  std::vector<uint8_t> out;
  PutString(out, layout.name);
  PutInt32(out, layout.memberCount);
  // Separate passes, because the reader takes all names first, then all type codes, then all type
  // details.
  for (int i = 0; i < layout.memberCount; ++i) PutString(out, layout.members[i].name);
  for (int i = 0; i < layout.memberCount; ++i) out.push_back(static_cast<uint8_t>(BinaryTypeOf(layout.members[i].kind)));
  for (int i = 0; i < layout.memberCount; ++i) PutMemberType(out, layout.members[i]);
  PutInt32(out, kLibraryId);
  return out;
}

}  // namespace

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  // Shifting an unsigned copy puts the low byte first on every host: 258 becomes 02 01 00 00.
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                            static_cast<uint8_t>(bits >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

void PutString(std::vector<uint8_t>& out, std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  // The high bit says another group follows: 300 gives AC 02, while 127 fits in the single byte
  // 7F.
  while (length >= 0x80) {
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

std::span<const uint8_t> ClassMetadata(int recordType) {
  // Built on the first call and unchanged afterwards, so returned spans stay valid; recordType
  // must be within 0..kRecordTypeCount - 1.
  static const std::array<std::vector<uint8_t>, kRecordTypeCount> table = [] {
    std::array<std::vector<uint8_t>, kRecordTypeCount> t;
    for (int i = 0; i < kRecordTypeCount; ++i) t[i] = BuildClassMetadata(SaveClassLayouts()[i]);
    return t;
  }();
  return table[recordType];
}

}  // namespace game::nrbf
