/*
 * Builds, copies, edits and reads the nodes of a content tree, and turns content problems into
 * text. A node's long text or children array is either its own or borrowed from a document;
 * `owns_` tells which, and growing and releasing branch on it. Copies borrow nothing, and edits go
 * through Reserve, which replaces a borrowed array with an owned one. Key and file texts live in
 * two shared tables, and a key that a node holds has to be given back once, by Release or by the
 * method that changes it.
 */
#include "engine/content/ContentNode.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/content/StringTable.h"

namespace engine {
namespace {

// Never destroyed: a node in static storage may be destroyed after any table would be.
StringTable& Keys() {
  static StringTable& table = *new StringTable;
  return table;
}

StringTable& FileNames() {
  static StringTable& table = *new StringTable;
  return table;
}

// A file number must fit the node's 28 bits; past that many names, files go unnamed.
constexpr uint32_t kMaxFileNumber = (uint32_t{1} << 28) - 1;

// One diagnostic per row with no trailing newline; an empty list gives an empty text.
std::string JoinDiagnostics(const std::vector<ContentDiagnostic>& diagnostics) {
  std::string text;
  for (const auto& d : diagnostics) {
    if (!text.empty()) text += "\n";
    text += d.ToString();
  }
  return text;
}

// An owned children array always has room for bit_ceil(size) nodes, so its capacity needs no
// field of its own: it grows when the size reaches a power of two.
uint32_t CapacityFor(uint32_t size) { return size == 0 ? 0 : std::bit_ceil(size); }

// Hands out raw storage, so slots past `size_` hold no constructed node: adding one takes
// placement new, and only the first `size_` may be destroyed.
std::allocator<ContentNode>& NodeAllocator() {
  static std::allocator<ContentNode> allocator;
  return allocator;
}

}  // namespace

SourcePosition SourcePosition::In(std::string_view fileName, int line) {
  return {FileNames().Intern(fileName, kMaxFileNumber), line};
}

std::string SourcePosition::FileName() const {
  const std::string_view name = FileNames().Text(file);
  return name.empty() ? std::string("<content>") : std::string(name);
}

std::string ContentDiagnostic::ToString() const {
  return (file.empty() ? std::string("<content>") : file) + ":" + std::to_string(line) + ": " + message;
}

// The base class is initialised first, so the joined text is built before the list is moved into
// the member.
ContentError::ContentError(std::vector<ContentDiagnostic> diagnostics)
    : std::runtime_error(JoinDiagnostics(diagnostics)), diagnostics_(std::move(diagnostics)) {}

uint32_t ContentNode::HoldKey(std::string_view key) { return Keys().Hold(key); }

void ContentNode::ReleaseKey(uint32_t number) { Keys().Release(number); }

size_t ContentNode::KeysInUse() { return Keys().Size(); }

std::string_view ContentNode::KeyText(uint32_t number) { return Keys().Text(number); }

std::string_view ContentNode::Key() const { return Keys().Text(key_); }

ContentNode::ContentNode(const ContentNode& other) { CopyFrom(other); }

ContentNode::ContentNode(ContentNode&& other) noexcept { TakeFrom(other); }

ContentNode& ContentNode::operator=(const ContentNode& other) {
  if (this != &other) {
    // The full copy is made before anything here is released, so `other` may be a descendant of
    // this node, whose array the assignment frees.
    ContentNode copy(other);
    *this = std::move(copy);
  }
  return *this;
}

ContentNode& ContentNode::operator=(ContentNode&& other) noexcept {
  if (this != &other) {
    Release();
    TakeFrom(other);
  }
  return *this;
}

// Overwrites without releasing, so this node must be new or just released. `other` becomes a Null
// with no key and nothing owned, which makes its destructor harmless to what was taken; its file
// and line remain.
void ContentNode::TakeFrom(ContentNode& other) {
  items_ = other.items_;  // the whole union: a pointer or up to eight bytes of text
  size_ = other.size_;
  line_ = other.line_;
  key_ = other.key_;
  kind_ = other.kind_;
  quoted_ = other.quoted_;
  owns_ = other.owns_;
  file_ = other.file_;
  other.owns_ = 0;
  other.key_ = 0;
  other.size_ = 0;
  other.kind_ = static_cast<uint32_t>(Kind::Null);
}

void ContentNode::CopyFrom(const ContentNode& other) {
  size_ = other.size_;
  line_ = other.line_;
  key_ = other.key_;
  // The copy needs a hold of its own, since its Release gives one back.
  Keys().Hold(key_);
  kind_ = other.kind_;
  quoted_ = other.quoted_;
  file_ = other.file_;
  owns_ = 0;
  if (IsScalar()) {
    owns_ = StoreText(other.Scalar(), size_ > kInlineBytes ? new char[size_] : nullptr);
  } else if (size_ > 0) {
    ContentNode* items = NodeAllocator().allocate(CapacityFor(size_));
    // Runs the copy constructor on each child, which is what makes the copy deep and gives every
    // child its own key hold.
    std::uninitialized_copy_n(other.items_, size_, items);
    items_ = items;
    owns_ = 1;
  } else {
    items_ = nullptr;
  }
}

// Leaves `size_` and the pointer stale, so it must be followed by TakeFrom or the end of the
// node's life. The key is given back even when the text or children are borrowed.
void ContentNode::Release() {
  Keys().Release(key_);
  key_ = 0;
  if (!owns_) return;
  if (IsScalar()) {
    delete[] text_;
  } else {
    std::destroy_n(items_, size_);
    // The count must equal the one allocated. It does because each growth is followed at once by
    // the matching rise in `size_`: five children came from an allocation of eight, and
    // CapacityFor(5) is 8.
    NodeAllocator().deallocate(items_, CapacityFor(size_));
  }
  owns_ = 0;
}

// With four owned children, asking for five allocates eight slots and moves the four over; the
// next three additions then fit. The caller must bring `size_` up to `count` right away, because
// capacity is worked out from `size_`.
void ContentNode::Reserve(uint32_t count) {
  const bool roomy = owns_ && count <= CapacityFor(size_);
  if (roomy || count == 0) return;
  ContentNode* items = NodeAllocator().allocate(CapacityFor(count));
  if (owns_) {
    std::uninitialized_move_n(items_, size_, items);
    std::destroy_n(items_, size_);
    NodeAllocator().deallocate(items_, CapacityFor(size_));
  } else {
    // A borrowed array is copied, not moved from, so the document's nodes stay intact for its
    // other readers.
    std::uninitialized_copy_n(items_, size_, items);
  }
  items_ = items;
  owns_ = 1;
}

// The other makers start from this. A new list or map therefore has no array until its first child
// arrives.
ContentNode ContentNode::MakeNull(SourcePosition at) {
  ContentNode n;
  n.file_ = at.file;
  n.line_ = static_cast<uint32_t>(at.line);
  return n;
}

ContentNode ContentNode::MakeScalar(std::string_view value, bool quoted, SourcePosition at) {
  ContentNode n = MakeNull(at);
  n.kind_ = static_cast<uint32_t>(Kind::Scalar);
  n.quoted_ = quoted;
  n.owns_ = n.StoreText(value, value.size() > kInlineBytes ? new char[value.size()] : nullptr);
  return n;
}

// The result serves as `owns_` when the caller allocated the room with new; a document ignores it,
// since its arena keeps the text. No ending zero is stored.
bool ContentNode::StoreText(std::string_view text, char* longText) {
  size_ = static_cast<uint32_t>(text.size());
  if (!longText) {
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty()) std::memcpy(inline_, text.data(), text.size());
    return false;
  }
  std::memcpy(longText, text.data(), text.size());
  text_ = longText;
  return true;
}

