#pragma once
// NativeDialogs: the device's own dialog windows as the game sees them. Headless nothing is drawn:
// each window opened is recorded, in order, and stays open until the frontend (or a test)
// closes it with the state the player chose; the listeners of its kind then hear that state.
// A window opened while another is open waits behind it.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"

namespace engine {

// How a window was closed; the numbers are the device's.
enum class MessageState { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };
const char* ToString(MessageState state);

class NativeDialogs {
 public:
  enum class Kind { Rate, Dialog, Message };
  struct Window {
    Kind kind;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // in the order shown
    std::string link;                  // the store page of a rate window; empty otherwise
    bool operator==(const Window&) const = default;
  };

  // Recorded, and noted in the log for the transcript.
  void Open(Window window);
  // Every window opened, closed or not.
  const std::vector<Window>& Opened() const { return opened_; }
  // The window in front; null when none is open.
  const Window* Showing() const { return open_.empty() ? nullptr : &open_.front(); }
  // Closes the window in front with `state` and tells the listeners of its kind; nothing when
  // none is open.
  void Close(MessageState state);

  ListenerList<MessageState>& Closed(Kind kind) { return closed_[static_cast<int>(kind)]; }

 private:
  std::vector<Window> opened_;
  std::deque<Window> open_;
  ListenerList<MessageState> closed_[3];
};

}  // namespace engine
