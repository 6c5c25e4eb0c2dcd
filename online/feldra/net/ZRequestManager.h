#pragma once
// Owns every request while it runs and moves it through its stages: started, connected
// and head sent, body sent, answer read, completion delivered, released. Its pass runs
// first in each service-thread tick; requests are added and released from any thread.
// A 301 or 302 answer is followed on the same scheme, host and port only, at most 5
// times; any other redirect ends the request with error 10, so the ticket never leaves
// the services' host. A request's time-out bounds it whole, redirects included, on the
// library's clock: past it the transfer is closed and the request ends with error 16.
//
//   Feldra::ZHttpRequest* request = manager.CreateRequest(url, owner, true, 30);
//   request->SetMethod("GET");
//   manager.Submit(request, callbacks);      // status 1
//   manager.Process();                       // each tick, on the service thread
//   manager.Release(request);                // destroyed in the next pass

#include <cstdint>
#include <vector>

#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/net/ZHttpConnectionManager.h"
#include "online/feldra/net/ZHttpRequest.h"

namespace Feldra {

class ZRequestManager {
 public:
  static constexpr int32_t kMaxRedirects = 5;

  /// `notices` takes the stages of requests whose callbacks run on the service thread (null: run in the pass).
  ZRequestManager(ZHttpConnectionManager* connections, ZNoticeQueue* notices)
      : connections_(connections), notices_(notices) {}
  ~ZRequestManager();
  ZRequestManager(const ZRequestManager&) = delete;
  ZRequestManager& operator=(const ZRequestManager&) = delete;

  /// A new request, owned by the manager once submitted; null when memory cannot be had.
  ZHttpRequest* CreateRequest(const ZUrl& url, const void* owner, bool keepAlive, int32_t timeoutSeconds);
  /// Stores the callbacks and queues the request.
  void Submit(ZHttpRequest* request, const ZRequestCallbacks& callbacks);
  void Add(ZHttpRequest* request);
  /// The pass: destroys released requests, then moves every active one once.
  void Process();
  /// Lets go of a request; it is destroyed in the next pass, never inside a callback.
  void Release(ZHttpRequest* request);
  /// Stops a request with error 11 and lets go of it; its transfer is closed in the pass.
  void Cancel(ZHttpRequest* request);
  void Remove(ZHttpRequest* request);
  /// Ends the request with `code` unless it already has an error; status 256.
  void Finish(ZHttpRequest* request, int32_t code);

  enum class Stage { kStarted, kResponseData, kSendBody, kCompletion };
  /// Requests in the active list, released or not.
  int32_t ActiveCount();

 private:
  class StageNotice;
  struct Entry {
    ZHttpRequest* request = nullptr;
    ZHttpConnection* connection = nullptr;
    int32_t redirects = 0;
    int64_t deadline = 0;  // library clock ms past which the request times out; 0: none
    int32_t queuedStages = 0;  // stages waiting in the notice queue: the request stays until they ran
  };
  Entry* Find(ZHttpRequest* request);
  void Step(Entry& entry);
  /// Closes the transfer of a request that was aborted or ran out of time; true when it did.
  bool StopIfWanted(Entry& entry);
  void CloseTransfer(Entry& entry);
  void StepBody(Entry& entry);
  void StepResponse(Entry& entry);
  void Redirect(Entry& entry);
  void HandStage(Entry& entry, Stage stage, int32_t nextStatus, int32_t failureError);
  void RunStage(Entry& entry, Stage stage, int32_t nextStatus, int32_t failureError);
  void DestroyClosed();
  void Destroy(Entry* entry);

  ZHttpConnectionManager* connections_;
  ZNoticeQueue* notices_;
  ZCriticalSection lock_;
  std::vector<Entry*> active_;
  std::vector<ZHttpRequest*> closing_;
};

}  // namespace Feldra
