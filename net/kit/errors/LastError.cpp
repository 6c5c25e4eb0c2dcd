#include "net/kit/errors/LastError.h"

namespace Corvane {

namespace {
struct LastError {
  uint32_t code = 0;
  uint32_t systemError = 0;
};
thread_local LastError tLastError;
}  // namespace

void SignalErrorCode(uint32_t code, uint32_t systemError) {
  tLastError.code = code;
  tLastError.systemError = systemError;
}

uint32_t GetLastErrorCode() { return tLastError.code; }

uint32_t GetLastSystemError() { return tLastError.systemError; }

}  // namespace Corvane
