/*
 * Holds the shared selector, edge and lookup helpers behind the condition handlers. EdgeOfCurrent
 * packs two truth values into the condition's cache and lets EdgeSelectors interpret them.
 */
#include "game/player/conditions/StatusConditionSupport.h"

#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/conditions/ConditionClock.h"

namespace zyn::status_conditions {

bool EdgeSelectors(Cond cond, bool now, bool before) {
  switch (cond->Selector()) {
    case 0:
      return cond->Negate(!now);
    case 1:
      return cond->Negate(now);
    case 2:
      return cond->Negate(before && !now);
    case 3:
      return cond->Negate(!before && now);
    default:
      return false;
  }
}

// Once the cache is valid for this check, `current` is ignored and the stored pair answers again.
bool EdgeOfCurrent(StateControl* ctx, Cache cache, Cond cond, bool current) {
  if (!StateControl::CacheValid(ctx, cache)) {
    const bool ours = cache->uniqueId == static_cast<uint16_t>(ctx->uniqueId);
    // Taking the current value as history on a foreign cache keeps a first check from reporting a
    // change.
    const uint32_t before = ours ? (cache->value & 1u) : (current ? 1u : 0u);
    // Bit 0 is now, bit 1 is before. A change from true to false stores 2, for which selector 2
    // holds.
    StateControl::FillCache(ctx, cache, (before << 1) | (current ? 1u : 0u));
  }
  return EdgeSelectors(cond, (cache->value & 1u) != 0, (cache->value & 2u) != 0);
}

uint32_t FramesSince(uint32_t stamp) {
  return conditions::FramesBetween(stamp, GetShellNeighbour().PlayClockMs());
}

bool FirstControllerBool(const Player& player, int16_t id, bool* out) {
  for (uint32_t n = 0; n < PlayerObjectRecord::kMaxControllers; ++n) {
    if (player.GetStateControlBool(id, out, n)) return true;
  }
  return false;
}

bool FirstControllerFloat(const Player& player, int16_t id, float* out) {
  for (uint32_t n = 0; n < PlayerObjectRecord::kMaxControllers; ++n) {
    if (player.GetStateControlFloat(id, out, n)) return true;
  }
  return false;
}

}  // namespace zyn::status_conditions
