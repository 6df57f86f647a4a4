/*
 * Serializes a GameData tree into one binary stream, breadth first. Run writes the precomputed
 * head, then works through a queue: writing a record puts its plain values and new strings in
 * place, while each child record or array is queued and leaves a reference with its future id.
 * Records, arrays and strings draw ids from the same counter, so an id is unique in the stream.
 * The first record of a class carries the class description, and later ones point back to it.
 */
#include "progress/NrbfWriter.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "progress/NrbfFormat.h"
#include "progress/SaveSchema.h"

namespace game {
namespace {
using namespace nrbf;

void PutByte(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }

void PutType(std::vector<uint8_t>& out, RecordType type) { out.push_back(static_cast<uint8_t>(type)); }

// Low byte first, whatever the machine's own order: 258 is written as 02 01 00 00.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits >> 16),
                            static_cast<uint8_t>(bits >> 24)};
  out.insert(out.end(), bytes, bytes + 4);
}

// The byte length in 7-bit groups, low group first, then the UTF-8 bytes.
void PutString(std::vector<uint8_t>& out, std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  // A set top bit means another group follows: a length of 300 becomes AC 02, and lengths up to
  // 127 take one byte.
  while (length >= 0x80) {
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

// Writes the extra type information that follows the list of kinds. Strings need none; an array
// member names its element class with "[]" added, and classes also give their library.
void PutMemberType(std::vector<uint8_t>& out, const MemberLayout& member) {
  const auto& layouts = SaveClassLayouts();
  switch (member.kind) {
    case MemberKind::Int32: PutByte(out, static_cast<uint8_t>(PrimitiveType::Int32)); break;
    case MemberKind::Boolean: PutByte(out, static_cast<uint8_t>(PrimitiveType::Boolean)); break;
    case MemberKind::String: break;
    case MemberKind::Record:
      PutString(out, layouts[member.elementType].name);
      PutInt(out, kLibraryId);
      break;
    case MemberKind::Array:
      PutString(out, std::string(layouts[member.elementType].name) + "[]");
      PutInt(out, kLibraryId);
      break;
  }
}

BinaryType BinaryTypeOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::Int32:
    case MemberKind::Boolean: return BinaryType::Primitive;
    case MemberKind::String: return BinaryType::String;
    case MemberKind::Record:
    case MemberKind::Array: return BinaryType::Class;
  }
  // Reached only for a value outside the enumerators.
  return BinaryType::Class;
}

// Everything of a class-with-members-and-types record after its object id. It is the same for
// every stream, because the library id is always the same.
std::vector<uint8_t> ClassMetadata(const ClassLayout& layout) {
  std::vector<uint8_t> out;
  PutString(out, layout.name);
  PutInt(out, layout.memberCount);
  // Three passes, because the format stores names, kinds and extra type information as three
  // lists, not member by member.
  for (int i = 0; i < layout.memberCount; ++i) PutString(out, layout.members[i].name);
  for (int i = 0; i < layout.memberCount; ++i) PutByte(out, static_cast<uint8_t>(BinaryTypeOf(layout.members[i].kind)));
  for (int i = 0; i < layout.memberCount; ++i) PutMemberType(out, layout.members[i]);
  PutInt(out, kLibraryId);
  return out;
}

// Everything of an array record after its length: the element type and its library.
std::vector<uint8_t> ArrayElementType(const ClassLayout& layout) {
  std::vector<uint8_t> out;
  PutByte(out, static_cast<uint8_t>(BinaryType::Class));
  // The plain class name, without the "[]" that PutMemberType adds: here it names the element and
  // not the array.
  PutString(out, layout.name);
  PutInt(out, kLibraryId);
  return out;
}

// The parts that are the same in each stream, built once and then copied. Both arrays are indexed
// by the schema's kIndex, so SaveClassLayouts has to list the classes in that order.
struct Prelude {
  std::vector<uint8_t> head;  // header and library records
  std::array<std::vector<uint8_t>, kRecordTypeCount> classMetadata;
  std::array<std::vector<uint8_t>, kRecordTypeCount> arrayElementType;
};

const Prelude& Precomputed() {
  static const Prelude prelude = [] {
    Prelude p;
    PutType(p.head, RecordType::SerializedStreamHeader);
    PutInt(p.head, kRootId);
    PutInt(p.head, kHeaderId);
    PutInt(p.head, kMajorVersion);
    PutInt(p.head, kMinorVersion);
    PutType(p.head, RecordType::BinaryLibrary);
    PutInt(p.head, kLibraryId);
    PutString(p.head, kLibraryName);
    const auto& layouts = SaveClassLayouts();
    for (int i = 0; i < kRecordTypeCount; ++i) {
      p.classMetadata[i] = ClassMetadata(layouts[i]);
      p.arrayElementType[i] = ArrayElementType(layouts[i]);
    }
    return p;
  }();
  return prelude;
}

// Holds the state of one stream: the id counter, the queue and what was already written. Ids mean
// nothing in another stream, so each Write makes a new builder. The data must not change during
// Run, since the queue and stringIds_ keep plain pointers into it.
class StreamBuilder {
 public:
  explicit StreamBuilder(std::vector<uint8_t>& out) : out_(out), prelude_(Precomputed()) {}

  void Run(const GameData& root) {
    out_.insert(out_.end(), prelude_.head.begin(), prelude_.head.end());
    queue_.push_back({&WriteRecordThunk<GameData>, &root, kRootId});
    // The root has 1 and the library 2, so the first string or child gets 3.
    nextId_ = kLibraryId + 1;
    for (size_t head = 0; head < queue_.size(); ++head) {
      // Copied, because writing the item may push to queue_ and move its storage. The loop goes by
      // index for the same reason, and it also reaches items added on the way.
      const Pending item = queue_[head];
      item.write(*this, item.object, item.id);
    }
    PutType(out_, RecordType::MessageEnd);
  }

