#include "game/progress/NrbfReader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/progress/NrbfFormat.h"
#include "game/progress/SaveSchema.h"

namespace game {
namespace {
using namespace nrbf;

// Thrown inside the parser only; Read turns it into a result.
struct Malformed {
  size_t offset;
  std::string message;
};

[[noreturn]] void Fail(size_t offset, std::string message) { throw Malformed{offset, std::move(message)}; }

// Names read from the file go into messages; keep them short and printable.
std::string Printable(std::string_view text) {
  constexpr size_t kShown = 40;
  std::string out;
  for (char c : text.substr(0, kShown)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > kShown) out += "...";
  return "\"" + out + "\"";
}

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  std::span<const uint8_t> Bytes() const { return bytes_; }

  void Skip(size_t count) {
    Need(count);
    pos_ += count;
  }

  uint8_t Byte() {
    Need(1);
    return bytes_[pos_++];
  }

  int32_t Int() {
    Need(4);
    const uint32_t bits = uint32_t{bytes_[pos_]} | uint32_t{bytes_[pos_ + 1]} << 8 | uint32_t{bytes_[pos_ + 2]} << 16 |
                          uint32_t{bytes_[pos_ + 3]} << 24;
    pos_ += 4;
    return static_cast<int32_t>(bits);
  }

  // A length-prefixed string; returns where its bytes lie in the input.
  std::string_view String() {
    const size_t start = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t group = Byte();
      length |= uint32_t{group & 0x7fu} << shift;
      // The fifth group holds the top bits of a non-negative 32-bit length and ends the prefix.
      if (shift == 28 && group > 0x07) Fail(start, "string length prefix longer than 5 bytes or beyond 2^31 - 1");
      if (!(group & 0x80)) break;
    }
    if (length > static_cast<uint32_t>(NrbfReader::kMaxStringBytes)) {
      Fail(start, "string of " + std::to_string(length) + " bytes exceeds the limit of " +
                      std::to_string(NrbfReader::kMaxStringBytes));
    }
    Need(length);
    const auto* text = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += length;
    return {text, length};
  }

 private:
  void Need(size_t count) const {
    if (Remaining() < count) Fail(bytes_.size(), "truncated: the stream ends inside a record");
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

enum class ValueTag : uint8_t { Null, NullRun, Int32, Boolean, Reference };

// One member value or run of array entries, as read: 8 bytes, so it travels in one register.
// The input is at most kMaxInputBytes (2^24), which leaves the offset's top byte for the tag.
class Value {
 public:
  Value() = default;
  Value(ValueTag tag, int32_t number, uint32_t offset)
      : number(number), packed_(offset | static_cast<uint32_t>(tag) << kTagShift) {}

  ValueTag Tag() const { return static_cast<ValueTag>(packed_ >> kTagShift); }
  uint32_t Offset() const { return packed_ & ((1u << kTagShift) - 1); }

  int32_t number = 0;  // Int32 and Boolean: the value; NullRun: the count; Reference: the id

 private:
  static constexpr int kTagShift = 24;
  static_assert(NrbfReader::kMaxInputBytes <= size_t{1} << kTagShift);
  uint32_t packed_ = 0;
};

enum class ObjectKind : uint8_t { Class, Array, String };

struct ObjectEntry {
  ObjectKind kind = ObjectKind::Class;
  bool used = false;
  int8_t type = -1;    // Class: its record type; Array: the element's record type
  uint32_t info = 0;   // Class: its ClassInfo; String: its slot in the string cache
  uint32_t first = 0;  // Class, Array: first value; String: offset of the text
  uint32_t count = 0;  // Class, Array: values; String: byte length
  uint32_t length = 0; // Array: entries
  uint32_t offset = 0; // where the record starts
  int32_t id = 0;
};

// The member layout a class-with-members-and-types record declared, matched to a record type.
struct ClassInfo {
  int8_t type = -1;
  int memberCount = 0;
  std::array<uint8_t, kMaxRecordMembers> fileSlot{};       // by declaration order: position in the file
  std::array<MemberKind, kMaxRecordMembers> fileKind{};    // by position in the file
};

std::string_view KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::Int32: return "a 32-bit integer";
    case MemberKind::Boolean: return "a boolean";
    case MemberKind::String: return "a string";
    case MemberKind::Record: return "a class";
    case MemberKind::Array: return "an array";
  }
  return "?";
}

