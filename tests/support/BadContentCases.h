#pragma once
// Scene files that loading must reject, each with the problem it must be rejected with. The
// scene loader's tests load each one; the content checker's test checks each as a scene of its
// own. Both must report the same file, line, object and field. The cases use only the engine's
// own components, so every test program knows them.

#include <ostream>
#include <vector>

namespace testing_support {

struct BadContentCase {
  const char* name;      // also a file name: a valid test name
  const char* yaml;      // a whole scene file
  const char* expected;  // the problem after the file's name: ":line: object: field: message"
};

const std::vector<BadContentCase>& BadSceneCases();

void PrintTo(const BadContentCase& c, std::ostream* os);

}  // namespace testing_support
