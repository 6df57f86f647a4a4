#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PassSafeList.h"

namespace {

struct Member {
  std::string name;
  std::function<void()> onVisit;  // runs inside the pass, after the visit is recorded
};

class PassSafeListTest : public testing::Test {
 protected:
  // One pass, returning the names visited.
  std::vector<std::string> Pass() {
    std::vector<std::string> visited;
    list_.ForEach([&](Member& m) {
      visited.push_back(m.name);
      if (m.onVisit) m.onVisit();
    });
    return visited;
  }

  void Fill() {
    list_.Add(a_);
    list_.Add(b_);
    list_.Add(c_);
  }

  Member a_{"A", {}}, b_{"B", {}}, c_{"C", {}}, d_{"D", {}};
  engine::PassSafeList<Member> list_;
};

TEST_F(PassSafeListTest, ChangesDuringAPassFollowTheRule) {
  struct Case {
    const char* what;
    std::function<void()> duringB;  // what B does when visited
    std::vector<std::string> thisPass, nextPass;
  };
  const std::vector<Case> cases{
      {"B removes itself", [this] { list_.Remove(b_); }, {"A", "B", "C"}, {"A", "C"}},
      {"B removes a later member", [this] { list_.Remove(c_); }, {"A", "B"}, {"A", "B"}},
      {"B removes an earlier member", [this] { list_.Remove(a_); }, {"A", "B", "C"}, {"B", "C"}},
      {"B adds one", [this] { list_.Add(d_); }, {"A", "B", "C"}, {"A", "B", "C", "D"}},
      {"B adds one and removes it", [this] {
         list_.Add(d_);
         list_.Remove(d_);
       }, {"A", "B", "C"}, {"A", "B", "C"}},
      {"B removes one not listed", [this] { list_.Remove(d_); }, {"A", "B", "C"}, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_ = {};
    Fill();
    b_.onVisit = c.duringB;
    EXPECT_EQ(Pass(), c.thisPass);
    b_.onVisit = {};
    EXPECT_EQ(Pass(), c.nextPass);
    EXPECT_EQ(list_.Count(), c.nextPass.size());
  }
}

// Cleared entries are dropped only when the outermost pass ends, so an inner pass cannot shift
// the members the outer one has still to visit.
TEST_F(PassSafeListTest, APassInsideAPassKeepsTheOuterPositions) {
  Fill();
  std::vector<std::string> inner;
  a_.onVisit = [&] {
    a_.onVisit = {};
    list_.Remove(b_);
    inner = Pass();
  };
  EXPECT_EQ(Pass(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(inner, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(list_.Count(), 2u);
}

TEST_F(PassSafeListTest, AVisitThatThrowsEndsThePassAndLeavesTheListConsistent) {
  Fill();
  a_.onVisit = [&] { list_.Remove(c_); };
  b_.onVisit = [] { throw std::runtime_error("visit failed"); };
  EXPECT_THROW(Pass(), std::runtime_error);
  a_.onVisit = b_.onVisit = {};
  list_.Remove(a_);  // outside a pass: erased at once
  EXPECT_EQ(Pass(), std::vector<std::string>{"B"});
  EXPECT_EQ(list_.Count(), 1u);
}

}  // namespace
