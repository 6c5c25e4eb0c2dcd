#pragma once
// The client configuration a data service publishes in its metadata: the metrics byte
// limits and the usage tracking. A member the document lacks stays 0 (false).
//
//   Feldra::ZClientConfiguration configuration;
//   configuration.ReadMembers(object);
//   configuration.metricsThreshold;

#include <cstdint>

#include "online/feldra/odata/ZMetadataElement.h"

namespace Feldra {

class ZClientConfiguration : public ZMetadataElement {
 public:
  ZClientConfiguration() = default;

  /// The five members below, by their exact names; others are ignored.
  void OnMember(const ZString& name, const ZJsonValue& value) override;

  int32_t metricsThreshold = 0;               // "MetricsThreshold", bytes
  int32_t metricsPriorityThreshold = 0;       // "MetricsPriorityThreshold"
  bool usageTrackingEnabled = false;          // "UsageTrackingEnabled", exactly "true"
  int32_t usageTrackingSamplingInterval = 0;  // "UsageTrackingSamplingInterval", ms
  int32_t usageTrackingMetricsInterval = 0;   // "UsageTrackingMetricsInterval", ms
};

}  // namespace Feldra
