/*
 * Keeps the stream-unit slots filled around the focus points and empties the others.
 * UpdateStreamingFocus turns the points into change flags and current and previous unit ids;
 * UpdateUnitStreaming acts on those flags, so it has to run afterwards. When a point has changed
 * unit, the pass lines loaded units up if the current unit changed, advances the pass number,
 * stamps the focus units and their neighbours, and unloads slots left with an older stamp. The
 * focus list, the slot table and UnitStreamingState carry all this between calls.
 */
#include "engine/world/streaming/UnitStreamingPass.h"

#include <cstring>

#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/units/MovableSubParts.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitOriginShift.h"
#include "engine/world/streaming/UnitStreamingHooks.h"
#include "engine/world/streaming/UnitUnload.h"

namespace zyn {

namespace {

// The unit is needed, and so are its neighbours, which are requested when their links load
// them automatically and only re-linked otherwise.
void StreamAroundFocusUnit(StreamUnit& unit) {
  const UnitHeader& header = *unit.unitData->header;
  for (int32_t i = 0; i < header.linkCount; ++i) {
    UnitLink& link = header.links.Get()[i];
    if (!IsStreamUnitInUse(link.unitId)) RequestOrRelinkNeighbour(unit, link);
    // Marking follows the request, so a slot that the request has just taken can be stamped too
    // and is not unloaded at the end of the same pass.
    MarkStreamUnitNeeded(link.unitId);
  }
}

}  // namespace

Vector3 GetLinkOffset(const StreamUnit& previous, const StreamUnit& current) {
  Vector3 offset = {0.0f, 0.0f, 0.0f, 0.0f};
  const UnitHeader& from = *previous.unitData->header;
  const UnitHeader& to = *current.unitData->header;
  // A facing pair whose boxes already coincide gives a zero offset, so the search goes on to the
  // next link. Both units need their data set, as the headers are read directly.
  for (int32_t i = 0; i < from.linkCount && IsZeroShift(offset); ++i) {
    const UnitLink& out = from.links.Get()[i];
    if (out.unitId != current.unitId) continue;
    for (int32_t j = 0; j < to.linkCount; ++j) {
      const UnitLink& in = to.links.Get()[j];
      if (out.peerSignal != in.ownSignal) continue;
      // With the outgoing box at x 100 and the incoming one at x -20 the offset is -120, which
      // brings the previous unit's box from 100 onto the current unit's -20.
      offset = {in.boxMin.x - out.boxMin.x, in.boxMin.y - out.boxMin.y, in.boxMin.z - out.boxMin.z, 0.0f};
      break;
    }
  }
  return offset;
}

void UpdateStreamingFocus() {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  UnitStreamingHooks& hooks = UnitStreamingHooksSlot().Get();
  const uint32_t count = focus.Count();
  // Point 0 alone decides the current unit. If it goes from unit 3 to unit 5, this call sets
  // previous 3, current 5 and the change flag; the next call sets both ids to 5 and drops the
  // flag. An empty list leaves all three as they were.
  if (count != 0) {
    focus.unitChanged = focus.Point(0).streamUnit != focus.currentUnitId;
    focus.previousUnitId = focus.currentUnitId;
    focus.currentUnitId = focus.Point(0).streamUnit;
  }
  Vector3 sum = {0.0f, 0.0f, 0.0f, 0.0f};
  const bool cinematic = hooks.IsCinematicActive();
  for (uint32_t i = 0; i < count; ++i) {
    StreamingFocusPoint& point = focus.Point(i);
    StreamUnit* unit = FindStreamUnit(point.streamUnit);
    if (unit == nullptr) continue;
    const void* cell = hooks.FindFocusCell(*unit, point.position);
    // Losing the cell stores null without raising the flag, so going from a cell to none and back
    // raises it on the return. Nothing here lowers it again.
    if (cell != nullptr && cell != point.cell) point.cellChanged = 1;
    point.cell = cell;
    point.unitChanged = point.previousUnitId != point.streamUnit;
    // Holding the previous id keeps the point's unitChanged at 1 for as long as the cinematic
    // lasts, and for one more update after it, since the comparison above runs before the id
    // catches up.
    if (!cinematic) point.previousUnitId = point.streamUnit;
    sum = {sum.x + point.position.x, sum.y + point.position.y, sum.z + point.position.z, 0.0f};
  }
  if (count != 0) {
    const float scale = 1.0f / static_cast<float>(count);
    sum = {sum.x * scale, sum.y * scale, sum.z * scale, 0.0f};
  }
  focus.averagePosition = sum;
}

void UpdateUnitStreaming() {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  bool anyChanged = false;
  // The flags of the points decide here, not focus.unitChanged: a second point entering another
  // unit starts a pass even though the current unit stays the same.
  for (uint32_t i = 0; i < focus.Count(); ++i) anyChanged = anyChanged || focus.Point(i).unitChanged != 0;
  if (!anyChanged) return;

  UnitStreamingState& state = GetUnitStreamingState();
  StreamUnit* current = FindStreamUnit(focus.currentUnitId);
  if (current != nullptr) {
    CopyStreamingName(state.currentUnitName, current->name);
  }
  if (focus.unitChanged != 0 && current != nullptr) {
    // Zero shifts forget the last one and give the current unit its camera offset entry.
    const Vector3 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    ShiftWorldOrigin(*current, zero);
    MoveUnit(*current, zero);
    ShiftWorldSystems(zero);
    OriginShiftHooksSlot().Get().ShiftCollisionWorld(zero);
    if (MarkupManager* markups = GetMarkupManager()) markups->ShiftOrigin(zero);
    const StreamUnit* previous = FindStreamUnit(focus.previousUnitId);
    const Vector3 offset = previous != nullptr ? GetLinkOffset(*previous, *current) : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
    if (!IsZeroShift(offset)) {
      StreamUnit* units = GetStreamUnits();
      for (int i = 0; i < kStreamUnitSlots; ++i) {
        // The current unit stays where it is and the other loaded units move to meet it. Slots
        // still loading are passed over.
        if (&units[i] != current && units[i].GetState() == StreamUnit::kLoaded) MoveUnit(units[i], offset);
      }
    }
  }

  // Advancing the number before any marking makes older stamps stale: at pass 8 a unit last
  // stamped 7 is unloaded below unless it is marked again.
  ++state.streamingPass;
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    const StreamingFocusPoint& point = focus.Point(i);
    MarkStreamUnitNeeded(point.streamUnit);
    StreamUnit* unit = FindStreamUnit(point.streamUnit);
    if (unit == nullptr) continue;
    StreamAroundFocusUnit(*unit);
    if (point.unitChanged != 0) unit->flags |= StreamUnit::kFlagLevelUnit;
  }
  if (focus.Count() != 0) UnloadUnneededStreamUnits();
}

