/*
 * Formats the registry counts and the pass totals into one line of text and writes it to the log.
 */
#include "engine/world/triggers/TriggerSummary.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/world/triggers/TriggerPass.h"
#include "engine/world/triggers/TriggerRegistry.h"

namespace zyn {

std::string TriggerSummaryText() {
  const TriggerPassCounts& counts = GetTriggerPassCounts();
  // Holds the fixed text and seven 32-bit counts of up to ten digits each.
  char text[224];
  std::snprintf(text, sizeof text,
                "Triggers: %u planes, %u volumes, %u activators; %u passes: %u entered, %u left, %u plane crossings",
                GetTriggerPlaneCount(), GetTriggerVolumeCount(), GetTriggerActivatorCount(), counts.passes,
                counts.entered, counts.left, counts.crossings);
  return text;
}

void LogTriggerSummary() { Log("%s", TriggerSummaryText().c_str()); }

}  // namespace zyn
