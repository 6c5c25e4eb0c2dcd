#pragma once
// The kit's named gauges of work in progress, counted over periods of a minute.

#include "net/kit/time/GaugeCounter.h"

namespace Corvane {

/// Period of the kit's gauges in milliseconds.
constexpr uint32_t kKitGaugePeriodMs = 60000;

/// Object-duplication messages being handled.
GaugeCounter& GetObjDupMessagesInProgress();
/// Transport packets alive.
GaugeCounter& GetPacketQuantity();
/// Protocol messages being handled.
GaugeCounter& GetProtocolMessagesInProgress();
/// Packets waiting in the PRUDP dispatch queue.
GaugeCounter& GetPRUDPDispatchQueue();
/// Packets held by the PRUDP sliding windows (not started until its first change).
GaugeCounter& GetPRUDPSlidingWindow();

}  // namespace Corvane
