#pragma once
// The stored records of family 31, the ropes placed in the world: the family's defaults (object
// data), a placement's rope tuning (intro data) and the 8-byte saved state. Each is read
// through a checked reader that refuses short or broken data and leaves its output untouched.
//
//   zyn::HangingRopeFamilyData defaults;
//   const char* why = nullptr;
//   if (!zyn::ReadHangingRopeFamilyData(bytes, &defaults, &why)) Log("rope: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class SoundDefinition;

inline constexpr uint32_t kHangingRopeFamily = 31;
/// The ten rope parameters, in the rope definition's order (gravity ... joint softness).
inline constexpr uint32_t kRopeParameterCount = 10;
/// A tuning parameter of exactly this value takes the family's default.
inline constexpr float kUseFamilyDefault = -1.0f;

/// Object data of family 31: the rope parameters every placement falls back on. The tail from
/// byte 52 (whatever the object carries there) is handed to the rope definition by address.
struct HangingRopeFamilyData {
  ObjectFamilyTag head;
  uint16_t reserved06;
  float parameters[kRopeParameterCount];  ///< +8 .. +44
  Ptr32<const SoundDefinition> sound;     ///< +48 the rope joint's sound; null: none
};
static_assert(sizeof(HangingRopeFamilyData) == 52);
static_assert(offsetof(HangingRopeFamilyData, parameters) == 8 && offsetof(HangingRopeFamilyData, sound) == 48);

/// How one end of a placed rope is held.
enum class RopeEndMode : uint8_t { kFixed = 0, kFree = 1, kAttached = 2 };

/// The birth-data kind word a placement's rope tuning opens with: the family's own number,
/// for which no birth-data handler is registered, so a birth passes the record by and the
/// family reads it.
inline constexpr uint32_t kHangingRopeTuningKind = kHangingRopeFamily;

/// A placement's rope tuning (intro data: the placement's birth-data record, kind word
/// `kHangingRopeTuningKind` first). Ends: mode 1 hangs free, 2 attached to a marker of
/// another placement, anything else fixed in the world.
struct HangingRopeTuning {
  uint32_t kind;          ///< +0 kHangingRopeTuningKind
  uint8_t leading[16];
  uint8_t topMode;        ///< +20
  uint8_t bottomMode;     ///< +21
  uint16_t topIntro;      ///< +22 unique intro id of the instance the top hangs on
  uint8_t reserved24;
  uint8_t topMarker;      ///< +25
  uint16_t bottomIntro;   ///< +26 attach instance (mode 2) or the placement whose position is the bottom; 0 none
  uint8_t reserved28;
  uint8_t bottomMarker;   ///< +29
  uint8_t reserved30[2];
  float parameters[kRopeParameterCount];  ///< +32 .. +68; kUseFamilyDefault takes the family's
  uint16_t planeIntros[2];  ///< +72, +74 placements whose z axes are planes the rope stays above; 0 none
  uint32_t ownerWord;       ///< +76
  uint32_t ownerSwitch;     ///< +80 non-zero sets the definition's owner byte
  float tensionLow;         ///< +84
  float tensionHigh;        ///< +88
  uint8_t tail[28];         ///< +92 handed to the rope definition by address
  float halfHeight;         ///< +120 the free or fixed ends' vertical offset from the centre
  float centreOffset[3];    ///< +124 from the instance's position
};
static_assert(sizeof(HangingRopeTuning) == 136 && offsetof(HangingRopeTuning, kind) == 0);
static_assert(offsetof(HangingRopeTuning, topMode) == 20 && offsetof(HangingRopeTuning, topIntro) == 22);
static_assert(offsetof(HangingRopeTuning, topMarker) == 25 && offsetof(HangingRopeTuning, bottomIntro) == 26);
static_assert(offsetof(HangingRopeTuning, bottomMarker) == 29 && offsetof(HangingRopeTuning, parameters) == 32);
static_assert(offsetof(HangingRopeTuning, planeIntros) == 72 && offsetof(HangingRopeTuning, ownerWord) == 76);
static_assert(offsetof(HangingRopeTuning, tensionLow) == 84 && offsetof(HangingRopeTuning, tail) == 92);
static_assert(offsetof(HangingRopeTuning, halfHeight) == 120 && offsetof(HangingRopeTuning, centreOffset) == 124);

/// The saved state of a placed rope (query 23, evControlSaveData).
struct HangingRopeSave {
  uint32_t stateFlags;
  uint32_t detachFlags;  ///< bit 0 end A let go, bit 1 end B
};
static_assert(sizeof(HangingRopeSave) == 8);

/// The family record at the start of `bytes`: false (out untouched) for fewer than 52 bytes, a
/// record of another family or a parameter that is not finite; *why says which.
bool ReadHangingRopeFamilyData(std::span<const std::byte> bytes, HangingRopeFamilyData* out, const char** why);
/// The tuning record: false (out untouched) for fewer than 136 bytes or a value the rope reads
/// that is not finite.
bool ReadHangingRopeTuning(std::span<const std::byte> bytes, HangingRopeTuning* out, const char** why);
/// The saved state: false (out untouched) unless the data holds exactly 8 bytes.
bool ReadHangingRopeSave(std::span<const std::byte> bytes, HangingRopeSave* out, const char** why);

}  // namespace zyn
