/*
 * Searches the loaded units' markups from a random start and takes the first that passes, testing
 * distance first, then camera view and sight rays, and last reuse time, excluded kinds and free
 * slots. Finding a markup does not reserve it: MarkSpawnMarkupUsed has to be called when it is
 * used, or the next search may offer it again. Sight rays draw on one budget shared by all
 * searches within a clock millisecond.
 */
#include "game/npc/population/SpawnMarkups.h"

#include "engine/core/random/Random.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/UseRecordChoice.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/SpawnViews.h"

namespace {

// A vertical difference beyond this counts ten times over in the spawn distance.
constexpr float kSteepHeight = 250.0f;
constexpr float kSteepFactor = 10.0f;

// Wraps with the clock like a signed difference; a time equal to now has passed.
bool HasPassed(uint32_t time, uint32_t now) { return static_cast<int32_t>(time - now) <= 0; }

// The per-millisecond budget of ray-tested markups.
struct RayBudget {
  uint32_t stamp = 0;
  uint32_t used = 0;
};
RayBudget g_rayBudget;  // main thread only

// Whether some player sees the point: a ray from a camera that hits nothing. From the sixth
// markup tested in one clock millisecond the markup counts as seen without rays.
bool SeenByAPlayer(const zyn::Vector3& point) {
  const uint32_t now = NpcNow();
  if (g_rayBudget.stamp != now) g_rayBudget = {now, 0};
  // A markup over the budget is then judged by the seen window, not rejected outright.
  if (g_rayBudget.used >= kSpawnRayTestsPerMs) return true;
  // Counts markups, not rays: with two cameras, five markups can cost ten rays.
  ++g_rayBudget.used;
  SpawnViews& views = GetSpawnViews();
  const zyn::Vector3 aim = {point.x, point.y, point.z + kSpawnSightRaise, 0.0f};
  for (uint32_t i = 0; i < views.PlayerCameraCount(); ++i) {
    zyn::Vector3 camera;
    if (views.PlayerCameraPosition(i, &camera) && views.RayReaches(camera, aim, kSpawnSightMask)) return true;
  }
  return false;
}

}  // namespace

// The factor applies before squaring, so it weighs a hundredfold in the result: a height of 250
// adds 62500, one of 251 adds 2510² = 6300100. The jump keeps markups on other levels out of most
// windows.
float SpawnDistanceSquared(const zyn::Vector3& anchor, const zyn::Vector3& point) {
  const float dx = point.x - anchor.x, dy = point.y - anchor.y;
  float v = point.z - anchor.z;
  if (v < 0.0f) v = -v;
  if (v > kSteepHeight) v *= kSteepFactor;
  return dx * dx + dy * dy + v * v;
}

zyn::Vector3 SpawnMarkupPosition(const SpawnMarkup& markup) {
  if (markup.unit.Get() == nullptr) return {markup.position[0], markup.position[1], markup.position[2], 0.0f};
  return zyn::UseRecordWorldPosition(&markup);
}

void SpawnPlace(const SpawnMarkup& markup, const SpawnSlot* slot, zyn::Vector3* outPosition, zyn::Euler* outRotation) {
  // A slot belonging to another markup is ignored, and the markup's own place is used.
  if (slot != nullptr && slot->owner.Get() == &markup) {
    *outPosition = zyn::UseSpotWorldPosition(slot);
    *outRotation = zyn::UseSpotWorldOrientation(slot);
    return;
  }
  *outPosition = SpawnMarkupPosition(markup);
  *outRotation = {markup.angles[0], markup.angles[1], markup.angles[2], zyn::kEulerOrderDefault};
}

// Both delays come from the markup, each counted from now.
void MarkSpawnMarkupUsed(SpawnMarkup& markup, SpawnSlot* slot) {
  markup.nextUse = NpcNow() + NpcMsOf(markup.reuseDelay);
  if (slot != nullptr) slot->freeFrom = NpcNow() + NpcMsOf(markup.spotDelay);
}