 private:
  // One queued object with its type erased; `write` must be the thunk of the type `object` points
  // to, as the thunk casts back unchecked.
  struct Pending {
    void (*write)(StreamBuilder&, const void*, int32_t);
    const void* object;
    int32_t id;
  };

  template <class T>
  static void WriteRecordThunk(StreamBuilder& builder, const void* object, int32_t id) {
    builder.WriteRecord(*static_cast<const T*>(object), id);
  }

  template <class T>
  static void WriteArrayThunk(StreamBuilder& builder, const void* object, int32_t id) {
    builder.WriteArray(*static_cast<const std::vector<std::unique_ptr<T>>*>(object), id);
  }

  template <class T>
  void WriteRecord(const T& record, int32_t id) {
    constexpr int type = RecordSchema<T>::kIndex;
    // 0 marks a class not yet written, as no object has that id. If the first record of a class
    // has id 5 and the next id 8, the second is written as ClassWithId, 8, 5.
    if (classIds_[type] == 0) {
      classIds_[type] = id;
      PutType(out_, RecordType::ClassWithMembersAndTypes);
      PutInt(out_, id);
      const auto& metadata = prelude_.classMetadata[type];
      out_.insert(out_.end(), metadata.begin(), metadata.end());
    } else {
      PutType(out_, RecordType::ClassWithId);
      PutInt(out_, id);
      PutInt(out_, classIds_[type]);
    }
    // Values carry no names, so Members has to visit them in the order in which the metadata lists
    // them.
    RecordSchema<T>::Members([&](std::string_view, auto member) { WriteValue(record.*member); });
  }

  template <class T>
  void WriteArray(const std::vector<std::unique_ptr<T>>& elements, int32_t id) {
    PutType(out_, RecordType::BinaryArray);
    PutInt(out_, id);
    PutByte(out_, kSingleArray);
    // The format wants the rank, then the length, which counts null entries too.
    PutInt(out_, 1);
    PutInt(out_, static_cast<int32_t>(elements.size()));
    const auto& elementType = prelude_.arrayElementType[RecordSchema<T>::kIndex];
    out_.insert(out_.end(), elementType.begin(), elementType.end());
    int32_t nullRun = 0;
    for (const auto& element : elements) {
      if (!element) {
        ++nullRun;
        continue;
      }
      // Nulls are held back until a real element or the end: {null, null, X} becomes one null
      // record with count 2 and one reference.
      WriteNullRun(nullRun);
      nullRun = 0;
      WriteValue(element);
    }
    // Writes the nulls at the end of the array, which no later element would flush.
    WriteNullRun(nullRun);
  }

  void WriteNullRun(int32_t count) {
    if (count == 0) return;
    if (count == 1) {
      PutType(out_, RecordType::ObjectNull);
    } else if (count < kLongNullRun) {
      PutType(out_, RecordType::ObjectNullMultiple256);
      PutByte(out_, static_cast<uint8_t>(count));
    } else {
      PutType(out_, RecordType::ObjectNullMultiple);
      PutInt(out_, count);
    }
  }

  // Numbers and booleans are bare bytes with no record type in front; the class metadata tells a
  // reader their size.
  void WriteValue(int32_t value) { PutInt(out_, value); }
  void WriteValue(bool value) { PutByte(out_, value ? 1 : 0); }

  void WriteValue(const SharedString& text) {
    if (!text) {
      PutType(out_, RecordType::ObjectNull);
      return;
    }
    // Sharing goes by address, not by text: two equal strings held apart are written twice. The id
    // is used up only when the string is new.
    auto [it, isNew] = stringIds_.try_emplace(text.get(), nextId_);
    if (!isNew) {
      WriteReference(it->second);
      return;
    }
    PutType(out_, RecordType::BinaryObjectString);
    PutInt(out_, nextId_++);
    PutString(out_, *text);
  }

  template <class T>
  void WriteValue(const std::unique_ptr<T>& record) {
    if (record) {
      Schedule(&WriteRecordThunk<T>, record.get());
    } else {
      PutType(out_, RecordType::ObjectNull);
    }
  }

  template <class T>
  void WriteValue(const RecordArray<T>& array) {
    // An array that is present but empty is still queued and written with length 0; only an absent
    // one becomes null.
    if (array) {
      Schedule(&WriteArrayThunk<T>, &*array);
    } else {
      PutType(out_, RecordType::ObjectNull);
    }
  }

  // Records own their children, so every record and array is met exactly once: it always
  // takes a fresh id.
  void Schedule(void (*write)(StreamBuilder&, const void*, int32_t), const void* object) {
    // The queued item and the reference must carry the same id, so the counter moves on only after
    // both have read it.
    queue_.push_back({write, object, nextId_});
    WriteReference(nextId_++);
  }

  void WriteReference(int32_t id) {
    PutType(out_, RecordType::MemberReference);
    PutInt(out_, id);
  }

  std::vector<uint8_t>& out_;
  const Prelude& prelude_;
  int32_t nextId_ = 1;
  std::vector<Pending> queue_;
  std::array<int32_t, kRecordTypeCount> classIds_{};
  std::unordered_map<const std::string*, int32_t> stringIds_;
};

}  // namespace

void NrbfWriter::Write(const GameData& data, std::vector<uint8_t>& out) {
  // A cleared vector keeps its capacity, so a caller that reuses `out` can save allocations.
  out.clear();
  StreamBuilder(out).Run(data);
}

std::vector<uint8_t> NrbfWriter::Write(const GameData& data) {
  std::vector<uint8_t> out;
  Write(data, out);
  return out;
}

}  // namespace game
