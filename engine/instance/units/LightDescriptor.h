/*
 * Two fixed-layout structs mirror the file's bytes, so field order, widths and reserved gaps are
 * part of the format. A descriptor reaches its type data through a 32-bit pointer. It also carries
 * an intensity, colour and radius of its own, each paired with a has-byte, beside the type's
 * values of the same names. The asserts stop the build when a size or a pinned offset shifts.
 */
#pragma once
// A placed light descriptor of a unit file and the light type data it points to: the
// authored form from which the world builds a light record when the unit's scene is
// registered. The descriptor's slot (+72) and scene light (+76) are written back by the
// world.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class ISceneLight;

struct LightTypeData {
  uint32_t type;                   // +0
  float radius;                    // +4
  float intensity;                 // +8
  uint32_t words[3];               // +12
  uint8_t colour[3];               // +24
  // Starts at the odd offset 27, right behind the colour; byte arrays need no alignment, so the
  // table ends at 27 + 256 = 283 without padding.
  uint8_t falloff[256];            // +27
  uint8_t bytes[2];                // +283
  uint8_t reserved285[3];
  uint32_t wordA;                  // +288
  uint32_t wordB;                  // +292 used when bytes[0] is set
  uint32_t wordC;                  // +296
  uint32_t fiveWords[5];           // +300
  uint8_t specular;                // +320
  uint8_t reserved321[7];
  uint32_t word612;                // +328
  uint8_t byte686;                 // +332
  uint8_t reserved333[3];
  uint32_t sixWords[6];            // +336
  // Ends the struct exactly: 360 + 18 * 4 = 432.
  uint32_t eighteenWords[18];      // +360
};
static_assert(sizeof(LightTypeData) == 432);
static_assert(offsetof(LightTypeData, falloff) == 27 && offsetof(LightTypeData, bytes) == 283);
static_assert(offsetof(LightTypeData, wordA) == 288 && offsetof(LightTypeData, fiveWords) == 300);
static_assert(offsetof(LightTypeData, specular) == 320 && offsetof(LightTypeData, word612) == 328);
static_assert(offsetof(LightTypeData, sixWords) == 336 && offsetof(LightTypeData, eighteenWords) == 360);

struct LightDescriptor {
  float matrix[4][4];              // +0
  Ptr32<const char> name;          // +64
  uint8_t reserved68[4];
  int32_t slot;                    // +72 written back
  // Ptr32 takes 4 bytes here, which keeps type at 80; a native 64-bit pointer would be aligned to
  // 80 itself and push every later field back.
  Ptr32<ISceneLight> sceneLight;    // +76 written back
  Ptr32<const LightTypeData> type; // +80
  float intensity;                 // +84
  uint8_t hasIntensity;            // +88
  uint8_t colour[3];               // +89
  uint8_t hasColour;               // +92
  uint8_t reserved93[3];
  float radius;                    // +96
  uint8_t hasRadius;               // +100
  uint8_t coneByte;                // +101
  uint8_t reserved102[2];
  float coneFloats[3];             // +104
  uint8_t shadowByte;              // +116
  uint8_t reserved117[3];
  float shadowFloats[3];           // +120
  float fadeStart;                 // +132
  uint8_t fadeOn;                  // +136
  uint8_t reserved137[3];
  float fadeRange;                 // +140
  uint8_t sceneBytes[2];           // +144
  uint8_t modeBits[5];             // +146
  uint8_t globalCellGroup;         // +151
  Ptr32<const int16_t> word;       // +152 null: none
  uint8_t renderBitsA[8];          // +156
  uint8_t renderBitsB[8];          // +164
  uint8_t descriptorBits[2];       // +172
  // The three placement bytes are not in mode order: 174, 175 and 176 stand for modes 2, 1 and 3.
  uint8_t placementAttached;       // +174 mode 2
  uint8_t placementOwnCell;        // +175 mode 1
  uint8_t placementWithWords;      // +176 mode 3
  uint8_t reserved177[3];
  uint32_t placementWords[2];      // +180
  uint8_t renderBitsC[8];          // +188
  uint8_t renderBitsD[8];          // +196
  uint16_t tintIndex;              // +204
  uint8_t disabled;                // +206
  uint8_t reserved207;
  float projection[4];             // +208
};
// The asserts pin selected fields only. Swapping equal-sized neighbours between them, such as
// hasIntensity (+88) and hasColour (+92), still compiles, so check such edits against the offsets
// noted beside the fields.
static_assert(sizeof(LightDescriptor) == 224);
static_assert(offsetof(LightDescriptor, slot) == 72 && offsetof(LightDescriptor, sceneLight) == 76);
static_assert(offsetof(LightDescriptor, type) == 80 && offsetof(LightDescriptor, radius) == 96);
static_assert(offsetof(LightDescriptor, fadeStart) == 132 && offsetof(LightDescriptor, word) == 152);
static_assert(offsetof(LightDescriptor, renderBitsC) == 188 && offsetof(LightDescriptor, tintIndex) == 204);
static_assert(offsetof(LightDescriptor, projection) == 208);

}  // namespace zyn