bool SpawnMarkupUsable(SpawnMarkup& markup, SpawnSlot** outSlot, int32_t key) {
  *outSlot = nullptr;
  if ((markup.flags & SpawnMarkup::kDisabled) != 0 || !HasPassed(markup.nextUse, NpcNow())) return false;
  if (key >= 0 && !zyn::UseRecordAllowsKind(markup, key)) return false;
  // A markup with slots stands or falls by a free one; the navigable-spot test is for markups
  // without slots.
  if (markup.spotCount != 0) {
    *outSlot = zyn::PickFreeSpot(markup);
    return *outSlot != nullptr;
  }
  return NavigablePointNear(SpawnMarkupPosition(markup), markup.layer);
}

bool SpawnMarkupAccepts(SpawnMarkup* markup, const zyn::Vector3& anchor, const SpawnProximity& proximity, int32_t key,
                        bool requireWord, SpawnSlot** outSlot) {
  *outSlot = nullptr;
  if (markup == nullptr || (markup->flags & SpawnMarkup::kDisabled) != 0) return false;
  if (requireWord && markup->requiredWord == 0) return false;
  const zyn::Vector3 point = SpawnMarkupPosition(*markup);
  const float d2 = SpawnDistanceSquared(anchor, point);
  // The widest of the three windows gives an early way out before the view and ray tests. With
  // maxima of 3000, 2000 and 1000, a markup at 2500 passes here and may still fail its own window
  // below. The negated comparison also refuses a distance that is not a number.
  const float farthest =
      population::Larger(population::Larger(population::Square(proximity.seenMax), population::Square(proximity.offscreenMax)), population::Square(proximity.hiddenMax));
  if (!(d2 < farthest)) return false;
  // The hidden window stands unless a test below replaces it. View comes before rays, so a markup
  // outside every view uses none of the ray budget, nor does one flagged as hidden in view.
  float lo = proximity.hiddenMin, hi = proximity.hiddenMax;
  if (!GetSpawnViews().IsInCameraView(point)) {
    lo = proximity.offscreenMin;
    hi = proximity.offscreenMax;
  } else if ((markup->flags & SpawnMarkup::kHiddenInView) == 0 && SeenByAPlayer(point)) {
    lo = proximity.seenMin;
    hi = proximity.seenMax;
  }
  // Squares are compared, so a window of 500 to 2000 accepts 250000 to 4000000, the lower bound
  // included.
  if (d2 < population::Square(lo) || d2 > population::Square(hi)) return false;
  return SpawnMarkupUsable(*markup, outSlot, key);
}

SpawnMarkup* FindSpawnMarkup(const zyn::Vector3& anchor, const SpawnProximity& proximity, int32_t key,
                             bool requireWord, SpawnSlot** outSlot) {
  *outSlot = nullptr;
  // The loaded units that have spawner markups, in slot order.
  zyn::UnitAiData* units[zyn::kStreamUnitSlots] = {};
  uint32_t unitCount = 0;
  zyn::StreamUnit* slots = zyn::GetStreamUnits();
  for (int i = 0; i < zyn::kStreamUnitSlots; ++i) {
    if (slots[i].GetState() != zyn::StreamUnit::kLoaded) continue;
    zyn::UnitAiData* ai = zyn::GetUnitAiData(slots[i]);
    // Empty units are left out here because their count is used below as a random range and a
    // divisor.
    if (ai != nullptr && ai->useRecords.count != 0 && ai->useRecords.elements.Get() != nullptr) units[unitCount++] = ai;
  }
  if (unitCount == 0) return nullptr;
  const uint32_t firstUnit = zyn::RandomBelow(unitCount);
  for (uint32_t u = 0; u < unitCount; ++u) {
    // The remainder wraps the walk: with 3 units and a start of 2 the order is 2, 0, 1, so each is
    // visited once. The markups inside a unit are walked the same way.
    zyn::UnitAiData& ai = *units[(firstUnit + u) % unitCount];
    const uint32_t count = ai.useRecords.count;
    const uint32_t first = zyn::RandomBelow(count);
    for (uint32_t m = 0; m < count; ++m) {
      SpawnMarkup* markup = ai.useRecords.elements.Get() + (first + m) % count;
      if (SpawnMarkupAccepts(markup, anchor, proximity, key, requireWord, outSlot)) return markup;
    }
  }
  return nullptr;
}
