/*
 * Moves whole sets of fields between content maps and type-erased instances, leaving each value's
 * conversion to the functions stored in its FieldInfo.
 */
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

#include "engine/core/NearestNames.h"

namespace engine {

// Fields absent from the map keep the value they already have. An unknown key is reported and
// skipped, and the rest still load.
void ReadFields(const TypeInfo& info, void* self, const ContentNode& map, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
  for (const auto& [key, value] : map.Entries()) {
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
    const FieldInfo* field = info.FindField(key);
    if (!field) {
      ctx.Error(value, "unknown field '" + std::string(key) + "'" + DidYouMean(key, info.FieldNames()));
      continue;
    }
    FieldScope scope(ctx, std::string(key));
    field->read(self, value, ctx);
  }
}

ContentNode WriteFields(const TypeInfo& info, const void* self) {
  ContentNode map = ContentNode::MakeMap({});
  for (const FieldInfo& f : info.Fields()) map.Set(f.name, f.write(self));
  return map;
}

}  // namespace engine
