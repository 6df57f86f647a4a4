#include <gtest/gtest.h>

#include "engine/core/CaseFolding.h"

namespace {

TEST(CaseFoldingTest, NamesMatchIgnoringTheCaseOfAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Gameplay", "GamePlay", true},
      {"Level_Selection", "level_selection", true},
      {"", "", true},
      {"Gameplay", "Gameplay2", false},  // a prefix is not a match
      {"Main Menu", "Main_Menu", false},
      {"[", "{", false},                  // 0x5B and 0x7B differ by the case bit but are not letters
      {"\xC3\x89", "\xC3\xA9", false},    // UTF-8 letters other than ASCII are compared as bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(engine::ToLower(c.a) == engine::ToLower(c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
