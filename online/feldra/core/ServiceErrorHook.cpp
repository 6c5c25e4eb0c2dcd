#include "online/feldra/core/ServiceErrorHook.h"

#include <atomic>

#include "online/feldra/core/EResult.h"
#include "online/feldra/core/ZErrorContext.h"

namespace Feldra {
namespace {

std::atomic<ZServiceErrorHook> installedHook{nullptr};

void OnLibraryError(uint32_t, const ZError& error) {
  const ZServiceErrorHook hook = installedHook.load();
  if (hook && IsServiceUnreachableResult(error.code)) hook(error.code);
}

}  // namespace

void SetServiceErrorHook(ZServiceErrorHook hook) { installedHook.store(hook); }

bool IsServiceUnreachableResult(int32_t result) {
  return (result >= kResultTimeout && result <= kResultOpenFailed) || result == kResultAborted ||
         result == kResultClosed;
}

void RouteLibraryErrorsToServiceHook() { ZErrorContext::Get().SetErrorCallback(&OnLibraryError); }

}  // namespace Feldra
