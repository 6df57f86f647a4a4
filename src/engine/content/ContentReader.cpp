#include "engine/content/ContentReader.h"

#include <fstream>
#include <sstream>
#include <yaml-cpp/yaml.h>

namespace engine {
namespace {

class Converter {
 public:
  explicit Converter(std::shared_ptr<const std::string> file) : file_(std::move(file)) {}

  ContentNode Convert(const YAML::Node& node) {
    const SourcePosition at{file_, node.Mark().line + 1, node.Mark().column + 1};
    switch (node.Type()) {
      case YAML::NodeType::Scalar:
        // yaml-cpp tags quoted scalars "!" and plain ones "?".
        return ContentNode::MakeScalar(node.Scalar(), node.Tag() == "!", at);
      case YAML::NodeType::Sequence: {
        ContentNode seq = ContentNode::MakeSequence(at);
        for (const auto& item : node) seq.Append(Convert(item));
        return seq;
      }
      case YAML::NodeType::Map: {
        ContentNode map = ContentNode::MakeMap(at);
        for (const auto& kv : node) {
          const std::string key = kv.first.Scalar();
          if (map.Find(key)) {
            problems_.push_back({*file_, kv.first.Mark().line + 1, "duplicate key '" + key + "'"});
            continue;
          }
          map.Set(key, Convert(kv.second));
        }
        return map;
      }
      case YAML::NodeType::Null:
      case YAML::NodeType::Undefined: return ContentNode::MakeNull(at);
    }
    return ContentNode::MakeNull(at);
  }

  std::vector<ContentDiagnostic>& Problems() { return problems_; }

 private:
  std::shared_ptr<const std::string> file_;
  std::vector<ContentDiagnostic> problems_;
};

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

}  // namespace

ContentNode ContentReader::ReadText(std::string_view text, std::string fileName) {
  auto file = std::make_shared<const std::string>(std::move(fileName));
  if (const int line = UnterminatedQuoteLine(text)) {
    throw ContentError({{*file, line, "quoted string is never closed"}});
  }
  YAML::Node root;
  try {
    root = YAML::Load(std::string(text));
  } catch (const YAML::Exception& e) {
    throw ContentError({{*file, e.mark.line + 1, "YAML syntax: " + e.msg}});
  }
  Converter converter(file);
  ContentNode node = converter.Convert(root);
  if (!converter.Problems().empty()) throw ContentError(std::move(converter.Problems()));
  return node;
}

ContentNode ContentReader::ReadFile(const std::filesystem::path& path, std::string displayName) {
  if (displayName.empty()) displayName = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError({{displayName, 0, "cannot open file"}});
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ReadText(buffer.str(), std::move(displayName));
}

}  // namespace engine
