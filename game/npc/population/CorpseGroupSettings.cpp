/*
 * Checks loaded corpse group settings before the game reads them in place. The span is tested
 * against its section first, since the loop reads record fields and may do so only once they are
 * known to lie inside it. One bad record refuses the whole array. The result is the caller's own
 * pointer, not a copy, so it lasts only as long as the section's bytes.
 */
#include "game/npc/population/CorpseGroupSettings.h"

#include <cmath>

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace {

// A window of this many seconds or more would overflow the manager's millisecond clock.
constexpr float kMostWindowSeconds = 2147483.0f;

bool Finite(const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

}  // namespace

const CorpseGroupSettings* AsCheckedCorpseGroupSettings(const void* bytes, uint32_t count, const void* section,
                                                        size_t size, const char** why) {
  const auto* records = static_cast<const CorpseGroupSettings*>(bytes);
  if (records == nullptr || !zyn::ElementsInsideSection(records, count, section, size)) {
    zyn::RefuseLoaded(why, "corpse groups: the records lie outside the section");
    return nullptr;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CorpseGroupSettings& r = records[i];
    const float scores[] = {r.ageScore,   r.distanceScore, r.unseenScore,      r.unseenScoreCap,
                            r.flaggedBonus, r.lootBonus,   r.removalScore,     r.reducedBelowRate,
                            r.settleSeconds};
    // The window is tested with a negated less-than so that NaN, which fails every comparison, is
    // refused along with infinity. The bound keeps seconds times 1000 below 2^31: 2147483 s is
    // 2147483000 ms.
    if (!Finite(scores, sizeof scores / sizeof scores[0]) || !(std::fabs(r.rateWindowSeconds) < kMostWindowSeconds)) {
      zyn::RefuseLoaded(why, "corpse groups: a score, rate or window is not a usable number");
      return nullptr;
    }
  }
  return records;
}