void UnloadUnneededStreamUnits() {
  UnitStreamingHooks& hooks = UnitStreamingHooksSlot().Get();
  const uint32_t pass = GetUnitStreamingState().streamingPass;
  StreamUnit* units = GetStreamUnits();
  for (int i = kStreamUnitSlots - 1; i >= 0; --i) {
    StreamUnit& unit = units[i];
    const uint8_t slotState = unit.GetState();
    // A slot still loading is not exempt: without this pass's stamp its load is cancelled by
    // UnloadStreamUnit.
    if (slotState == StreamUnit::kFree || slotState == StreamUnit::kUnloading || unit.neededPass == pass) continue;
    if (hooks.IsPlayerUnit(unit)) continue;
    UnloadStreamUnit(unit, true);
  }
  hooks.OnEffectsUnitsChanged();
}

void UnloadAllStreamUnitsBut(int32_t keepUnitId, bool saveState) {
  StreamingFocusList& focus = GetStreamingFocusPoints();
  focus.unitChanged = 0;
  // With no points left, UpdateUnitStreaming returns early until the list is filled again. The
  // current id of -1 then makes a first point in unit 4 count as a change.
  focus.Clear();
  focus.previousUnitId = focus.currentUnitId;
  focus.currentUnitId = -1;
  SetCurrentStreamUnitId(-1);
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    StreamUnit& unit = units[i];
    const uint8_t slotState = unit.GetState();
    if (slotState == StreamUnit::kFree || slotState == StreamUnit::kUnloading) continue;
    if (unit.parent != nullptr || unit.unitId == keepUnitId) continue;
    UnloadStreamUnit(unit, saveState);
  }
  UnitStreamingHooksSlot().Get().OnEffectsUnitsChanged();
}

void UpdateUnitsPerFrame() {
  // The mask covers bits 6 to 11, so flags of 0x0FC1 become 0x0001.
  constexpr uint32_t kSincePreviousFrame = 0x0FC0;
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    if (units[i].GetState() != StreamUnit::kLoaded) continue;
    MoveMovableSubParts(units[i]);
    units[i].flags &= ~kSincePreviousFrame;
  }
}

bool AreStreamingFocusPointsLoaded() {
  const StreamingFocusList& focus = GetStreamingFocusPoints();
  for (uint32_t i = 0; i < focus.Count(); ++i) {
    // An empty focus list never gets here, so it counts as loaded.
    if (FindStreamUnit(focus.Point(i).streamUnit) == nullptr) return false;
  }
  return true;
}

bool IsUnitStreamingIdle(bool countUnloading) {
  const StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    const StreamUnit& unit = units[i];
    const uint8_t state = unit.GetState();
    if (state == StreamUnit::kLoading || (countUnloading && state == StreamUnit::kUnloading)) return false;
    if (state != StreamUnit::kLoaded) continue;
    if ((unit.state & StreamUnit::kAwaitingBirthPass) != 0) return false;
    if (HasPendingBirthsOfUnit(static_cast<int16_t>(unit.unitId))) return false;
  }
  return true;
}

}  // namespace zyn
