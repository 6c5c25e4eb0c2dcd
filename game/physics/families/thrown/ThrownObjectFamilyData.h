#pragma once
// The object-data record of thrown and fired objects (throwables, the grapple hook, shock
// waves, the projectile objects of families 21 and 48): when and how they explode, how they
// bounce, fly, hit, stick and run out, which animations their states play. Stored layout,
// little-endian, 176 bytes from the family tag on.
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
  /// Bits of projectileFlags (the fired-object word at +8).
  static constexpr uint32_t kTrailTimer = 0x1 | 0x800;
  static constexpr uint32_t kSkipLauncherRay = 0x2;
  static constexpr uint32_t kDamageEveryImpact = 0x4;
  static constexpr uint32_t kNoImpactDamage = 0x8 | 0x40;
  static constexpr uint32_t kOneLivePerLauncher = 0x10;
  static constexpr uint32_t kStaysPhysical = 0x20;
  static constexpr uint32_t kReportTouches = 0x40;
  static constexpr uint32_t kPassesPlayers = 0x80;
  static constexpr uint32_t kStoppedNotInFlight = 0x200;  ///< also: clear the body's motion on expiry
  static constexpr uint32_t kOrientAlongVelocity = 0x400;
  static constexpr uint32_t kDropPlacement = 0x1000;      ///< also: no contact push
  static constexpr uint32_t kTrailSweepFlag = 0x2000;
  /// Kinds that follow the target they stick to; the grapple hook is one of them.
  static constexpr int32_t kStickyKind = 4;
  static constexpr int32_t kGrappleKind = 7;
  /// `mode` of a projectile that travels along the ground as a trail.
  static constexpr int32_t kTrailMode = 2;
  /// animEndWord and lifetimeWord: -1 selects the action.
  static constexpr int16_t kWordSelects = -1;
  /// An animation byte that plays nothing.
  static constexpr uint8_t kNoAnimation = 255;
  /// defaultGravity counts hundredths of a unit per 30 Hz frame squared.
  static constexpr float kGravityUnit = 0.01f;

  uint16_t Flags() const { return head.leading; }
  /// Set B when asked, else set A.
  BounceSet Bounce(bool useSetB) const {
    return useSetB ? BounceSet{setBMinimumSpeed, setBSpeedCap, setBRestitution, setBRestGravity} : setA;
  }
  /// True when the object has a lifetime after it stops (the lifetime word is not -1).
  bool HasLifetime() const { return lifetimeWord != kWordSelects; }

  ObjectFamilyTag head;  ///< leading word: the thrown-object flags
  uint8_t unused6[2];
  uint32_t projectileFlags;  ///< how a fired object flies and hits (the k... bits above)
  int32_t kind;              ///< the impact kind on objects; 4 and 7 follow a stuck target
  int32_t worldKind;         ///< the impact kind on world geometry
  uint8_t unused20[6];
  int16_t animEndWord;   ///< -1: remove (or freeze) the object when a state animation ends
  uint8_t unused28[6];
  int16_t lifetimeWord;  ///< lifetime after stopping (30 Hz frames); -1: none
  int16_t defaultGravity;  ///< see kGravityUnit
  uint8_t launchAnim;      ///< the launch state's animation
  uint8_t flyAnim;         ///< the flying state's animation
  uint8_t altFlyAnim;
  uint8_t stuckAnim;
  uint8_t enterAnim;       ///< played once when a thrown object's state handler starts
  uint8_t unused43[3];
  uint8_t stuckOnLiveAnim;
  uint8_t unused47[2];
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
  int16_t groundOffset;    ///< height kept above the ground the probe finds
  int16_t probeStart;      ///< the ground probe's heights above the object (equal: no probe)
  int16_t probeEnd;
  uint8_t unused106[12];
  uint8_t landAnim;      ///< the landed state's animation
  uint8_t unused119[6];
  uint8_t extraHitValue;   ///< sent to the hit object's owner with a hit (0: none)
  uint8_t unused126;
  uint8_t speedUpWindow;   ///< seconds before expiry the animation speeds up
  float expirySpeed;       ///< the animation rate reached at expiry
  int16_t blastFalloffMode1;  ///< above 0: overrides the blast falloff of ordinary flight
  int16_t blastRadiusMode1;   ///< above 0: overrides the blast radius of ordinary flight
  uint32_t bodyProfile;       ///< collision profile of the body made at launch
  uint32_t linkedBodyProfile;  ///< the same for a linked or owned launcher
  uint8_t unused144[4];
  int32_t mode;               ///< kTrailMode or ordinary flight
  uint8_t unused152[4];
  int16_t trailStartWidth;
  int16_t trailEndWidth;
  int16_t trailGrowthPercent;
  int16_t trailArcHeight;
  int16_t blastFalloffMode2;  ///< above 0: the trail mode's blast falloff
  int16_t trailSweepExtra;
  int16_t trailStartOffset;
  int16_t dropRadius;         ///< drop placement: the radius around the launch position
  int16_t dropOffset;         ///< drop placement: the centre moved toward the target
  uint8_t unused174[2];
};

