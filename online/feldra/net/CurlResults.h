#pragma once
// What a finished transfer's libcurl result means for its request: the request error.

#include <cstdint>

namespace Feldra {

/// The request error for a transfer that ended with libcurl's `curlCode`; `headRead`
/// tells a lost connection (after the status line) from a missing answer.
int32_t RequestErrorForTransfer(int32_t curlCode, bool headRead);

}  // namespace Feldra
