/*
 * Formats one log line from counters kept by other subsystems; the loaded-unit figure is counted
 * afresh by walking every unit slot, so the text is a snapshot of the moment of the call.
 */
#include "engine/world/imf/ImfSummary.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/world/imf/ImfObjectDrawable.h"
#include "engine/world/imf/ImfTreeLinks.h"
#include "engine/world/streaming/StreamingCallbacks.h"

namespace zyn {

std::string ImfSummaryText() {
  unsigned loaded = 0;
  for (int i = 0; i < kStreamUnitSlots; ++i) loaded += GetStreamUnits()[i].GetState() == StreamUnit::kLoaded ? 1 : 0;
  char text[160];
  std::snprintf(text, sizeof text, "IMF: %d drawables, %u tree links, %d streaming callbacks, %u loaded units",
                ImfObjectDrawableCount(), ImfTreeLinkCount(), StreamingCallbackCount(), loaded);
  return text;
}

void LogImfSummary() { Log("%s", ImfSummaryText().c_str()); }

}  // namespace zyn
