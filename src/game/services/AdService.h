#pragma once
// AdService: the advertising networks as the game sees them. Headless there are no networks:
// every request is recorded, in order, for tests, the transcript and the window frontend.
//
// A World service: `world.Service<game::AdService>()` is the World's, made on first use, so
// nothing has to add it (a World that never shows an ad has none).

#include <optional>
#include <string>
#include <vector>

namespace game {

class AdService {
 public:
  enum class Kind { Interstitial, RewardedVideo };
  struct Request {
    Kind kind;
    std::string placement;  // ad unit or banner name; may be empty
    bool operator==(const Request&) const = default;
  };

  // The one banner view. `position` is where it sits ("top", "middle-left", ...), `margin` its
  // vertical margin in pixels.
  struct Banner {
    std::string name;
    std::string unit;
    int width = 0;
    int height = 0;
    std::string position;
    int margin = 0;
    bool operator==(const Banner&) const = default;
  };

  // Recorded, and noted in the log for the transcript.
  void RequestAd(Kind kind, std::string placement = {});
  const std::vector<Request>& Requests() const { return requests_; }
  int Count(Kind kind) const;
  static const char* ToString(Kind kind);
  void Clear();

  // A network started with its app key (the key is not logged).
  void StartNetwork(std::string name, std::string key);
  const std::vector<std::string>& Networks() const { return networks_; }
  // An ad fetched ahead of its showing.
  void Preload(Kind kind, std::string placement);
  const std::vector<Request>& Preloads() const { return preloads_; }

  // Shows `banner`, replacing the one shown before.
  void ShowBanner(Banner banner);
  // Shows the last banner again at `position`; nothing when there never was one.
  void ShowBannerAt(std::string position);
  void HideBanner();
  // The last banner shown, hidden or not; absent before the first.
  const std::optional<Banner>& LastBanner() const { return banner_; }
  bool BannerVisible() const { return bannerVisible_; }

 private:
  std::vector<Request> requests_;
  std::vector<std::string> networks_;
  std::vector<Request> preloads_;
  std::optional<Banner> banner_;
  bool bannerVisible_ = false;
};

}  // namespace game
