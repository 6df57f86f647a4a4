#pragma once
// What the game asks of the device: opening addresses, identity, screen, network, keep-awake,
// garbage collection. Headless, the requests with an effect are recorded instead of carried
// out, in the order made, so tests and the transcript can see them; the window frontend reads
// the same record. Nothing here ever runs a shell or another program.
//
// The device id identifies an installation, not a person: 128 random bits in hex, made on first
// use and kept in the data directory, so it is stable for that directory and reveals nothing
// about the player or the machine. It is written atomically (see AtomicFile); a file that cannot
// be read or holds anything but an id is replaced with a new id, and an id that cannot be written
// lasts the run. Either is one warning, never a reason not to start.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/DataDirectory.h"
#include "engine/platform/NativeDialogs.h"

namespace engine {

class Trace;

class PlatformServices {
 public:
  struct Call {
    enum class Kind { OpenUrl, SetKeepAwake, CollectGarbage, UnloadUnusedAssets };
    Kind kind;
    std::string argument;  // the address; "true" / "false" for keep-awake; empty otherwise
    bool operator==(const Call&) const = default;
  };

  struct PixelSize {
    int width;
    int height;
    bool operator==(const PixelSize&) const = default;
  };

  static constexpr std::string_view kDeviceIdFileName = "device-id";
  static constexpr std::string_view kDefaultDeviceId = "00000000000000000000000000000000";

  // Device id kDefaultDeviceId, for tests and runs without a data directory.
  PlatformServices() = default;
  // Device id from kDeviceIdFileName in `directory`, created there if missing or unusable; the
  // one warning, if any, names the file and goes to `warn`.
  explicit PlatformServices(const DataDirectory& directory, const std::function<void(std::string_view)>& warn = {});

  // The persistent-data directory these services were made with; absent without one.
  const DataDirectory* DataDir() const { return dataDirectory_ ? &*dataDirectory_ : nullptr; }

  // Recorded; the address is kept as given and never interpreted. Each address opened is also a
  // log line ("Opened: URL") and, with a trace given, a "url_open" event with its "url".
  void OpenUrl(std::string_view url);
  // The trace OpenUrl reports to (the World's, which sets it); none: the log line alone.
  void TraceTo(Trace* trace) { trace_ = trace; }

  const std::string& ApplicationVersion() const { return applicationVersion_; }
  void SetApplicationVersion(std::string version) { applicationVersion_ = std::move(version); }
  const std::string& PackageId() const { return packageId_; }
  void SetPackageId(std::string id) { packageId_ = std::move(id); }
  const std::string& DeviceId() const { return deviceId_; }
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }

  // Pixels, width by height as the device is held.
  PixelSize ScreenSize() const { return screenSize_; }
  void SetScreenSize(PixelSize size) { screenSize_ = size; }

  // Whether the device has a network connection (play --offline: none).
  bool InternetReachable() const { return internetReachable_; }
  void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }

  // Keeps the screen from dimming or sleeping while true. Recorded.
  void SetKeepAwake(bool keepAwake);
  bool KeepAwake() const { return keepAwake_; }

  // The mouse pointer: free to leave the window and drawn, or held and hidden (the default of a
  // game that steers with it). Menus free it.
  bool PointerFree() const { return pointerFree_; }
  void SetPointerFree(bool free) { pointerFree_ = free; }

  // Nothing to collect in this engine; recorded because the game asks for it at set moments.
  void CollectGarbage();
  // Assets are shared and freed with their last user already; recorded for the same reason.
  void UnloadUnusedAssets();

  // The device's dialog windows (rating, message, yes/no).
  NativeDialogs& Dialogs() { return dialogs_; }

  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::string applicationVersion_ = "1.0";
  std::string packageId_ = "com.wardrounds.game";
  std::string deviceId_{kDefaultDeviceId};
  PixelSize screenSize_{1920, 1080};
  bool internetReachable_ = true;
  bool keepAwake_ = false;
  bool pointerFree_ = false;
  std::vector<Call> calls_;
  NativeDialogs dialogs_;
  std::optional<DataDirectory> dataDirectory_;
  Trace* trace_ = nullptr;
};

}  // namespace engine
