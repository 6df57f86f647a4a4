/*
 * Saves baked navigation tile sets to a binary file and loads them back, refusing data that Detour
 * could not index within bounds. Write serialises the tile sets first, because the header in front
 * of them carries their total size and hash. Read loads the file into memory and hands it to
 * Parse, which settles the header before walking the tile sets and passes each tile through
 * ValidNavTileData before copying it out. The order and width of the fields in Write and Parse
 * must stay in step, and a change to either calls for a new kVersion.
 */
#include "engine/nav/NavBake.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/files/AtomicFile.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'W', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
// The first format: a single tile of the whole scene, no version field.
constexpr char kFirstMagic[8] = {'W', 'R', 'N', 'A', 'V', 'M', 'S', '1'};
constexpr uint32_t kMaxVariants = 1024;

// The result is stored in the file, so changing a constant or the order of xor and multiply makes
// Parse reject existing files when it checks the hash.
uint64_t Fnv1a(const unsigned char* data, size_t size) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Appends plain values to a byte buffer, and reads them back within bounds.
struct Writer {
  std::vector<unsigned char> bytes;
  template <class T>
  void Put(const T& value) {
    // Copies the object's bytes in the machine's own order, so callers cast to fixed-width types
    // to keep the file layout independent of int and size_t.
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  // The padding rounds the whole buffer, not just this data. That equals padding the data because
  // the fields put before it add up to multiples of 4.
  void PutBytes(const std::vector<unsigned char>& data) {
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.resize(Align4(bytes.size()), 0);
  }
};

// `size` is the end offset counted from `bytes`, not the number of bytes left, and `at` must not
// pass it.
struct Reader {
  const unsigned char* bytes;
  size_t size;
  size_t at = 0;
  template <class T>
  bool Get(T& value) {
    // Subtracting, rather than adding to `at`, cannot wrap while `at` is within `size`. A failed
    // read leaves both `value` and `at` as they were.
    if (size - at < sizeof value) return false;
    std::memcpy(&value, bytes + at, sizeof value);
    at += sizeof value;
    return true;
  }
};

// memcpy of n bytes, where n may be 0 and the vector's data then null.
void CopyOut(void* to, const unsigned char* from, size_t n) {
  if (n > 0) std::memcpy(to, from, n);
}

bool Finite(const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) return false;
  }
  return true;
}

}  // namespace

// The first match wins if a digest occurs twice. The pointer goes into `variants`, so it is valid
// only until that vector changes.
const NavTileSet* NavBake::Find(uint64_t digest) const {
  for (const NavTileSet& v : variants) {
    if (v.digest == digest) return &v;
  }
  return nullptr;
}

