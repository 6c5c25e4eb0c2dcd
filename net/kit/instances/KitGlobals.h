#pragma once
// The kit's per-instance globals that the transport reads.

#include <cstdint>

#include "net/kit/instances/PseudoGlobalVariable.h"

namespace Corvane {

/// The local address the UDP transport binds its sockets to (empty: any).
extern PseudoGlobalVariable<const char16_t*> BindAddress;
/// The kit's default port.
extern PseudoGlobalVariable<uint16_t> DefaultPort;

/// The count of queued sliding-window packets above which the windows report.
extern PseudoGlobalVariable<uint32_t> SlidingWindowQueueThreshold;
/// The id the next sliding window takes.
extern PseudoGlobalVariable<uint32_t> NextSlidingWindowId;

/// The port DefaultPort starts with.
constexpr uint16_t kDefaultKitPort = 9103;
/// The threshold SlidingWindowQueueThreshold starts with (and returns to).
constexpr uint32_t kSlidingWindowQueueThreshold = 5000;
/// The first sliding window's id.
constexpr uint32_t kFirstSlidingWindowId = 1;

}  // namespace Corvane
