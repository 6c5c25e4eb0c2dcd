#pragma once
// The loaded records of multi-piece objects: one 32-byte definition per piece (body flags,
// fade timing, hit points, the object it is born from, its damage states and the filter of
// the damage it takes), the 48-byte joint definitions that join two pieces, and the 28-byte
// trigger definitions whose conditions decide which hits and pushes arm a part object.
// Read in place from the object data.
//
//   const zyn::PieceDefinition& def = definitions[i];
//   for (const zyn::PieceDamageState& s : def.DamageStates()) ... s.percentage

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One damage state (12 bytes): below this share of its hit points the piece shows the model.
struct PieceDamageState {
  float percentage;  ///< of the definition's hit points, 0-100
  uint32_t model;
  uint32_t anim;     ///< played once; 255 none
};
static_assert(sizeof(PieceDamageState) == 12);

/// Which damage a piece takes (12 bytes).
struct PieceDamageFilter {
  /// Bits of `flags`.
  static constexpr uint32_t kListedOnly = 0x400;
  static constexpr uint32_t kCharacterKind2 = 0x800;
  static constexpr uint32_t kCharacterKind3 = 0x1000;
  static constexpr uint32_t kCharacterKind4 = 0x2000;
  static constexpr uint32_t kObjectKind2 = 0x8000;
  static constexpr uint32_t kObjectKind3 = 0x10000;
  static constexpr uint32_t kObjectKind4 = 0x20000;

  uint32_t sourceCount;
  Ptr32<const uint32_t> sources;  ///< accepted damage-source ids
  uint32_t flags;
};
static_assert(sizeof(PieceDamageFilter) == 12);

/// One piece (32 bytes).
struct PieceDefinition {
  uint32_t bodyFlags;          ///< +0 body creation flags
  uint16_t framesUntilFade;    ///< +4 30 Hz frames from launch to the fade; 0 never
  uint16_t fadeFrames;         ///< +6
  uint16_t hitPoints;          ///< +8
  uint8_t pieceId;             ///< +10 the object index to birth; the part's model segment
  uint8_t destroyedAnim;       ///< +11 255 none
  uint8_t unused0[4];          ///< +12
  Ptr32<const PieceDamageState> damageStates;  ///< +16
  uint32_t damageStateCount;   ///< +20
  uint8_t takesDamage;         ///< +24
  uint8_t unused1[3];
  Ptr32<const PieceDamageFilter> damageFilter;  ///< +28

  /// The damage states; empty without a list.
  std::span<const PieceDamageState> DamageStates() const {
    return damageStates == nullptr ? std::span<const PieceDamageState>{}
                                   : std::span<const PieceDamageState>(damageStates.Get(), damageStateCount);
  }
};
static_assert(sizeof(PieceDefinition) == 32);
static_assert(offsetof(PieceDefinition, damageStates) == 16);
static_assert(offsetof(PieceDefinition, takesDamage) == 24);
static_assert(offsetof(PieceDefinition, damageFilter) == 28);

/// One joint between two pieces (48 bytes).
struct PieceJointDefinition {
  /// Bits of `flags`.
  static constexpr uint32_t kRecentre = 0x100;
  static constexpr uint32_t kSkip = 0x200;
  static constexpr uint32_t kJointBit0 = 0x40;
  /// The joint type that makes a joint.
  static constexpr uint32_t kMakeJoint = 11;

  uint32_t pieceId;      ///< +0 the joint table slot
  uint32_t flags;        ///< +4
  uint8_t pieceA;        ///< +8
  uint8_t pieceB;        ///< +9
  uint8_t keyA;          ///< +10 keys JointKeyIsIntact looks for
  uint8_t keyB;          ///< +11
  float angleLimit;      ///< +12 degrees when exactly one piece is of body type 1
  uint32_t jointType;    ///< +16
  uint8_t unused[28];
};
static_assert(sizeof(PieceJointDefinition) == 48);

/// A trigger of a part object (28 bytes); its action is the family's.
struct TriggerDefinition {
  /// Bits of `flags`.
  static constexpr uint16_t kPlayerKind0 = 0x8;
  static constexpr uint16_t kAnyoneKind6 = 0x4;
  static constexpr uint16_t kContact = 0x200;
  /// Bit of `secondFlags`: the player's kind-13 hits.
  static constexpr uint32_t kPlayerKind13 = 0x1;

  uint16_t flags;            ///< +0
  uint16_t unused0;
  uint32_t secondFlags;      ///< +4
  float strengthThreshold;   ///< +8 contact strength that arms a contact trigger
  float firstThreshold;      ///< +12 length of a kind-10 hit's first vector
  float secondThreshold;     ///< +16 length of its second vector
  uint32_t unused1;
  Ptr32<const uint8_t> action;  ///< +24 the trigger action record
};
static_assert(sizeof(TriggerDefinition) == 28);
static_assert(offsetof(TriggerDefinition, strengthThreshold) == 8);
static_assert(offsetof(TriggerDefinition, action) == 24);

}  // namespace zyn
