/*
 * Holds the telemetry slot, which starts on LeastTelemetry until another is installed.
 */
#include "online/Telemetry.h"

namespace zyn {

ServiceSlot<Telemetry>& TelemetrySlot() {
  static LeastTelemetry least;
  static ServiceSlot<Telemetry> slot(least);
  return slot;
}

Telemetry& GetTelemetry() { return TelemetrySlot().Get(); }

}  // namespace zyn
