/*
 * Keeps two records of dialog windows, a lasting history and a queue of those still open, and
 * closes from the queue's front.
 */
#include "engine/platform/NativeDialogs.h"

#include "engine/core/Log.h"

namespace engine {

const char* ToString(MessageState state) {
  switch (state) {
    case MessageState::OK: return "OK";
    case MessageState::YES: return "YES";
    case MessageState::NO: return "NO";
    case MessageState::RATED: return "RATED";
    case MessageState::REMIND: return "REMIND";
    case MessageState::DECLINED: return "DECLINED";
    case MessageState::CLOSED: return "CLOSED";
  }
  return "?";
}

void NativeDialogs::Open(Window window) {
  Log::Info("Dialog opened: \"" + window.title + "\"");
  opened_.push_back(window);
  open_.push_back(std::move(window));
}

void NativeDialogs::Close(MessageState state) {
  if (open_.empty()) return;
  // Copied out because the pop destroys the window; popping before the listeners run lets one that
  // opens or closes a window act on the updated queue.
  const Kind kind = open_.front().kind;
  Log::Info("Dialog closed: \"" + open_.front().title + "\" (" + ToString(state) + ")");
  open_.pop_front();
  Closed(kind).Invoke(state);
}

}  // namespace engine
