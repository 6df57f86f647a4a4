#include "engine/content/ContentDocument.h"

#include <algorithm>

namespace engine {
namespace {
// Blocks start small, for the many small files, and grow with the document up to a size past
// which a block's unused tail is a small share of the whole.
constexpr size_t kFirstBlockBytes = size_t{4} << 10;
constexpr size_t kLargestBlockBytes = size_t{1} << 20;
}  // namespace

void* ContentDocument::Allocate(size_t bytes, size_t align) {
  auto aligned = [&] {
    const auto address = reinterpret_cast<uintptr_t>(next_);
    return static_cast<size_t>((align - address % align) % align);
  };
  if (next_ == nullptr || aligned() + bytes > left_) {
    const size_t grown = blocks_.empty() ? kFirstBlockBytes : std::min(bytes_ * 2, kLargestBlockBytes);
    const size_t size = std::max(grown, bytes + align);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
    bytes_ += size;
  }
  const size_t skip = aligned();
  std::byte* at = next_ + skip;
  next_ = at + bytes;
  left_ -= skip + bytes;
  return at;
}

ContentNode ContentDocument::Scalar(std::string_view text, bool quoted, SourcePosition at) {
  ContentNode node = ContentNode::MakeScalar({}, quoted, at);
  const bool isLong = text.size() > ContentNode::kInlineBytes;
  node.StoreText(text, isLong ? static_cast<char*>(Allocate(text.size(), 1)) : nullptr);
  return node;
}

ContentNode* ContentDocument::MoveIn(std::span<ContentNode> children) {
  if (children.empty()) return nullptr;
  auto* stored = static_cast<ContentNode*>(Allocate(children.size_bytes(), alignof(ContentNode)));
  // The document never runs its nodes' destructors, which is right because no node it holds
  // owns anything: each was made by this document or is an empty one.
  std::uninitialized_move(children.begin(), children.end(), stored);
  return stored;
}

ContentNode ContentDocument::Sequence(std::span<ContentNode> children, SourcePosition at) {
  ContentNode node = ContentNode::MakeSequence(at);
  node.items_ = MoveIn(children);
  node.size_ = static_cast<uint32_t>(children.size());
  return node;
}

ContentNode ContentDocument::Map(std::span<ContentNode> children, std::span<const uint32_t> keys, SourcePosition at) {
  for (size_t i = 0; i < children.size(); ++i) children[i].key_ = keys[i];
  ContentNode node = ContentNode::MakeMap(at);
  node.items_ = MoveIn(children);
  node.size_ = static_cast<uint32_t>(children.size());
  return node;
}

void ContentDocument::SetRoot(ContentNode root) { root_ = std::move(root); }

ContentDocument::ContentDocument(ContentDocument&& other) noexcept
    : blocks_(std::move(other.blocks_)), next_(other.next_), left_(other.left_), bytes_(other.bytes_),
      keys_(std::move(other.keys_)), root_(std::move(other.root_)) {
  other.next_ = nullptr;
  other.left_ = other.bytes_ = 0;
  other.keys_.clear();
}

ContentDocument& ContentDocument::operator=(ContentDocument&& other) noexcept {
  if (this != &other) {
    this->~ContentDocument();
    new (this) ContentDocument(std::move(other));
  }
  return *this;
}

ContentDocument::~ContentDocument() {
  root_ = ContentNode();  // before the keys and blocks it may use
  for (const auto& [text, key] : keys_) ContentNode::ReleaseKey(key);
}

uint32_t ContentDocument::KeyNumber(std::string_view key) {
  if (auto it = keys_.find(key); it != keys_.end()) return it->second;
  const uint32_t number = ContentNode::HoldKey(key);
  keys_.emplace(ContentNode::KeyText(number), number);
  return number;
}

std::string_view ContentDocument::KeyText(uint32_t number) { return ContentNode::KeyText(number); }

}  // namespace engine
