/*
 * Serialises a tree of records breadth-first: a fixed prelude, then the queued records and arrays
 * in order, then an end marker. Run queues the root; writing a record puts its plain values and
 * new strings in place, but for an owned record or array it writes only a reference and queues the
 * body under the same id. The queue, the id counter and the id tables belong to one pass, so one
 * StreamBuilder serves one stream. Member order comes from RecordSchema.
 */
#include "game/progress/NrbfWriter.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "game/progress/NrbfFormat.h"
#include "game/progress/SaveSchema.h"

namespace game {
namespace {
using namespace nrbf;

void PutByte(std::vector<uint8_t>& out, uint8_t value) { out.push_back(value); }
void PutType(std::vector<uint8_t>& out, RecordType type) { out.push_back(static_cast<uint8_t>(type)); }

struct Prelude {
  std::vector<uint8_t> head;  // header and library records
  std::array<std::vector<uint8_t>, kRecordTypeCount> arrayElementType;  // what follows an array's length
};

// Built once, on first use, since these bytes do not depend on the tree. Slot i of
// arrayElementType belongs to the class whose kIndex is i, because SaveClassLayouts is indexed the
// same way.
const Prelude& Precomputed() {
  static const Prelude prelude = [] {
    Prelude p;
    PutType(p.head, RecordType::SerializedStreamHeader);
    PutInt32(p.head, kRootId);
    PutInt32(p.head, kHeaderId);
    PutInt32(p.head, kMajorVersion);
    PutInt32(p.head, kMinorVersion);
    PutType(p.head, RecordType::BinaryLibrary);
    PutInt32(p.head, kLibraryId);
    PutString(p.head, kLibraryName);
    for (int i = 0; i < kRecordTypeCount; ++i) {
      PutByte(p.arrayElementType[i], static_cast<uint8_t>(BinaryType::Class));
      PutString(p.arrayElementType[i], SaveClassLayouts()[i].name);
      PutInt32(p.arrayElementType[i], kLibraryId);
    }
    return p;
  }();
  return prelude;
}

class StreamBuilder {
 public:
  explicit StreamBuilder(std::vector<uint8_t>& out) : out_(out), prelude_(Precomputed()) {}

  void Run(const GameData& root) {
    out_.insert(out_.end(), prelude_.head.begin(), prelude_.head.end());
    queue_.push_back({&WriteRecordThunk<GameData>, &root, kRootId});
    nextId_ = kLibraryId + 1;
    for (size_t head = 0; head < queue_.size(); ++head) {
      // Copied, and reached by index, because the write call can push to queue_ and reallocate it.
      const Pending item = queue_[head];
      item.write(*this, item.object, item.id);
    }
    PutType(out_, RecordType::MessageEnd);
  }

 private:
  // The object's type is erased here, so `write` must be the thunk for the type `object` really
  // points to. The tree must stay unchanged until the queue is drained.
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
    // Zero means no record of this class is written yet. Later records name the first one's id
    // instead of repeating the metadata.
    if (classIds_[type] == 0) {
      classIds_[type] = id;
      PutType(out_, RecordType::ClassWithMembersAndTypes);
      PutInt32(out_, id);
      const std::span<const uint8_t> metadata = ClassMetadata(type);
      out_.insert(out_.end(), metadata.begin(), metadata.end());
    } else {
      PutType(out_, RecordType::ClassWithId);
      PutInt32(out_, id);
      PutInt32(out_, classIds_[type]);
    }
    RecordSchema<T>::Members([&](std::string_view, auto member) { WriteValue(record.*member); });
  }

  template <class T>
  void WriteArray(const std::vector<std::unique_ptr<T>>& elements, int32_t id) {
    PutType(out_, RecordType::BinaryArray);
    PutInt32(out_, id);
    PutByte(out_, kSingleArray);
    PutInt32(out_, 1);
    PutInt32(out_, static_cast<int32_t>(elements.size()));
    const auto& elementType = prelude_.arrayElementType[RecordSchema<T>::kIndex];
    out_.insert(out_.end(), elementType.begin(), elementType.end());
    // Counts empty entries until a filled one or the end flushes them: A, null, null, B, null
    // becomes a reference, a run of 2, a reference and a single null.
    int32_t nullRun = 0;
    for (const auto& element : elements) {
      if (!element) {
        ++nullRun;
        continue;
      }
      WriteNullRun(nullRun);
      nullRun = 0;
      WriteValue(element);
    }
    WriteNullRun(nullRun);
  }

  void WriteNullRun(int32_t count) {
    if (count == 0) return;
    if (count == 1) {
      PutType(out_, RecordType::ObjectNull);
    } else if (count < kLongNullRun) {
      PutType(out_, RecordType::ObjectNullMultiple256);
      // The count must fit one byte, so kLongNullRun must not exceed 256.
      PutByte(out_, static_cast<uint8_t>(count));
    } else {
      PutType(out_, RecordType::ObjectNullMultiple);
      PutInt32(out_, count);
    }
  }

  void WriteValue(int32_t value) { PutInt32(out_, value); }
  void WriteValue(bool value) { PutByte(out_, value ? 1 : 0); }

  void WriteValue(const SharedString& text) {
    if (!text) {
      PutType(out_, RecordType::ObjectNull);
      return;
    }
    // Keyed by object address, not text, so equal texts in two objects get two records. The id is
    // stored, and nextId_ moves on, only for a new string.
    auto [it, isNew] = stringIds_.try_emplace(text.get(), nextId_);
    if (!isNew) {
      WriteReference(it->second);
      return;
    }
    PutType(out_, RecordType::BinaryObjectString);
    PutInt32(out_, nextId_++);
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
    if (array) {
      // Points at the vector inside the optional, the type WriteArrayThunk casts back to. A
      // present array of length zero still gets its own record.
      Schedule(&WriteArrayThunk<T>, &*array);
    } else {
      PutType(out_, RecordType::ObjectNull);
    }
  }

  // Records own their children, so every record and array is met exactly once: it always
  // takes a fresh id.
  void Schedule(void (*write)(StreamBuilder&, const void*, int32_t), const void* object) {
    // Queue entry and reference must carry the same id: with nextId_ at 5, both get 5 and the next
    // object gets 6.
    queue_.push_back({write, object, nextId_});
    WriteReference(nextId_++);
  }

  void WriteReference(int32_t id) {
    PutType(out_, RecordType::MemberReference);
    PutInt32(out_, id);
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
  out.clear();
  StreamBuilder(out).Run(data);
}

std::vector<uint8_t> NrbfWriter::Write(const GameData& data) {
  std::vector<uint8_t> out;
  Write(data, out);
  return out;
}

}  // namespace game
