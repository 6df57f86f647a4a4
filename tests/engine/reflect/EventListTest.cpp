/*
 * Runs an EventList both as a scene file fills it, through the OnPing list on Source, and as a
 * bare list built in a test. Calls loaded from the scene and listeners added in code mostly show
 * themselves in Recorder's shared call log, which the tests compare entry by entry, so order
 * counts as much as content. A test that loads or destroys objects clears that log just before the
 * Invoke it wants to observe.
 */
#include <gtest/gtest.h>

#include "engine/reflect/EventList.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace {

using testing_support::Recorder;
using Calls = std::vector<std::string>;

class EventListTest : public testing_support::WorldFixture {
 protected:
  EventListTest() {
    LoadScene("Events", R"(
objects:
  - name: Source
    components:
      - Recorder:
          Label: S
          OnPing:
            - {target: First, call: Recorder.Ping}
            - {target: Second, call: Recorder.SetCount, arg: 7}
            - {target: Second, call: GameObject.SetActive, arg: false}
  - name: First
    components: [Recorder: {Label: F}]
  - name: Second
    components: [Recorder: {Label: T}]
)");
    // The log outlives any one fixture and scene, so entries from an earlier test or from loading
    // would otherwise lead every expected list.
    Recorder::Calls().clear();
  }
  engine::EventList& List() { return Object("Source").GetComponent<Recorder>()->OnPing; }
};

TEST_F(EventListTest, PersistentCallsRunInOrderThenListeners) {
  List().AddListener([] { Recorder::Calls().push_back("listener"); });
  List().Invoke();
  // Four actions leave three entries: SetCount logs nothing and shows only in Count, while
  // "T.OnDisable" is the trace of SetActive(false) on Second.
  EXPECT_EQ(Recorder::Calls(), (Calls{"F.Ping", "T.OnDisable", "listener"}));
  EXPECT_EQ(Object("Second").GetComponent<Recorder>()->Count, 7);
  EXPECT_FALSE(Object("Second").ActiveSelf());
}

TEST_F(EventListTest, RemovingAllListenersKeepsPersistentCalls) {
  List().AddListener([] { Recorder::Calls().push_back("listener"); });
  List().RemoveAllListeners();
  List().Invoke();
  EXPECT_EQ(Recorder::Calls(), (Calls{"F.Ping", "T.OnDisable"}));
  EXPECT_EQ(List().PersistentCalls().size(), 3u);
}

TEST_F(EventListTest, ChangesDuringInvokeTakeEffectNextTime) {
  engine::EventList list;
  engine::ListenerId self;
  // The lambda holds `self` by reference because the id exists only once AddListener has returned;
  // it is set by the time Invoke runs the lambda.
  self = list.AddListener([&] {
    Recorder::Calls().push_back("self");
    list.RemoveListener(self);
    list.AddListener([] { Recorder::Calls().push_back("added"); });
  });
  engine::ListenerId later = list.AddListener([] { Recorder::Calls().push_back("later"); });
  list.AddListener([&] { list.RemoveListener(later); });
  list.Invoke();
  // "added" joins the list during this pass but does not run in it. The third listener logs
  // nothing and removes `later` after that one has had its turn, so the second pass logs "added"
  // alone.
  EXPECT_EQ(Recorder::Calls(), (Calls{"self", "later"}));
  Recorder::Calls().clear();
  list.Invoke();
  EXPECT_EQ(Recorder::Calls(), (Calls{"added"}));
}

TEST_F(EventListTest, APersistentCallThatRemovesTheListenersChangesTheNextInvoke) {
  List().AddListener([] { Recorder::Calls().push_back("listener"); });
  Recorder& second = *Object("Second").GetComponent<Recorder>();
  second.actOn = "OnDisable";  // the third persistent call deactivates Second
  second.action = [this](Recorder&) { List().RemoveAllListeners(); };
  List().Invoke();
  // The removal happens while the persistent calls are still running, yet the listener gets its
  // turn in this Invoke; only the count afterwards shows it is gone.
  EXPECT_EQ(Recorder::Calls(), (Calls{"F.Ping", "T.OnDisable", "listener"}));
  EXPECT_EQ(List().ListenerCount(), 0u);
}

// Every component type, and only those, takes SetEnabled: an event list can switch any
// component's enabled flag, with its hooks.
TEST_F(EventListTest, AnyComponentIsEnabledAndDisabledFromAnEventList) {
  for (const engine::TypeInfo* type : engine::TypeRegistry::Instance().Types()) {
    const engine::OpInfo* op = type->FindOp("SetEnabled", engine::ArgKind::Bool);
    EXPECT_EQ(op != nullptr, type->IsComponent()) << type->Name();
    if (op) {
      EXPECT_EQ(&type->Ops().back(), op) << type->Name() << ": listed after its own operations";
    }
  }
  LoadScene("Switch", R"(
objects:
  - name: Off
    components: [Recorder: {OnPing: [{target: First, call: Recorder.SetEnabled, arg: false}]}]
  - name: On
    components: [Recorder: {OnPing: [{target: First, call: Recorder.SetEnabled, arg: true}]}]
  - name: First
    components: [Recorder: {Label: F}]
)");
  Recorder& first = *Object("First").GetComponent<Recorder>();
  // The constructor's clear came before this second load, so the log is emptied again.
  Recorder::Calls().clear();
  Object("Off").GetComponent<Recorder>()->OnPing.Invoke();
  EXPECT_FALSE(first.Enabled());
  Object("On").GetComponent<Recorder>()->OnPing.Invoke();
  EXPECT_TRUE(first.Enabled());
  EXPECT_EQ(Recorder::Calls(), (Calls{"F.OnDisable", "F.OnEnable"}));
}

TEST_F(EventListTest, CallsToDestroyedTargetsAreSkipped) {
  Recorder& first = *Object("First").GetComponent<Recorder>();
  // First is now the target of a persistent call and of a bound listener, so the single expected
  // entry shows that both kinds are skipped.
  List().AddListener(&first, &Recorder::Ping);
  Graph().DestroyImmediate(Object("First"));
  Recorder::Calls().clear();
  List().Invoke();
  EXPECT_EQ(Recorder::Calls(), (Calls{"T.OnDisable"}));
}

TEST_F(EventListTest, BoundListenerIsRemovedByNamingItAgain) {
  Recorder& first = *Object("First").GetComponent<Recorder>();
  engine::EventList list;
  list.AddListener(&first, &Recorder::Ping);
  list.AddListener(&first, &Recorder::Ping);
  list.RemoveListener(&first, &Recorder::Ping);  // one registration at a time
  list.Invoke();
  EXPECT_EQ(Recorder::Calls(), (Calls{"F.Ping"}));
  EXPECT_TRUE(engine::EventList().Empty());
}

}  // namespace
