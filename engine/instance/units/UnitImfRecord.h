#pragma once
// An instanced-mesh (IMF) model record of a unit, read in place from the unit's section.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The kind word that leads a loaded IMF model's data.
inline constexpr uint32_t kImfModelKindDrawable = 2;

/// A material swap and part condition of a record: {material key, replacement, condition id
/// (the part; -1 always)}.
struct ImfCondition {
  uint32_t materialKey;
  uint32_t replacement;
  int32_t condition;
};
static_assert(sizeof(ImfCondition) == 12);

/// A record's override: its matrix and the scale its bounds take.
struct ImfOverride {
  float matrix[16];
  float scale[4];  // +64
};
static_assert(sizeof(ImfOverride) == 80);

struct UnitImfRecord {
  /// Flag byte bits.
  static constexpr uint8_t kInactive = 0x1;
  static constexpr uint8_t kGlobalCellGroup = 0x2;
  static constexpr uint8_t kKindFlag = 0x4;
  static constexpr uint8_t kKeepsDrawableFlag = 0x8;
  static constexpr uint8_t kNoCollision = 0x10;
  static constexpr uint8_t kUnitCollisionMaterial = 0x40;
  static constexpr uint8_t kHighlighted = 0x1;  // highlight byte
  static constexpr int8_t kOwnLod = -1;

  float matrix[16];                    // +0; its row 3 (+48) is the position
  Ptr32<const ImfOverride> override;   // +64
  uint32_t nameWord;                   // +68
  Ptr32<UnitImfRecord> parent;         // +72
  uint32_t modelKey;                   // +76
  Ptr32<const char> modelFileName;     // +80 null: no model of its own
  int8_t lodOwn;                       // +84
  int8_t lodFar;                       // +85 -1: as the fade-in entry
  uint8_t flags;                       // +86
  uint8_t highlight;                   // +87
  float offset;                        // +88
  float scale;                         // +92
  uint32_t textures[4];                // +96
  Ptr32<const float> parameterMatrix;  // +112 four parameter vectors
  float parameterWords[4];             // +116 the two vectors
  uint32_t passWord;                   // +132
  uint32_t word136;                    // +136 number of conditions
  Ptr32<const ImfCondition> conditions;  // +140
  uint32_t kindWord;                   // +144
  uint32_t reserved148;
  int32_t collisionMaterial;           // +152 -1: by item
  uint32_t collisionSubIndex;          // +156
  Ptr32<uint32_t> loadedModel;         // +160 first word: the model's kind
  Ptr32<void> modelRequest;            // +164
  Ptr32<const void> collisionItems;    // +168 null-terminated list
  float streamingRadius;               // +172
  int32_t part;                        // +176 -1: the default part
  float highlightValue;                // +180
  uint32_t bitIndex;                   // +184 its own index, set at relocation
};
static_assert(sizeof(UnitImfRecord) == 188);
static_assert(offsetof(UnitImfRecord, override) == 64 && offsetof(UnitImfRecord, parent) == 72);
static_assert(offsetof(UnitImfRecord, modelKey) == 76 && offsetof(UnitImfRecord, lodOwn) == 84);
static_assert(offsetof(UnitImfRecord, modelFileName) == 80 && offsetof(UnitImfRecord, flags) == 86);
static_assert(offsetof(UnitImfRecord, offset) == 88 && offsetof(UnitImfRecord, textures) == 96);
static_assert(offsetof(UnitImfRecord, parameterMatrix) == 112 && offsetof(UnitImfRecord, passWord) == 132);
static_assert(offsetof(UnitImfRecord, word136) == 136 && offsetof(UnitImfRecord, kindWord) == 144);
static_assert(offsetof(UnitImfRecord, collisionMaterial) == 152 && offsetof(UnitImfRecord, loadedModel) == 160);
static_assert(offsetof(UnitImfRecord, modelRequest) == 164 && offsetof(UnitImfRecord, collisionItems) == 168);
static_assert(offsetof(UnitImfRecord, streamingRadius) == 172 && offsetof(UnitImfRecord, part) == 176);
static_assert(offsetof(UnitImfRecord, highlightValue) == 180 && offsetof(UnitImfRecord, bitIndex) == 184);

}  // namespace zyn
