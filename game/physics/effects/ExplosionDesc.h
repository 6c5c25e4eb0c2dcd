#pragma once
// What an explosion does, as its caller describes it to the multibody client: who caused it,
// where and how far it reaches, the damage and impulse ranges from edge to centre, and which
// effects and targets it has. Runtime only. A new record is the blast request's defaults
// (BlastParams::BlastParams): everything none or 0 except damage type 1 and the target flags,
// which affect everything but the player and NPCs; the damage flag is the caller's to set.

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct ExplosionDesc {
  /// Bits of effectFlags.
  static constexpr uint32_t kSetFire = 0x08;
  static constexpr uint32_t kMakeBodies = 0x10;
  static constexpr uint32_t kFirstSightTest = 0x20;
  static constexpr uint32_t kWakeBodies = 0x40;
  static constexpr uint32_t kSecondSightTest = 0x80;
  /// Bits of targetFlags.
  static constexpr uint8_t kAffectPlayer = 0x1;
  static constexpr uint8_t kAffectNpcs = 0x2;
  static constexpr uint8_t kAffectOthers = 0x4;
  static constexpr uint8_t kPassOnTarget = 0x8;

  /// The damage type of a new record.
  static constexpr int32_t kDefaultDamageType = 1;

  InstanceHandle instigator{};
  InstanceHandle source{};
  InstanceHandle excluded{};
  uint32_t unread[2] = {};
  Vector3 centre{};
  float radius = 0.0f;
  float lift = 0.0f;
  int32_t damageAtEdge = 0;
  int32_t damageAtCentre = 0;
  int32_t impulseAtEdge = 0;
  int32_t impulseAtCentre = 0;
  uint32_t effectFlags = 0;
  int32_t damageType = kDefaultDamageType;
  uint8_t targetFlags = kAffectOthers;
  uint8_t damageFlag = 0;
};

}  // namespace zyn
