#include "online/feldra/net/ZHttpRequestErrors.h"

#include "online/feldra/core/EResult.h"

namespace Feldra {
int32_t RequestErrorResult(int32_t requestError) {
  switch (requestError) {
    case kRequestOk: return kResultOk;
    case kRequestHeadNotSent:
    case kRequestBodyNotSent: return kResultSendFailed;
    case kRequestNoStatusLine:
    case kRequestRefused:
    case kRequestReceiveFailed: return kResultReceiveFailed;
    case kRequestTlsFailed:
    case kRequestNoConnection:
    case kRequestLegacyConnect: return kResultConnectionFailed;
    case kRequestConnectionLost: return kResultConnectionLost;
    case kRequestStatusAndClose:
    case kRequestClosed: return kResultClosed;
    case kRequestStatus:
    case kRequestLegacyStatus: return kResultOperationFailed;
    case kRequestAborted: return kResultAborted;
    case kRequestInvalid: return kResultInvalidOperation;
    case kRequestTimedOut: return kResultTimeout;
    default: return kResultUnknown;
  }
}

}  // namespace Feldra
