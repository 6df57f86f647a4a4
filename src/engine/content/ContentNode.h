#pragma once
// ContentNode: a parsed content file (scene, prefab, asset) as a plain tree of maps, sequences and
// scalars, each node knowing where it came from. The YAML library stays behind ContentReader;
// everything that reads content reads ContentNodes.
//
// A node is 24 bytes, so that a big file costs a small multiple of its text: a map's entries are
// nodes that carry their key, keys and file names are numbers in a process-wide StringTable, and
// text of up to eight bytes sits inside the node. Nodes that a ContentDocument holds keep their
// text and children in the document's arena; every other node (built in code, or any copy) owns
// its own. Copying a node copies its whole subtree. Single-threaded, like the key table.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ContentDocument;

struct SourcePosition {
  uint32_t file = 0;  // a number for the file's name (FileName); 0 when unknown
  int line = 0;       // 1-based; 0 when unknown
  static SourcePosition In(std::string_view fileName, int line = 0);
  std::string FileName() const;
};

// One problem in content: "file:line: message".
struct ContentDiagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string ToString() const;
};

// Thrown by content readers and loaders; carries every problem found, not only the first.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(std::vector<ContentDiagnostic> diagnostics);
  const std::vector<ContentDiagnostic>& Diagnostics() const { return diagnostics_; }

 private:
  std::vector<ContentDiagnostic> diagnostics_;
};

class ContentNode {
 public:
  enum class Kind : uint8_t { Null, Scalar, Sequence, Map };

  // A map entry as a map's readers see it: `for (const auto& [key, value] : node.Entries())`.
  struct Entry {
    std::string_view first;
    const ContentNode& second;
  };
  class EntryRange {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = Entry;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      explicit iterator(const ContentNode* at) : at_(at) {}
      Entry operator*() const { return {at_->Key(), *at_}; }
      iterator& operator++() { return ++at_, *this; }
      iterator operator++(int) { return iterator(at_++); }
      bool operator==(const iterator&) const = default;

     private:
      const ContentNode* at_ = nullptr;
    };
    explicit EntryRange(std::span<const ContentNode> entries) : entries_(entries) {}
    iterator begin() const { return iterator(entries_.data()); }
    iterator end() const { return iterator(entries_.data() + entries_.size()); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Entry front() const { return *begin(); }

   private:
    std::span<const ContentNode> entries_;
  };

  ContentNode() = default;
  ContentNode(const ContentNode& other);
  ContentNode(ContentNode&& other) noexcept;
  ContentNode& operator=(const ContentNode& other);
  ContentNode& operator=(ContentNode&& other) noexcept;
  ~ContentNode() { Release(); }

  static ContentNode MakeScalar(std::string_view value, bool quoted, SourcePosition at);
  static ContentNode MakeSequence(SourcePosition at);
  static ContentNode MakeMap(SourcePosition at);
  static ContentNode MakeNull(SourcePosition at);

  Kind GetKind() const { return static_cast<Kind>(kind_); }
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsScalar() const { return GetKind() == Kind::Scalar; }
  bool IsSequence() const { return GetKind() == Kind::Sequence; }
  bool IsMap() const { return GetKind() == Kind::Map; }
  std::string_view KindName() const;
  SourcePosition Position() const { return {file_, static_cast<int>(line_)}; }
  int Line() const { return static_cast<int>(line_); }

  // Scalars. `quoted` tells "1" (a string) from 1 (a number). Empty for other kinds.
  std::string_view Scalar() const;
  bool Quoted() const { return quoted_; }
  // Typed reads; empty when the scalar does not hold that type.
  std::optional<bool> AsBool() const;
  std::optional<int64_t> AsInt() const;
  std::optional<double> AsNumber() const;

  // Sequences; empty for other kinds.
  std::span<const ContentNode> Items() const;
  void Append(ContentNode item);

  // Maps keep their entries in file order; keys are unique (the reader rejects duplicates).
  // Empty for other kinds.
  EntryRange Entries() const;
  // Absent when the key is missing.
  const ContentNode* Find(std::string_view key) const;
  // Replaces the value under `key`, or adds it at the end.
  void Set(std::string_view key, ContentNode value);

  // For diagnostics: "file:line: message".
  ContentDiagnostic Problem(std::string message) const;

  // Distinct map keys that live nodes and documents hold, process-wide.
  static size_t KeysInUse();

 private:
  friend class ContentDocument;
  static constexpr uint32_t kInlineBytes = 8;

  std::string_view Key() const;
  // Map keys by number (a StringTable's); a node in a map holds its key, except in a document,
  // which holds each key it uses once for all its nodes.
  static uint32_t HoldKey(std::string_view key);
  static void ReleaseKey(uint32_t number);
  static std::string_view KeyText(uint32_t number);
  std::span<const ContentNode> Children() const { return {items_, size_}; }
  // Makes this node own its children array with room for `count`, copying the array (and so
  // every child, deeply) when a document holds it.
  void Reserve(uint32_t count);
  // Sets the scalar text: inside the node when it is up to kInlineBytes (`longText` null), else
  // copied to `longText`, room for it that the caller provides. Returns whether it used that room.
  bool StoreText(std::string_view text, char* longText);
  void CopyFrom(const ContentNode& other);
  void TakeFrom(ContentNode& other);
  void Release();

  // Text of up to kInlineBytes sits in `inline_`; longer text is at `text_`. Children (entries
  // of a map, items of a list) are at `items_`.
  union {
    char inline_[kInlineBytes];
    const char* text_;
    ContentNode* items_ = nullptr;
  };
  uint32_t size_ = 0;  // bytes of text, or children
  uint32_t line_ = 0;
  uint32_t key_ = 0;   // this node's key in the map that holds it
  uint32_t kind_ : 2 = 0;
  uint32_t quoted_ : 1 = 0;
  uint32_t owns_ : 1 = 0;  // text_ or items_ is this node's own (else a document's, or none)
  uint32_t file_ : 28 = 0;
};

static_assert(sizeof(ContentNode) == 24, "a big scene holds millions of nodes");

}  // namespace engine
