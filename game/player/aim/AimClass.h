#pragma once
// The classification of what the player aims at: the flag record the HUD reticle and the
// state control read (WeaponAim::Classify and ClassifyForReticle fill it).

#include <cstdint>

namespace zyn {

struct AimClass {
  /// Bits of flags.
  static constexpr uint8_t kNotFriendly = 0x01;
  static constexpr uint8_t kFriendly = 0x02;
  static constexpr uint8_t kSurfaceHit = 0x04;
  static constexpr uint8_t kSpecialSurface = 0x08;
  static constexpr uint8_t kShotClear = 0x10;
  static constexpr uint8_t kNotHittable = 0x40;  ///< dead or flagged 0x4000
  static constexpr uint8_t kReticleMark = 0x80;  ///< a group-1 hit
  /// The collision group whose hits mark the reticle.
  static constexpr int32_t kMarkGroup = 1;

  uint8_t flags = 0;
  uint8_t partFlag = 0;       ///< bit 0: the hit part belongs to another instance
  int32_t primitiveKind = -1;
  int32_t surface = -1;
  int32_t group = -1;
  float scale = 1.0f;         ///< online: the aim's distance falloff
};

}  // namespace zyn
