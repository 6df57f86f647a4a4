/*
 * Sends GET requests through one libcurl multi handle and throws the answers away. Get only
 * queues; Poll moves waiting requests into free transfer slots, advances the transfers one step
 * and releases those that ended. An id sits in queuedIds_ while waiting and in runningIds_ while
 * in flight, and being in neither is what finished means. The containers have no lock, so calls
 * must come from one thread.
 */
#include "engine/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// libcurl's global set-up is not thread-safe and must happen once, before any handle.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Answers are never read: the transfer ends at the first byte of a body (returning less than
// was given makes libcurl stop it), so a server streaming without end costs nothing more.
size_t StopAtBody(char*, size_t, size_t, void*) { return 0; }

// Header lines are read by libcurl itself; past kMaxHeaderBytes of them the transfer is ended,
// so an answer's cost is bounded before its body too.
constexpr size_t kMaxHeaderBytes = 16 * 1024;
// Returning fewer bytes than were handed over makes libcurl abort the transfer. A running total of
// exactly 16384 still passes; 16385 ends it.
size_t CountHeaders(char*, size_t size, size_t count, void* seen) {
  size_t& total = *static_cast<size_t*>(seen);
  total += size * count;
  return total > kMaxHeaderBytes ? 0 : size * count;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) {
  // With a cap of zero StartWaiting would never start anything, and libcurl reads zero as no
  // limit.
  if (limits_.maxInFlight == 0) limits_.maxInFlight = 1;
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (!multi_) {
    Log::Error("HTTP: the network library could not start; reports are not sent");
    return;
  }
  // The option is read as a long through variadic arguments, so the size_t must be cast.
  curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(limits_.maxInFlight));
  curl_multi_setopt(Multi(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(limits_.maxInFlight));
}

CurlHttpClient::~CurlHttpClient() {
  // Easy handles are detached and freed before the multi handle they belong to. Without a multi
  // handle nothing was ever started, so the loop is empty.
  for (const auto& [easy, id] : running_) {
    curl_multi_remove_handle(Multi(multi_), easy);
    curl_easy_cleanup(easy);
  }
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpClient::RequestId CurlHttpClient::Get(std::string url) {
  const RequestId id = next_++;
  // The id enters neither set, so IsDone reports it finished at once.
  if (!multi_) return id;
  // With maxQueued 32 and 32 waiting, a further request pushes out the front one and the queue
  // stays at 32. With maxQueued 0 the new request itself is dropped.
  if (limits_.maxQueued == 0 || queue_.size() >= limits_.maxQueued) {
    if (dropped_++ == 0) {
      Log::Warning("HTTP: more than " + std::to_string(limits_.maxQueued) +
                   " requests waiting; the oldest are dropped from now on (the server may be down)");
    }
    if (limits_.maxQueued == 0) return id;
    queuedIds_.erase(queue_.front().id);
    queue_.pop_front();
  }
  queuedIds_.insert(id);
  queue_.push_back({id, std::move(url)});
  return id;
}

bool CurlHttpClient::IsDone(RequestId id) const { return !queuedIds_.contains(id) && !runningIds_.contains(id); }

void CurlHttpClient::Poll() {
  if (!multi_) return;
  // Starting comes before the early return and the transfer step, so a fresh request gets its
  // first step in this same poll.
  StartWaiting();
  if (running_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(Multi(multi_), &stillRunning);
  CollectFinished();
}

void CurlHttpClient::StartWaiting() {
  while (!queue_.empty() && running_.size() < limits_.maxInFlight) {
    Waiting request = std::move(queue_.front());
    queue_.pop_front();
    // The id leaves the queued set before Start, which adds it to the running set only on success;
    // a failed start therefore counts as finished.
    queuedIds_.erase(request.id);
    Start(request);
  }
}

void CurlHttpClient::Start(const Waiting& request) {
  CURL* easy = curl_easy_init();
  if (!easy) {
    Log::Warning("HTTP: could not make a request for " + request.url);
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which are process-wide.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CountHeaders);
  // Indexing creates the counter at zero; its address must stay valid until the handle is cleaned
  // up.
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headerBytes_[easy]);
  if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
    headerBytes_.erase(easy);
    curl_easy_cleanup(easy);
    Log::Warning("HTTP: could not start a request for " + request.url);
    return;
  }
  running_.emplace(easy, request.id);
  runningIds_.insert(request.id);
}

void CurlHttpClient::CollectFinished() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // Copied first because removing the handle invalidates the message.
    CURL* easy = message->easy_handle;
    if (auto it = running_.find(easy); it != running_.end()) {
      runningIds_.erase(it->second);
      running_.erase(it);
    }
    curl_multi_remove_handle(Multi(multi_), easy);
    curl_easy_cleanup(easy);
    headerBytes_.erase(easy);
  }
}

}  // namespace engine
