/*
 * Sends screen views as HTTP GET hits from one surviving sender per World. Awake settles which
 * sender that is and registers it; TakeFirstFrameValues then fills the identifiers once, from
 * Start or from the first LogScreen, whichever comes first. LogScreen passes calls made on a later
 * copy to the surviving sender, builds the address with HitUrl and Escape, and leaves a routine
 * waiting for the client to finish.
 */
#include "game/services/GoogleAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ManagerInstance.h"
#include "engine/core/Routine.h"
#include "engine/core/Trace.h"
#include "engine/net/HttpClient.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddIds.h"

namespace game {
namespace {

constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

// Holds the hit until the client is done with it; the answer and any error are not read.
engine::Routine AwaitHit(engine::HttpClient* client, engine::HttpClient::RequestId id) {
  // The routine holds a plain pointer, so the HTTP client has to outlive the wait.
  co_await engine::WaitUntil([client, id] { return client->IsDone(id); });
}

}  // namespace

REGISTER_COMPONENT(GoogleAnalytics);

void GoogleAnalytics::Reflect(engine::TypeBuilder<GoogleAnalytics>& t) {
  t.about("Reports screen views to the analytics service; the first one survives scene loads, later copies remove themselves")
      .field("propertyID", &GoogleAnalytics::propertyID).about("Analytics property; replaced on the first frame from the settings by store flavour")
      .field("bundleID", &GoogleAnalytics::bundleID).about("Sent as the application id; set to \"1\" on the first frame")
      .field("appName", &GoogleAnalytics::appName).about("Sent as the application name; set to \"1\" on the first frame")
      .field("appVersion", &GoogleAnalytics::appVersion).about("Sent as the application version; replaced by the device's on the first frame")
      .op("LogScreen", &GoogleAnalytics::LogScreen).about("Sends one screen-view hit with the given title");
}

GoogleAnalytics* GoogleAnalytics::instance(engine::World& world) {
  return engine::ManagerInstance<GoogleAnalytics>::Plain(world.Graph());
}

void GoogleAnalytics::Awake() {
  // The first claim wins. A later copy must leave before the lines below, or it would survive
  // scene loads too and replace the registered screen-view sender.
  if (!engine::ManagerInstance<GoogleAnalytics>::Claim(*this)) {
    Graph().Destroy(GetGameObject());
    return;
  }
  Graph().DontDestroyOnLoad(GetGameObject());
  ScreenViewSender::SetCurrent(World(), this);
}

void GoogleAnalytics::TakeFirstFrameValues() {
  // Start and LogScreen may both come here, and started_ makes the second call do nothing. The
  // instance test keeps a copy that is about to be destroyed from taking values.
  if (started_ || instance(World()) != this) return;
  started_ = true;
  engine::World& world = World();
  bundleID = appName = "1";
  const AddIds ids = AddIds::Of(world);
  // The flavour is read once for the sender's life: if "AmazonAds" is written after this point,
  // later hits still carry the property chosen here.
  const bool amazon = ReadPref(world, PrefKeys::AmazonAds) == 1;
  propertyID = AddIds::Required(amazon ? ids.amazonPropertyId : ids.propertyId,
                                amazon ? "analytics.amazonPropertyId" : "analytics.propertyId");
  const engine::PlatformServices& system = world.Platform();
  appVersion = system.ApplicationVersion();
  // A 1920 by 1080 screen gives "1920x1080".
  screenRes = std::to_string(system.ScreenSize().width) + "x" + std::to_string(system.ScreenSize().height);
  clientID = system.DeviceId();
}

std::string GoogleAnalytics::Escape(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (c < 32 || c > 126 || kEscaped.find(static_cast<char>(c)) != std::string_view::npos) {
      // Because "+" and "%" are themselves escaped, a "+" in the result can only stand for a
      // space. For "/" (47) the digits are 47 >> 4 = 2 and 47 & 15 = 15, giving "%2f".
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The endpoint must not carry a query of its own, since "?" is appended here. TakeFirstFrameValues
// has to run before this, or the address holds unset identifiers. The title "Level 1/2" becomes
// "cd=Level+1%2f2".
std::string GoogleAnalytics::HitUrl(std::string_view endpoint, const std::string& title) const {
  std::string url(endpoint);
  url += "?v=1&ul=6en-us&t=appview&sr=" + screenRes;
  url += "&an=" + Escape(appName);
  url += "&a=448166238&tid=" + propertyID;
  url += "&aid=" + bundleID;
  url += "&cid=" + Escape(clientID);
  url += "&_u=.sB&av=" + appVersion;
  url += "&_v=ma1b3&cd=" + Escape(title);
  url += "&qt=2500&z=185";
  return url;
}

void GoogleAnalytics::LogScreen(const std::string& title) {
  engine::World& world = World();
  // Forwarding goes one step at most, because the surviving sender finds itself as the instance.
  if (GoogleAnalytics* live = instance(world); live && live != this) {
    live->LogScreen(title);
    return;
  }
  TakeFirstFrameValues();
  const std::string endpoint = AddIds::Of(world).analyticsEndpoint;
  auto* client = world.GetSystem<engine::HttpClient>();
  if (endpoint.empty() || !client) {
    // The flag limits the error to one line per sender, although every later call still returns
    // here without sending.
    if (!reportedMissing_) {
      engine::Log::Error(endpoint.empty() ? "Analytics: setting 'analytics.endpoint' is not set; screen views are not sent"
                                          : "Analytics: no HTTP client in this world; screen views are not sent",
                         this);
    }
    reportedMissing_ = true;
    return;
  }
  engine::Log::Info("Analytics hit: " + title, this);
  if (engine::Trace& trace = world.GetTrace(); trace.On()) trace.Emit("analytics", {{"title", title}});
  StartRoutine(AwaitHit(client, client->Get(HitUrl(endpoint, title))));
}

}  // namespace game
