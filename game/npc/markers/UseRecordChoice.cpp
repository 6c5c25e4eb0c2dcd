/*
 * Decides whether a use record is open to an NPC and which of its spots to take, and turns spots
 * and references into world places. IsUseRecordAvailable checks the record's flag, timer and
 * exclusions before PickFreeSpot looks for a spot. Nothing here changes a timer or reserves a
 * spot, so a later call can return the same one until its free-from time is moved.
 */
#include "game/npc/markers/UseRecordChoice.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/random/Random.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {

namespace {

// A time "has passed" on the wrapping millisecond clock once it lies at or before now.
bool HasPassed(uint32_t time, uint32_t now) { return static_cast<int32_t>(time - now) <= 0; }

}  // namespace

bool UseRecordAllowsKind(const UseRecord& record, int32_t kind) {
  const int32_t* excluded = record.excluded.Get();
  if (record.excludedCount == 0 || excluded == nullptr) return true;
  // With the list {7, -3}, kind 7 is refused by the first entry, and kind 12 only if the conductor
  // has it in group -3.
  for (uint16_t i = 0; i < record.excludedCount; ++i) {
    const int32_t entry = excluded[i];
    if (entry == kind) return false;
    if (entry < 0 && BattleConductor::Get().IsInGroup(kind, entry)) return false;
  }
  return true;
}

Vector3 UseSpotWorldPosition(const UseSpot* spot) {
  const UseRecord* record = spot != nullptr ? spot->owner.Get() : nullptr;
  if (record == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  Matrix frame;
  frame.FromEuler({record->angles[0], record->angles[1], record->angles[2], kEulerOrderDefault});
  const Vector3 origin = UseRecordWorldPosition(record);
  // The translation goes in after FromEuler has set the rotation. With zero angles and a record at
  // (100, 0, 0), a local (5, 0, 0) lands at (105, 0, 0).
  frame.m[3][0] = origin.x;
  frame.m[3][1] = origin.y;
  frame.m[3][2] = origin.z;
  frame.m[3][3] = 1.0f;
  const Vector3 local = {spot->position[0], spot->position[1], spot->position[2], 1.0f};
  const Vector3 world = TransformPoint(local, frame);
  return {world.x, world.y, world.z, 0.0f};
}

bool ResolveUseSpotRef(const UseSpotRef& ref, Vector3* outPosition, Euler* outAngles, uint32_t* outValue) {
  const UseRecord* record = ResolveUseRecord({ref.unitId, ref.index});
  if (record == nullptr) return false;
  // This comes before the spot checks, so a reference to a record without spots still resolves.
  // The outputs are written only when the result is true.
  if (ref.spot < 0) {
    *outPosition = UseRecordWorldPosition(record);
    *outAngles = {};
    *outValue = record->useValue;
    return true;
  }
  // A spot past the record's spots names nothing, where reading it would run off its array.
  if (record->spots.Get() == nullptr || static_cast<uint32_t>(ref.spot) >= record->spotCount) return false;
  const UseSpot* spot = record->spots.Get() + ref.spot;
  *outPosition = UseSpotWorldPosition(spot);
  *outAngles = UseSpotWorldOrientation(spot);
  *outValue = spot->useValue != 0 ? spot->useValue : record->useValue;
  return true;
}

UseSpot* PickFreeSpot(const UseRecord& record) {
  const uint32_t count = record.spotCount;
  UseSpot* spots = record.spots.Get();
  if (count == 0 || spots == nullptr) return nullptr;
  const uint32_t start = RandomBelow(count);
  const uint32_t now = NpcNow();
  for (uint32_t step = 1; step <= count; ++step) {
    // With 4 spots and start 1 the order is 2, 3, 0, 1. The early return for an empty record also
    // keeps this remainder from dividing by zero.
    UseSpot& spot = spots[(start + step) % count];
    if (HasPassed(spot.freeFrom, now) && NavigablePointNear(UseSpotWorldPosition(&spot), record.layer)) return &spot;
  }
  return nullptr;
}

bool IsUseRecordAvailable(const UseRecord& record, UseSpot** outSpot, int32_t kind, bool ignoreDelay) {
  if ((record.flags & UseRecord::kDisabled) != 0) return false;
  // The wrapping comparison works across the clock's overflow: a time of 0xFFFFFFFB with now at 5
  // differs by -10 and has passed.
  if (!ignoreDelay && !HasPassed(record.nextUse, NpcNow())) return false;
  if (kind >= 0 && !UseRecordAllowsKind(record, kind)) return false;
  if (record.spotCount != 0) {
    UseSpot* spot = PickFreeSpot(record);
    // outSpot becomes null when no spot is free, but the earlier refusals leave it untouched, so
    // callers should set it beforehand.
    if (outSpot != nullptr) *outSpot = spot;
    return spot != nullptr;
  }
  if (outSpot != nullptr) *outSpot = nullptr;
  return NavigablePointNear(UseRecordWorldPosition(&record), record.layer);
}

}  // namespace zyn
