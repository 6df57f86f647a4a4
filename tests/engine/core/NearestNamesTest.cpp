#include "engine/core/NearestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kKnown = {"TimerText", "Events", "FocusPoint", "foucsAuto", "TriggerTags",
                                         "OnTriggerEnterEvent", "OnTriggerExitEvent", "Activity", "Cash"};

TEST(NearestNames, SuggestsCloseNamesIgnoringCaseAndOnlyWhenClose) {
  struct Case {
    const char* typed;
    const char* suggestion;
  };
  const Case cases[] = {
      {"TimerTxt", " (did you mean 'TimerText'?)"},            // a letter dropped
      {"timertext", " (did you mean 'TimerText'?)"},           // case only
      {"TimerTetx", " (did you mean 'TimerText'?)"},           // two letters swapped: one edit
      {"Evnets", " (did you mean 'Events'?)"},
      {"focusAuto", " (did you mean 'foucsAuto'?)"},           // the field's own spelling
      {"OnTriggerEnterEvnt", " (did you mean 'OnTriggerEnterEvent' or 'OnTriggerExitEvent'?)"},
      {"Csh", " (did you mean 'Cash'?)"},                      // short names allow two edits
      {"Speed", ""},                                           // nothing close
      {"Timer", ""},                                           // a prefix is not close enough
      {"W", ""},                                               // no letter in common with X, Y or Z
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::DidYouMean(c.typed, kKnown), c.suggestion) << c.typed;
}

TEST(NearestNames, AtMostThreeNearestFirstWithoutDuplicates) {
  const std::vector<std::string> known = {"Abcd", "Abce", "Abc", "Abcf", "Abc", "Abcg"};
  EXPECT_EQ(engine::NearestNames("Abc_", known), (std::vector<std::string>{"Abcd", "Abce", "Abc"}));
  EXPECT_EQ(engine::NearestNames("Abcx", {"Abcde", "Abcd"}), (std::vector<std::string>{"Abcd", "Abcde"}));
  EXPECT_TRUE(engine::NearestNames("Abc", {"Abc"}).empty());  // the name itself is no suggestion
}

}  // namespace
