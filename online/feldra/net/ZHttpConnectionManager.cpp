#include "online/feldra/net/ZHttpConnectionManager.h"

#include <utility>

#include <curl/curl.h>

#include <algorithm>

#include "online/feldra/core/ZStopwatch.h"

namespace Feldra {
namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Written by tests on the main thread before the library starts the thread that reads it.
std::vector<std::string>& DefaultResolveList() {
  static std::vector<std::string> entries;
  return entries;
}

}  // namespace

void ZHttpConnectionManager::SetDefaultResolveList(std::vector<std::string> entries) {
  DefaultResolveList() = std::move(entries);
}

ZHttpConnectionManager::ZHttpConnectionManager() : resolveList_(DefaultResolveList()) {
  multi_ = curl_multi_init();
  if (multi_ != nullptr) curl_multi_setopt(Multi(multi_), CURLMOPT_MAXCONNECTS, kMaxIdleConnections);
}

ZHttpConnectionManager::~ZHttpConnectionManager() {
  for (ZHttpConnection* connection : std::vector<ZHttpConnection*>(open_)) Close(*connection);
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
}

bool ZHttpConnectionManager::Open(ZHttpConnection& connection) {
  Close(connection);
  if (multi_ == nullptr || !connection.Prepare(*this) ||
      curl_multi_add_handle(Multi(multi_), static_cast<CURL*>(connection.easy_)) != CURLM_OK) {
    if (connection.GetRequest()->GetError() == kRequestOk) connection.GetRequest()->SetError(kRequestNoConnection);
    connection.Release();
    return false;
  }
  connection.inMulti_ = true;
  open_.push_back(&connection);
  return true;
}

void ZHttpConnectionManager::Close(ZHttpConnection& connection) {
  if (!connection.inMulti_) return;
  curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(connection.easy_));
  connection.inMulti_ = false;
  if (!connection.done_) {  // stopped before its end: nothing more of the answer comes
    connection.done_ = true;
    connection.request_->GetResponseBody().EndTransfer();
  }
  open_.erase(std::remove(open_.begin(), open_.end(), &connection), open_.end());
}

int32_t ZHttpConnectionManager::Pass() {
  if (multi_ == nullptr) return 0;
  const int64_t now = ZStopwatch::Now();
  for (ZHttpConnection* connection : open_) {
    if (!connection->ShouldResume(now)) continue;
    connection->sendPaused_ = false;
    curl_easy_pause(static_cast<CURL*>(connection->easy_), CURLPAUSE_CONT);
  }
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    for (ZHttpConnection* connection : open_) {
      if (connection->easy_ != message->easy_handle) continue;
      connection->Finish(message->data.result);
      break;
    }
  }
  for (ZHttpConnection* connection : std::vector<ZHttpConnection*>(open_))
    if (connection->IsDone()) Close(*connection);
  return running;
}

void ZHttpConnectionManager::Wait(int32_t milliseconds) {
  if (multi_ != nullptr) curl_multi_poll(Multi(multi_), nullptr, 0, milliseconds, nullptr);
}

}  // namespace Feldra
