#pragma once
// The object-data record of thrown and fired objects (throwables, the grapple hook, shock
// waves): when and how they explode, how they bounce, which animations their states play. Stored
// layout, little-endian, 120 bytes from the family tag on.
//
//   zyn::ThrownObjectFamilyData data;
//   const char* why = nullptr;
//   if (!zyn::ReadThrownObjectFamilyData(bytes, &data, &why)) refuse the object (why says why);
//   const zyn::BounceSet& set = data.Bounce(useSetB);

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

/// One set of bounce tuning.
struct BounceSet {
  float minimumSpeed;  ///< slower objects do not bounce
  float speedCap;      ///< outgoing speed after a fast approach
  float restitution;
  float restGravity;   ///< vertical acceleration after the bounce
};

struct ThrownObjectFamilyData {
  /// Bits of the flags word (the tag head's leading word).
  static constexpr uint16_t kExplodeInFlight = 0x4;
  static constexpr uint16_t kExplodeOnLanding = 0x8;
  static constexpr uint16_t kFreezeAtAnimEnd = 0x20;
  static constexpr uint16_t kExplodeOnFlying = 0x40;
  static constexpr uint16_t kLandTimerRemoval = 0x200;
  /// Kinds that follow the target they stick to; the grapple hook is one of them.
  static constexpr int32_t kStickyKind = 4;
  static constexpr int32_t kGrappleKind = 7;
  /// animEndWord and lifetimeWord: -1 selects the action.
  static constexpr int16_t kWordSelects = -1;
  /// An animation byte that plays nothing.
  static constexpr uint8_t kNoAnimation = 255;

  uint16_t Flags() const { return head.leading; }
  /// Set B when asked, else set A.
  BounceSet Bounce(bool useSetB) const {
    return useSetB ? BounceSet{setBMinimumSpeed, setBSpeedCap, setBRestitution, setBRestGravity} : setA;
  }

  ObjectFamilyTag head;  ///< leading word: the thrown-object flags
  uint8_t unused6[6];
  int32_t kind;
  uint8_t unused16[10];
  int16_t animEndWord;   ///< -1: remove (or freeze) the object when a state animation ends
  uint8_t unused28[6];
  int16_t lifetimeWord;  ///< -1: no lifetime countdown
  uint8_t unused36;
  uint8_t flyAnim;       ///< the flying state's animation
  uint8_t unused38[11];
  int8_t maxBounces;
  uint8_t unused50[2];
  BounceSet setA;
  float setBMinimumSpeed;
  float setBSpeedCap;
  float unused76;
  float setBRestitution;
  float setBRestGravity;
  int32_t explosionCount;  ///< above 1: the explosion travels as a wave
  float edgeDamage;        ///< the explosion's damage at its radius
  float edgeStrength;      ///< its knock-back at the radius; negative: no falloff
  uint8_t unused100[18];
  uint8_t landAnim;      ///< the landed state's animation
  uint8_t unused119;
};

static_assert(sizeof(ThrownObjectFamilyData) == 120);
static_assert(offsetof(ThrownObjectFamilyData, kind) == 12 && offsetof(ThrownObjectFamilyData, animEndWord) == 26);
static_assert(offsetof(ThrownObjectFamilyData, lifetimeWord) == 34 && offsetof(ThrownObjectFamilyData, flyAnim) == 37);
static_assert(offsetof(ThrownObjectFamilyData, maxBounces) == 49 && offsetof(ThrownObjectFamilyData, setA) == 52);
static_assert(offsetof(ThrownObjectFamilyData, setBMinimumSpeed) == 68 &&
              offsetof(ThrownObjectFamilyData, setBRestitution) == 80);
static_assert(offsetof(ThrownObjectFamilyData, setBRestGravity) == 84 && offsetof(ThrownObjectFamilyData, landAnim) == 118);
static_assert(offsetof(ThrownObjectFamilyData, explosionCount) == 88 && offsetof(ThrownObjectFamilyData, edgeDamage) == 92 &&
              offsetof(ThrownObjectFamilyData, edgeStrength) == 96);

/// Copies the record out of object data; false (with a reason, output untouched) when the
/// bytes are too few or the family tag is missing.
bool ReadThrownObjectFamilyData(std::span<const std::byte> bytes, ThrownObjectFamilyData* out, const char** why);

}  // namespace zyn
