#pragma once
// ContentDocument: one parsed content file. It holds every node of the file, their text and their
// children in a few large blocks (an arena), so that a file of millions of nodes costs a few
// allocations and no per-node bookkeeping. Nodes are read through Root() and stay valid while the
// document lives; a copy of any of them is a node of its own, independent of the document.

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentNode.h"

namespace engine {

class ContentDocument {
 public:
  ContentDocument() = default;
  ContentDocument(ContentDocument&& other) noexcept;
  ContentDocument& operator=(ContentDocument&& other) noexcept;
  ~ContentDocument();

  const ContentNode& Root() const { return root_; }
  // Bytes the document holds for its nodes and text.
  size_t Bytes() const { return bytes_; }

  // For readers building the document, leaves first.
  ContentNode Scalar(std::string_view text, bool quoted, SourcePosition at);
  // A list or a map of `children`, which are moved into the document. For a map, each child's
  // key is `keys[i]` (a key number from ContentNode's key table).
  ContentNode Sequence(std::span<ContentNode> children, SourcePosition at);
  ContentNode Map(std::span<ContentNode> children, std::span<const uint32_t> keys, SourcePosition at);
  void SetRoot(ContentNode root);
  // The number for a map key, as Map wants it (the document holds the key while it lives), and
  // back.
  uint32_t KeyNumber(std::string_view key);
  static std::string_view KeyText(uint32_t number);

 private:
  void* Allocate(size_t bytes, size_t align);
  ContentNode* MoveIn(std::span<ContentNode> children);

  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  size_t left_ = 0;
  size_t bytes_ = 0;
  // The keys it holds, by their text (which the key table keeps while they are held).
  std::unordered_map<std::string_view, uint32_t> keys_;
  ContentNode root_;
};

}  // namespace engine
