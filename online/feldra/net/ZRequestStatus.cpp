#include "online/feldra/net/ZRequestStatus.h"

#include "online/feldra/core/ZAuthTicket.h"
#include "online/feldra/net/ZHttpRequest.h"

namespace Feldra {
namespace {

constexpr int32_t kStatusForbidden = 403;
constexpr int32_t kServerErrorLimit = 4;          // larger numbers are not the services' own
constexpr int32_t kServerErrorTicketRefused = 2;
constexpr int32_t kLargestRequestError = 17;

int32_t StateFor(int32_t error, const ZHttpResponseHead& head) {
  if (error > kLargestRequestError) return ZRequestStatus::kDone;
  switch (error) {
    case kRequestOk:
    case kRequestStatusAndClose:
    case kRequestClosed:
    case kRequestReceiveFailed:
    case kRequestLegacyConnect:
    case kRequestTimedOut: return ZRequestStatus::kDone;
    case kRequestLegacyStatus: return ZRequestStatus::kRefused;
    case kRequestAborted: return ZRequestStatus::kCancelled;
    default: break;
  }
  const int32_t status = head.IsHeadRead() ? head.GetStatus() : 0;
  if (status >= 400 && status < 500) return status == kStatusForbidden ? ZRequestStatus::kForbidden : ZRequestStatus::kRefused;
  return ZRequestStatus::kFailed;
}

}  // namespace

void FillStatus(ZRequestStatus* status, ZHttpRequest& request, int32_t requestError) {
  ZHttpResponseHead& head = request.GetResponse();
  status->state = StateFor(requestError, head);
  status->httpStatus = head.IsHeadRead() ? head.GetStatus() : -1;
  status->result = requestError;
  status->serverError = 0;
  status->url = request.GetUrl();
  if (status->httpStatus != kStatusForbidden) return;
  const ZString text = head.GetHeader("fl-error");
  if (text.IsEmpty()) return;
  const int64_t value = text.ToInt64();
  if (value >= INT32_MIN && value < kServerErrorLimit) status->serverError = static_cast<int32_t>(value);
  if (status->serverError == kServerErrorTicketRefused) {
    ZAuthTicket* ticket = ZAuthTicket::Get();
    if (ticket != nullptr && ticket->IsHeld()) ticket->Invalidate();
  }
}

}  // namespace Feldra
