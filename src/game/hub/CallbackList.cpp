/*
 * Logs a std::exception under the target its handle finds, since the callback may have destroyed
 * that target before throwing.
 */
#include "game/hub/CallbackList.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace game {

void CallbackList::Run(void* self, engine::Handle handle, void (*call)(void* self)) {
  try {
    call(self);
  } catch (const std::exception& ex) {
    engine::Log::Error(std::string("A registered callback failed: ") + ex.what(), engine::HandleTable::Find(handle));
  }
}

}  // namespace game
