#pragma once
// The sender that posts batches to a data service's "AddMetrics" operation: a JSON array
// of event objects in the body of the request it is filling, closed at 90 % of the
// channel's byte limit or on a flush, then posted as "text/plain;charset=UTF-8". A batch
// whose upload fails is not retried.
//
//   Feldra::ZHttpMetricsSender sender("https://h/kolv/", 0, requests);   // posts to .../kolv/AddMetrics

#include <atomic>
#include <cstdint>

#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/data/ZUrl.h"
#include "online/feldra/metrics/IMetricsSender.h"

namespace Feldra {

class ZHttpRequest;
class ZRequestManager;

class ZHttpMetricsSender final : public IMetricsSender {
 public:
  static constexpr const char* kOperation = "AddMetrics";
  static constexpr const char* kContentType = "text/plain;charset=UTF-8";
  static constexpr int32_t kTimeoutSeconds = 30;
  /// The share of the byte limit kept free: a batch closes once it reaches the rest.
  static constexpr float kLimitReserve = 0.1f;

  /// Posts to the URL followed by "AddMetrics" ("/AddMetrics" when it does not end in
  /// "/"; as it is when it ends in "AddMetrics"), at most `sendRate` bytes a second (0:
  /// unlimited). The first request is made at once.
  ZHttpMetricsSender(const ZString& url, uint32_t sendRate, ZRequestManager& requests);
  /// Cancels the open request and every upload on its way.
  ~ZHttpMetricsSender() override;
  ZHttpMetricsSender(const ZHttpMetricsSender&) = delete;
  ZHttpMetricsSender& operator=(const ZHttpMetricsSender&) = delete;

  bool Send(ZMetricsChannel& channel) override;
  bool Add(ZMetricsChannel& channel, const ZMetricEvent* event) override;
  void Reset() override;

  const ZUrl& GetUrl() const { return url_; }
  /// Bytes of the open batch.
  uint32_t GetBatchSize() const;
  int32_t GetInFlightCount() const { return inFlight_.load(); }

  /// An upload's completion, in the request manager's pass on the service thread.
  void OnCompleted(ZHttpRequest* request, int32_t requestError);

 private:
  static constexpr uint32_t kEventTextRoom = 1024;
  static constexpr uint32_t kInFlightRoom = 16;

  ZHttpRequest* MakeRequest();
  /// Appends the buffer to the open batch; when `closing`, the batch's "]" as well.
  bool AppendToBatch(const ZString& text, bool closing);
  /// After a batch was closed: the header's commit, the send and the region again.
  void Closed(ZMetricsChannel& channel);
  void DropBatch();

  ZUrl url_;
  uint32_t sendRate_;
  ZRequestManager& requests_;
  std::atomic<int32_t> inFlight_{0};
  ZHttpRequest* current_ = nullptr;
  ZCriticalSection inFlightLock_;
  TList<ZHttpRequest*> inFlightRequests_{kInFlightRoom};
};

}  // namespace Feldra
