#pragma once
// NavBake: a scene's baked navigation, the file `wardrounds bake` writes beside the scene
// ("<scene>.navmesh"). It holds one tile set for each geometry the scene was seen with (a level
// can switch colliders on), found by the digest of that geometry, all for one agent shape.
//
// The file, little-endian:
//   header (64 bytes): "WRNAVMSH", format version, header size, file size, a 64-bit FNV-1a hash
//   of everything after the header, the grid's cell size, cell height and tile cells, the agent
//   shape (radius, height, climb, slope), the number of tile sets;
//   per tile set: digest (8 bytes), tile count, 4 zero bytes;
//   per tile: x, y, data size, 4 zero bytes, then the Detour tile data padded to 4 bytes.
// Reading checks the header against the file's length and the hash before anything else, then
// every tile's counts against its size and its indices against its counts: Detour trusts what it
// is given, so nothing reaches it unchecked.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/NavBuild.h"

namespace engine {

struct NavBake {
  static constexpr uint32_t kVersion = 2;
  static constexpr size_t kHeaderBytes = 64;
  static constexpr uintmax_t kMaxFileBytes = uintmax_t{256} << 20;

  NavAgentShape shape;
  std::vector<NavTileSet> variants;

  // The tile set baked from geometry of this digest; absent when there is none.
  const NavTileSet* Find(uint64_t digest) const;

  // Writes the file whole or not at all (through a temporary beside it). False with `error` set.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  // False with `error` set (naming the file) when it is missing, unreadable, of another format
  // version or grid, or damaged.
  static bool Read(const std::filesystem::path& file, NavBake& out, std::string& error);
  // The same from bytes in memory; `name` is what messages call them. `checkHash` false skips
  // only the hash (for the fuzzer, which would almost never match it): every count, size and
  // index is checked all the same.
  static bool Parse(const unsigned char* bytes, size_t size, const std::string& name, NavBake& out, std::string& error,
                    bool checkHash = true);
};

// Whether `data` is a Detour tile this engine made and can add at grid place (x, y): its header
// matches its size, every index stays inside its arrays, every coordinate is finite. `why` says
// what is wrong when not.
bool ValidNavTileData(const unsigned char* data, size_t size, int x, int y, std::string& why);

}  // namespace engine
