// The exit point a squad's members share: set by one, taken by each in turn with its own
// sub-point, for 30 seconds.
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/squads/Squad.h"

bool Squad::HasExitPoint() {
  if (exitPointHeld && NpcNow() < exitPointUntil && ResolveExitPoint(exitPoint) != nullptr) return true;
  exitPointHeld = false;
  return false;
}

void Squad::SetExitPoint(NpcExitRef point, int32_t subPoint) {
  if (ResolveExitPoint(point) == nullptr) return;
  exitPoint = point;
  exitSubPoint = subPoint;
  exitPointHeld = true;
  exitPointUntil = NpcNow() + kExitPointValidMs;
}

bool Squad::TakeExitPoint(NpcExitRef* outPoint, int32_t* outSubPoint) {
  if (!HasExitPoint()) return false;
  const zyn::ExitPoint& exit = *ResolveExitPoint(exitPoint);
  *outPoint = exitPoint;
  *outSubPoint = exitSubPoint;
  const uint32_t count = exit.subPoints.Get() != nullptr ? exit.subPointCount : 0;
  // A sub-point outside the list (or none) starts the round at the first.
  exitSubPoint = count == 0 ? -1
                 : exitSubPoint >= 0 && static_cast<uint32_t>(exitSubPoint) + 1 < count ? exitSubPoint + 1
                                                                                       : 0;
  return true;
}
