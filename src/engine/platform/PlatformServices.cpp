/*
 * Settles the installation's id at construction and records the game's device requests as it runs.
 * The constructor reads the id file through ReadDeviceId, and on a missing or unusable file makes
 * an id with NewDeviceId and writes it back. The request methods append to one shared list, so its
 * order is the order of the calls.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <span>
#include <random>
#include <sstream>
#include <system_error>

namespace engine {
namespace {
constexpr size_t kDeviceIdLength = 32;

bool IsDeviceId(std::string_view text) {
  return text.size() == kDeviceIdLength && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Not the game's seeded Random: two installations must not share an id because they share a
// seed.
std::string NewDeviceId() {
  std::random_device entropy;
  std::string id;
  // Four words, each zero-padded to eight digits, give the 32 characters IsDeviceId expects; 0x2a
  // becomes 0000002a.
  for (int word = 0; word < 4; ++word) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(entropy()));
    id += hex;
  }
  return id;
}

// Whether `file` holds an id; `why` says what is wrong when not.
bool ReadDeviceId(const std::filesystem::path& file, std::string& id, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in) {
    why = "cannot read it";
    return false;
  }
  id = content.str();
  // Drops the one newline the constructor writes after the id; with a second one, or a carriage
  // return, the length is 33 and the file is rejected.
  if (!id.empty() && id.back() == '\n') id.pop_back();
  if (IsDeviceId(id)) return true;
  why = "it does not hold 32 lowercase hexadecimal digits";
  return false;
}
}  // namespace

PlatformServices::PlatformServices(const DataDirectory& directory, const std::function<void(std::string_view)>& warn)
    : dataDirectory_(directory) {
  const std::filesystem::path file = directory.File(kDeviceIdFileName);
  AtomicFile::RemoveStaleTemporaries(file);
  std::string problem;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string why;
    // A failed read may leave the file's bad text in deviceId_, which the new id below overwrites.
    if (ReadDeviceId(file, deviceId_, why)) return;
    problem = why;
  } else if (ec) {
    problem = ec.message();
  }
  deviceId_ = NewDeviceId();
  const std::string line = deviceId_ + "\n";
  std::string error;
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  const bool written = AtomicFile::Replace(file, bytes, error);
  // A first run ends here silently: no file existed, so problem is empty. An unusable file that
  // was replaced still goes on to warn.
  if (written && problem.empty()) return;
  if (!problem.empty()) problem += written ? "; it was replaced with a new id" : "; ";
  if (!written) problem += "a new id cannot be written (" + error + ") and lasts this run only";
  if (warn) warn("device id '" + file.string() + "': " + problem);
}

void PlatformServices::OpenUrl(std::string_view url) {
  calls_.push_back({Call::Kind::OpenUrl, std::string(url)});
  Log::Info("Opened: " + std::string(url));
  if (trace_ && trace_->On()) trace_->Emit("url_open", {{"url", std::string(url)}});
}

void PlatformServices::SetKeepAwake(bool keepAwake) {
  keepAwake_ = keepAwake;
  calls_.push_back({Call::Kind::SetKeepAwake, keepAwake ? "true" : "false"});
}

void PlatformServices::CollectGarbage() { calls_.push_back({Call::Kind::CollectGarbage, {}}); }

void PlatformServices::UnloadUnusedAssets() { calls_.push_back({Call::Kind::UnloadUnusedAssets, {}}); }

}  // namespace engine
