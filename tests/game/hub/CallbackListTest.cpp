/*
 * Checks who gets called, and in what order, when callback lists are changed, hit by an exception
 * or left with destroyed targets. Ticker components write their names into one shared vector,
 * which serves as the record of a pass and has to be cleared before the next one. CallbackList is
 * tested alone first. After that, three small adapters give different list types the same Add,
 * Remove, Clear and Invoke, so that a single table of mid-pass changes can run against each of
 * them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/SceneGraph.h"
#include "engine/reflect/EventList.h"
#include "game/hub/CallbackList.h"
#include "support/WorldFixture.h"

namespace {

using game::CallbackList;

struct Ticker : engine::Component {
  std::string name;
  // Points at the fixture's vector. Make has to set it before the first call, because Tick and
  // Other use it without a null check.
  std::vector<std::string>* calls = nullptr;
  std::function<void()> during;  // runs once, in the first pass that calls Tick
  void Tick() {
    calls->push_back(name);
    // The exchange empties `during` before calling it, so the second pass of a test runs without
    // the change. The name is recorded first, so a ticker whose action throws still counts as
    // called.
    if (auto once = std::exchange(during, nullptr)) once();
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

// The list starts as a, b, a, a.Other. Removing a's Tick takes the third entry and leaves a, b,
// a.Other; taking the first would have left b, a, a.Other.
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
  // An entry matches only if target and method are both equal. Other is in the list for a, but not
  // for b.
  list.Remove<&Ticker::Other>(&b);  // not present: unchanged
  EXPECT_EQ(list.Count(), 3u);
  list.Remove<&Ticker::Tick>(&a);
  list.Remove<&Ticker::Tick>(&b);
  list.Remove<&Ticker::Other>(&a);
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(Pass().empty());
}

TEST_F(CallbackListTest, DestroyedTargetsAreSkippedAndAFailingEntryDoesNotStopThePass) {
  Ticker& a = Make("a");
  Ticker& b = Make("b");
  Ticker& c = Make("c");
  list.Add<&Ticker::Tick>(&a);
  list.Add<&Ticker::Tick>(&b);
  list.Add<&Ticker::Tick>(&c);
  // The entry for a is still registered when its object goes, so the pass itself has to skip it.
  // The reference `a` must not be used after this.
  Graph().DestroyImmediate(a.GetGameObject());
  b.during = [] { throw std::runtime_error("broken"); };
  EXPECT_EQ(Pass(), (Calls{"b", "c"}));
  EXPECT_TRUE(log_.Contains("A registered callback failed: broken", engine::LogLevel::Error));
}

// The rule every listener list keeps (engine/core/ListenerList.h), checked on each kind of list
// through the same table: a change made during a pass takes effect from the next pass, and every
// listener present at the start of a pass runs unless its owner has been destroyed.

struct HubList {
  CallbackList list;
  void Add(Ticker& t) { list.Add<&Ticker::Tick>(&t); }
  void Remove(Ticker& t) { list.Remove<&Ticker::Tick>(&t); }
  void Clear() { list.Clear(); }
  void Invoke() { list.Invoke(); }
};

struct EventListListeners {
  engine::EventList list;
  void Add(Ticker& t) { list.AddListener(&t, &Ticker::Tick); }
  void Remove(Ticker& t) { list.RemoveListener(&t, &Ticker::Tick); }
  void Clear() { list.RemoveAllListeners(); }
  void Invoke() { list.Invoke(); }
};

// As a slider's value listeners.
struct WidgetListeners {
  engine::ListenerList<float> list;
  // This list removes by id and not by target, so the adapter remembers the ids of each ticker,
  // newest last.
  std::map<const Ticker*, std::vector<engine::ListenerId>> ids;
  // The ticker is also passed as the listener's owner. That lets the list drop the call once the
  // owner is destroyed, which matters because the lambda holds only a reference.
  void Add(Ticker& t) { ids[&t].push_back(list.Add(t, [&t](float) { t.Tick(); })); }
  void Remove(Ticker& t) {
    // Needs an earlier Add of the same ticker, as back() on an empty vector is undefined.
    list.Remove(ids[&t].back());
    ids[&t].pop_back();
  }
  void Clear() { list.Clear(); }
  void Invoke() { list.Invoke(0.5f); }
};

template <class List>
class ListenerRuleTest : public CallbackListTest {};

using ListKinds = ::testing::Types<HubList, EventListListeners, WidgetListeners>;
TYPED_TEST_SUITE(ListenerRuleTest, ListKinds);

// Fixture members are reached through `this->` because the base class depends on the type
// parameter and its names are not found otherwise.
TYPED_TEST(ListenerRuleTest, ChangesDuringAPassTakeEffectFromTheNextPass) {
  struct Case {
    const char* name;
    // What `a`, first in the list [a, b], does in the first pass; `c` starts outside the list.
    std::function<void(TypeParam& list, Ticker& a, Ticker& b, Ticker& c)> duringA;
    Calls firstPass;
    Calls secondPass;
  };
  // In the rows that edit the list, the first pass is still a, b and the edit shows in the second.
  // Destroying b's object is the exception: b is already missing from the first pass.
  const std::vector<Case> cases = {
      {"removes b, which has not run yet", [](auto& l, auto&, auto& b, auto&) { l.Remove(b); }, {"a", "b"}, {"a"}},
      {"removes itself", [](auto& l, auto& a, auto&, auto&) { l.Remove(a); }, {"a", "b"}, {"b"}},
      {"removes itself and b, adds c", [](auto& l, auto& a, auto& b, auto& c) {
         l.Remove(a);
         l.Remove(b);
         l.Add(c);
       }, {"a", "b"}, {"c"}},
      {"adds c, then removes it", [](auto& l, auto&, auto&, auto& c) {
         l.Add(c);
         l.Remove(c);
       }, {"a", "b"}, {"a", "b"}},
      {"clears the list", [](auto& l, auto&, auto&, auto&) { l.Clear(); }, {"a", "b"}, {}},
      {"clears the list, then adds c", [](auto& l, auto&, auto&, auto& c) {
         l.Clear();
         l.Add(c);
       }, {"a", "b"}, {"c"}},
      {"destroys b's object", [this](auto&, auto&, auto& b, auto&) { this->Graph().DestroyImmediate(b.GetGameObject()); },
       {"a"}, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own list and tickers, so no entry survives from the row before.
    TypeParam list;
    Ticker& a = this->Make("a");
    Ticker& b = this->Make("b");
    Ticker& spare = this->Make("c");
    list.Add(a);
    list.Add(b);
    // Capturing by reference is fine because both passes run inside this loop body, while the list
    // and the case still exist.
    a.during = [&] { c.duringA(list, a, b, spare); };
    this->calls.clear();
    list.Invoke();
    EXPECT_EQ(this->calls, c.firstPass);
    this->calls.clear();
    list.Invoke();
    EXPECT_EQ(this->calls, c.secondPass);
  }
}

}  // namespace
