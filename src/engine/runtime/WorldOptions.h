#pragma once
// WorldOptions: what a World is made with. Absent services get their defaults.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/random/Random.h"

namespace engine {

class PreferenceStore;
class ServiceSettings;
class PlatformServices;

struct WorldOptions {
  explicit WorldOptions(std::filesystem::path content = "content");
  WorldOptions(WorldOptions&&) noexcept;
  WorldOptions& operator=(WorldOptions&&) noexcept;
  ~WorldOptions();

  std::filesystem::path contentRoot;
  uint32_t seed = Random::kDefaultSeed;
  // The preference store; an empty in-memory one when absent.
  std::unique_ptr<PreferenceStore> preferences;
  // Platform services, with the data directory they were made with; defaults (no data directory)
  // when absent.
  std::unique_ptr<PlatformServices> platform;
  // The services' per-build settings (engine/settings/ServiceSettings.h); none when absent.
  std::unique_ptr<ServiceSettings> settings;
};

}  // namespace engine
