/*
 * Turns the instance update counters and the two drawable-sync counts into one line of text, and
 * sends that line to the log. The counters are only read here, so the line covers what they hold
 * at the time of the call.
 */
#include "engine/world/frame/InstanceFrameSummary.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/InstanceUpdate.h"
#include "engine/world/drawing/DrawableSync.h"

namespace zyn {

std::string InstanceFrameSummaryText() {
  const InstanceUpdateCounts& counts = GetInstanceUpdateCounts();
  // With no passes the average is 0.0 instead of a division by zero; 3248 updates over 812 passes
  // give 4.0.
  const double perPass =
      counts.passes != 0 ? static_cast<double>(counts.objectUpdates) / static_cast<double>(counts.passes) : 0.0;
  char text[240];
  std::snprintf(text, sizeof(text),
                "Instance frame: %llu passes, %llu object updates (%.1f a pass), %llu transform rebuilds, %llu drawables synced "
                "(%llu bounded by boxes)",
                static_cast<unsigned long long>(counts.passes), static_cast<unsigned long long>(counts.objectUpdates),
                perPass, static_cast<unsigned long long>(counts.transformRebuilds),
                static_cast<unsigned long long>(GetSyncedDrawableCount()),
                static_cast<unsigned long long>(GetBoxBoundedDrawableCount()));
  return text;
}

void LogInstanceFrameSummary() { Log("%s", InstanceFrameSummaryText().c_str()); }

}  // namespace zyn
