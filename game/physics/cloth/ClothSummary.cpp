/*
 * Builds one line of text from the cloth component count and the schedule's totals, and logs it on
 * request.
 */
#include "game/physics/cloth/ClothSummary.h"

#include "engine/core/log/Log.h"
#include "engine/core/text/SafeFormat.h"
#include "game/physics/cloth/ClothComponentArray.h"

namespace zyn {

std::string ClothSummaryText() {
  const ClothScheduleTotals& totals = GetClothScheduleTotals();
  return SafeFormat(
      "Cloth: %u component(s), %u frame(s), %u view distance(s), %u near, %u between, %u far, %u simulated",
      {ClothComponentArray().Count(), totals.frames, totals.views, totals.nearEntries, totals.betweenEntries,
       totals.farEntries, totals.scheduledEntries});
}

// Passed through "%s", so a percent sign in the text is not taken as a format.
void LogClothSummary() { Log("%s", ClothSummaryText().c_str()); }

}  // namespace zyn
