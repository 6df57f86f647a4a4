// Writes the fuzzer's seed corpus into the directory given: our writer's files of the interop
// trees, and hand-built streams that use what our writer never does (any record order, other
// ids, inline records). The formatter's own files come from tests/game/progress/data.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InteropTrees.h"
#include "NrbfBytes.h"
#include "game/progress/NrbfWriter.h"

namespace {

void Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Reordered() {
  game::test::NrbfBytes b;
  b.Header(700).Library(40);
  b.Array(90, "LevelData", 3, 40).Ref(5000).Nulls(2);
  b.Class(5000, "LevelData", 40).Ref(66).U8(1);
  b.Class(700, "GameData", 40);
  b.Class(3, "PlayerData", 40).I32(42);
  b.Null().Ref(12).I32(0).I32(2).Ref(8);
  b.Array(8, "EpisodeData", 1, 40).Ref(77);
  b.Class(77, "EpisodeData", 40).I32(3).U8(0).Ref(90);
  b.String(66, "Ward B");
  b.Class(12, "WeaponData", 40).I32(1).I32(2).I32(3).Ref(13);
  b.Array(13, "WeaponCategoriesData", 1, 40).Class(14, "WeaponCategoriesData", 40).Ref(15);
  b.Array(15, "WeaponSelectionData", 300, 40).Class(16, "WeaponSelectionData", 40).Ref(66).U8(1).Nulls(299);
  b.End();
  return b.bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nrbf_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (const std::string& name : game::test::InteropCaseNames()) {
    Save(dir / (name + ".ours.bin"), game::NrbfWriter::Write(*game::test::MakeInteropCase(name)));
  }
  Save(dir / "minimal.bin", game::test::NrbfBytes::MinimalGameData().bytes);
  Save(dir / "reordered.bin", Reordered());
  return 0;
}
