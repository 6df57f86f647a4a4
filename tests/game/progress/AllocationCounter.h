#pragma once
// Counts heap bytes in use through the global operator new of this test program, to bound the
// reader's peak memory on hostile input.

#include <cstddef>

namespace game::test {

// Peak heap bytes allocated beyond what was in use when the scope began.
class PeakAllocation {
 public:
  PeakAllocation();
  size_t Bytes() const;

 private:
  size_t baseline_;
};

}  // namespace game::test
