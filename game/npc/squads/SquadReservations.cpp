// What a squad reserves: use records and their spots for its members, its hold point (a squad
// marker, or a dynamic point of the marker registry), the usable object its members man, and
// the use record it keeps for a while (the timed reservation).
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/markers/UseRecordChoice.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "game/npc/squads/SquadScript.h"

namespace {

// The use values an active reservation sets.
constexpr float kActiveUseValue2 = 2.0f;
constexpr float kActiveUseValue3 = 5.0f;
// How long a timed reservation lasts, in game milliseconds.
constexpr uint32_t kTimedReservationMs = 30000;

// The kind a use record's exclusion list names an NPC by: its battle class, -1 without data.
int32_t UseKind(const NpcComponent& npc) { return npc.npcData != nullptr ? npc.npcData->battleClassId : -1; }

}  // namespace

zyn::SquadMarker* Squad::HoldPointMarker() const {
  return zyn::ResolveSquadMarker(useReservation, useReservationDynamicId);
}

bool Squad::FindUseRecord(zyn::UseRecord** outRecord, zyn::UseSpot** outSpot, const NpcComponent& npc) {
  *outSpot = nullptr;
  if (data_ == nullptr) {
    if (useRecord == nullptr) return false;
    *outRecord = useRecord;
    return zyn::IsUseRecordAvailable(*useRecord, outSpot, 0, false);
  }
  // The walk wraps at the list's length: an empty list has nothing to walk, where a modulo by
  // its length would divide by zero.
  const uint32_t length = useList != nullptr ? (useListSize < useList->count ? useListSize : useList->count) : 0;
  if (length == 0) return false;
  const int32_t kind = UseKind(npc);
  for (uint32_t tried = 0; tried < length; ++tried) {
    const uint32_t at = useCycle % length;
    useCycle = static_cast<uint8_t>((at + 1) % length);
    zyn::UseRecord* record = zyn::ResolveUseRecord(useList->refs[at]);
    if (record == nullptr) continue;
    *outRecord = record;
    if (zyn::IsUseRecordAvailable(*record, outSpot, kind, false)) return true;
  }
  return false;
}

void Squad::ReleaseReservation(uint8_t reason) {
  if (!holdsMarkerReservation) return;
  zyn::SquadMarker* marker = HoldPointMarker();
  const bool registered = marker != nullptr && (marker->flags & zyn::SquadMarker::kRegistered) != 0;
  if (reason == kSquadReleaseTimeUp && registered) zyn::GetMarkerRegistry().ReturnPoint(*marker);
  // Only the squad's own claim is given up: another claimer's stays, so two squads never hold
  // one point.
  if (marker != nullptr && !registered && marker->occupant.Get() == owner) {
    marker->occupant = nullptr;
    marker->inUse = 0;
    marker->nextUse = NpcArmFor(marker->reuseDelay);
  }
  holdsMarkerReservation = false;
  reservationActive = false;
  if (marker == nullptr || useReservationDynamicId != 0) return;
  if (const zyn::StreamUnit* unit = zyn::FindStreamUnit(useReservation.unitId))
    GetSquadScript().ReservationReleased(*owner, *unit, *marker, reason);
}

void Squad::ActivateReservation() {
  const zyn::SquadMarker* marker = HoldPointMarker();
  if (marker == nullptr) return;
  reservationActive = true;
  useValues[2] = kActiveUseValue2;
  useValues[3] = kActiveUseValue3;
  if (useValues[0] > useValues[1]) useValues[1] = useValues[0] + 1.0f;
  holdCheckTimer = kHoldCheckPeriod;
  holdReachedTimer = kHoldReachedSeconds;
  if (holdDuration < holdTime + kHoldDurationMargin) holdDuration = holdTime + kHoldDurationMargin;
  if (useReservationDynamicId != 0) return;
  if (const zyn::StreamUnit* unit = zyn::FindStreamUnit(useReservation.unitId))
    GetSquadScript().ReservationActivated(*owner, *unit, *marker);
}

SquadMember* Squad::ClaimUsableObject(const zyn::Instance* npc, zyn::UnitMarkerRef ref) {
  zyn::UsableObject* object = zyn::ResolveUsableObject(ref);
  if (object == nullptr || object->def.Get() == nullptr || object->def.Get()->useCount <= 0) return nullptr;
  const zyn::Instance* occupant = zyn::UsableObjectInstance(*object);
  if (occupant == nullptr) {
    usableObject = ref;
    object->occupant = owner;
    object->occupantSerial = owner->birthSerial;
    occupant = owner;
  }
  if (occupant != owner) return nullptr;
  SquadMember* member = MemberEntry(npc);
  if (member != nullptr) member->usesUsableObject = true;
  return member;
}

void Squad::ReleaseUsableObject() {
  if (zyn::UsableObject* object = zyn::ResolveUsableObject(usableObject))
    if (zyn::UsableObjectInstance(*object) == owner) object->occupant = nullptr;
  usableObject = {};
  for (SquadMember& member : members) member.usesUsableObject = false;
}

void Squad::MemberLeftCover(const zyn::Instance* npc, const zyn::UsableObject* object, bool force) {
  if (SquadMember* member = MemberEntry(npc)) member->usesUsableObject = false;
  int32_t othersUsing = 0;
  for (int32_t i = 0; i < memberCount; ++i) othersUsing += members[i].usesUsableObject ? 1 : 0;
  const zyn::UsableObject* held = zyn::ResolveUsableObject(usableObject);
  if (held != nullptr && ((object != nullptr && object != held) || (!force && othersUsing > 0))) return;
  ReleaseUsableObject();
}

void Squad::SetTimedReservation(zyn::UnitMarkerRef ref, int32_t value) {
  if (zyn::ResolveUseRecord(ref) == nullptr) return;
  timedReservation = ref;
  timedReservationValue = value;
  timedReservationActive = true;
  timedReservationUntil = NpcNow() + kTimedReservationMs;
}

bool Squad::HasTimedReservation() {
  if (timedReservationActive && static_cast<int32_t>(NpcNow() - timedReservationUntil) <= 0 &&
      zyn::ResolveUseRecord(timedReservation) != nullptr)
    return true;
  timedReservationActive = false;
  return false;
}

bool Squad::TakeTimedReservation(zyn::UnitMarkerRef* outRef, int32_t* outSpot) {
  if (!HasTimedReservation()) return false;
  const zyn::UseRecord* record = zyn::ResolveUseRecord(timedReservation);
  *outRef = timedReservation;
  // A record without spots hands out none, where stepping past its spot count would never
  // come back to 0; a spot past the record's count starts the round again.
  if (record->spotCount == 0) {
    *outSpot = -1;
    return true;
  }
  if (timedReservationValue >= record->spotCount) timedReservationValue = 0;
  *outSpot = timedReservationValue;
  if (timedReservationValue >= 0)
    timedReservationValue = timedReservationValue + 1 >= record->spotCount ? 0 : timedReservationValue + 1;
  return true;
}
