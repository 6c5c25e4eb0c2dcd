#pragma once
// The object data of a part object (family 30): its tagged definition with the parts' piece
// definitions and its trigger definitions, and the trigger actions those name. Read through a
// checked reader that refuses short or broken data and leaves its output untouched.
//
//   zyn::PartObjectDefinition definition;
//   const char* why = nullptr;
//   if (!zyn::ReadPartObjectDefinition(bytes, &definition, &why)) Log("parts: %s", why);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/parts/PieceDefinitions.h"

namespace zyn {

inline constexpr uint32_t kPartObjectFamily = 30;

/// What a trigger does when it fires (60 bytes).
struct PartTriggerAction {
  /// Kinds.
  static constexpr uint16_t kRelease = 0;
  static constexpr uint16_t kReleaseAtSegment = 1;
  static constexpr uint16_t kDelayedRelease = 2;
  static constexpr uint16_t kDelayedReleaseAtSegment = 3;
  /// Bits of `flags`.
  static constexpr uint32_t kNoSegmentMatrix = 0x4;
  static constexpr uint32_t kTellProjectileWatchers = 0x8;
  static constexpr uint32_t kUpdateMarkup = 0x10;
  static constexpr uint32_t kReleaseFlag = 0x20;
  static constexpr uint32_t kShakeDuration = 0x40;

  uint16_t id;            ///< +0
  uint16_t kind;          ///< +2
  uint8_t releaseAnim;    ///< +4 255 none
  uint8_t armedAnim;      ///< +5 255 none
  uint16_t unused0;
  uint32_t flags;         ///< +8
  uint8_t unused1[12];
  int32_t segment;        ///< +24 kinds 1 and 3
  int32_t delayFrames;    ///< +28 kinds 2 and 3, 30 Hz frames
  float amplitude[3];     ///< +32 shake along x, y, z
  float frequency[3];     ///< +44
  int32_t duration;       ///< +56 seconds of shake before the object disarms
};
static_assert(sizeof(PartTriggerAction) == 60);
static_assert(offsetof(PartTriggerAction, segment) == 24 && offsetof(PartTriggerAction, duration) == 56);

/// The definition (68 bytes).
struct PartObjectDefinition {
  /// Bit of `pinFlags`: the compound body is pinned to the world.
  static constexpr uint8_t kPinned = 0x1;

  ObjectFamilyTag head;
  uint16_t unused0;
  float distributedValue;            ///< +8 shared over the parts when above 0
  Ptr32<const void> bodySettings;    ///< +12
  uint16_t hitsNeeded;               ///< +16
  uint8_t pinFlags;                  ///< +18
  uint8_t unused1;
  uint8_t navObstacle;               ///< +20
  uint8_t unused2[7];
  int32_t partCount;                 ///< +28
  int32_t proximityArguments[2];     ///< +32
  uint32_t triggerCount;             ///< +40
  uint8_t unused3[8];
  Ptr32<const TriggerDefinition> triggers;  ///< +52
  uint8_t unused4[8];
  Ptr32<const PieceDefinition> parts;       ///< +64

  std::span<const TriggerDefinition> Triggers() const {
    return triggers == nullptr ? std::span<const TriggerDefinition>{}
                               : std::span<const TriggerDefinition>(triggers.Get(), triggerCount);
  }
};
static_assert(sizeof(PartObjectDefinition) == 68);
static_assert(offsetof(PartObjectDefinition, hitsNeeded) == 16 && offsetof(PartObjectDefinition, partCount) == 28);
static_assert(offsetof(PartObjectDefinition, triggerCount) == 40 && offsetof(PartObjectDefinition, triggers) == 52);
static_assert(offsetof(PartObjectDefinition, parts) == 64);

/// The most trigger definitions a part object may list.
inline constexpr uint32_t kMaxPartTriggers = 64;

/// The definition at the start of `bytes`: false (out untouched) for fewer than 68 bytes, a
/// record of another family, a value that is not finite, a negative part count, parts without
/// their list, more than 64 triggers, triggers without their list, or a list (parts, their
/// damage states and filters, triggers, actions) outside `bytes` or off a word boundary. A
/// part count above the part list's 28 is read as it stands: the users take the first 28.
bool ReadPartObjectDefinition(std::span<const std::byte> bytes, PartObjectDefinition* out, const char** why);

/// The trigger's action, or null.
inline const PartTriggerAction* ActionOf(const TriggerDefinition& trigger) {
  return reinterpret_cast<const PartTriggerAction*>(trigger.action.Get());
}

}  // namespace zyn
