#pragma once
// A request's error codes; ResultFromRequestStatus (EResult.h) gives the library result
// each becomes as the thread's last error.

#include <cstdint>

namespace Feldra {

enum ERequestError : int32_t {
  kRequestOk = 0,
  kRequestHeadNotSent = 1,
  kRequestNoStatusLine = 2,
  kRequestLegacyStatus = 3,  // names no failure of its own; kept as handed in
  kRequestBodyNotSent = 4,
  kRequestRefused = 5,
  kRequestTlsFailed = 6,
  kRequestConnectionLost = 7,
  kRequestNoConnection = 8,
  kRequestStatusAndClose = 9,
  kRequestStatus = 10,
  kRequestAborted = 11,
  kRequestClosed = 12,
  kRequestInvalid = 13,
  kRequestReceiveFailed = 14,
  kRequestLegacyConnect = 15,  // likewise
  kRequestTimedOut = 16,
  kRequestOther = 17,
};

}  // namespace Feldra
