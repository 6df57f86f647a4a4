#pragma once
// HttpClient: fire-and-forget GET requests, as the game's reports need them. Nothing waits on a
// request and nothing reads an answer: a caller may only ask whether a request has finished
// (answered, failed, timed out or dropped alike). The client is an engine system: the frame loop
// polls it once per frame after the late hooks, and a poll never blocks.

#include <cstdint>
#include <string>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class HttpClient : public EngineSystem {
 public:
  using RequestId = uint64_t;

  // Takes `url` for a GET; it starts at a later poll. Never blocks, never fails: a request that
  // cannot be made is finished at once and logged.
  virtual RequestId Get(std::string url) = 0;
  // False while the request is queued or in flight.
  virtual bool IsDone(RequestId id) const = 0;
  // One step of every request's work, without waiting.
  virtual void Poll() = 0;

  void AfterLateUpdate(float deltaTime) override {
    (void)deltaTime;
    Poll();
  }
};

}  // namespace engine