// Object ids to object indices. Writers number objects densely from 1, so ids below the input's
// size live in a vector (which therefore never outgrows the input); any others in a hash map.
class IdTable {
 public:
  IdTable(size_t inputBytes, std::pmr::memory_resource* memory)
      : denseLimit_(inputBytes), dense_(memory), sparse_(memory) {}

  // False when the id is taken. `id` is positive.
  bool Insert(int32_t id, uint32_t index) {
    const auto key = static_cast<size_t>(id);
    if (key >= denseLimit_) return sparse_.try_emplace(id, index).second;
    if (key >= dense_.size()) {
      dense_.resize(std::min(denseLimit_, std::max({key + 1, 2 * dense_.size(), kFirstDenseSize})), kAbsent);
    }
    if (dense_[key] != kAbsent) return false;
    dense_[key] = index;
    return true;
  }

  // The index of the object with this id, or nullptr.
  const uint32_t* Find(int32_t id) const {
    if (id <= 0) return nullptr;
    const auto key = static_cast<size_t>(id);
    if (key < dense_.size()) return dense_[key] == kAbsent ? nullptr : &dense_[key];
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? nullptr : &it->second;
  }

 private:
  static constexpr uint32_t kAbsent = UINT32_MAX;
  static constexpr size_t kFirstDenseSize = 64;
  size_t denseLimit_;
  std::pmr::vector<uint32_t> dense_;
  std::pmr::unordered_map<int32_t, uint32_t> sparse_;
};

class Parser {
 public:
  // Capacity is reserved in proportion to the input, from the sizes of the smallest records.
  explicit Parser(std::span<const uint8_t> bytes) : in_(bytes), ids_(bytes.size(), &arena_) {
    objects_.reserve(bytes.size() / 16);
    values_.reserve(bytes.size() / 8);
    scratch_.reserve(64);
    classInfos_.reserve(2 * kRecordTypeCount);
    classInfos_.assign(DeclaredLayouts().begin(), DeclaredLayouts().end());
  }

  std::unique_ptr<GameData> Run() {
    ReadHeader();
    ReadRecords();
    CheckReferences();
    return BuildRoot();
  }

 private:
  // ---- Records -------------------------------------------------------------------------------

  void ReadHeader() {
    if (in_.Byte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
      Fail(0, "not a serialization stream: the first record is not a header");
    }
    rootId_ = in_.Int();
    in_.Int();  // header id: not used by this format's readers
    const int32_t major = in_.Int();
    const int32_t minor = in_.Int();
    if (major != kMajorVersion || minor != kMinorVersion) {
      Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }
    if (rootId_ <= 0) Fail(1, "root id " + std::to_string(rootId_) + " is not positive");
  }

  void ReadRecords() {
    while (ReadTopLevelRecord()) {
    }
  }

  // Returns false at the message end.
  bool ReadTopLevelRecord() {
    const size_t start = in_.Offset();
    const auto type = static_cast<RecordType>(in_.Byte());
    switch (type) {
      case RecordType::MessageEnd: return false;
      case RecordType::BinaryLibrary: ReadLibrary(start); return true;
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::ClassWithId:
      case RecordType::BinaryArray:
      case RecordType::BinaryObjectString: ReadObject(type, start, 1); return true;
      default: Fail(start, RecordTypeProblem(type) + " outside an object");
    }
  }

  std::string RecordTypeProblem(RecordType type) const {
    switch (type) {
      case RecordType::MemberReference:
      case RecordType::ObjectNull:
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple:
      case RecordType::SerializedStreamHeader:
      case RecordType::MessageEnd:
        return "record type " + std::to_string(static_cast<int>(type)) + " is not allowed here,";
      default: return "unknown or unsupported record type " + std::to_string(static_cast<int>(type));
    }
  }

