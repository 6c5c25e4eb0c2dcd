#pragma once
// The projectile block of an object's data ("ProjectileComponent" definition) as loaded: the
// definition starts with its type word and the block follows it. It holds the release and
// time-out rules, the hit responses, the timers, the range limit, the pin and rope parameters,
// the animation entries and the effect records. Read in place; check a definition with
// ProjectileDataFits before any of its pointers is followed.
//
//   const char* why = "";
//   if (!zyn::ProjectileDataFits(definition, section, size, &why)) ...   // refused
//   const zyn::ProjectileData* data = zyn::ProjectileDataOfDefinition(definition);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// An animation entry of the block; `animation` kNoProjectileAnim plays nothing.
struct ProjectileAnimEntry {
  uint16_t tag;
  uint16_t animation;
};
static_assert(sizeof(ProjectileAnimEntry) == 4);
inline constexpr uint16_t kNoProjectileAnim = 0xFFFF;

/// What happens when the object a projectile sticks in goes away (`attachLostAction`).
inline constexpr uint32_t kAttachLostKill = 0;
inline constexpr uint32_t kAttachLostStop = 1;
inline constexpr uint32_t kAttachLostRelease = 2;

/// The rope parameters at +276, handed whole to the rope simulation and the rope line: a rope
/// description (the drawing words, then the simulation's settings from its tenth word) and
/// more drawing words.
inline constexpr uint32_t kProjectileRopeParamBytes = 108;

