#include "online/feldra/net/ZHttpRequestErrors.h"

#include "online/feldra/core/EResult.h"

namespace Feldra {
namespace {

// Codes 3 and 15 name no failure of their own but keep their results when handed in.
constexpr int32_t kLegacyStatusError = 3;
constexpr int32_t kLegacyConnectError = 15;

}  // namespace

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
    case kLegacyConnectError: return kResultConnectionFailed;
    case kRequestConnectionLost: return kResultConnectionLost;
    case kRequestStatusAndClose:
    case kRequestClosed: return kResultClosed;
    case kRequestStatus:
    case kLegacyStatusError: return kResultOperationFailed;
    case kRequestAborted: return kResultAborted;
    case kRequestInvalid: return kResultInvalidOperation;
    case kRequestTimedOut: return kResultTimeout;
    default: return kResultUnknown;
  }
}

}  // namespace Feldra
