#pragma once
// What an explosion does, as its caller describes it to the multibody client: who caused it,
// where and how far it reaches, the damage and impulse ranges from edge to centre, and which
// effects and targets it has. Runtime only.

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

  InstanceHandle instigator;
  InstanceHandle source;
  InstanceHandle excluded;
  uint32_t unread[2];
  Vector3 centre;
  float radius;
  float lift;
  int32_t damageAtEdge;
  int32_t damageAtCentre;
  int32_t impulseAtEdge;
  int32_t impulseAtCentre;
  uint32_t effectFlags;
  int32_t damageType;
  uint8_t targetFlags;
  uint8_t damageFlag;
};

}  // namespace zyn
