#include "online/feldra/service/ZDataService.h"

#include "online/feldra/core/LibraryObjects.h"
#include "online/feldra/core/ZDateTime.h"
#include "online/feldra/core/ZGameInterface.h"
#include "online/feldra/core/ZNoticeQueue.h"
#include "online/feldra/metrics/IMetricsSender.h"
#include "online/feldra/metrics/MetricsChannels.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/metrics/ZUsageTracker.h"
#include "online/feldra/metrics/ZUsageTrackerRegistry.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZJsonValue.h"
#include "online/feldra/net/ZRequestManager.h"
#include "online/feldra/odata/ZClientConfiguration.h"
#include "online/feldra/odata/ZEntity.h"
#include "online/feldra/odata/ZMetadataAssociation.h"
#include "online/feldra/odata/ZMetadataTypes.h"
#include "online/feldra/odata/ZProperty.h"
#include "online/feldra/odata/ZServiceMetadata.h"
#include "online/feldra/odata/ZServiceRegistry.h"

namespace Feldra {
namespace {

constexpr const char* kStatusPath = "fl_GetStatus";
constexpr const char* kMetadataPath = "$fl_metadata";
constexpr const char* kServiceContentType = "application/json";
constexpr const char* kUnknownAddress = "0.0.0.0";
constexpr int32_t kUnreadableStatusError = 3;  // the status answer's body did not parse

class PathListenerNotice final : public ZNotice {
 public:
  PathListenerNotice(const ZRequestStatus& status, const ZPathListener& listener, IDataService* service)
      : status_(status), listener_(listener), service_(service) {}
  void Run() override { listener_(status_, service_); }

 private:
  ZRequestStatus status_;
  ZPathListener listener_;
  IDataService* service_;
};

class StatusNotice final : public ZNotice {
 public:
  StatusNotice(const ZRequestStatus& status, const ZStatusCheckListener& listener, const ZString& address)
      : status_(status), listener_(listener), address_(address) {}
  void Run() override { listener_(status_, address_); }

