/*
 * Fills the configuration's fields from the metadata's JSON members, one call per member, matching
 * names exactly.
 */
#include "online/feldra/odata/ZClientConfiguration.h"

#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {

void ZClientConfiguration::OnMember(const ZString& name, const ZJsonValue& value) {
  // Objects and arrays are skipped and leave their field unchanged; quoted and bare text are
  // treated alike.
  if (value.kind != ZJsonValue::kText) return;
  // The numbers are read as 64-bit decimals and kept in their 32-bit fields.
  const auto number = static_cast<int32_t>(value.text.ToInt64());
  if (name.Equals("MetricsThreshold")) {
    metricsThreshold = number;
  } else if (name.Equals("MetricsPriorityThreshold")) {
    metricsPriorityThreshold = number;
  } else if (name.Equals("UsageTrackingEnabled")) {
    // The comparison is exact, so "1" reads as false.
    usageTrackingEnabled = value.text.Equals("true");
  } else if (name.Equals("UsageTrackingSamplingInterval")) {
    usageTrackingSamplingInterval = number;
  } else if (name.Equals("UsageTrackingMetricsInterval")) {
    usageTrackingMetricsInterval = number;
  }
}

}  // namespace Feldra
