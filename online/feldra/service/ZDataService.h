#pragma once
// The client of one data-service root URL. Opening checks that the service answers
// ("fl_GetStatus", which also tells the client's public address), then downloads its
// metadata document ("$fl_metadata"); the opener hears once, through its path listener.
// Everything asked of the service later is answered through one-shot listeners kept under
// the request's path relative to the root.
//
//   Feldra::ZDataService service(Feldra::ZUrl("https://h/kolv/"), environment);
//   service.Open(listener);              // game thread; the listener hears on the game thread
//   service.CheckStatus(statusListener); // at most one check each 5 seconds
//   service.ExecuteQuery(query, listener); // then the cache's get of the kind for the path

#include <atomic>
#include <cstdint>

#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/ZCriticalSection.h"
#include "online/feldra/odata/IDataService.h"
#include "online/feldra/service/ZObjectCache.h"

namespace Feldra {

class ZEntity;
class ZGameInterface;
class ZHttpRequest;
class ZMetricsChannel;
class ZUsageTracker;
class ZNoticeQueue;
class ZQuery;
class ZRequestManager;

/// Hears a status check: its status and the client's address ("0.0.0.0" when not told).
using ZStatusCheckListener = ZCallback<const ZRequestStatus&, const ZString&>;

/// What a data service works with: where its requests go, where the game's notices are
/// queued, the game interface that keeps the client's address (may be null) and the clock
/// of the status-check spacing, in seconds.
struct ZDataServiceEnvironment {
  ZRequestManager* requests = nullptr;
  ZNoticeQueue* notices = nullptr;
  ZGameInterface* gameInterface = nullptr;
  int64_t (*clock)() = nullptr;
};

class ZDataService : public IDataService {
 public:
  static constexpr int64_t kStatusCheckSpacingSeconds = 5;
  static constexpr int32_t kRequestTimeoutSeconds = 30;
  static constexpr uint32_t kListenerBuckets = 16;
  /// The result code and completion state of a status check refused as too soon.
  static constexpr int32_t kRefusedCheckResult = 11;
  /// The destination table of the usage channel's records.
  static constexpr const char* kUsageDestinationTable = "fl_metrics";

  ZDataService(const ZUrl& root, const ZDataServiceEnvironment& environment);
  /// Closing first, so late completions are ignored; cancels a status check on its way.
  ~ZDataService() override;
  ZDataService(const ZDataService&) = delete;
  ZDataService& operator=(const ZDataService&) = delete;

  /// True when the metadata is there already. Otherwise registers the listener under both
  /// steps' paths, starts the status check and gives false.
  bool Open(const ZPathListener& listener) override;
  /// Sends a status check for the listener; a check on its way or one sent within 5
  /// seconds refuses it at once (result 11, state 5) and gives false.
  bool CheckStatus(const ZStatusCheckListener& listener);

  int32_t GetState() const override { return state_.load(); }
  void SetState(int32_t state) override { state_.store(state); }
  const ZUrl& GetRootUrl() const override { return root_; }
  /// The printed root, ending in "/".
  const ZString& GetPrintedRoot() const { return printedRoot_; }
  void AddPathListener(const ZString& path, const ZPathListener& listener) override;
  void NotifyPathListeners(const ZRequestStatus& status) override;
  ZServiceMetadata* GetMetadata() override { return metadata_.load(); }
  uint32_t GetListenerCount();

  /// The printed URL after the printed root when it begins with it; else empty.
  ZString RelativePath(const ZUrl& url) const;
  /// The path (relative, or beginning with the printed root) as a URL; `path` becomes the
  /// part after the root.
  ZUrl MakeServiceUrl(ZString& path) const;
  /// The cache's finished metadata document of the path; null for a URL outside the root.
  ZServiceMetadata* GetMetadataAt(const ZString& path);
  ZObjectCache& GetCache() { return cache_; }
  /// The channels made once the metadata arrived; null before.
  ZMetricsChannel* GetMetricsChannel() { return metricsChannel_.load(); }
  ZMetricsChannel* GetUsageChannel() { return usageChannel_.load(); }
  /// The usage tracker of the root's host, shared with the host's other services; null
  /// when it could not be made.
  ZUsageTracker* GetUsageTracker() const { return usageTracker_; }
  /// A new entry of the entity set, with each property of its type at its default; null
  /// without metadata or such a set. The caller owns it.
  ZEntity* NewEntity(const ZString& entitySetName);
  void ReleaseObject(const ZDataObject* object) { cache_.ReleaseObject(object); }

  /// Checks the query against the metadata, builds its path and loads it as the query's
  /// kind wants (a feed, an entry or a service result); true when the load started. A
  /// query that cannot be made calls the listener at once, on this thread, with HTTP
  /// status 404 and result 13, and gives false.
  bool ExecuteQuery(const ZQuery& query, const ZPathListener& listener);
  /// Loads the path (relative, or beginning with the printed root) through the cache; the
  /// listener becomes the path's one-shot listener. True.
  bool LoadFeedAt(const ZString& path, const ZPathListener& listener, const ZString& method);
  bool LoadEntryAt(const ZString& path, const ZPathListener& listener, const ZString& method);
  bool LoadServiceOperationResultAt(const ZString& path, const ZPathListener& listener, const ZString& method);

  /// The status check's completion, in the request manager's pass.
  void OnStatus(ZHttpRequest* request, int32_t requestError);

 private:
  static constexpr int64_t kNeverChecked = INT64_MIN;
  TOrderedMap<ZString, ZPathListener>& BucketOf(const ZString& path);
  void OnOpenStatus(const ZRequestStatus& status, const ZString& clientAddress);
  void OnMetadata(const ZRequestStatus& status);
  /// The cache's listener of the game's loads: hands the status to the path's listener.
  void OnCachedObject(const ZRequestStatus& status);
  using CacheLoad = void (ZObjectCache::*)(const ZUrl&, const ZCachedObjectListener&, const ZString&, const ZString&);
  bool LoadAt(CacheLoad load, const ZString& path, const ZPathListener& listener, const ZString& method);
  /// Tells the listener at once that the query could not be made; false.
  bool FailQuery(const ZPathListener& listener);
  void DropListeners();
  /// Makes the service and usage channels for the root, hands the usage channel to the
  /// host's tracker and applies the client configuration to both.
  void StartMetrics(const ZServiceMetadata& metadata);
  void QueueStatusNotice(const ZStatusCheckListener& listener, const ZRequestStatus& status, const ZString& address);
  bool IsClosing() const { return state_.load() == kClosing; }

  ZDataServiceEnvironment environment_;
  std::atomic<int32_t> state_{kOpening};
  ZObjectCache cache_;
  std::atomic<ZServiceMetadata*> metadata_{nullptr};
  // Made on the service thread when the metadata arrives, destroyed with the service.
  std::atomic<ZMetricsChannel*> metricsChannel_{nullptr};
  std::atomic<ZMetricsChannel*> usageChannel_{nullptr};
  ZUsageTracker* usageTracker_ = nullptr;
  std::atomic<ZHttpRequest*> statusRequest_{nullptr};
  std::atomic<int64_t> lastStatusTime_{kNeverChecked};
  ZUrl root_;
  ZString printedRoot_;
  ZCriticalSection lock_;
  TOrderedMap<ZString, ZPathListener> listeners_[kListenerBuckets];
  uint32_t listenerCount_ = 0;
  ZStatusCheckListener statusListener_;
};

}  // namespace Feldra
