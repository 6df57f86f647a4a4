// libFuzzer target for the save-file reader. Beyond not crashing, leaking or exceeding
// libFuzzer's memory limits, it checks two properties on every input:
// - an input either gives a tree or says why not;
// - a tree that was read writes back to a stream that reads as the same tree.

#include <cstddef>
#include <cstdint>

#include "game/progress/NrbfReader.h"
#include "game/progress/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const game::NrbfReadResult result = game::NrbfReader::Read({data, size});
  if (!result.tree) {
    if (result.error.empty()) __builtin_trap();
    return 0;
  }
  if (!result.error.empty()) __builtin_trap();
  const game::NrbfReadResult again = game::NrbfReader::Read(game::NrbfWriter::Write(*result.tree));
  if (!again.tree || !(*again.tree == *result.tree)) __builtin_trap();
  return 0;
}
