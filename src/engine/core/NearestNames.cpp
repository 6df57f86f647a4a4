/*
 * Picks the known names closest to a mistyped one by edit distance between their lowered forms,
 * and words them as a hint to append to a message. The hint is empty when nothing is close enough.
 */
#include "engine/core/NearestNames.h"

#include <algorithm>
#include <utility>

#include "engine/core/CaseFolding.h"

namespace engine {
namespace {

constexpr size_t kMaxSuggestions = 3;

// Optimal string alignment distance of two lowered names.
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Two swapped neighbours count as one edit: "paly" to "play" is 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::vector<std::string> NearestNames(std::string_view name, const std::vector<std::string>& known) {
  const std::string lowered = ToLower(name);
  // Names of up to 8 characters allow 2 edits; one of 12 allows 4.
  const size_t limit = std::max<size_t>(2, name.size() / 3);
  std::vector<std::pair<size_t, const std::string*>> close;
  for (const std::string& candidate : known) {
    if (candidate == name) continue;
    const bool seen = std::any_of(close.begin(), close.end(), [&](const auto& c) { return *c.second == candidate; });
    if (seen) continue;
    const size_t distance = Distance(lowered, ToLower(candidate));
    // The second test stops short names matching everything: one character matches only at
    // distance 0, a difference of case, and an empty name never.
    if (distance <= limit && distance < name.size()) close.emplace_back(distance, &candidate);
  }
  // Stable, so equally close names keep their order in `known`.
  std::stable_sort(close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nearest;
  for (size_t i = 0; i < close.size() && i < kMaxSuggestions; ++i) nearest.push_back(*close[i].second);
  return nearest;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& known) {
  const std::vector<std::string> nearest = NearestNames(name, known);
  if (nearest.empty()) return {};
  std::string text = " (did you mean ";
  for (size_t i = 0; i < nearest.size(); ++i) {
    // Three names read "'a', 'b' or 'c'".
    if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
    text += "'" + nearest[i] + "'";
  }
  return text + "?)";
}

}  // namespace engine
