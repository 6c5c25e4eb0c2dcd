#pragma once
// The placement record of a unit (read in place from the unit's section): which object is
// born where, in which part, with which birth flags. The first 144 bytes are also the
// unit's inline intro records.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct IntroPersistentDefault;

struct IntroRecord {
  float rotation[4];          // +0 Euler angles
  float position[4];          // +16 relocated
  uint32_t persistentDefaultCount;                           // +32 entries at +36
  Ptr32<const IntroPersistentDefault> persistentDefaults;    // +36 (IntroPersistentDefaults.h)
  uint8_t reserved40[8];
  float secondPosition[4];    // +48 relocated with the first
  float scale[4];             // +64 used with kIntroHasScale
  uint16_t objectId;          // +80 0: none
  int16_t placementNumber;    // +82
  uint8_t reserved84[4];
  uint32_t uniqueId;          // +88
  uint8_t reserved92[6];
  uint8_t sceneFlags;         // +98
  uint8_t reserved99[5];
  Ptr32<const float> splineRoot;  // +104 4x4 matrix
  uint8_t reserved108[4];
  uint8_t outline;            // +112
  uint8_t reserved113[11];
  uint8_t birthFlags;         // +124
  uint8_t introFlags;         // +125
  uint8_t networkFlags;       // +126
  uint8_t reserved127;
  Ptr32<const void> actionGraph;     // +128
  Ptr32<const void> birthParameters; // +132
  float activationRadius;     // +136
  float despawnMargin;        // +140
  float fadeLength;           // +144
  uint8_t reserved148[28];
  Ptr32<const void> scriptOverride;  // +176 the script the instance starts with (read by the script layer), or null
  uint8_t reserved180[4];
  int32_t part;               // +184 -1: the default part
  Ptr32<const void> fadeReference;   // +188
  uint8_t useFadeReference;   // +192
  uint8_t reserved193[11];
  uint32_t placementLinkCount;       // +204
  Ptr32<const uint32_t> placementLinks;  // +208 8-byte entries, second word an intro index
  uint8_t reserved212[12];
  float alternativePosition[4];      // +224
};
static_assert(sizeof(IntroRecord) == 240);
static_assert(offsetof(IntroRecord, persistentDefaultCount) == 32 && offsetof(IntroRecord, persistentDefaults) == 36);
static_assert(offsetof(IntroRecord, objectId) == 80 && offsetof(IntroRecord, uniqueId) == 88);
static_assert(offsetof(IntroRecord, sceneFlags) == 98 && offsetof(IntroRecord, splineRoot) == 104);
static_assert(offsetof(IntroRecord, outline) == 112 && offsetof(IntroRecord, birthFlags) == 124);
static_assert(offsetof(IntroRecord, actionGraph) == 128 && offsetof(IntroRecord, activationRadius) == 136);
static_assert(offsetof(IntroRecord, fadeLength) == 144 && offsetof(IntroRecord, scriptOverride) == 176);
static_assert(offsetof(IntroRecord, part) == 184 && offsetof(IntroRecord, fadeReference) == 188);
static_assert(offsetof(IntroRecord, useFadeReference) == 192);
static_assert(offsetof(IntroRecord, placementLinkCount) == 204 && offsetof(IntroRecord, placementLinks) == 208);
static_assert(offsetof(IntroRecord, alternativePosition) == 224);

/// IntroRecord::introFlags: the born-or-barred bit of birthFlags came with the unit's file
/// (set by the relocation before it bars listed objects).
inline constexpr uint8_t kIntroCarriedBorn = 0x08;

/// The bytes an inline intro record holds.
inline constexpr uint32_t kInlineIntroRecordSize = 144;

}  // namespace zyn
