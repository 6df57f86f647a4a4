#include "engine/content/ContentReader.h"

#include <yaml.h>

#include <algorithm>
#include <fstream>
#include <unordered_set>

namespace engine {
namespace {

[[noreturn]] void Refuse(const std::string& file, int line, std::string message) {
  throw ContentError({{file, line, std::move(message)}});
}

// Builds the document straight from the parser's events: no tree of the YAML library's own is
// ever made, and an alias is refused where it stands instead of being expanded. A list or map
// gathers its children on a stack of levels that keep their room, and moves them into the
// document, all in one block, when it closes.
class TreeBuilder final {
 public:
  TreeBuilder(ContentDocument& document, uint32_t file, const std::string& fileName)
      : document_(document), file_(file), fileName_(fileName) {}

  std::vector<ContentDiagnostic>& Problems() { return problems_; }

  void On(const yaml_event_t& event) {
    const int line = static_cast<int>(event.start_mark.line) + 1;
    switch (event.type) {
      case YAML_DOCUMENT_START_EVENT:
        if (documents_++ > 0) Refuse(fileName_, line, "a second YAML document ('---'); a content file holds one document");
        break;
      case YAML_ALIAS_EVENT:
        Refuse(fileName_, line, "aliases are not allowed in content; use a prefab");
      case YAML_SCALAR_EVENT:
        OnScalar(event, line);
        break;
      case YAML_SEQUENCE_START_EVENT:
        Push(ContentNode::Kind::Sequence, line);
        break;
      case YAML_MAPPING_START_EVENT:
        Push(ContentNode::Kind::Map, line);
        break;
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT:
        Pop();
        break;
      default:
        break;
    }
  }

 private:
  struct Level {
    bool map = false;
    int line = 0;
    std::vector<ContentNode> children;
    std::vector<uint32_t> keys;  // a map's, one per child
    uint32_t key = 0;            // the key whose value comes next, in a map
    int keyLine = 0;
    bool haveKey = false;
    std::unordered_set<uint32_t> keySet;  // a big map's keys, for the duplicate check
  };
  // Past this many entries a map keeps its keys in a set: a scan per key would make a map of many
  // keys cost their square.
  static constexpr size_t kScanLimit = 16;

  // The words a plain scalar spells null with; a quoted one is always a string.
  static bool IsNull(std::string_view plain) {
    return plain.empty() || plain == "~" || plain == "null" || plain == "Null" || plain == "NULL";
  }
  void OnScalar(const yaml_event_t& event, int line) {
    const auto& scalar = event.data.scalar;
    const std::string_view value(reinterpret_cast<const char*>(scalar.value), scalar.length);
    const bool plain = scalar.style == YAML_PLAIN_SCALAR_STYLE;
    if (ExpectingKey()) {
      if (plain && IsNull(value)) Refuse(fileName_, line, "a map key must be a name, found nothing");
      Level& map = Top();
      map.key = document_.KeyNumber(value);
      map.keyLine = line;
      map.haveKey = true;
      return;
    }
    if (plain && IsNull(value)) {
      Add(ContentNode::MakeNull(At(line)));
    } else {
      Add(document_.Scalar(value, !plain, At(line)));
    }
  }

  SourcePosition At(int line) const { return {file_, line}; }
  Level& Top() { return levels_[depth_ - 1]; }
  bool ExpectingKey() { return depth_ > 0 && Top().map && !Top().haveKey; }

  void Push(ContentNode::Kind kind, int line) {
    if (ExpectingKey()) Refuse(fileName_, line, "a map key must be a name, found a list or a map");
    if (depth_ >= ContentReader::kMaxDepth) {
      Refuse(fileName_, line,
             "lists and maps nest more than " + std::to_string(ContentReader::kMaxDepth) + " deep; flatten the file");
    }
    if (depth_ == levels_.size()) levels_.emplace_back();
    Level& level = levels_[depth_++];
    level.map = kind == ContentNode::Kind::Map;
    level.line = line;
    level.haveKey = false;
  }
  void Pop() {
    Level& level = Top();
    ContentNode node = level.map ? document_.Map(level.children, level.keys, At(level.line))
                                 : document_.Sequence(level.children, At(level.line));
    level.children.clear();
    level.keys.clear();
    level.keySet.clear();
    --depth_;
    Add(std::move(node));
  }
  void Add(ContentNode node) {
    if (depth_ == 0) {
      document_.SetRoot(std::move(node));
      return;
    }
    Level& parent = Top();
    if (!parent.map) {
      parent.children.push_back(std::move(node));
      return;
    }
    parent.haveKey = false;
    if (IsDuplicate(parent)) {
      problems_.push_back({fileName_, parent.keyLine,
                           "duplicate key '" + std::string(ContentDocument::KeyText(parent.key)) + "'"});
      return;
    }
    parent.children.push_back(std::move(node));
    parent.keys.push_back(parent.key);
  }
  static bool IsDuplicate(Level& map) {
    if (map.keys.size() < kScanLimit) return std::find(map.keys.begin(), map.keys.end(), map.key) != map.keys.end();
    if (map.keySet.empty()) map.keySet.insert(map.keys.begin(), map.keys.end());
    return !map.keySet.insert(map.key).second;
  }

