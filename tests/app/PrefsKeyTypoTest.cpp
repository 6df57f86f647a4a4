#include <gtest/gtest.h>

#include <string>

#include "app/PrefsCommand.h"
#include "support/WorldFixture.h"

namespace {

// What one `prefs` run wrote to stderr.
std::string Stderr(const app::PrefsRequest& request) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Prefs(request), 0);
  return testing::internal::GetCapturedStderr();
}

TEST(PrefsCommand, AKeyNeitherTheGameNorTheStoreKnowsNamesTheNearestButIsStillRead) {
  testing_support::TempDir data;
  // A forced write of a key the game never reads makes it the store's.
  app::PrefsRequest set{app::PrefsRequest::Action::Set, data.Path().string(), "UnLocked_Activty", 4, true};
  EXPECT_EQ(Stderr(set), "");

  // Once written, the key is the store's: no warning, and it is a suggestion of its own.
  app::PrefsRequest get{app::PrefsRequest::Action::Get, data.Path().string(), "UnLocked_Activty", 0};
  EXPECT_EQ(Stderr(get), "");
  get.key = "unlocked_activity";
  EXPECT_EQ(Stderr(get), "wardrounds prefs: unknown key 'unlocked_activity' (did you mean 'UnLocked_Activity' or "
                         "'UnLocked_Activty'?)\n");
  // Known keys and names close to nothing pass silently.
  get.key = "Activity";
  EXPECT_EQ(Stderr(get), "");
  get.key = "CustomDesignerFlag";
  EXPECT_EQ(Stderr(get), "");
}

}  // namespace
