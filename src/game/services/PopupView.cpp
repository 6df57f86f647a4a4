/*
 * Opens the native rating and connection windows and logs how they were closed. Start launches a
 * delayed rating offer, while Update polls the connection until the shared `internet` flag has
 * been used up. Listeners are held only while the component is enabled, and the closing states
 * change nothing in the game.
 */
#include "game/services/PopupView.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Reflection.h"
#include "engine/runtime/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/hub/ScreenViewSender.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AddsCalling.h"

namespace game {
namespace {

using engine::MessageState;
using Kind = engine::NativeDialogs::Kind;

// Holds the view by reference, so it must run as a routine of that same view. "POP" is read by
// ShowRNow after the wait, so a value written during the two seconds, as HouseAds may do, still
// counts.
engine::Routine ShowRatingLater(PopupView& view) {
  co_await engine::WaitForSeconds(2.0);
  view.ShowRNow();
}

}  // namespace

REGISTER_COMPONENT(PopupView);

void PopupView::Reflect(engine::TypeBuilder<PopupView>& t) {
  t.about("Offers the rating window 2 s after the scene starts (with \"POP\" = 1) and tells the player once per run when there is no connection")
      .op("ShowRNow", &PopupView::ShowRNow).about("Opens the rating window if \"POP\" is 1")
      .op("OnRatePopUp", &PopupView::OnRatePopUp).about("Opens the rating window and reports the screen view \"RUR\"")
      .op("OnMessagePopUp", &PopupView::OnMessagePopUp).about("Opens the \"No Internet!\" message window");
}

// Each callback captures this component, so each id is kept for OnDisable to remove. Without that
// pairing, enabling the component again would log every closing twice.
void PopupView::OnEnable() {
  engine::NativeDialogs& dialogs = World().Platform().Dialogs();
  rateListener_ = dialogs.Closed(Kind::Rate).Add(*this, [this](MessageState s) { OnRateClosed(s); });
  dialogListener_ = dialogs.Closed(Kind::Dialog).Add(*this, [this](MessageState s) { OnDialogClosed(s); });
  messageListener_ = dialogs.Closed(Kind::Message).Add(*this, [this](MessageState s) { OnMessageClosed(s); });
}

void PopupView::OnDisable() {
  engine::NativeDialogs& dialogs = World().Platform().Dialogs();
  dialogs.Closed(Kind::Rate).Remove(rateListener_);
  dialogs.Closed(Kind::Dialog).Remove(dialogListener_);
  dialogs.Closed(Kind::Message).Remove(messageListener_);
}

// The offer starts here and not in OnEnable, so switching the component off and on again does not
// ask a second time.
void PopupView::Start() { StartRoutine(ShowRatingLater(*this)); }

void PopupView::Update() {
  // The flag is tested first, so once the message has been shown the connection is no longer
  // queried. As the flag is static, a PopupView in a later scene stays quiet too.
  if (internet && !World().Platform().InternetReachable()) {
    OnMessagePopUp();
    internet = false;
  }
}

void PopupView::ShowRNow() {
  if (ReadPref(World(), PrefKeys::Pop) == 1) OnRatePopUp();
}

// Opens the window without looking at "POP"; callers that must respect the preference go through
// ShowRNow.
void PopupView::OnRatePopUp() {
  World().Platform().Dialogs().Open({.kind = Kind::Rate,
                                   .title = "Like this game?",
                                   .message = "Please take a moment to rate it. Thanks for your support!",
                                   .buttons = {"Rate Now", "Later", ""},
                                   .link = AddsCalling::StorePageUrl(World())});
  ScreenViewSender::Send(World(), "RUR");
}

void PopupView::OnMessagePopUp() {
  World().Platform().Dialogs().Open({.kind = Kind::Message,
                                   .title = "No Internet!",
                                   .message = "Please connect to internet and try again.",
                                   .buttons = {"Retry"},
                                   .link = {}});
}

void PopupView::OnRateClosed(MessageState state) {
  switch (state) {
    case MessageState::RATED: engine::Log::Info("Rate Button pressed", this); break;
    case MessageState::REMIND: engine::Log::Info("Remind Button pressed", this); break;
    case MessageState::DECLINED: engine::Log::Info("Declined Button pressed", this); break;
    // States that do not belong to a rating window are dropped without a log line.
    default: break;
  }
}

void PopupView::OnDialogClosed(MessageState state) {
  if (state == MessageState::YES) engine::Log::Info("Yes button pressed", this);
  if (state == MessageState::NO) engine::Log::Info("No button pressed", this);
}

void PopupView::OnMessageClosed(MessageState) { engine::Log::Info("Ok button Clicked", this); }

}  // namespace game