// Works from the outside in: header counts are bounded first, then the section sizes computed from
// them must add up to `size`, and only then are the arrays read. Structures are copied out with
// memcpy because `data` need not be aligned for them. Each failing line assigns `why` and returns
// false through the comma operator; on success `why` is left alone.
bool ValidNavTileData(const unsigned char* data, size_t size, int x, int y, std::string& why) {
  dtMeshHeader h;
  const size_t headerSize = Align4(sizeof h);
  if (size < headerSize) return why = "shorter than a tile header", false;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return why = "not Detour tile data of this version", false;
  if (h.x != x || h.y != y || h.layer != 0) return why = "a tile at another place than its entry", false;
  // This engine's tiles: ground polygons only, one detail mesh each, no off-mesh connections.
  if (h.polyCount < 0 || h.polyCount > NavGrid::kMaxTilePolys || h.vertCount < 0 || h.vertCount > 0xffff ||
      h.maxLinkCount < 0 || h.maxLinkCount > h.polyCount * DT_VERTS_PER_POLYGON * 3 ||
      h.detailMeshCount != h.polyCount || h.detailVertCount < 0 || h.detailVertCount > 0xffffff ||
      h.detailTriCount < 0 || h.detailTriCount > h.polyCount * 255 || h.bvNodeCount != std::max(0, 2 * h.polyCount - 1) || h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
    return why = "tile counts out of range", false;
  // The first call covers walkableHeight, walkableRadius and walkableClimb, which are consecutive
  // floats in Detour's header.
  if (!Finite(&h.walkableHeight, 3) || !Finite(h.bmin, 3) || !Finite(h.bmax, 3) || !std::isfinite(h.bvQuantFactor))
    return why = "tile bounds are not numbers", false;
  // The sections follow in the order Detour lays them out, each padded to 4 bytes. The count
  // limits above keep these casts from seeing a negative number.
  const size_t vertsSize = Align4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
  const size_t polysSize = Align4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
  const size_t linksSize = Align4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
  const size_t detailMeshesSize = Align4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount));
  const size_t detailVertsSize = Align4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
  const size_t detailTrisSize = Align4(4 * static_cast<size_t>(h.detailTriCount));
  const size_t bvSize = Align4(sizeof(dtBVNode) * static_cast<size_t>(h.bvNodeCount));
  // This equality is what keeps every later advance of `p` inside `data`.
  if (headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize + detailTrisSize + bvSize != size)
    return why = "tile size does not match its counts", false;

  const unsigned char* p = data + headerSize;
  std::vector<float> verts(3 * static_cast<size_t>(h.vertCount));
  CopyOut(verts.data(), p, sizeof(float) * verts.size());
  if (!Finite(verts.data(), verts.size())) return why = "a tile vertex is not a number", false;
  p += vertsSize;
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, p + sizeof poly * static_cast<size_t>(i), sizeof poly);
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
      return why = "a tile polygon of the wrong kind", false;
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return why = "a tile polygon names a missing vertex", false;
      // An inner neighbour is stored as polygon index plus one, with 0 for none, so with 4
      // polygons 4 names the last and 5 is refused. With DT_EXT_LINK set, the low byte is instead
      // the tile side the edge leads across.
      const unsigned short n = poly.neis[j];
      if ((n & DT_EXT_LINK) ? (n & 0xff) > 7 && (n & 0xff) != 0xff : n > h.polyCount)
        return why = "a tile polygon names a missing neighbour", false;
    }
  }
  // The links are skipped unread, as Detour builds its own link list there when the tile is added.
  p += polysSize + linksSize;
  std::vector<dtPolyDetail> details(static_cast<size_t>(h.detailMeshCount));
  CopyOut(details.data(), p, sizeof(dtPolyDetail) * details.size());
  p += detailMeshesSize;
  std::vector<float> detailVerts(3 * static_cast<size_t>(h.detailVertCount));
  CopyOut(detailVerts.data(), p, sizeof(float) * detailVerts.size());
  if (!Finite(detailVerts.data(), detailVerts.size())) return why = "a tile detail vertex is not a number", false;
  p += detailVertsSize;
  const unsigned char* tris = p;
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = details[static_cast<size_t>(i)];
    // Widening to size_t before adding keeps a base near the 32-bit limit from wrapping to a small
    // sum where size_t has 64 bits.
    if (size_t{d.vertBase} + d.vertCount > static_cast<size_t>(h.detailVertCount) ||
        size_t{d.triBase} + d.triCount > static_cast<size_t>(h.detailTriCount))
      return why = "a tile detail mesh out of range", false;
    // Every polygon has at least one detail triangle: Detour's nearest-point search reads the
    // closest of them without checking there was one.
    if (d.triCount == 0) return why = "a tile detail mesh without triangles", false;
    // Detail mesh i belongs to polygon i, whose vertex count is needed to judge the triangle
    // indices.
    dtPoly poly;
    std::memcpy(&poly, data + headerSize + vertsSize + sizeof poly * static_cast<size_t>(i), sizeof poly);
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + 4 * (size_t{d.triBase} + t);
      for (int k = 0; k < 3; ++k) {
        // Indices below poly.vertCount name the polygon's own corners and the rest its detail
        // vertices: 4 corners and 2 detail vertices allow 0 to 5. The fourth byte of each triangle
        // holds edge flags, so it is not checked as an index.
        if (tri[k] >= poly.vertCount + d.vertCount) return why = "a tile detail triangle names a missing vertex", false;
      }
    }
  }
  p += detailTrisSize;
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, p + sizeof node * static_cast<size_t>(i), sizeof node);
    // A leaf holds a polygon index; a negative value is how many nodes to jump ahead when the box
    // is missed. Of 5 nodes, node 2 may jump at most 3, landing exactly on the end. The 64-bit
    // cast lets the lowest int be negated without overflow.
    if (node.i >= 0 ? node.i >= h.polyCount : -static_cast<int64_t>(node.i) > h.bvNodeCount - i)
      return why = "a tile search tree out of range", false;
  }
  return true;
}

