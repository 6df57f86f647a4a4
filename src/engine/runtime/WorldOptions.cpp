/*
 * Defines the special members where the service types are complete, because the unique_ptr members
 * cannot delete a type that is only declared.
 */
#include "engine/runtime/WorldOptions.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/settings/ServiceSettings.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

WorldOptions::WorldOptions(std::filesystem::path content) : contentRoot(std::move(content)) {}
WorldOptions::WorldOptions(WorldOptions&&) noexcept = default;
WorldOptions& WorldOptions::operator=(WorldOptions&&) noexcept = default;
WorldOptions::~WorldOptions() = default;

}  // namespace engine
