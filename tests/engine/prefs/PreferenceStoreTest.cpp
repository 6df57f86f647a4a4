// The contract every preference store keeps, run against both implementations.

#include <algorithm>
#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "ScratchDirectory.h"
#include "support/FailingPreferenceStore.h"

namespace engine {
namespace {

template <class Store>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  PreferenceStoreContract() { Reopen(); }

  // The SQLite store is closed and opened again on its file, so later reads see only what was
  // kept on disk; the memory store stays as it is.
  void Reopen() {
    if constexpr (std::is_same_v<Store, SqlitePreferenceStore>) {
      store_.reset();
      store_ = std::make_unique<SqlitePreferenceStore>(DataDirectory(scratch_.Path()));
    } else if (!store_) {
      store_ = std::make_unique<MemoryPreferenceStore>();
    }
  }

  wrtest::ScratchDirectory scratch_;
  std::unique_ptr<PreferenceStore> store_;
};

using Stores = ::testing::Types<MemoryPreferenceStore, SqlitePreferenceStore>;
TYPED_TEST_SUITE(PreferenceStoreContract, Stores);

TYPED_TEST(PreferenceStoreContract, AbsentKeysReadTheDefault) {
  PreferenceStore& store = *this->store_;
  EXPECT_EQ(store.GetInt("Activity"), 0);
  EXPECT_EQ(store.GetInt("Activity", 7), 7);
  EXPECT_FALSE(store.HasKey("Activity"));
  EXPECT_TRUE(store.Keys().empty());
  store.DeleteKey("Activity");  // deleting what is absent is harmless
  EXPECT_TRUE(store.Keys().empty());
}

TYPED_TEST(PreferenceStoreContract, WritesOverwriteAndDelete) {
  this->store_->SetInt("UnLocked_Activity", 3);
  this->store_->SetInt("UnLocked_Activity", 4);
  this->store_->SetInt("Low", INT_MIN);
  this->store_->SetInt("High", INT_MAX);
  this->store_->SetInt("Zero", 0);
  this->Reopen();
  PreferenceStore& kept = *this->store_;
  EXPECT_EQ(kept.GetInt("UnLocked_Activity"), 4);
  EXPECT_EQ(kept.GetInt("Low", 1), INT_MIN);
  EXPECT_EQ(kept.GetInt("High"), INT_MAX);
  EXPECT_EQ(kept.GetInt("Zero", 9), 0);  // a stored 0 is not an absent key
  EXPECT_TRUE(kept.HasKey("Zero"));
  EXPECT_EQ(kept.Keys(), (std::vector<std::string>{"High", "Low", "UnLocked_Activity", "Zero"}));

  kept.DeleteKey("Low");
  this->Reopen();
  EXPECT_FALSE(this->store_->HasKey("Low"));
  EXPECT_EQ(this->store_->GetInt("Low", 5), 5);
  this->store_->DeleteAll();
  this->Reopen();
  EXPECT_TRUE(this->store_->Keys().empty());
  EXPECT_EQ(this->store_->GetInt("High"), 0);
}

// Keys come from outside (the prefs command, save data, designers). Each must be stored as the
// exact bytes given and match only itself: no quoting slip, no LIKE wildcard, no statement
// smuggled in through a key.
TYPED_TEST(PreferenceStoreContract, KeysAreKeptVerbatim) {
  const std::vector<std::string> keys = {
      "plain",
      "",
      " spaced key ",
      "it's",
      "\"double\"",
      "x'); DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "%",
      "_",
      "?1",
      ":value",
      "back\\slash",
      "line\nbreak",
      "Station \xc3\xa9t\xc3\xa9 \xe2\x9c\x93",
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    this->store_->SetInt(keys[i], static_cast<int>(i) + 100);
  }
  this->Reopen();
  PreferenceStore& store = *this->store_;
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << "key " << keys[i];
  }
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(store.Keys(), sorted);
  EXPECT_FALSE(store.HasKey("plai_"));
  EXPECT_FALSE(store.HasKey("pl%"));
  store.DeleteKey("%");
  EXPECT_EQ(store.Keys().size(), keys.size() - 1);
  EXPECT_EQ(store.GetInt("_"), 108);
  EXPECT_EQ(store.GetInt(std::string_view{}), 101);  // a null view is the empty key
}

// A failing storage never reaches the caller: the store plays on from memory, keeps what it
// could still read, and reports the failure once however many calls follow.
TEST(PreferenceStoreFailure, PlaysOnInMemoryAndWarnsOnce) {
  using Failing = testing_support::FailingPreferenceStore::Failing;
  struct Case {
    Failing failing;
    std::vector<std::string> keysAfter;  // what survives from before the failure, plus "Written"
  };
  for (const Case& c : {Case{Failing::Writes, {"Activity", "Deleted", "Written"}},
                        Case{Failing::Everything, {"Written"}}}) {
    SCOPED_TRACE(c.failing == Failing::Writes ? "writes fail" : "everything fails");
    std::vector<std::string> warnings;
    testing_support::FailingPreferenceStore store([&](std::string_view w) { warnings.emplace_back(w); });
    EXPECT_TRUE(store.SetInt("Activity", 2));
    EXPECT_TRUE(store.SetInt("Deleted", 1));
    store.failing = c.failing;

    EXPECT_FALSE(store.SetInt("Written", 5));
    EXPECT_EQ(store.GetInt("Written"), 5) << "the value plays on in memory";
    EXPECT_EQ(store.GetInt("Activity", -1), c.failing == Failing::Writes ? 2 : -1);
    EXPECT_EQ(store.Keys(), c.keysAfter);
    EXPECT_FALSE(store.DeleteKey("Deleted"));
    EXPECT_FALSE(store.HasKey("Deleted"));
    EXPECT_FALSE(store.SetInt("Written", 6));
    EXPECT_EQ(store.GetInt("Written"), 6);
    EXPECT_TRUE(store.InMemoryOnly());

    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("disk full"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("not be kept"), std::string::npos) << warnings[0];

    EXPECT_FALSE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(warnings.size(), 1u);
  }
}

}  // namespace
}  // namespace engine
