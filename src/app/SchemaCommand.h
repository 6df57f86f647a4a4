#pragma once
// `wardrounds schema`: a JSON Schema (draft 2020-12) for scene and prefab files, built from the
// reflection registry: object keys, every component type with its fields' shapes, enum names,
// and the Type.Operation names an event-list call may name. Editors with a YAML language server
// use it for completion and checks (docs/playing.md).

#include <cstdio>
#include <string>

namespace app {

// The schema as indented JSON text.
std::string SceneSchema();

int Schema(std::FILE* out);

}  // namespace app