  void ReadLibrary(size_t start) {
    const int32_t id = in_.Int();
    in_.String();  // the library name is not interpreted
    if (id <= 0) Fail(start, "library id " + std::to_string(id) + " is not positive");
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end()) {
      Fail(start, "duplicate library id " + std::to_string(id));
    }
    if (libraries_.size() == static_cast<size_t>(NrbfReader::kMaxLibraries)) {
      Fail(start, "more than " + std::to_string(NrbfReader::kMaxLibraries) + " libraries");
    }
    libraries_.push_back(id);
  }

  bool HasLibrary(int32_t id) const { return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end(); }

  void RequireLibrary(int32_t id, size_t at) const {
    if (!HasLibrary(id)) Fail(at, "library id " + std::to_string(id) + " has no earlier library record");
  }

  // Reads an object record with its values, and any records written inline among them.
  // `depth` is 1 for a record at the top level; the recursion stops at kMaxNesting.
  int32_t ReadObject(RecordType type, size_t start, int depth) {
    if (depth > NrbfReader::kMaxNesting) {
      Fail(start, "records nested more than " + std::to_string(NrbfReader::kMaxNesting) + " deep");
    }
    const int32_t id = in_.Int();
    if (id <= 0) Fail(start, "object id " + std::to_string(id) + " is not positive");
    if (objects_.size() >= static_cast<size_t>(NrbfReader::kMaxObjects)) {
      Fail(start, "more than " + std::to_string(NrbfReader::kMaxObjects) + " objects");
    }
    const auto index = static_cast<uint32_t>(objects_.size());
    ObjectEntry& entry = objects_.emplace_back();
    entry.id = id;
    entry.offset = static_cast<uint32_t>(start);
    switch (type) {
      case RecordType::ClassWithMembersAndTypes: ReadClassMetadata(entry, start); break;
      case RecordType::ClassWithId: ReadClassReuse(entry, start); break;
      case RecordType::BinaryArray: ReadArrayHeader(entry, start); break;
      default: ReadObjectString(entry); break;
    }
    // Registered only now, so a class-with-id record cannot name itself as its metadata.
    if (!ids_.Insert(id, index)) Fail(start, "duplicate object id " + std::to_string(id));
    // The values may hold inline records, which add objects: `entry` is not used past here.
    const ObjectKind kind = entry.kind;
    if (kind == ObjectKind::Class) ReadClassValues(index, depth);
    if (kind == ObjectKind::Array) ReadArrayValues(index, depth);
    return id;
  }

  void ReadClassMetadata(ObjectEntry& entry, size_t start) {
    entry.kind = ObjectKind::Class;
    // Writers of these classes (ours and .NET's) write the declared layout byte for byte when the
    // library has our id; the first kRecordTypeCount class infos are those layouts. Anything
    // else gets the member-by-member check.
    const std::span<const uint8_t> here = in_.Bytes().subspan(in_.Offset());
    for (int type = 0; type < kRecordTypeCount; ++type) {
      const std::span<const uint8_t> usual = ClassMetadata(type);
      if (here.size() >= usual.size() && here[0] == usual[0] && std::equal(usual.begin(), usual.end(), here.begin()) &&
          HasLibrary(kLibraryId)) {
        in_.Skip(usual.size());
        entry.type = static_cast<int8_t>(type);
        entry.info = static_cast<uint32_t>(type);
        return;
      }
    }
    const std::string_view className = in_.String();
    const int type = FindRecordType(className);
    if (type < 0) Fail(start, "unknown class " + Printable(className));
    entry.type = static_cast<int8_t>(type);
    entry.info = static_cast<uint32_t>(classInfos_.size());
    classInfos_.push_back(ReadMemberLayout(type, start));
  }

  static const std::array<ClassInfo, kRecordTypeCount>& DeclaredLayouts() {
    static const std::array<ClassInfo, kRecordTypeCount> infos = [] {
      std::array<ClassInfo, kRecordTypeCount> all{};
      for (int type = 0; type < kRecordTypeCount; ++type) {
        const ClassLayout& layout = SaveClassLayouts()[type];
        ClassInfo& info = all[type];
        info.type = static_cast<int8_t>(type);
        info.memberCount = layout.memberCount;
        for (int m = 0; m < layout.memberCount; ++m) {
          info.fileSlot[m] = static_cast<uint8_t>(m);
          info.fileKind[m] = layout.members[m].kind;
        }
      }
      return all;
    }();
    return infos;
  }

  ClassInfo ReadMemberLayout(int type, size_t start) {
    const ClassLayout& layout = SaveClassLayouts()[type];
    const int32_t memberCount = in_.Int();
    if (memberCount != layout.memberCount) {
      Fail(start, "class " + std::string(layout.name) + " declares " + std::to_string(memberCount) + " members, expected " +
                      std::to_string(layout.memberCount));
    }
    ClassInfo info;
    info.type = static_cast<int8_t>(type);
    info.memberCount = memberCount;
    std::array<bool, kMaxRecordMembers> seen{};
    std::array<int, kMaxRecordMembers> layoutIndex{};
    for (int i = 0; i < memberCount; ++i) {
      const size_t at = in_.Offset();
      const std::string_view name = in_.String();
      int m = 0;
      while (m < layout.memberCount && layout.members[m].name != name) ++m;
      if (m == layout.memberCount) Fail(at, "class " + std::string(layout.name) + " has no member " + Printable(name));
      if (seen[m]) Fail(at, "member " + std::string(name) + " declared twice");
      seen[m] = true;
      layoutIndex[i] = m;
      info.fileSlot[m] = static_cast<uint8_t>(i);
      info.fileKind[i] = layout.members[m].kind;
    }
    std::array<uint8_t, kMaxRecordMembers> binaryTypes{};
    for (int i = 0; i < memberCount; ++i) binaryTypes[i] = in_.Byte();
    for (int i = 0; i < memberCount; ++i) ReadMemberType(layout, layout.members[layoutIndex[i]], binaryTypes[i]);
    const size_t libraryAt = in_.Offset();
    RequireLibrary(in_.Int(), libraryAt);
    return info;
  }

  // Checks a member's declared type against the record's layout.
  void ReadMemberType(const ClassLayout& layout, const MemberLayout& member, uint8_t binaryType) {
    const size_t at = in_.Offset();
    const auto mismatch = [&](std::string_view found) {
      Fail(at, "member " + std::string(member.name) + " of class " + std::string(layout.name) + " is stored as " +
                   std::string(found) + ", expected " + std::string(KindName(member.kind)));
    };
    switch (member.kind) {
      case MemberKind::Int32:
      case MemberKind::Boolean: {
        if (binaryType != static_cast<uint8_t>(BinaryType::Primitive)) mismatch("type " + std::to_string(binaryType));
        const uint8_t primitive = in_.Byte();
        const PrimitiveType expected =
            member.kind == MemberKind::Int32 ? PrimitiveType::Int32 : PrimitiveType::Boolean;
        if (primitive != static_cast<uint8_t>(expected)) mismatch("primitive " + std::to_string(primitive));
        return;
      }
      case MemberKind::String:
        if (binaryType != static_cast<uint8_t>(BinaryType::String)) mismatch("type " + std::to_string(binaryType));
        return;
      case MemberKind::Record:
      case MemberKind::Array: {
        if (binaryType != static_cast<uint8_t>(BinaryType::Class)) mismatch("type " + std::to_string(binaryType));
        const std::string_view className = in_.String();
        const std::string_view element = SaveClassLayouts()[member.elementType].name;
        const std::string_view suffix = member.kind == MemberKind::Array ? "[]" : "";
        if (className.size() != element.size() + suffix.size() || !className.starts_with(element) ||
            !className.ends_with(suffix)) {
          mismatch("class " + Printable(className));
        }
        const size_t libraryAt = in_.Offset();
        RequireLibrary(in_.Int(), libraryAt);
        return;
      }
    }
  }

  void ReadClassReuse(ObjectEntry& entry, size_t start) {
    const int32_t metadataId = in_.Int();
    const uint32_t* model = ids_.Find(metadataId);
    if (!model || objects_[*model].kind != ObjectKind::Class) {
      Fail(start, "metadata id " + std::to_string(metadataId) + " names no earlier class record");
    }
    const ObjectEntry& metadata = objects_[*model];
    entry.kind = ObjectKind::Class;
    entry.type = metadata.type;
    entry.info = metadata.info;
  }

  void ReadArrayHeader(ObjectEntry& entry, size_t start) {
    const uint8_t arrayKind = in_.Byte();
    if (arrayKind != kSingleArray) Fail(start, "array kind " + std::to_string(arrayKind) + " is not single-dimensional");
    const int32_t rank = in_.Int();
    if (rank != 1) Fail(start, "array rank " + std::to_string(rank) + ", expected 1");
    const int32_t length = in_.Int();
    if (length < 0 || length > NrbfReader::kMaxArrayLength) {
      Fail(start, "array length " + std::to_string(length) + " outside 0.." + std::to_string(NrbfReader::kMaxArrayLength));
    }
    totalElements_ += length;
    if (totalElements_ > NrbfReader::kMaxTotalElements) {
      Fail(start, "more than " + std::to_string(NrbfReader::kMaxTotalElements) + " array entries in all");
    }
    const uint8_t elementType = in_.Byte();
    if (elementType != static_cast<uint8_t>(BinaryType::Class)) {
      Fail(start, "array element type " + std::to_string(elementType) + " is not a class");
    }
    const std::string_view className = in_.String();
    const int type = FindRecordType(className);
    if (type < 0) Fail(start, "array of unknown class " + Printable(className));
    const size_t libraryAt = in_.Offset();
    RequireLibrary(in_.Int(), libraryAt);
    entry.kind = ObjectKind::Array;
    entry.type = static_cast<int8_t>(type);
    entry.length = static_cast<uint32_t>(length);
  }

  void ReadObjectString(ObjectEntry& entry) {
    const std::string_view text = in_.String();
    entry.kind = ObjectKind::String;
    entry.first = static_cast<uint32_t>(text.data() - reinterpret_cast<const char*>(in_.Bytes().data()));
    entry.count = static_cast<uint32_t>(text.size());
    entry.info = stringCount_++;
  }

  // ---- Values --------------------------------------------------------------------------------
  // Nested reads may add objects and values: entries are looked up again by index afterwards.

  // A class's values go straight to its slots (it has at most kMaxRecordMembers).
  void ReadClassValues(uint32_t index, int depth) {
    const auto first = static_cast<uint32_t>(values_.size());
    const ClassInfo& info = classInfos_[objects_[index].info];
    const int count = info.memberCount;
    const std::array<MemberKind, kMaxRecordMembers> kinds = info.fileKind;
    objects_[index].first = first;
    objects_[index].count = static_cast<uint32_t>(count);
    values_.resize(values_.size() + count);
    for (int i = 0; i < count; ++i) {
      const auto at = static_cast<uint32_t>(in_.Offset());
      Value value;
      if (kinds[i] == MemberKind::Int32) {
        value = Value(ValueTag::Int32, in_.Int(), at);
      } else if (kinds[i] == MemberKind::Boolean) {
        value = Value(ValueTag::Boolean, in_.Byte() != 0, at);
      } else {
        value = ReadValueRecord(depth, 0);
      }
      values_[first + i] = value;
    }
  }

  // An array's values collect on the scratch stack, since runs of nulls leave their number
  // unknown until the array ends; then they move next to each other into values_.
  void ReadArrayValues(uint32_t index, int depth) {
    const uint32_t length = objects_[index].length;
    const size_t start = scratch_.size();
    for (uint32_t filled = 0; filled < length;) {
      const Value value = ReadValueRecord(depth, length - filled);
      filled += value.Tag() == ValueTag::NullRun ? static_cast<uint32_t>(value.number) : 1;
      scratch_.push_back(value);
    }
    ObjectEntry& array = objects_[index];
    array.first = static_cast<uint32_t>(values_.size());
    array.count = static_cast<uint32_t>(scratch_.size() - start);
    values_.insert(values_.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(start), scratch_.end());
    scratch_.erase(scratch_.begin() + static_cast<std::ptrdiff_t>(start), scratch_.end());
  }

  // A value written as a record: null, a run of nulls (arrays only: `entriesLeft` > 0), a
  // reference, or an object written inline.
  Value ReadValueRecord(int depth, uint32_t entriesLeft) {
    for (;;) {
      const auto start = static_cast<uint32_t>(in_.Offset());
      const auto type = static_cast<RecordType>(in_.Byte());
      switch (type) {
        case RecordType::BinaryLibrary: ReadLibrary(start); continue;
        case RecordType::ObjectNull: return Value(ValueTag::Null, 0, start);
        case RecordType::ObjectNullMultiple256: return NullRun(in_.Byte(), entriesLeft, start);
        case RecordType::ObjectNullMultiple: return NullRun(in_.Int(), entriesLeft, start);
        case RecordType::MemberReference: return Value(ValueTag::Reference, in_.Int(), start);
        case RecordType::BinaryObjectString:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::ClassWithId:
        case RecordType::BinaryArray: return Value(ValueTag::Reference, ReadObject(type, start, depth + 1), start);
        default: Fail(start, RecordTypeProblem(type) + " as a member value");
      }
    }
  }

  static Value NullRun(int32_t count, uint32_t entriesLeft, uint32_t start) {
    if (entriesLeft == 0) Fail(start, "a run of nulls is allowed only in arrays");
    if (count < 1 || static_cast<uint32_t>(count) > entriesLeft) {
      Fail(start, "run of " + std::to_string(count) + " nulls with " + std::to_string(entriesLeft) + " array entries left");
    }
    return Value(ValueTag::NullRun, count, start);
  }

  // ---- Resolving -----------------------------------------------------------------------------

  void CheckReferences() const {
    for (const Value& value : values_) {
      if (value.Tag() == ValueTag::Reference && !ids_.Find(value.number)) {
        Fail(value.Offset(), "reference to missing object id " + std::to_string(value.number));
      }
    }
  }

  std::unique_ptr<GameData> BuildRoot() {
    strings_.resize(stringCount_);
    const uint32_t* root = ids_.Find(rootId_);
    if (!root) Fail(1, "root object id " + std::to_string(rootId_) + " is missing");
    return BuildRecord<GameData>(Claim(*root, ObjectKind::Class, RecordSchema<GameData>::kIndex, 1));
  }

  std::string Describe(const ObjectEntry& object) const {
    const auto& layouts = SaveClassLayouts();
    switch (object.kind) {
      case ObjectKind::Class: return "a " + std::string(layouts[object.type].name);
      case ObjectKind::Array: return "an array of " + std::string(layouts[object.type].name);
      case ObjectKind::String: return "a string";
    }
    return "?";
  }

  // The object a member refers to, checked to be of the expected kind and used only once.
  ObjectEntry& Claim(uint32_t index, ObjectKind kind, int type, size_t referenceAt) {
    ObjectEntry& object = objects_[index];
    if (object.kind != kind || (kind != ObjectKind::String && object.type != type)) {
      ObjectEntry wanted;
      wanted.kind = kind;
      wanted.type = static_cast<int8_t>(type);
      Fail(referenceAt, "object " + std::to_string(object.id) + " is " + Describe(object) + " where " +
                            Describe(wanted) + " belongs");
    }
    if (kind != ObjectKind::String) {
      if (object.used) {
        Fail(referenceAt, "object " + std::to_string(object.id) + " is referenced twice; records are not shared");
      }
      object.used = true;
    }
    return object;
  }

  ObjectEntry& Target(const Value& value, ObjectKind kind, int type) {
    return Claim(*ids_.Find(value.number), kind, type, value.Offset());
  }

  template <class T>
  std::unique_ptr<T> BuildRecord(const ObjectEntry& object) {
    auto record = RecordSchema<T>::MakeEmpty();
    const ClassInfo& info = classInfos_[object.info];
    int m = 0;
    RecordSchema<T>::Members([&](std::string_view, auto member) {
      Assign(record.get()->*member, values_[object.first + info.fileSlot[m++]]);
    });
    return record;
  }

  void Assign(int32_t& field, const Value& value) { field = value.number; }
  void Assign(bool& field, const Value& value) { field = value.number != 0; }

  void Assign(SharedString& field, const Value& value) {
    if (value.Tag() == ValueTag::Null) return field.reset();
    const ObjectEntry& object = Target(value, ObjectKind::String, -1);
    SharedString& cached = strings_[object.info];
    if (!cached) {
      const auto* text = reinterpret_cast<const char*>(in_.Bytes().data() + object.first);
      cached = MakeString({text, object.count});
    }
    field = cached;
  }

  template <class T>
  void Assign(std::unique_ptr<T>& field, const Value& value) {
    if (value.Tag() == ValueTag::Null) return field.reset();
    field = BuildRecord<T>(Target(value, ObjectKind::Class, RecordSchema<T>::kIndex));
  }

  template <class T>
  void Assign(RecordArray<T>& field, const Value& value) {
    if (value.Tag() == ValueTag::Null) return field.reset();
    const ObjectEntry& array = Target(value, ObjectKind::Array, RecordSchema<T>::kIndex);
    std::vector<std::unique_ptr<T>> elements(array.length);
    size_t next = 0;
    for (uint32_t i = 0; i < array.count; ++i) {
      const Value& element = values_[array.first + i];
      if (element.Tag() == ValueTag::NullRun) {
        next += static_cast<size_t>(element.number);
      } else {
        Assign(elements[next++], element);
      }
    }
    field = std::move(elements);
  }

  // The parse state lives in one arena, on the stack for files of the game's size: no heap
  // traffic per record. Growth past it comes from the heap, still in proportion to the input.
  std::array<std::byte, 16 * 1024> arenaBuffer_;
  std::pmr::monotonic_buffer_resource arena_{arenaBuffer_.data(), arenaBuffer_.size()};

  Cursor in_;
  int32_t rootId_ = 0;
  std::pmr::vector<int32_t> libraries_{&arena_};
  std::pmr::vector<ObjectEntry> objects_{&arena_};
  IdTable ids_;
  std::pmr::vector<ClassInfo> classInfos_{&arena_};
  std::pmr::vector<Value> scratch_{&arena_};  // values of the arrays still open, innermost last
  std::pmr::vector<Value> values_{&arena_};   // values of completed objects, each object's contiguous
  int64_t totalElements_ = 0;
  uint32_t stringCount_ = 0;
  std::pmr::vector<SharedString> strings_{&arena_};
};

}  // namespace

