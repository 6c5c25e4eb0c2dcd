#pragma once
// The head of an effect set as objects and placements carry it: its design-data id and its
// arrays of emitter data records, light definitions, wind sources and flash entries.
//
//   const auto* set = reinterpret_cast<const zyn::EffectSetRecord*>(data);
//   for (uint16_t i = 0; i < set->emitterCount; ++i) use(set->emitters.Get()[i], set->dtpId);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/world/emitters/EmitterDataRecord.h"

namespace zyn {

struct EffectSetRecord {
  /// flags: an emitter record runs at most once per component and follows the player's unit.
  static constexpr uint8_t kPlayerBound = 0x1;
  /// Bytes of one light definition.
  static constexpr uint32_t kLightDefinitionBytes = 656;

  uint8_t flags;  // +0
  uint8_t unread1[3];
  uint32_t dtpId;        // +4, the design-data resource that holds the set
  uint16_t emitterCount;  // +8
  uint8_t unread10[2];
  Ptr32<EmitterDataRecord> emitters;  // +12
  uint8_t unread16[4];
  Ptr32<const uint8_t> lights;  // +20, kLightDefinitionBytes each
  uint16_t windSourceCount;     // +24
  uint8_t unread26[2];
  Ptr32<const void> windSources;  // +28
  uint8_t unread32[4];
  Ptr32<const void> flashes;  // +36
};
static_assert(sizeof(EffectSetRecord) == 40);
static_assert(offsetof(EffectSetRecord, dtpId) == 4 && offsetof(EffectSetRecord, emitterCount) == 8);
static_assert(offsetof(EffectSetRecord, emitters) == 12 && offsetof(EffectSetRecord, lights) == 20);
static_assert(offsetof(EffectSetRecord, windSourceCount) == 24 && offsetof(EffectSetRecord, windSources) == 28);
static_assert(offsetof(EffectSetRecord, flashes) == 36);

}  // namespace zyn
