/*
 * Keeps an installation's random id in a file of the data directory and records requests to the
 * platform in calls_. The constructor reads the id when the file exists, and otherwise makes one
 * and writes it, so the next start finds the same id.
 */
#include "engine/system/SystemServices.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace engine {
namespace {
// NewDeviceId must produce exactly this length (4 words of 8 digits), or the next start refuses
// the file.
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
  for (int word = 0; word < 4; ++word) {
    // Eight digits and the terminating null; %08x keeps leading zeros, so 0x2a becomes "0000002a".
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(entropy()));
    id += hex;
  }
  return id;
}

std::string ReadDeviceId(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  // The stream has failed here when the file could not be opened. An empty file gets past this and
  // is refused by IsDeviceId.
  if (!in) throw SystemServices::Error("device id '" + file.string() + "': cannot read it");
  std::string id = content.str();
  // Drops the single newline WriteDeviceId adds; a "\r\n" ending leaves the '\r', and the id is
  // refused.
  if (!id.empty() && id.back() == '\n') id.pop_back();
  if (!IsDeviceId(id)) {
    throw SystemServices::Error("device id '" + file.string() +
                                "': expected 32 lowercase hexadecimal digits; the file was left "
                                "as it is, delete it to make a new id");
  }
  return id;
}

// Written beside the final name and renamed over it, so a crash never leaves half an id.
void WriteDeviceId(const std::filesystem::path& file, const std::string& id) {
  std::filesystem::path partial = file;
  partial += ".partial";
  {
    // The inner scope closes the stream before the rename, since Windows may refuse to rename an
    // open file.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << id << '\n';
    // Flushing first brings buffered write errors out before the check.
    out.flush();
    if (!out) throw SystemServices::Error("device id '" + partial.string() + "': cannot write it");
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    throw SystemServices::Error("device id '" + file.string() + "': cannot write it: " +
                                ec.message());
  }
}
}  // namespace

SystemServices::SystemServices(const DataDirectory& directory) : dataDirectory_(directory) {
  const std::filesystem::path file = directory.File(kDeviceIdFileName);
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    deviceId_ = ReadDeviceId(file);
    return;
  }
  // exists() also returns false when the lookup itself fails. Stopping here keeps such a failure
  // from being taken for a first start and replacing an existing id.
  if (ec) throw Error("device id '" + file.string() + "': " + ec.message());
  deviceId_ = NewDeviceId();
  WriteDeviceId(file, deviceId_);
}

void SystemServices::OpenUrl(std::string_view url) {
  calls_.push_back({Call::Kind::OpenUrl, std::string(url)});
}

void SystemServices::SetKeepAwake(bool keepAwake) {
  keepAwake_ = keepAwake;
  calls_.push_back({Call::Kind::SetKeepAwake, keepAwake ? "true" : "false"});
}

void SystemServices::CollectGarbage() { calls_.push_back({Call::Kind::CollectGarbage, {}}); }

}  // namespace engine
