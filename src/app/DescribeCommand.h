#pragma once
// `wardrounds describe [TYPE] [--markdown]`: the component reference for level designers, read
// from the reflection registry. Without TYPE: every component type by folder with its purpose;
// with TYPE: its fields (type, unit, default, range, meaning) and operations (argument, meaning)
// in declaration order. --markdown writes the whole reference as docs/components.md holds it.

#include <cstdio>
#include <string>
#include <vector>

namespace engine {
class TypeInfo;
}

namespace app {

struct DescribeRequest {
  std::string type;  // empty: every type
  bool markdown = false;
};

// The types designers place or call, by name: everything registered from src/, not the probes
// that tests register. The reference and the schema both list these.
std::vector<const engine::TypeInfo*> ReferenceTypes();

// 0, or 1 (with a message on `err`) for an unknown type.
int Describe(const DescribeRequest& request, std::FILE* out, std::FILE* err);

// The whole reference as markdown: what `describe --markdown` writes.
std::string ComponentsMarkdown();

}  // namespace app