ContentNode ContentNode::MakeSequence(SourcePosition at) {
  ContentNode n = MakeNull(at);
  n.kind_ = static_cast<uint32_t>(Kind::Sequence);
  return n;
}

ContentNode ContentNode::MakeMap(SourcePosition at) {
  ContentNode n = MakeNull(at);
  n.kind_ = static_cast<uint32_t>(Kind::Map);
  return n;
}

std::string_view ContentNode::Scalar() const {
  if (!IsScalar()) return {};
  // Eight bytes are read from the node itself, nine through the pointer. A view of short text thus
  // dies with the node or when it is moved, even where long text would live on.
  return {size_ <= kInlineBytes ? inline_ : text_, size_};
}

std::span<const ContentNode> ContentNode::Items() const {
  // The kind check matters: in a scalar the same union bytes are text, not a pointer to children.
  return IsSequence() ? Children() : std::span<const ContentNode>();
}

ContentNode::EntryRange ContentNode::Entries() const {
  return EntryRange(IsMap() ? Children() : std::span<const ContentNode>());
}

// Does nothing on other kinds. `item` is taken by value, so appending a copy of one of this list's
// own items works even when the array is reallocated.
void ContentNode::Append(ContentNode item) {
  if (!IsSequence()) return;
  Reserve(size_ + 1);
  Keys().Release(item.key_);
  item.key_ = 0;
  new (&items_[size_]) ContentNode(std::move(item));
  ++size_;
}

