#pragma once
// The library's result codes, recorded as a thread's last error and handed to callers.

#include <cstdint>

namespace Feldra {

enum EResult : int32_t {
  kResultOk = 0,
  kResultUnknown = 1,
  kResultNullPtr = 2,
  kResultOutOfMemory = 3,
  kResultInvalidOperation = 4,
  kResultOperationFailed = 5,
  kResultSerializationFailed = 6,
  kResultParsingFailed = 7,
  kResultTimeout = 8,
  kResultConnectionFailed = 9,
  kResultConnectionLost = 10,
  kResultSendFailed = 11,
  kResultReceiveFailed = 12,
  kResultOpenFailed = 13,
  kResultReadFailed = 14,
  kResultWriteFailed = 15,
  kResultAccessDenied = 17,
  kResultOperationDenied = 18,
  kResultOutOfBounds = 19,
  kResultEof = 20,
  kResultAborted = 21,
  kResultClosed = 22,  // a request whose connection closed or never had a socket; named "Undefined"
  kResultInvalidInput = 23,
  kResultNotInitialized = 24,
};

/// The result code a finished HTTP request's error code stands for (1 for a code the
/// request table does not list).
int32_t ResultFromRequestStatus(int32_t requestError);

/// The code's name ("Ok", "Parsing failed" ...); "Undefined" for any other value.
const char* GetResultName(int32_t code);

}  // namespace Feldra
