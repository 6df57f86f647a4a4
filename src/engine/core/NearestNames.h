#pragma once
// NearestNames: the "did you mean" of every unknown-name message. A known name is close to a
// mistyped one when their edit distance, ignoring letter case and counting a swap of two
// neighbours as one edit, is at most max(2, length / 3) of the mistyped name and less than its
// length (a name replaced letter for letter is no typo of it).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The known names closest to `name`, nearest first (ties in the order given), at most three.
std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& known);

// " (did you mean 'A'?)", " (did you mean 'A' or 'B'?)"; empty when no known name is close.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& known);

}  // namespace engine
