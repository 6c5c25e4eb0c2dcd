#include "online/feldra/core/EResult.h"

namespace Feldra {
namespace {

// Indexed by code; the codes without a name (16 and 22) read "Undefined".
constexpr const char* kNames[] = {
    "Ok",           "Unknown",         "Null Ptr",       "Out of Memory",   "Invalid operation",
    "Operation failed", "Serialization failed", "Parsing failed", "Timeout",  "Connection failed",
    "Connection lost",  "Send failed",  "Receive failed", "Open failed",     "Read failed",
    "Write failed",     "Undefined",    "Access denied",  "Operation denied", "Out of Bounds",
    "EOF",              "Aborted",      "Undefined",      "Invalid Input",   "Not initialized",
};

// Indexed by the HTTP request's error code (0 no error, 1 head not sent, 2 no status line,
// 3 passed in, 4 body not sent, 5 set by the request manager, 6 TLS failure, 7 socket result
// 10, 8 no connection, 9 error status with "Connection: close", 10 error status, 11
// aborted, 12 no socket, 13 socket result 4 or 23, 14 socket result 16, 15 passed in, 16
// timed out, 17 any other socket result).
constexpr int32_t kRequestResults[] = {
    kResultOk,          kResultSendFailed,      kResultReceiveFailed, kResultOperationFailed,
    kResultSendFailed,  kResultReceiveFailed,   kResultConnectionFailed, kResultConnectionLost,
    kResultConnectionFailed, kResultClosed,                kResultOperationFailed, kResultAborted,
    kResultClosed,      kResultInvalidOperation, kResultReceiveFailed, kResultConnectionFailed,
    kResultTimeout,     kResultUnknown,
};

}  // namespace

int32_t ResultFromRequestStatus(int32_t requestError) {
  if (requestError < 0 || requestError >= static_cast<int32_t>(sizeof kRequestResults / sizeof kRequestResults[0]))
    return kResultUnknown;
  return kRequestResults[requestError];
}

const char* GetResultName(int32_t code) {
  if (code < 0 || code >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return "Undefined";
  return kNames[code];
}

}  // namespace Feldra