/// Offsets are from the block's start (one word after the definition's start).
struct ProjectileData {
  uint8_t unread0[92];
  uint32_t releaseMode;        ///< +92 used by a time-out, a rope miss and the release message
  uint8_t unread96[4];
  float maxReleaseSpeed;       ///< +100 kept by ClampSpeed
  float releaseMass;           ///< +104 ignored unless positive
  float releasePush;           ///< +108 backward push on release
  float releaseDamping;        ///< +112
  uint8_t unread116[4];
  float landedNoticeRadius;    ///< +120 of object-transition event 24
  float noiseRadius;           ///< +124 landing noise; negative: the weapon's
  uint8_t noiseFlag;           ///< +128
  uint8_t unread129[3];
  float noiseValue;            ///< +132
  uint8_t unread136[8];
  uint32_t responses[3];       ///< +144 world, objects, characters (ProjectileResponse)
  int32_t characterAttachTime; ///< +156 frames after sticking in a character
  int32_t specialAttachTime;   ///< +160 frames after sticking in an object flagged 0x4000
  uint32_t timeOutAction;      ///< +164 1 to 5
  int32_t timers[3];           ///< +168 flight, attach and release timers in frames
  Ptr32<const void> timeOutEffect;  ///< +180 effect record, or null
  uint8_t rangeLimited;        ///< +184 set: the range replaces the flight timer
  uint8_t unread185[3];
  float maxDistance;           ///< +188
  uint32_t rangeReleaseMode;   ///< +192
  uint32_t attachLostAction;   ///< +196 kAttachLost...
  uint8_t attachWithoutJoint;  ///< +200
  uint8_t unread201[7];
  float impactImpulseScale;    ///< +208
  uint8_t announceLaunch;      ///< +212 to the players and the collide component
  uint8_t ignoreKeptTimeOuts;  ///< +213 no time-outs while kKeepOnTimeOut is set
  uint8_t unread214[2];
  uint32_t collideMessageValue;  ///< +216
  uint8_t pinEnabled;          ///< +220
  uint8_t unread221[3];
  float maxPinDistance;        ///< +224
  float maxPinAngle;           ///< +228 degrees
  float pinSpeedScale;         ///< +232
  Ptr32<const void> impactEffects[3];  ///< +236 effect records of flags 0x20, 0x40, 0x80
  ProjectileAnimEntry releaseAnim;  ///< +248
  ProjectileAnimEntry flightAnim;   ///< +252
  ProjectileAnimEntry attachedAnim; ///< +256
  ProjectileAnimEntry stoppedAnim;  ///< +260
  uint8_t unread264[12];
  uint8_t ropeParams[kProjectileRopeParamBytes];  ///< +276
  float ropeVelocityPercent[3];  ///< +384 of the arrow's x, z and y velocity given to the rope's far end
  int32_t ropeSegment;         ///< +396 the holder's model segment the rope starts at
  uint8_t unread400[4];
  float ropeStraighten;        ///< +404 pull of the free particles toward the straight line
  float ropeFactors[5];        ///< +408 the rope's reshaping factors
  uint32_t trailEffectId;      ///< +428 0: use the record at +432
  Ptr32<const void> trailEffect;  ///< +432
  uint8_t unread436[26];
  uint8_t nearestContact;      ///< +462 choose the nearest queued contact
  uint8_t unread463;
};
static_assert(sizeof(ProjectileData) == 464);
static_assert(offsetof(ProjectileData, releaseMode) == 92 && offsetof(ProjectileData, maxReleaseSpeed) == 100 &&
              offsetof(ProjectileData, releaseDamping) == 112 && offsetof(ProjectileData, landedNoticeRadius) == 120 &&
              offsetof(ProjectileData, noiseRadius) == 124 && offsetof(ProjectileData, noiseValue) == 132 &&
              offsetof(ProjectileData, responses) == 144 && offsetof(ProjectileData, timeOutAction) == 164 &&
              offsetof(ProjectileData, timers) == 168 && offsetof(ProjectileData, timeOutEffect) == 180 &&
              offsetof(ProjectileData, rangeLimited) == 184 && offsetof(ProjectileData, maxDistance) == 188 &&
              offsetof(ProjectileData, attachLostAction) == 196 && offsetof(ProjectileData, attachWithoutJoint) == 200 &&
              offsetof(ProjectileData, impactImpulseScale) == 208 && offsetof(ProjectileData, announceLaunch) == 212 &&
              offsetof(ProjectileData, collideMessageValue) == 216 && offsetof(ProjectileData, pinEnabled) == 220 &&
              offsetof(ProjectileData, pinSpeedScale) == 232 && offsetof(ProjectileData, impactEffects) == 236 &&
              offsetof(ProjectileData, releaseAnim) == 248 && offsetof(ProjectileData, stoppedAnim) == 260 &&
              offsetof(ProjectileData, ropeParams) == 276 && offsetof(ProjectileData, ropeFactors) == 408 &&
              offsetof(ProjectileData, ropeVelocityPercent) == 384 && offsetof(ProjectileData, ropeSegment) == 396 &&
              offsetof(ProjectileData, ropeStraighten) == 404 &&
              offsetof(ProjectileData, trailEffectId) == 428 && offsetof(ProjectileData, trailEffect) == 432 &&
              offsetof(ProjectileData, nearestContact) == 462);

/// The definition: its type word, then the block.
struct ProjectileDataDefinition {
  uint32_t type;
  ProjectileData block;
};
static_assert(sizeof(ProjectileDataDefinition) == 468 && offsetof(ProjectileDataDefinition, block) == 4);

/// The definition key of projectile blocks.
inline constexpr const char* kProjectileDataName = "ProjectileComponent";

/// True when the definition lies inside the section's bytes [section, section + size) and each
/// effect-record word is null or a word inside it; on false `why` names the fault.
bool ProjectileDataFits(const void* definition, const void* section, size_t size, const char** why);
/// The block of a checked definition (null for none).
const ProjectileData* ProjectileDataOfDefinition(const void* definition);
/// True when any of the block's three responses is `response`.
bool AnyProjectileResponse(const ProjectileData* data, uint32_t response);

/// Registers ProjectileDataFits as the load check of "ProjectileComponent" definitions.
void InstallProjectileDataHooks();

}  // namespace zyn
