/*
 * Lets scripts test, compare, switch and resize squad gather points. A value only names its point:
 * the natives resolve it to the marker on each call and write changes to the marker itself, so
 * other values naming the same point see them. Naming takes two steps, in this order: Construct
 * stores the address of the initial value, and Attach reads the index through it and pairs it with
 * the holder's unit.
 */
#include "game/shell/scripts/ai/GatherPointNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/squads/SquadHoldPoint.h"
#include "game/ui/utilities/ScriptObjectUnits.h"

using zyn::BuiltNative;
using zyn::SquadMarker;

namespace gather_point_natives {
namespace {

/// The point a value names (a value in script memory, by its address word), or null.
SquadMarker* PointAt(uint32_t address) {
  // Filled by GatherPointOfValue with both ways of naming a marker, the unit and index pair and
  // the dynamic id; the resolver is given both. Callers must expect null.
  SquadHoldPoint point;
  return GatherPointOfValue(address, &point) ? zyn::ResolveSquadMarker(point.ref, point.dynamicId) : nullptr;
}
SquadMarker* PointOf(const void* self) { return PointAt(zyn::Ptr32<const void>(self).Word()); }

// 0: the point exists and is enabled.
void IsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  const SquadMarker* point = PointOf(self);
  // False covers both a disabled point and a value that names none, so a script cannot tell them
  // apart here.
  zyn::StoreBoolResult(result, point != nullptr && (point->flags & SquadMarker::kDisabled) == 0);
}

// 1, 2: whether the point has a live occupant, and its script object (none otherwise).
void HasOccupant(void* self, uint32_t, const uint32_t*, void* result) {
  const SquadMarker* point = PointOf(self);
  zyn::StoreBoolResult(result, point != nullptr && LiveHoldPointClaimer(*point) != nullptr);
}
void Occupant(void* self, uint32_t, const uint32_t*, void* result) {
  const SquadMarker* point = PointOf(self);
  StoreInstanceObject(result, point != nullptr ? LiveHoldPointClaimer(*point) : nullptr);
}

// 3: the two values name one point (two that name none count as one).
void SamePoint(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint32_t other = zyn::WordArgument(n, a, 0);
  // When either value has no address the result is left unwritten, rather than set to false.
  if (self == nullptr || zyn::ScriptAddress(other) == nullptr) return;
  // Compares the resolved markers and not the stored ids, which is why two unresolved values are
  // equal, null to null.
  zyn::StoreBoolResult(result, PointOf(self) == PointAt(other));
}

// 4, 5: enables and disables the point.
template <bool kEnable>
void Enable(void* self, uint32_t, const uint32_t*, void*) {
  SquadMarker* point = PointOf(self);
  if (point == nullptr) return;
  if (kEnable) point->flags &= ~SquadMarker::kDisabled;
  else point->flags |= SquadMarker::kDisabled;
}

// 6: the gather radius.
void SetRadius(void* self, uint32_t n, const uint32_t* a, void*) {
  if (SquadMarker* point = PointOf(self)) point->gatherRadius = zyn::FloatArgument(n, a, 0);
}

constexpr BuiltNative kGatherPointList[] = {
    {0, &IsEnabled}, {1, &HasOccupant}, {2, &Occupant}, {3, &SamePoint}, {4, &Enable<true>}, {5, &Enable<false>}, {6, &SetRadius}};

}  // namespace
}  // namespace gather_point_natives

void GatherPointNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  SquadHoldPoint none;
  StoreGatherPointValue(value, none);
  // Stored last, so that the point written just before cannot overwrite it; Attach looks for this
  // address in the first word.
  zyn::StoreWord(value, zyn::Ptr32<const void>(initialValue).Word());
}

void GatherPointNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Carries over the stored initial address as well as the point's name.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, kGatherPointValueBytes);
}

void GatherPointNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  if (value == nullptr || owner == nullptr) return;
  uint32_t initialWord = 0;
  std::memcpy(&initialWord, value, sizeof initialWord);
  // The first word is an address, so the index is read from the initial value only now, and that
  // memory must still be valid.
  const auto* initial = zyn::Ptr32<const int32_t>::FromWord(initialWord).Get();
  const zyn::StreamUnit* unit = zyn::GetScriptObjectStreamUnit(owner);
  // Without an initial value or a unit, the value stays as it was.
  if (initial == nullptr || unit == nullptr) return;
  SquadHoldPoint point;
  point.ref.unitId = static_cast<int16_t>(unit->unitId);
  // Both ids are narrowed to 16 bits. An initial value of 5 held by an object of unit 12 names
  // {12, 5}.
  point.ref.index = static_cast<int16_t>(*initial);
  StoreGatherPointValue(value, point);
  // Puts the address back after the store, so a later Attach can read the index again.
  zyn::StoreWord(value, initialWord);
}

std::span<const BuiltNative> GatherPointNatives() { return gather_point_natives::kGatherPointList; }
