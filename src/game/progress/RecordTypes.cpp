/*
 * Makes a new string object on each call, and compares strings by text rather than identity.
 */
#include "game/progress/RecordTypes.h"

namespace game {

SharedString MakeString(std::string_view text) { return std::make_shared<const std::string>(text); }

bool SameValue(const SharedString& a, const SharedString& b) {
  return a && b ? *a == *b : !a && !b;
}

}  // namespace game
