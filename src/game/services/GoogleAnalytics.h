#pragma once
// GoogleAnalytics: the analytics sender. Every screen the player reaches is reported as one
// app-view hit: a GET of the collection endpoint (the setting "analytics.endpoint") with a fixed
// query layout. Fire-and-forget: nothing waits for a hit, its answer is never read, and a failed
// hit is lost.
//
// The first sender created in a World is its `instance` and its World's screen-view sender, and
// its object survives scene loads; a later one (the next scene's copy) destroys its own object
// when created (at the end of that frame), and a hit asked of it until then goes to `instance`. On its first frame the sender takes its identifiers from the device and the
// settings (`propertyID` by "AmazonAds"), overwriting designer values. A hit asked for before
// that first frame (a screen that starts in the same frame) takes them first, so no hit goes out
// with empty identifiers.
//
// Each hit is a line in the log ("Analytics hit: <title>") and an "analytics" trace event. Hits
// go through the World's HTTP client (engine/net/HttpClient.h); without one, or without an
// endpoint, nothing is sent and an error says why (once per sender).

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "game/hub/ScreenViewSender.h"

namespace game {

class GoogleAnalytics : public engine::Component, public ScreenViewSender {
 public:
  std::string propertyID;
  std::string bundleID;
  std::string appName;
  std::string appVersion;

  // `world`'s surviving sender; may be absent.
  static GoogleAnalytics* instance(engine::World& world);

  void LogScreen(const std::string& title);
  void SendScreenView(const std::string& name) override { LogScreen(name); }

  // The hit's address for `title` with this sender's identifiers.
  std::string HitUrl(std::string_view endpoint, const std::string& title) const;
  // Query-value escaping of the collection service: UTF-8 bytes; a space is "+"; bytes outside
  // printable ASCII and the characters @&;:<>=?"'/\!#%+$,{}|^[]` are "%" and two lowercase hex
  // digits; every other byte is itself.
  static std::string Escape(std::string_view text);

  static void Reflect(engine::TypeBuilder<GoogleAnalytics>& t);

 protected:
  void Awake() override;
  void Start() override { TakeFirstFrameValues(); }

 private:
  void TakeFirstFrameValues();

  std::string screenRes;
  std::string clientID;
  bool started_ = false;
  bool reportedMissing_ = false;
};

}  // namespace game
