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

ContentNode ContentNode::MakeNull(SourcePosition at) {
  ContentNode n;
  n.file_ = std::move(at.file);
  n.line_ = at.line;
  return n;
}

ContentNode ContentNode::MakeScalar(std::string value, bool quoted, SourcePosition at) {
  ContentNode n = MakeNull(std::move(at));
  n.kind_ = Kind::Scalar;
  n.value_ = std::move(value);
  n.quoted_ = quoted;
  return n;
}

ContentNode ContentNode::MakeSequence(SourcePosition at) {
  ContentNode n = MakeNull(std::move(at));
  n.kind_ = Kind::Sequence;
  n.value_ = std::vector<ContentNode>();
  return n;
}

ContentNode ContentNode::MakeMap(SourcePosition at) {
  ContentNode n = MakeNull(std::move(at));
  n.kind_ = Kind::Map;
  n.value_ = std::vector<Entry>();
  return n;
}

const std::string& ContentNode::Scalar() const {
  static const std::string kNone;
  const auto* text = std::get_if<std::string>(&value_);
  return text ? *text : kNone;
}

const std::vector<ContentNode>& ContentNode::Items() const {
  static const std::vector<ContentNode> kNone;
  const auto* items = std::get_if<std::vector<ContentNode>>(&value_);
  return items ? *items : kNone;
}

const std::vector<ContentNode::Entry>& ContentNode::Entries() const {
  static const std::vector<Entry> kNone;
  const auto* entries = std::get_if<std::vector<Entry>>(&value_);
  return entries ? *entries : kNone;
}

void ContentNode::Append(ContentNode item) {
  if (kind_ != Kind::Sequence) return;
  std::get<std::vector<ContentNode>>(value_).push_back(std::move(item));
}

void ContentNode::AddEntry(std::string key, ContentNode value) {
  if (kind_ != Kind::Map) return;
  std::get<std::vector<Entry>>(value_).emplace_back(std::move(key), std::move(value));
}

void ContentNode::ShrinkToFit() {
  if (auto* items = std::get_if<std::vector<ContentNode>>(&value_)) items->shrink_to_fit();
  if (auto* entries = std::get_if<std::vector<Entry>>(&value_)) entries->shrink_to_fit();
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
  if (Scalar() == "true") return true;
  if (Scalar() == "false") return false;
  return std::nullopt;
}

std::optional<int64_t> ContentNode::AsInt() const {
  const std::string& text = Scalar();
  if (kind_ != Kind::Scalar || quoted_ || text.empty()) return std::nullopt;
  int64_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> ContentNode::AsNumber() const {
  const std::string& text = Scalar();
  if (kind_ != Kind::Scalar || quoted_ || text.empty()) return std::nullopt;
  // strtod accepts the forms content uses (1, -2.5, 1e3) and is locale-independent for "C".
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

const ContentNode* ContentNode::Find(std::string_view key) const {
  for (const auto& [k, v] : Entries()) {
    if (k == key) return &v;
  }
  return nullptr;
}

void ContentNode::Set(std::string key, ContentNode value) {
  auto* entries = std::get_if<std::vector<Entry>>(&value_);
  if (!entries) return;
  for (auto& [k, v] : *entries) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries->emplace_back(std::move(key), std::move(value));
}

ContentDiagnostic ContentNode::Problem(std::string message) const {
  return ContentDiagnostic{Position().FileName(), line_, std::move(message)};
}

}  // namespace engine
