#include <gtest/gtest.h>

#include <stdexcept>

#include "game/hub/CallbackList.h"
#include "engine/core/SceneGraph.h"
#include "support/WorldFixture.h"

namespace {

using game::CallbackList;

struct Ticker : engine::Component {
  std::string name;
  std::vector<std::string>* calls = nullptr;
  std::function<void()> during;
  void Tick() {
    calls->push_back(name);
    if (during) during();
  }
  void Other() { calls->push_back(name + ".Other"); }
};

class CallbackListTest : public testing_support::WorldFixture {
 protected:
  Ticker& Make(const std::string& name) {
    auto& t = *Graph().CreateObject(name).AddComponent<Ticker>();
    t.name = name;
    t.calls = &calls;
    return t;
  }
  std::vector<std::string> Pass() {
    calls.clear();
    list.Invoke();
    return calls;
  }
  CallbackList list;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(CallbackListTest, AddAppendsEvenDuplicatesAndRemoveTakesTheLastEqualPair) {
  Ticker& a = Make("a");
  Ticker& b = Make("b");
  list.Add<&Ticker::Tick>(&a);
  list.Add<&Ticker::Tick>(&b);
  list.Add<&Ticker::Tick>(&a);
  list.Add<&Ticker::Other>(&a);
  EXPECT_EQ(Pass(), (Calls{"a", "b", "a", "a.Other"}));
  list.Remove<&Ticker::Tick>(&a);
  EXPECT_EQ(Pass(), (Calls{"a", "b", "a.Other"}));
  list.Remove<&Ticker::Other>(&b);  // not present: unchanged
  EXPECT_EQ(list.Count(), 3u);
  list.Remove<&Ticker::Tick>(&a);
  list.Remove<&Ticker::Tick>(&b);
  list.Remove<&Ticker::Other>(&a);
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(Pass().empty());
}

TEST_F(CallbackListTest, ChangesDuringAPassTakeEffectFromTheNextPass) {
  Ticker& a = Make("a");
  Ticker& b = Make("b");
  Ticker& c = Make("c");
  list.Add<&Ticker::Tick>(&a);
  list.Add<&Ticker::Tick>(&b);
  // a removes itself and the later b, and adds c: this pass still runs a and b, not c.
  a.during = [&] {
    list.Remove<&Ticker::Tick>(&a);
    list.Remove<&Ticker::Tick>(&b);
    list.Add<&Ticker::Tick>(&c);
  };
  EXPECT_EQ(Pass(), (Calls{"a", "b"}));
  EXPECT_EQ(Pass(), (Calls{"c"}));
}

TEST_F(CallbackListTest, RemovalDuringAPassSeesAdditionsMadeBeforeIt) {
  Ticker& a = Make("a");
  Ticker& b = Make("b");
  list.Add<&Ticker::Tick>(&a);
  bool once = true;
  a.during = [&] {
    if (!once) return;
    once = false;
    list.Add<&Ticker::Tick>(&b);
    list.Remove<&Ticker::Tick>(&b);
  };
  Pass();
  EXPECT_EQ(Pass(), (Calls{"a"}));
}

TEST_F(CallbackListTest, DestroyedTargetsAreSkippedAndAFailingEntryDoesNotStopThePass) {
  Ticker& a = Make("a");
  Ticker& b = Make("b");
  Ticker& c = Make("c");
  list.Add<&Ticker::Tick>(&a);
  list.Add<&Ticker::Tick>(&b);
  list.Add<&Ticker::Tick>(&c);
  Graph().DestroyImmediate(a.GetGameObject());
  b.during = [] { throw std::runtime_error("broken"); };
  EXPECT_EQ(Pass(), (Calls{"b", "c"}));
  EXPECT_TRUE(log_.Contains("A registered callback failed: broken", engine::LogLevel::Error));
}

}  // namespace