 private:
  ZRequestStatus status_;
  ZStatusCheckListener listener_;
  ZString address_;
};

bool OnStatusCompleted(void* service, ZHttpRequest* request, int32_t requestError) {
  static_cast<ZDataService*>(service)->OnStatus(request, requestError);
  return true;
}

int64_t SystemSeconds() { return ZDateTime::Now().ToSeconds(); }

/// The "ClientIP" text of a parsed status answer: d / fl_GetStatus / ClientIP; empty when absent.
ZString ClientAddressOf(const ZJsonDocument& document) {
  const ZJsonValue* d = document.Get("d");
  if (!d || d->kind != ZJsonValue::kObject || !d->object) return ZString("");
  const ZJsonValue* answer = d->object->Get(kStatusPath);
  if (!answer || answer->kind != ZJsonValue::kObject || !answer->object) return ZString("");
  const ZJsonValue* address = answer->object->Get("ClientIP");
  if (!address || address->kind != ZJsonValue::kText) return ZString("");
  return address->text;
}

}  // namespace

ZDataService::ZDataService(const ZUrl& root, const ZDataServiceEnvironment& environment)
    : environment_(environment),
      cache_(*environment.requests),
      root_(root),
      printedRoot_(ZServiceRegistry::RootKey(root)) {
  if (!environment_.clock) environment_.clock = &SystemSeconds;
  if (ZUsageTrackerRegistry* trackers = ZUsageTrackerRegistry::Get()) usageTracker_ = trackers->GetOrCreate(root_.Host());
}

ZDataService::~ZDataService() {
  state_.store(kClosing);
  if (ZHttpRequest* request = statusRequest_.exchange(nullptr)) environment_.requests->Cancel(request);
  ZMetricsChannel* usage = usageChannel_.exchange(nullptr);
  // Another service of the host may have handed the tracker its own channel since.
  if (usageTracker_) usageTracker_->ClearMetricsChannel(usage);
  DestroyMetricsChannel(usage);
  DestroyMetricsChannel(metricsChannel_.exchange(nullptr));
}

bool ZDataService::Open(const ZPathListener& listener) {
  if (metadata_.load()) return true;
  {
    ZLockGuard guard(lock_);
    AddPathListener(kStatusPath, listener);
    AddPathListener(kMetadataPath, listener);
  }
  CheckStatus(ZStatusCheckListener::Of<&ZDataService::OnOpenStatus>(this));
  return false;
}

bool ZDataService::CheckStatus(const ZStatusCheckListener& listener) {
  if (listener.IsEmpty()) return false;
  const int64_t now = environment_.clock();
  const int64_t last = lastStatusTime_.load();
  // A clock that went backwards counts as too soon.
  const bool tooSoon = last != kNeverChecked && (now < last || now - last < kStatusCheckSpacingSeconds);
  ZHttpRequest* request = nullptr;
  if (!statusRequest_.load() && !tooSoon) {
    request = environment_.requests->CreateRequest(ZUrl(printedRoot_.Concat(kStatusPath)), this, true,
                                                   kRequestTimeoutSeconds);
  }
  if (!request) {
    ZRequestStatus refused;
    refused.httpStatus = 0;
    refused.result = kRefusedCheckResult;
    refused.state = ZRequestStatus::kCancelled;
    refused.url = ZUrl(printedRoot_.Concat(kStatusPath));
    QueueStatusNotice(listener, refused, ZString(""));
    return false;
  }
  lastStatusTime_.store(now);
  request->SetAccept(kServiceContentType);
  request->SetMethod("GET");
  statusListener_ = listener;
  statusRequest_.store(request);
  ZRequestCallbacks callbacks;
  callbacks.completed = {this, &OnStatusCompleted};
  environment_.requests->Submit(request, callbacks);
  return true;
}

void ZDataService::OnStatus(ZHttpRequest* request, int32_t requestError) {
  if (IsClosing()) return;
  ZRequestStatus status;
  status.url = request->GetUrl();
  ZHttpResponseHead& head = request->GetResponse();
  status.httpStatus = head.IsHeadRead() ? head.GetStatus() : -1;
  status.result = requestError;
  status.state = requestError == 0 ? ZRequestStatus::kDone : ZRequestStatus::kFailed;
  const ZString serverError = head.GetHeader("fl-error");
  const int32_t serverNumber = serverError.IsEmpty() ? 0 : static_cast<int32_t>(serverError.ToInt64());
  status.serverError = serverNumber;
  ZString address(kUnknownAddress);
  if (requestError == 0) {
    const ZJsonDocument document(request->GetResponseBody());
    if (document.ok) {
      const ZString told = ClientAddressOf(document);
      if (told.HasContent()) address = told;
    } else {
      FillStatus(&status, *request, kUnreadableStatusError);
    }
  }
  QueueStatusNotice(statusListener_, status, address);
  // Whoever clears the pointer lets go of the request: here, or a closing service's cancel.
  if (statusRequest_.exchange(nullptr) == request) environment_.requests->Release(request);
}

void ZDataService::QueueStatusNotice(const ZStatusCheckListener& listener, const ZRequestStatus& status,
                                     const ZString& address) {
  if (listener.IsEmpty()) return;
  environment_.notices->Enqueue(New<StatusNotice>(status, listener, address));
}

void ZDataService::OnOpenStatus(const ZRequestStatus& status, const ZString& clientAddress) {
  if (status.result != 0) {
    state_.store(kFailed);
    NotifyPathListeners(status);
    DropListeners();
    return;
  }
  if (environment_.gameInterface) environment_.gameInterface->SetClientAddress(clientAddress.CStr());
  cache_.LoadMetadata(ZUrl(printedRoot_.Concat(kMetadataPath)), ZCachedObjectListener::Of<&ZDataService::OnMetadata>(this),
                      kServiceContentType, "GET");
}

void ZDataService::OnMetadata(const ZRequestStatus& status) {
  if (IsClosing()) return;
  ZServiceMetadata* metadata = status.result == 0 ? GetMetadataAt(kMetadataPath) : nullptr;
  if (metadata) {
    metadata_.store(metadata);
    state_.store(kReady);
    StartMetrics(*metadata);
  } else {
    state_.store(kFailed);
  }
  NotifyPathListeners(status);
}

void ZDataService::StartMetrics(const ZServiceMetadata& metadata) {
  if (metricsChannel_.load()) return;  // a reloaded document keeps the channels it has
  const ZMetricsContext context{environment_.requests, environment_.gameInterface};
  ZMetricsChannel* channel = CreateMetricsChannel(printedRoot_, 0, context);
  ZMetricsChannel* usage = CreateMetricsChannel(printedRoot_, 0, context);
  if (usage) {
    usage->GetSender().SetTrackUsage(false);  // the usage records do not count themselves
    usage->SetDestinationTable(kUsageDestinationTable);
  }
  const ZClientConfiguration* configuration = metadata.GetClientConfiguration();
  // A configuration without a threshold leaves the channel's own limit rather than 0 bytes.
  if (channel && configuration && configuration->metricsThreshold > 0)
    channel->SetByteLimit(static_cast<uint32_t>(configuration->metricsThreshold));
  metricsChannel_.store(channel);
  usageChannel_.store(usage);
  if (!usageTracker_) return;
  usageTracker_->SetMetricsChannel(usage);
  if (!configuration) return;
  usageTracker_->SetEnabled(configuration->usageTrackingEnabled);
  usageTracker_->SetIntervals(configuration->usageTrackingSamplingInterval, configuration->usageTrackingMetricsInterval);
}

TOrderedMap<ZString, ZPathListener>& ZDataService::BucketOf(const ZString& path) {
  return listeners_[path.GetHashCode() % kListenerBuckets];
}

void ZDataService::AddPathListener(const ZString& path, const ZPathListener& listener) {
  ZLockGuard guard(lock_);
  TOrderedMap<ZString, ZPathListener>& bucket = BucketOf(path);
  if (bucket.Find(path).AtEnd()) ++listenerCount_;
  bucket.Set(path, listener);  // one listener per path: a newer one replaces the older
}

void ZDataService::NotifyPathListeners(const ZRequestStatus& status) {
  const ZString printed = status.url.ToString(false);
  const int32_t rootLength = printedRoot_.Length();
  const ZString path = printed.Length() > rootLength ? printed.Substring(rootLength) : ZString("");
  ZLockGuard guard(lock_);
  TOrderedMap<ZString, ZPathListener>& bucket = BucketOf(path);
  auto found = bucket.Find(path);
  if (found.AtEnd()) return;
  if (!found.Value().IsEmpty())
    environment_.notices->Enqueue(New<PathListenerNotice>(status, found.Value(), this));
  bucket.Remove(found);
  --listenerCount_;
}

void ZDataService::DropListeners() {
  ZLockGuard guard(lock_);
  for (auto& bucket : listeners_) bucket.Clear();
  listenerCount_ = 0;
}

uint32_t ZDataService::GetListenerCount() {
  ZLockGuard guard(lock_);
  return listenerCount_;
}

ZString ZDataService::RelativePath(const ZUrl& url) const {
  const ZString printed = url.ToString(false);
  return printed.StartsWith(printedRoot_) ? printed.Substring(printedRoot_.Length()) : ZString("");
}

ZUrl ZDataService::MakeServiceUrl(ZString& path) const {
  const ZUrl url(path.StartsWith(printedRoot_) ? path : printedRoot_.Concat(path));
  path = RelativePath(url);
  return url;
}

ZServiceMetadata* ZDataService::GetMetadataAt(const ZString& path) {
  ZString relative = path;
  const ZUrl url = MakeServiceUrl(relative);
  if (!url.ToString(false).StartsWith(printedRoot_)) return nullptr;
  return cache_.GetMetadata(url, nullptr);
}

ZEntity* ZDataService::NewEntity(const ZString& entitySetName) {
  const ZServiceMetadata* metadata = metadata_.load();
  const ZMetadataEntitySet* set = metadata ? metadata->FindEntitySet(entitySetName) : nullptr;
  const ZMetadataEntityType* type = set ? set->GetEntityType() : nullptr;
  if (!type) return nullptr;
  auto* entity = New<ZEntity>(type, metadata->GetServiceRoot().Concat(entitySetName));
  if (!entity) return nullptr;
  for (const ZMetadataProperty* record : type->GetProperties()) {
    auto* property = New<ZProperty>(*record, entity->GetServiceRoot());
    if (!property) continue;
    property->MakeMembers();
    property->SetDefault();
    entity->AppendProperty(property);
  }
  return entity;
}

}  // namespace Feldra
