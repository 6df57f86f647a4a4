#pragma once
// Tag matching of the trigger zones: every entry of the list equal to the other collider's tag
// runs the body once, so a tag listed twice runs it twice and an empty list runs nothing.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace game {

inline std::vector<std::string> DefaultTriggerTags() { return {"Player"}; }

template <class Body>
void ForEachMatchingTag(const std::vector<std::string>& tags, const engine::Collider& other, Body&& body) {
  for (const std::string& tag : tags) {
    if (other.CompareTag(tag)) body();
  }
}

// Whether `other`'s object carries `tag`.
inline bool CheckTags(const engine::Collider& other, const std::string& tag) { return other.CompareTag(tag); }

}  // namespace game
