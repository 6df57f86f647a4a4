#include "engine/content/ContentNode.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {

std::string ContentDiagnostic::ToString() const {
  return (file.empty() ? std::string("<content>") : file) + ":" + std::to_string(line) + ": " + message;
}

namespace {
std::string JoinDiagnostics(const std::vector<ContentDiagnostic>& diagnostics) {
  std::string text;
  for (const auto& d : diagnostics) {
    if (!text.empty()) text += "\n";
    text += d.ToString();
  }
  return text;
}
}  // namespace

ContentError::ContentError(std::vector<ContentDiagnostic> diagnostics)
    : std::runtime_error(JoinDiagnostics(diagnostics)), diagnostics_(std::move(diagnostics)) {}

ContentNode ContentNode::MakeScalar(std::string value, bool quoted, SourcePosition at) {
  ContentNode n;
  n.kind_ = Kind::Scalar;
  n.scalar_ = std::move(value);
  n.quoted_ = quoted;
  n.position_ = std::move(at);
  return n;
}

ContentNode ContentNode::MakeSequence(SourcePosition at) {
  ContentNode n;
  n.kind_ = Kind::Sequence;
  n.position_ = std::move(at);
  return n;
}

ContentNode ContentNode::MakeMap(SourcePosition at) {
  ContentNode n;
  n.kind_ = Kind::Map;
  n.position_ = std::move(at);
  return n;
}

ContentNode ContentNode::MakeNull(SourcePosition at) {
  ContentNode n;
  n.position_ = std::move(at);
  return n;
}

std::string_view ContentNode::KindName() const {
  switch (kind_) {
    case Kind::Null: return "nothing";
    case Kind::Scalar: return "a value";
    case Kind::Sequence: return "a list";
    case Kind::Map: return "a map";
  }
  return "?";
}

std::optional<bool> ContentNode::AsBool() const {
  if (kind_ != Kind::Scalar || quoted_) return std::nullopt;
  if (scalar_ == "true") return true;
  if (scalar_ == "false") return false;
  return std::nullopt;
}

std::optional<int64_t> ContentNode::AsInt() const {
  if (kind_ != Kind::Scalar || quoted_ || scalar_.empty()) return std::nullopt;
  int64_t value = 0;
  const char* begin = scalar_.data();
  const char* end = begin + scalar_.size();
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ContentNode::AsNumber() const {
  if (kind_ != Kind::Scalar || quoted_ || scalar_.empty()) return std::nullopt;
  // strtod accepts the forms content uses (1, -2.5, 1e3) and is locale-independent for "C".
  char* end = nullptr;
  const double value = std::strtod(scalar_.c_str(), &end);
  if (end != scalar_.c_str() + scalar_.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

const ContentNode* ContentNode::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_) {
    if (k == key) return &v;
  }
  return nullptr;
}

void ContentNode::Set(std::string key, ContentNode value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(value));
}

ContentDiagnostic ContentNode::Problem(std::string message) const {
  return ContentDiagnostic{position_.FileName(), position_.line, std::move(message)};
}

}  // namespace engine
