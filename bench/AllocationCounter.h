#pragma once
// Counts every allocation of the benchmark program (operator new is replaced for the whole
// program when this file's source is linked in), so that a benchmark can show a frame or a pass
// allocates nothing.

namespace bench_support {

// Allocations since the program started.
long Allocations();

}  // namespace bench_support
