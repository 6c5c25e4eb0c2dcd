#pragma once
// Result codes a test makes the recording device answer: the next so many calls of a kind
// fail with the code given, then calls succeed again. Any thread may call.
//
//   platform::d3d::InjectFailure(platform::d3d::CallKind::Present, platform::d3d::kErrorDeviceRemoved);

#include "platform/d3d/ResultCodes.h"

namespace platform::d3d {

/// The next `count` calls of the kind answer `result` (a failure code).
void InjectFailure(CallKind kind, Result result, int32_t count = 1);
/// Forgets every injected failure.
void ClearInjectedFailures();
/// For the device's calls: the injected result of this call (consuming it), or kOk.
Result TakeInjectedFailure(CallKind kind);

}  // namespace platform::d3d
