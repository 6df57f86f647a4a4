#pragma once
// ContentNode: a parsed content file (scene, prefab, asset) as a plain tree of maps, sequences and
// scalars, each node knowing where it came from. The YAML library stays behind ContentReader;
// everything that reads content reads ContentNodes.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

struct SourcePosition {
  std::shared_ptr<const std::string> file;  // shared by every node of one file
  int line = 0;                             // 1-based; 0 when unknown
  std::string FileName() const { return file ? *file : std::string("<content>"); }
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
  using Entry = std::pair<std::string, ContentNode>;

  ContentNode() = default;
  static ContentNode MakeScalar(std::string value, bool quoted, SourcePosition at);
  static ContentNode MakeSequence(SourcePosition at);
  static ContentNode MakeMap(SourcePosition at);
  static ContentNode MakeNull(SourcePosition at);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsScalar() const { return kind_ == Kind::Scalar; }
  bool IsSequence() const { return kind_ == Kind::Sequence; }
  bool IsMap() const { return kind_ == Kind::Map; }
  std::string_view KindName() const;
  SourcePosition Position() const { return {file_, line_}; }
  int Line() const { return line_; }

  // Scalars. `quoted` tells "1" (a string) from 1 (a number).
  const std::string& Scalar() const;
  bool Quoted() const { return quoted_; }
  // Typed reads; empty when the scalar does not hold that type.
  std::optional<bool> AsBool() const;
  std::optional<int64_t> AsInt() const;
  std::optional<double> AsNumber() const;

  // Sequences.
  const std::vector<ContentNode>& Items() const;
  void Append(ContentNode item);

  // Maps keep their entries in file order; keys are unique (the reader rejects duplicates).
  const std::vector<Entry>& Entries() const;
  // Absent when the key is missing.
  const ContentNode* Find(std::string_view key) const;
  void Set(std::string key, ContentNode value);
  // Appends without looking for the key: for readers that have made sure it is new.
  void AddEntry(std::string key, ContentNode value);
  // Gives back the room a list or map keeps for more items: for readers, once a node is complete.
  void ShrinkToFit();

  // For diagnostics: "file:line: message".
  ContentDiagnostic Problem(std::string message) const;

 private:
  // Only what the kind holds, and the position unpacked, so that a node is 64 bytes and a big
  // file costs a small multiple of its text.
  std::variant<std::monostate, std::string, std::vector<ContentNode>, std::vector<Entry>> value_;
  std::shared_ptr<const std::string> file_;
  int line_ = 0;
  Kind kind_ = Kind::Null;
  bool quoted_ = false;
};

}  // namespace engine