static_assert(sizeof(ThrownObjectFamilyData) == 176);
static_assert(offsetof(ThrownObjectFamilyData, projectileFlags) == 8 && offsetof(ThrownObjectFamilyData, kind) == 12 &&
              offsetof(ThrownObjectFamilyData, worldKind) == 16 && offsetof(ThrownObjectFamilyData, animEndWord) == 26);
static_assert(offsetof(ThrownObjectFamilyData, lifetimeWord) == 34 && offsetof(ThrownObjectFamilyData, defaultGravity) == 36);
static_assert(offsetof(ThrownObjectFamilyData, launchAnim) == 38 && offsetof(ThrownObjectFamilyData, flyAnim) == 39 &&
              offsetof(ThrownObjectFamilyData, stuckAnim) == 41 && offsetof(ThrownObjectFamilyData, enterAnim) == 42 &&
              offsetof(ThrownObjectFamilyData, stuckOnLiveAnim) == 46);
static_assert(offsetof(ThrownObjectFamilyData, maxBounces) == 49 && offsetof(ThrownObjectFamilyData, setA) == 52);
static_assert(offsetof(ThrownObjectFamilyData, setBMinimumSpeed) == 68 &&
              offsetof(ThrownObjectFamilyData, setBRestitution) == 80);
static_assert(offsetof(ThrownObjectFamilyData, setBRestGravity) == 84 && offsetof(ThrownObjectFamilyData, landAnim) == 118);
static_assert(offsetof(ThrownObjectFamilyData, explosionCount) == 88 && offsetof(ThrownObjectFamilyData, edgeDamage) == 92 &&
              offsetof(ThrownObjectFamilyData, edgeStrength) == 96);
static_assert(offsetof(ThrownObjectFamilyData, groundOffset) == 100 && offsetof(ThrownObjectFamilyData, probeStart) == 102 &&
              offsetof(ThrownObjectFamilyData, probeEnd) == 104);
static_assert(offsetof(ThrownObjectFamilyData, extraHitValue) == 125 && offsetof(ThrownObjectFamilyData, speedUpWindow) == 127 &&
              offsetof(ThrownObjectFamilyData, expirySpeed) == 128);
static_assert(offsetof(ThrownObjectFamilyData, blastFalloffMode1) == 132 && offsetof(ThrownObjectFamilyData, bodyProfile) == 136 &&
              offsetof(ThrownObjectFamilyData, linkedBodyProfile) == 140 && offsetof(ThrownObjectFamilyData, mode) == 148);
static_assert(offsetof(ThrownObjectFamilyData, trailStartWidth) == 156 && offsetof(ThrownObjectFamilyData, blastFalloffMode2) == 164 &&
              offsetof(ThrownObjectFamilyData, trailStartOffset) == 168 && offsetof(ThrownObjectFamilyData, dropRadius) == 170 &&
              offsetof(ThrownObjectFamilyData, dropOffset) == 172);

/// Copies the record out of object data; false (with a reason, output untouched) when the
/// bytes are too few or the family tag is missing.
bool ReadThrownObjectFamilyData(std::span<const std::byte> bytes, ThrownObjectFamilyData* out, const char** why);

}  // namespace zyn
