#include "online/feldra/metrics/ZHttpMetricsSender.h"

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"
#include "online/feldra/core/ZObjectLockRegistry.h"
#include "online/feldra/core/text/ZStringBuilder.h"
#include "online/feldra/metrics/MetricObjects.h"
#include "online/feldra/metrics/ZMetricEvent.h"
#include "online/feldra/metrics/ZMetricsChannel.h"
#include "online/feldra/net/ZHttpRequest.h"
#include "online/feldra/net/ZRequestManager.h"
#include "online/feldra/net/ZRequestStatus.h"

namespace Feldra {
namespace {

constexpr const char* kAcceptAny = "*/*";
constexpr const char* kPost = "POST";

ZString OperationUrl(const ZString& url) {
  if (url.EndsWith(ZHttpMetricsSender::kOperation)) return url;
  return url.EndsWith("/") ? url.Concat(ZHttpMetricsSender::kOperation)
                           : url.Concat("/").Concat(ZHttpMetricsSender::kOperation);
}

bool OnUploadCompleted(void* sender, ZHttpRequest* request, int32_t requestError) {
  static_cast<ZHttpMetricsSender*>(sender)->OnCompleted(request, requestError);
  return true;
}

/// The event's text: the Metadata object of the pending header fields and a "," when any
/// are pending, then the event object. Empty on failure.
ZString EventText(ZMetricsHeader& header, const ZMetricEvent& event, uint32_t room) {
  ZStringBuilder text(room);
  ZLockGuard guard(header.GetLock());
  ZJsonObject object;
  const bool ok = header.PrintPending(text) && event.FillObject(object) && PrintObject(text, object);
  header.ClearPending();
  return ok ? text.ToString() : ZString("");
}

}  // namespace

ZHttpMetricsSender::ZHttpMetricsSender(const ZString& url, uint32_t sendRate, ZRequestManager& requests)
    : url_(OperationUrl(url)), sendRate_(sendRate), requests_(requests) {
  current_ = MakeRequest();
}

ZHttpMetricsSender::~ZHttpMetricsSender() {
  // Holding the owner's lock keeps a completion from running while the uploads go.
  ZObjectLockGuard owner(this);
  if (current_) requests_.Cancel(current_);
  ZLockGuard guard(inFlightLock_);
  for (auto it = inFlightRequests_.Iterate(); !it.AtEnd(); it.Next()) {
    requests_.Cancel(it.Current());
    inFlight_.fetch_sub(1);
  }
  inFlightRequests_.Reset(kInFlightRoom);
}

ZHttpRequest* ZHttpMetricsSender::MakeRequest() {
  return requests_.CreateRequest(url_, this, true, kTimeoutSeconds);
}

uint32_t ZHttpMetricsSender::GetBatchSize() const { return current_ ? current_->GetBody().Size() : 0; }

bool ZHttpMetricsSender::AppendToBatch(const ZString& text, bool closing) {
  const bool empty = GetBatchSize() == 0;
  const uint32_t length = static_cast<uint32_t>(text.Length());
  const uint32_t capacity = length + (empty || closing ? 2 : 1);
  ZMemoryBuffer* buffer = current_ ? ZMemoryBuffer::Create(capacity, nullptr, 0) : nullptr;
  if (!buffer) return false;
  bool whole = buffer->Write(empty ? "[" : ",", 1) == 1 && buffer->Write(text.CStr(), length) == length;
  if (closing) whole = whole && buffer->Write("]", 1) == 1;
  if (!whole) {
    ZMemoryBuffer::Destroy(buffer);
    return false;
  }
  current_->GetBody().AppendBuffer(buffer);
  return true;
}

bool ZHttpMetricsSender::Add(ZMetricsChannel& channel, const ZMetricEvent* event) {
  lastError_.store(kResultOk);
  if (!current_) current_ = MakeRequest();
  if (!event) {
    // Closing the open batch: only one with events can be closed.
    if (GetBatchSize() == 0) return false;
    ZMemoryBuffer* close = current_ ? ZMemoryBuffer::Create(1, "]", 1) : nullptr;
    if (!close) {
      DropBatch();
      return false;
    }
    current_->GetBody().AppendBuffer(close);
    byteCount_ = GetBatchSize();
    Closed(channel);
    return true;
  }
  const ZString text = EventText(channel.GetHeader(), *event, kEventTextRoom);
  const double limit = channel.GetByteLimit();
  const bool closing = text.HasContent() &&
                       static_cast<double>(GetBatchSize()) + text.Length() + limit * kLimitReserve >= limit;
  if (!text.HasContent() || !AppendToBatch(text, closing)) {
    DropBatch();
    return false;
  }
  byteCount_ = GetBatchSize();
  ++eventCount_;
  if (closing) Closed(channel);
  return true;
}

void ZHttpMetricsSender::Closed(ZMetricsChannel& channel) {
  channel.GetHeader().Commit();
  Send(channel);
  channel.RefreshRegion();
}

void ZHttpMetricsSender::DropBatch() {
  Reset();
  lastError_.store(kResultSerializationFailed);
  ZErrorContext::Get().SetLastError(kResultSerializationFailed);
}

void ZHttpMetricsSender::Reset() {
  // The open batch's bytes go with its request; a new one takes the next batch.
  if (current_ && current_->GetBody().Size() != 0) {
    requests_.Release(current_);
    current_ = MakeRequest();
  }
  eventCount_ = 0;
  byteCount_ = GetBatchSize();
  stopwatch_.Restart();
}

bool ZHttpMetricsSender::Send(ZMetricsChannel&) {
  if (GetBatchSize() == 0) return false;
  ZHttpRequest* filled = current_;
  current_ = MakeRequest();
  const uint32_t size = filled->GetBody().Size();
  filled->SetUrl(url_);
  filled->SetMethod(kPost);
  filled->SetContentType(kContentType);
  filled->SetAccept(kAcceptAny);
  filled->SetContentLength(size);
  filled->SetSendRate(sendRate_);
  filled->SetTrackUsage(trackUsage_);
  inFlight_.fetch_add(1);
  {
    ZLockGuard guard(inFlightLock_);
    inFlightRequests_.Add(filled);
  }
  ZRequestCallbacks callbacks;
  callbacks.completed = {this, &OnUploadCompleted};
  requests_.Submit(filled, callbacks);
  eventCount_ = 0;
  byteCount_ = size;
  stopwatch_.Restart();
  return true;
}

void ZHttpMetricsSender::OnCompleted(ZHttpRequest* request, int32_t requestError) {
  const int32_t result = ResultFromRequestStatus(requestError);
  inFlight_.fetch_sub(1);
  lastError_.store(result);
  ZRequestStatus status;
  FillStatus(&status, *request, requestError);  // a refused ticket is forgotten there
  {
    ZLockGuard guard(inFlightLock_);
    inFlightRequests_.Remove(request);
  }
  requests_.Release(request);
  if (result != kResultOk) ZErrorContext::Get().SetLastError(result);
}

}  // namespace Feldra
