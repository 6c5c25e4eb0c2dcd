/*
 * Lets scripts compare waypoint sets and read or change the two integers kept on them. A value
 * starts as a pointer to its initial {unit id, index} pair and names no set; Attach later checks
 * that pair and, if it resolves, records the index in the value's second word. The natives hold no
 * set between calls: each looks it up again from the value's address and copes with finding none.
 */
#include "game/shell/scripts/ai/WaypointSetNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"

using zyn::BuiltNative;
using zyn::WaypointSet;

namespace waypoint_set_natives {
namespace {

constexpr uint32_t kValueBytes = 8;
// As a signed index this is -1, the mark of a value that names no set; SetAt refuses negative
// indices.
constexpr uint32_t kNoRecord = UINT32_MAX;

/// The set a value (by its address word) names, or null.
WaypointSet* SetAt(uint32_t address) {
  zyn::UnitMarkerRef ref;
  return WaypointSetOfValue(address, &ref) && ref.unitId >= 0 && ref.index >= 0 ? zyn::ResolveWaypointSet(ref) : nullptr;
}
WaypointSet* SetOf(const void* self) { return SetAt(zyn::Ptr32<const void>(self).Word()); }

// 0: the set's second script value.
void SetSecondValue(void* self, uint32_t n, const uint32_t* a, void*) {
  if (WaypointSet* set = SetOf(self)) set->scriptValues[1] = zyn::IntArgument(n, a, 0);
}

// 1: both values name one set (two naming none count as one); no argument leaves the result.
void SameSet(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint32_t other = zyn::WordArgument(n, a, 0);
  if (self == nullptr || zyn::ScriptAddress(other) == nullptr) return;
  zyn::StoreBoolResult(result, SetOf(self) == SetAt(other));
}

// 2: the set's first script value; 0 without a set.
void FirstValue(void* self, uint32_t, const uint32_t*, void* result) {
  const WaypointSet* set = SetOf(self);
  zyn::StoreIntResult(result, set != nullptr ? set->scriptValues[0] : 0);
}

constexpr BuiltNative kWaypointSetList[] = {{0, &SetSecondValue}, {1, &SameSet}, {2, &FirstValue}};
static_assert(std::size(kWaypointSetList) == 3);

}  // namespace
}  // namespace waypoint_set_natives

void WaypointSetNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  const uint32_t words[2] = {zyn::Ptr32<const void>(initialValue).Word(), waypoint_set_natives::kNoRecord};
  std::memcpy(value, words, sizeof words);
}

void WaypointSetNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // memmove allows a value to be assigned to itself. Only the pointer to the initial value is
  // copied, so both values go on sharing that pair.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, waypoint_set_natives::kValueBytes);
}

void WaypointSetNativeType::Attach(uint8_t* value, zyn::ScriptObject*, const zyn::MethodRecord*) {
  if (value == nullptr) return;
  uint32_t initialWord = 0;
  std::memcpy(&initialWord, value, sizeof initialWord);
  const uint8_t* initial = zyn::ScriptAddress(initialWord);
  if (initial == nullptr) return;
  zyn::UnitMarkerRef ref;
  std::memcpy(&ref.unitId, initial, sizeof ref.unitId);
  std::memcpy(&ref.index, initial + sizeof ref.unitId, sizeof ref.index);
  if (ref.unitId < 0 || ref.index < 0 || zyn::ResolveWaypointSet(ref) == nullptr) return;
  // Written only once the set was found; the earlier returns leave the second word as Construct
  // made it. With an initial pair {12, 3} that resolves, the second word becomes 3.
  const uint32_t record = static_cast<uint32_t>(ref.index);
  std::memcpy(value + sizeof initialWord, &record, sizeof record);
}

std::span<const BuiltNative> WaypointSetNatives() { return waypoint_set_natives::kWaypointSetList; }
