/*
 * Checks that a World makes a service on first use, keeps it apart from another world's, and ends
 * its services after its objects. The helper types write to a shared list from their destructors
 * and from OnDestroy, so the order of teardown can be read back from that list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneGraph.h"
#include "engine/runtime/World.h"

namespace {

using Events = std::vector<std::string>;

// A service that says when it ends.
struct Counter {
  Counter() = default;
  Counter(int start, Events* events) : value(start), events(events) {}
  ~Counter() {
    // A Counter made by first use is default constructed and has no list, so it ends silently.
    if (events) events->push_back("Counter " + std::to_string(value) + " ends");
  }
  int value = 0;
  Events* events = nullptr;
};

struct Journal {
  explicit Journal(Events& events) : events(events) {}
  ~Journal() { events.push_back("Journal ends"); }
  Events& events;
};

// Uses a service as its object is destroyed.
class CountsOnDestroy : public engine::Component {
 protected:
  void OnDestroy() override {
    Counter& counter = World().Service<Counter>();
    counter.events->push_back("OnDestroy sees " + std::to_string(++counter.value));
  }
};

TEST(WorldServices, TheFirstUseMakesTheServiceAndEachWorldHasItsOwn) {
  engine::World first;
  engine::World second;
  Counter& counter = first.Service<Counter>();
  counter.value = 7;
  EXPECT_EQ(&first.Service<Counter>(), &counter);
  EXPECT_EQ(first.Service<Counter>().value, 7);
  EXPECT_EQ(second.Service<Counter>().value, 0);
}

TEST(WorldServices, AddingReplacesTheServiceAndServicesEndAfterTheObjectsNewestFirst) {
  // Declared outside the block because the world's teardown still writes to it.
  Events events;
  {
    engine::World world;
    world.AddService<Counter>(1, &events);
    world.AddService<Journal>(events);
    EXPECT_EQ(world.AddService<Counter>(10, &events).value, 10);
    EXPECT_EQ(events, Events{"Counter 1 ends"});
    EXPECT_EQ(world.Service<Counter>().value, 10);

    world.Graph().CreateObject("Holder").AddComponent<CountsOnDestroy>();
    // Drops the entry left by replacing Counter 1, so the final list holds teardown alone:
    // OnDestroy raises 10 to 11, and the Counter then reports 11.
    events.clear();
  }
  // The replacement was made after the journal, so it ends first.
  EXPECT_EQ(events, (Events{"OnDestroy sees 11", "Counter 11 ends", "Journal ends"}));
}

}  // namespace