void ContentNode::Set(std::string_view key, ContentNode value) {
  if (!IsMap()) return;
  Keys().Release(value.key_);
  value.key_ = Keys().Hold(key);
  const uint32_t number = value.key_;
  Reserve(size_);  // the entries are changed below, so they must be this node's own
  for (uint32_t i = 0; i < size_; ++i) {
    if (items_[i].key_ == number) {
      // The entry keeps its place in the order. Move assignment gives back the old entry's key
      // hold and takes over the one in `value`, leaving one hold for the entry.
      items_[i] = std::move(value);
      return;
    }
  }
  Reserve(size_ + 1);
  new (&items_[size_]) ContentNode(std::move(value));
  ++size_;
}

std::string_view ContentNode::KindName() const {
  switch (GetKind()) {
    case Kind::Null: return "nothing";
    case Kind::Scalar: return "a value";
    case Kind::Sequence: return "a list";
    case Kind::Map: return "a map";
  }
  return "?";
}

// Only these exact lower-case spellings count; "True" or a quoted "true" gives no value.
std::optional<bool> ContentNode::AsBool() const {
  if (!IsScalar() || quoted_) return std::nullopt;
  if (Scalar() == "true") return true;
  if (Scalar() == "false") return false;
  return std::nullopt;
}

std::optional<int64_t> ContentNode::AsInt() const {
  const std::string_view text = Scalar();
  if (!IsScalar() || quoted_ || text.empty()) return std::nullopt;
  int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars does not accept a leading plus, so "+5" is read from the 5.
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be used and fit 64 bits: "1.0" stops at the point and gives no value, as
  // does a number out of range.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ContentNode::AsNumber() const {
  if (!IsScalar() || quoted_ || size_ == 0) return std::nullopt;
  // The forms content uses (1, -2.5, 1e3) are read in place; from_chars rounds as strtod does.
  const std::string_view view = Scalar();
  double parsed = 0.0;
  if (auto [ptr, ec] = std::from_chars(view.data(), view.data() + view.size(), parsed);
      ec == std::errc() && ptr == view.data() + view.size()) {
    // from_chars also accepts "inf" and "nan", which are refused here.
    if (!std::isfinite(parsed)) return std::nullopt;
    return parsed;
  }
  // Anything else (a leading '+', hexadecimal) as strtod reads it, which is locale-independent
  // for "C" and wants its text to end in a zero.
  const std::string text(view);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // "0x10" gets here because from_chars stops after the 0, and yields 16. "1e999" overflows to
  // infinity and is refused, as is text with anything left over.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Compares texts in entry order, so each lookup costs time in proportion to the map's size. The
// pointer is good only until the map is changed, as Set may move the entries.
const ContentNode* ContentNode::Find(std::string_view key) const {
  if (!IsMap()) return nullptr;
  for (const ContentNode& entry : Children()) {
    if (entry.Key() == key) return &entry;
  }
  return nullptr;
}

ContentDiagnostic ContentNode::Problem(std::string message) const {
  return ContentDiagnostic{Position().FileName(), Line(), std::move(message)};
}

}  // namespace engine
