#pragma once
// What a finished request tells its caller: the HTTP status, the server's own error
// number, the request error and a completion state, with the request's URL.
//
//   Feldra::ZRequestStatus status;
//   Feldra::FillStatus(&status, request, request->GetError());
//   if (status.state == Feldra::ZRequestStatus::kDone) ...

#include <cstdint>

#include "online/feldra/data/ZUrl.h"

namespace Feldra {

class ZHttpRequest;

struct ZRequestStatus {
  enum State : int32_t { kPending = 0, kForbidden = 1, kRefused = 2, kFailed = 3, kDone = 4, kCancelled = 5 };
  int32_t httpStatus = -1;
  int32_t serverError = 0;  // "FL-Error" of a 403 answer, below 4; else 0
  int32_t result = 0;       // the request error
  int32_t state = kPending;
  ZUrl url;
};

/// Fills `status` from the finished request and its error. A 403 answer's "FL-Error" of 2
/// says the ticket was refused: a held ticket is forgotten so that a new one is asked for.
void FillStatus(ZRequestStatus* status, ZHttpRequest& request, int32_t requestError);

}  // namespace Feldra
