#pragma once
// An instanced-mesh (IMF) model record of a unit, read in place from the unit's section.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The kind word that leads a loaded IMF model's data.
inline constexpr uint32_t kImfModelKindDrawable = 2;

struct UnitImfRecord {
  uint8_t reserved0[48];
  float position[4];                  // +48
  uint8_t reserved64[12];
  uint32_t modelKey;                  // +76
  Ptr32<const char> modelFileName;    // +80 null: no model of its own
  uint8_t reserved84[2];
  uint16_t flags;                     // +86 bit 0: inactive
  uint8_t reserved88[48];
  uint32_t word136;                   // +136
  uint8_t reserved140[20];
  Ptr32<uint32_t> loadedModel;        // +160 first word: the model's kind
  Ptr32<void> modelRequest;           // +164
  Ptr32<const void> collisionItems;   // +168 null-terminated list
  float streamingRadius;              // +172
  int32_t part;                       // +176 -1: the default part
  uint8_t reserved180[4];
  uint32_t bitIndex;                  // +184 its own index, set at relocation
};
static_assert(sizeof(UnitImfRecord) == 188);
static_assert(offsetof(UnitImfRecord, position) == 48 && offsetof(UnitImfRecord, modelKey) == 76);
static_assert(offsetof(UnitImfRecord, modelFileName) == 80 && offsetof(UnitImfRecord, flags) == 86);
static_assert(offsetof(UnitImfRecord, word136) == 136 && offsetof(UnitImfRecord, loadedModel) == 160);
static_assert(offsetof(UnitImfRecord, modelRequest) == 164 && offsetof(UnitImfRecord, collisionItems) == 168);
static_assert(offsetof(UnitImfRecord, streamingRadius) == 172 && offsetof(UnitImfRecord, part) == 176);
static_assert(offsetof(UnitImfRecord, bitIndex) == 184);

}  // namespace zyn
