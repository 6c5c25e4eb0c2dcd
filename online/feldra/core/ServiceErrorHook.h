#pragma once
// The game's hook for failures that mean the services cannot be reached now: a time-out,
// a connection that failed, was lost or could not be opened, a failed send or receive, an
// aborted request or a closed connection (results 8 to 13, 21 and 22). The web-service
// client installs it to mark itself unavailable; the game interface routes the library's
// errors to it from start-up on. It may run on any library thread.
//
//   Feldra::SetServiceErrorHook(&MarkWebServiceUnavailable);

#include <cstdint>

namespace Feldra {

using ZServiceErrorHook = void (*)(int32_t result);

/// Installs the hook (null removes it).
void SetServiceErrorHook(ZServiceErrorHook hook);
/// True for the results that make the services unavailable.
bool IsServiceUnreachableResult(int32_t result);
/// Makes the error context call the hook for those results.
void RouteLibraryErrorsToServiceHook();

}  // namespace Feldra
