/*
 * Lets scripts read and switch the flags of a spawn point, and ask the battle conductor whether it
 * is free. Construct names the point from the initial value's word, and only while its unit is
 * loaded. The natives resolve the value to the point's record on each call; the switches write to
 * that record, so the change is not private to one value.
 */
#include "game/shell/scripts/ai/SpawnPointNatives.h"

#include <cstring>
#include <iterator>

#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/script/PopulationNativeValues.h"

using zyn::BuiltNative;
using zyn::UseRecord;

namespace spawn_point_natives {
namespace {

// Passes the value's own address as if it were a script argument, so these natives find a point
// through the same lookup as the conductor's spawn natives.
UseRecord* PointOf(const void* self) { return SpawnPointArgument(zyn::Ptr32<const void>(self).Word()); }

// 0: the point exists and is enabled; 1: its mirrored switch.
void IsEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  const UseRecord* point = PointOf(self);
  zyn::StoreBoolResult(result, point != nullptr && (point->flags & UseRecord::kDisabled) == 0);
}
void IsMirrorSet(void* self, uint32_t, const uint32_t*, void* result) {
  const UseRecord* point = PointOf(self);
  zyn::StoreBoolResult(result, point != nullptr && (point->flags & UseRecord::kEnabledMirror) != 0);
}

// 2: a spawn may use the point now.
void CanSpawn(void* self, uint32_t, const uint32_t*, void* result) {
  UseRecord* point = PointOf(self);
  zyn::StoreBoolResult(result, point != nullptr && BattleConductor::IsSpawnPointFree(*point));
}

// 3: enables (true) or disables the point; 4: sets or clears the mirrored switch.
template <uint8_t kFlag, bool kSetWhenTrue>
void SwitchFlag(void* self, uint32_t n, const uint32_t* a, void*) {
  UseRecord* point = PointOf(self);
  if (point == nullptr) return;
  // The flag is set when the argument equals `kSetWhenTrue`. Native 3 pairs the disabled flag with
  // false, so true clears it and false sets it; native 4 sets its flag on true.
  if (zyn::BoolArgument(n, a, 0) == kSetWhenTrue) point->flags |= kFlag;
  else point->flags &= static_cast<uint8_t>(~kFlag);
}

constexpr BuiltNative kSpawnPointList[] = {{0, &IsEnabled},
                                           {1, &IsMirrorSet},
                                           {2, &CanSpawn},
                                           {3, &SwitchFlag<UseRecord::kDisabled, false>},
                                           {4, &SwitchFlag<UseRecord::kEnabledMirror, true>}};
static_assert(std::size(kSpawnPointList) == 5);

}  // namespace
}  // namespace spawn_point_natives

void SpawnPointNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  SpawnPointValue fields;
  if (initialValue != nullptr) {
    uint32_t word = 0;
    std::memcpy(&word, initialValue, sizeof word);
    const zyn::UnitMarkerRef ref = SpawnPointOfWord(word);
    // Keeps the address of the initial value, not the word read from it, and does so even if the
    // unit is not loaded.
    fields.initial = zyn::Ptr32<const void>(initialValue).Word();
    // The unit comes from the word and not from the holder. If it is not loaded at this moment,
    // the ids keep their defaults.
    if (zyn::FindStreamUnit(ref.unitId) != nullptr) {
      fields.unitId = ref.unitId;
      fields.index = ref.index;
    }
  }
  std::memcpy(value, &fields, sizeof fields);
}

void SpawnPointNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  // Copies the ids as they stand, without testing the unit again.
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(SpawnPointValue));
}

std::span<const BuiltNative> SpawnPointNatives() { return spawn_point_natives::kSpawnPointList; }
