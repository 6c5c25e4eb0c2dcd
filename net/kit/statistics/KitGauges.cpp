/*
 * Defines the kit's five work-in-progress gauges as file-local objects and hands them out by
 * reference, so callers of one accessor all change the same counter. Being in one file, they are
 * constructed in the order they are defined.
 */
#include "net/kit/statistics/KitGauges.h"

namespace Corvane {

namespace {

// Built at start-up, in this order, and registered with the other counters.
GaugeCounter gObjDupMessagesGauge(u"Nb ObjDup messages in progress", true, kKitGaugePeriodMs);
GaugeCounter gPacketQuantityGauge(u"Packet Quantity", true, kKitGaugePeriodMs);
GaugeCounter gProtocolMessagesGauge(u"Nb of Protocol Msg in progress", true, kKitGaugePeriodMs);
GaugeCounter gDispatchQueueGauge(u"PRUDP Dispatch Queue", true, kKitGaugePeriodMs);
// Unlike the four above, this gauge is passed false and does not start until its first change.
GaugeCounter gSlidingWindowGauge(u"PRUDP Sliding Window", false, kKitGaugePeriodMs);

}  // namespace

GaugeCounter& GetObjDupMessagesInProgress() { return gObjDupMessagesGauge; }
GaugeCounter& GetPacketQuantity() { return gPacketQuantityGauge; }
GaugeCounter& GetProtocolMessagesInProgress() { return gProtocolMessagesGauge; }
GaugeCounter& GetPRUDPDispatchQueue() { return gDispatchQueueGauge; }
GaugeCounter& GetPRUDPSlidingWindow() { return gSlidingWindowGauge; }

}  // namespace Corvane
