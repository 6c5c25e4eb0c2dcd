#pragma once
// The calling thread's last kit error: failing kit operations record a code here before
// they answer false or null.
//
//   if (!buffer.Read(out, 4, 0) && Corvane::GetLastErrorCode() == Corvane::kErrorBufferExtractionOverflow) ...

#include <cstdint>

namespace Corvane {

/// Records the code (and the system's own error, 0 when none) as this thread's last
/// error; SignalErrorCode(0, 0) clears it.
void SignalErrorCode(uint32_t code, uint32_t systemError = 0);
/// This thread's last recorded code (0 when none).
uint32_t GetLastErrorCode();
/// This thread's last recorded system error.
uint32_t GetLastSystemError();

}  // namespace Corvane