bool NavBake::Write(const std::filesystem::path& file, std::string& error) const {
  Writer payload;
  for (const NavTileSet& v : variants) {
    payload.Put(v.digest);
    payload.Put(static_cast<uint32_t>(v.tiles.size()));
    payload.Put(uint32_t{0});
    for (const NavTile& t : v.tiles) {
      payload.Put(static_cast<int32_t>(t.x));
      payload.Put(static_cast<int32_t>(t.y));
      payload.Put(static_cast<uint32_t>(t.data.size()));
      payload.Put(uint32_t{0});
      payload.PutBytes(t.data);
    }
  }
  Writer header;
  header.bytes.insert(header.bytes.end(), kMagic, kMagic + sizeof kMagic);
  header.Put(kVersion);
  header.Put(static_cast<uint32_t>(kHeaderBytes));
  // Counts the header too, so Parse can compare it directly with the length it was given.
  header.Put(static_cast<uint64_t>(kHeaderBytes + payload.bytes.size()));
  header.Put(Fnv1a(payload.bytes.data(), payload.bytes.size()));
  header.Put(NavGrid::kCellSize);
  header.Put(NavGrid::kCellHeight);
  header.Put(static_cast<uint32_t>(NavGrid::kTileCells));
  header.Put(shape.radius);
  header.Put(shape.height);
  header.Put(shape.maxClimb);
  header.Put(shape.maxSlope);
  header.Put(static_cast<uint32_t>(variants.size()));

  // Through the atomic writer: a link or a planted temporary name beside the mesh is never
  // written through, and a cut-short bake leaves the old mesh whole.
  std::vector<uint8_t> bytes = std::move(header.bytes);
  bytes.insert(bytes.end(), payload.bytes.begin(), payload.bytes.end());
  std::string why;
  if (!AtomicFile::Replace(file, bytes, why)) {
    error = file.string() + ": cannot be written (" + why + ")";
    return false;
  }
  return true;
}

bool NavBake::Read(const std::filesystem::path& file, NavBake& out, std::string& error) {
  // The error_code overload reports a missing file through `ec` instead of throwing.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": no baked navigation mesh";
    return false;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes) {
    error = file.string() + ": too large for a baked navigation mesh";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // Fails if fewer bytes arrive than were measured. An empty file gets through with nothing read,
  // and Parse then refuses it as too short.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = file.string() + ": cannot be read";
    return false;
  }
  return Parse(bytes.data(), bytes.size(), file.string(), out, error);
}