  ContentDocument& document_;
  uint32_t file_;
  const std::string& fileName_;
  std::vector<Level> levels_;
  size_t depth_ = 0;
  int documents_ = 0;
  std::vector<ContentDiagnostic> problems_;
};

// The line of the first byte that does not belong to well-formed UTF-8, or 0.
int InvalidUtf8Line(std::string_view text) {
  int line = 1;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') ++line;
    if (c < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07;
    } else {
      return line;
    }
    if (i + length > text.size()) return line;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return line;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return line;
    i += length;
  }
  return 0;
}

// The line of a quoted scalar still open at the end of the text, or 0. A quote opens a scalar only
// where a value starts (line start, after ':', '-', '[', '{' or ','), so apostrophes inside plain
// text do not count.
int UnterminatedQuoteLine(std::string_view text) {
  char open = 0;
  int line = 1, openLine = 0;
  char lastSignificant = '\n';
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (open) {
      if (c == '\n') ++line;
      if (open == '"' && c == '\\') {
        ++i;
      } else if (c == open) {
        if (open == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
          ++i;
        } else {
          open = 0;
          lastSignificant = c;
        }
      }
      continue;
    }
    if (c == '\n') {
      ++line;
      lastSignificant = '\n';
      continue;
    }
    if (c == ' ' || c == '\t') continue;
    if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n')) {
      while (i < text.size() && text[i] != '\n') ++i;
      --i;
      continue;
    }
    if ((c == '"' || c == '\'') && std::string_view("\n:-[{,").find(lastSignificant) != std::string_view::npos) {
      open = c;
      openLine = line;
      continue;
    }
    lastSignificant = c;
  }
  return open ? openLine : 0;
}

// Owns a libyaml parser reading the text where it lies, and its current event.
class Parser {
 public:
  explicit Parser(std::string_view text) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  ~Parser() {
    if (haveEvent_) yaml_event_delete(&event_);
    yaml_parser_delete(&parser_);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The next event, or nullptr at the end of the stream. Throws on a syntax error.
  const yaml_event_t* Next(const std::string& file) {
    if (haveEvent_) yaml_event_delete(&event_);
    haveEvent_ = yaml_parser_parse(&parser_, &event_) != 0;
    if (!haveEvent_) RefuseSyntax(file);
    return event_.type == YAML_STREAM_END_EVENT ? nullptr : &event_;
  }

 private:
  [[noreturn]] void RefuseSyntax(const std::string& file) const {
    std::string message = "YAML syntax: ";
    message += parser_.problem ? parser_.problem : "unreadable text";
    if (parser_.context) message += std::string(" ") + parser_.context;
    const bool haveContext = parser_.context && parser_.context_mark.line < parser_.problem_mark.line;
    if (haveContext) message += " (opened on line " + std::to_string(parser_.context_mark.line + 1) + ")";
    Refuse(file, static_cast<int>(parser_.problem_mark.line) + 1, std::move(message));
  }

  yaml_parser_t parser_{};
  yaml_event_t event_{};
  bool haveEvent_ = false;
};

std::string TooLarge(const std::string& what) {
  return what + "; a content file may hold at most " + std::to_string(ContentReader::kMaxFileBytes >> 20) +
         " MiB: split it (prefabs) or make it smaller";
}

}  // namespace

ContentDocument ContentReader::ReadText(std::string_view text, const std::string& fileName) {
  if (text.size() > kMaxFileBytes) Refuse(fileName, 0, TooLarge("the text is " + std::to_string(text.size()) + " bytes"));
  if (const int line = InvalidUtf8Line(text)) Refuse(fileName, line, "text is not valid UTF-8; save the file as UTF-8");
  if (const int line = UnterminatedQuoteLine(text)) Refuse(fileName, line, "quoted string is never closed");
  ContentDocument document;
  TreeBuilder builder(document, SourcePosition::In(fileName).file, fileName);
  Parser parser(text);
  while (const yaml_event_t* event = parser.Next(fileName)) builder.On(*event);
  if (!builder.Problems().empty()) throw ContentError(std::move(builder.Problems()));
  return document;
}

bool ContentReader::IsUtf8(std::string_view text) { return InvalidUtf8Line(text) == 0; }

ContentDocument ContentReader::ReadFile(const std::filesystem::path& path, std::string displayName) {
  if (displayName.empty()) displayName = path.string();
  std::error_code ec;
  const bool regular = std::filesystem::is_regular_file(path, ec);
  const uintmax_t size = regular ? std::filesystem::file_size(path, ec) : 0;
  if (regular && !ec && size > kMaxFileBytes) Refuse(displayName, 0, TooLarge("the file is " + std::to_string(size) + " bytes"));
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(displayName, 0, "cannot open file");
  // Read in pieces up to the limit: a device or a pipe has no size to check beforehand.
  std::string text;
  if (regular && !ec) text.reserve(static_cast<size_t>(size));
  char piece[64 * 1024];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    if (text.size() + static_cast<uintmax_t>(in.gcount()) > kMaxFileBytes) {
      Refuse(displayName, 0, TooLarge("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes"));
    }
    text.append(piece, static_cast<size_t>(in.gcount()));
  }
  return ReadText(text, displayName);
}

}  // namespace engine
