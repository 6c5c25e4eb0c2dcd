#pragma once
// The online layer's connection to the game's data service and its queue of requests. It
// opens the service, tracks whether it is usable (rechecking at most every 120 seconds
// after a failure, unless a menu forces it), sends one queued request at a time, times
// requests out and calls their completions from Update, on the main thread. It also logs
// the active user in at the library and attaches the metrics context to the service's
// metrics channel once the service is open.
//
//   client.OpenDataService();
//   client.Update();                     // each frame, from the online layer's Update
//   if (!client.IsServiceAvailable()) client.ForceCheck();

#include <atomic>
#include <cstdint>
#include <vector>

#include "online/OLRequest.h"
#include "online/OnlineClock.h"

namespace Feldra {
class ZDataService;
class ZString;
struct ZRequestStatus;
}  // namespace Feldra

namespace zyn {

class OLAPI;

class OLWebServiceClient {
 public:
  enum State : int32_t { kNone = 0, kOpening = 1, kAvailable = 2, kUnavailable = 3, kChecking = 4 };
  static constexpr float kRetryIntervalSeconds = 120.0f;
  static constexpr uint32_t kMetricsByteLimit = 8192;
  static constexpr int64_t kMetricsFlushSeconds = 300;
  static constexpr uint32_t kUserIdTextSize = 100;

  explicit OLWebServiceClient(OLAPI& owner) : owner_(owner) {}
  ~OLWebServiceClient();
  OLWebServiceClient(const OLWebServiceClient&) = delete;
  OLWebServiceClient& operator=(const OLWebServiceClient&) = delete;

  void OpenDataService();
  /// The data service exists and is ready.
  bool IsDataServiceReady() const;
  bool IsServiceAvailable() const { return IsDataServiceReady() && state_.load() == kAvailable; }
  void ForceCheck() { CheckAvailability(true, true); }
  /// From 2 (available: the service is ready) to 3; any thread (the library's error hook).
  void MarkUnavailable();
  void RefreshActiveUser();
  void LogInUser(int32_t userIndex);
  /// Queues the request; false when it is queued already in states 1 to 4.
  bool Enqueue(OLRequest* request, int32_t operation, Feldra::ZEntity* entity, const OLPropertyList* properties);
  void DiscardQueued();
  void Update();
  /// A response of any request: a successful one makes an unavailable service available;
  /// every one restarts the retry timer.
  void OnResponse(int32_t resultCode);
  /// Closes the data service, detaches the metrics context, stops the timer, sets state 0
  /// and releases every queued request (the layer's destruction).
  void Close();

  int32_t GetState() const { return state_.load(); }
  Feldra::ZDataService* GetDataService() const { return dataService_; }
  uint32_t QueuedCount() const { return static_cast<uint32_t>(queue_.size()); }
  double RetryTimerSeconds() const { return retryTimer_.ElapsedSeconds(); }

  /// What the main job's last line reports.
  struct Counts {
    uint32_t submitted = 0;
    uint32_t completed = 0;  // delivered with success
    uint32_t failed = 0;     // delivered with any other result
  };
  const Counts& GetCounts() const { return counts_; }

 private:
  struct Entry {
    OLRequest* request;  // holds one reference
    Feldra::ZEntity* entity;
    const OLPropertyList* properties;
  };

  void CheckAvailability(bool forceOpen, bool forceCheck);
  void Dispatch(OLRequest* request, Feldra::ZEntity* entity, const OLPropertyList* properties);
  void RestartRetryTimer();
  void CloseDataService();
  void DetachMetrics();
  void AttachMetrics();
  bool HasRequestInProgress() const;
  void ProcessQueue();
  void DeliverAndReap();
  void OnOpened(const Feldra::ZRequestStatus& status, Feldra::ZDataService* service);
  void OnChecked(const Feldra::ZRequestStatus& status, const Feldra::ZString& clientAddress);

  OLAPI& owner_;
  Feldra::ZDataService* dataService_ = nullptr;
  std::vector<Entry> queue_;
  OnlineStopwatch retryTimer_;
  float retryInterval_ = kRetryIntervalSeconds;
  std::atomic<int32_t> state_{kNone};
  Counts counts_;
};

/// The next id the request counter gives.
uint32_t PeekNextRequestId();

}  // namespace zyn