bool NavBake::Parse(const unsigned char* bytes, size_t size, const std::string& name, NavBake& out, std::string& error,
                    bool checkHash) {
  // After a failure `variants` is empty, but `shape` may already hold values from the header, so
  // use `out` only when this returns true.
  out = NavBake{};
  const std::string again = " (bake it again with 'wardrounds bake')";
  // Comes before the length test so that even an old file shorter than the present header gets the
  // message about its format.
  if (size >= sizeof kFirstMagic && std::memcmp(bytes, kFirstMagic, sizeof kFirstMagic) == 0) {
    error = name + ": a baked navigation mesh of an older format" + again;
    return false;
  }
  if (size < kHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    error = name + ": not a baked navigation mesh" + again;
    return false;
  }
  // Starts after the magic. The fields below take 56 bytes, which with the 8 of the magic fill the
  // header exactly, so these reads cannot fail once the length test has passed.
  Reader header{bytes, kHeaderBytes, sizeof kMagic};
  uint32_t version = 0, headerBytes = 0, tileCells = 0, variantCount = 0;
  uint64_t fileBytes = 0, hash = 0;
  float cellSize = 0, cellHeight = 0;
  header.Get(version);
  header.Get(headerBytes);
  header.Get(fileBytes);
  header.Get(hash);
  header.Get(cellSize);
  header.Get(cellHeight);
  header.Get(tileCells);
  header.Get(out.shape.radius);
  header.Get(out.shape.height);
  header.Get(out.shape.maxClimb);
  header.Get(out.shape.maxSlope);
  header.Get(variantCount);
  // Checked ahead of length and hash so that a file of another version is reported as such and not
  // as damaged.
  if (version != kVersion) {
    error = name + ": a baked navigation mesh of format " + std::to_string(version) + ", not " + std::to_string(kVersion) + again;
    return false;
  }
  if (headerBytes != kHeaderBytes || fileBytes != size) {
    error = name + ": the baked navigation mesh is cut short or has bytes past its end" + again;
    return false;
  }
  if (checkHash && Fnv1a(bytes + kHeaderBytes, size - kHeaderBytes) != hash) {
    error = name + ": the baked navigation mesh is damaged (its hash does not match)" + again;
    return false;
  }
  // Exact float comparison works here because the file holds the very bits of these constants.
  if (cellSize != NavGrid::kCellSize || cellHeight != NavGrid::kCellHeight || tileCells != NavGrid::kTileCells) {
    error = name + ": the baked navigation mesh was made for another tile grid" + again;
    return false;
  }
  if (variantCount > kMaxVariants) {
    error = name + ": the baked navigation mesh is damaged (" + std::to_string(variantCount) + " tile sets)" + again;
    return false;
  }
  // Offsets still count from the start of the file, which lets the last check compare `r.at` with
  // `size`.
  Reader r{bytes, size, kHeaderBytes};
  auto damaged = [&](const std::string& why) {
    error = name + ": the baked navigation mesh is damaged (" + why + ")" + again;
    out.variants.clear();
    return false;
  };
  for (uint32_t v = 0; v < variantCount; ++v) {
    NavTileSet set;
    uint32_t tileCount = 0, zero = 0;
    if (!r.Get(set.digest) || !r.Get(tileCount) || !r.Get(zero)) return damaged("cut short");
    if (tileCount > static_cast<uint32_t>(NavGrid::kMaxSceneTiles)) return damaged("too many tiles");
    for (uint32_t t = 0; t < tileCount; ++t) {
      NavTile tile;
      int32_t x = 0, y = 0;
      uint32_t dataSize = 0;
      if (!r.Get(x) || !r.Get(y) || !r.Get(dataSize) || !r.Get(zero)) return damaged("cut short");
      // Both tests are needed: the second covers the padding, while the first catches a size so
      // large that rounding it up wraps to 0 where size_t has 32 bits.
      if (dataSize > r.size - r.at || Align4(dataSize) > r.size - r.at) return damaged("cut short");
      std::string why;
      if (!ValidNavTileData(r.bytes + r.at, dataSize, x, y, why)) return damaged(why);
      tile.x = x;
      tile.y = y;
      tile.data.assign(r.bytes + r.at, r.bytes + r.at + dataSize);
      // Steps over the padding as well, so 101 bytes of data advance by 104. This must follow the
      // copy, which reads from the old position.
      r.at += Align4(dataSize);
      set.tiles.push_back(std::move(tile));
    }
    out.variants.push_back(std::move(set));
  }
  if (r.at != size) return damaged("bytes past its last tile");
  return true;
}

}  // namespace engine
