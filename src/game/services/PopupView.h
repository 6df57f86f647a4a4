#pragma once
// PopupView: the rating and connection prompts, in the device's native windows.
//
// Two seconds after its first frame it offers the rating window, when "POP" is 1 (every time a
// scene with it starts; nothing records that the player rated). Every frame, while the device
// has no connection, the connection message is shown, once per run: `internet` is true at the
// start of the run and goes false for good when the message is shown. The windows' closing
// states are only written to the log.

#include "engine/core/ListenerList.h"
#include "engine/core/Component.h"
#include "engine/reflect/ReflectFwd.h"
#include "engine/platform/NativeDialogs.h"

namespace game {

class PopupView : public engine::Component {
 public:
  // True until the connection message has been shown in this run (this process).
  static inline bool internet = true;

  // Opens the rating window when "POP" is 1.
  void ShowRNow();
  void OnRatePopUp();
  void OnMessagePopUp();

  static void Reflect(engine::TypeBuilder<PopupView>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void OnRateClosed(engine::MessageState state);
  void OnDialogClosed(engine::MessageState state);
  void OnMessageClosed(engine::MessageState state);

  engine::ListenerId rateListener_;
  engine::ListenerId dialogListener_;
  engine::ListenerId messageListener_;
};

}  // namespace game