NrbfReadResult NrbfReader::Read(std::span<const uint8_t> bytes) {
  NrbfReadResult result;
  if (bytes.size() > kMaxInputBytes) {
    result.error = "byte 0: input of " + std::to_string(bytes.size()) + " bytes exceeds the limit of " +
                   std::to_string(kMaxInputBytes);
    return result;
  }
  try {
    result.tree = Parser(bytes).Run();
  } catch (const Malformed& e) {
    result.error = "byte " + std::to_string(e.offset) + ": " + e.message;
  }
  return result;
}

NrbfReadResult NrbfReader::ReadFile(const std::filesystem::path& path) {
  NrbfReadResult result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    result.error = std::string("cannot open: ") + std::strerror(errno);
    result.readFailed = true;
    return result;
  }
  // Read one byte past the limit so an oversized file is caught even if it grew after a stat.
  std::vector<uint8_t> bytes;
  uint8_t chunk[1 << 14];
  size_t got = 0;
  while (bytes.size() <= kMaxInputBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    result.error = std::string("cannot read: ") + std::strerror(readErrno);
    result.readFailed = true;
  } else if (bytes.size() > kMaxInputBytes) {
    result.error = "the file is larger than " + std::to_string(kMaxInputBytes) + " bytes";
  } else {
    result = Read(bytes);
  }
  return result;
}

}  // namespace game
