#pragma once
// The tuning blocks of an NPC kind's single-request close-combat attacks, as its definition
// holds them (NpcData.h places each at its offset): the heroic strike after a run-up (0x5F8),
// the charge (0x678), the fly-by pass (0x6C4), the jump attack (0x708) and the seize (0x754).
// Durations are float seconds, angles degrees unless named otherwise, requests action-request
// numbers of the NPC's animation.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

struct NpcArmourPiece;

struct NpcHeroicBlock {
  // Bits of `heroicFlags`.
  static constexpr uint32_t kWeaponSwap = 0x1;
  static constexpr uint32_t kIgnoreSlotRefusals = 0x2;
  static constexpr uint32_t kNeedsRecentSight = 0x4;
  static constexpr uint32_t kGivesUpWhenSlow = 0x8;
  static constexpr uint32_t kApproachFlag = 0x10;
  static constexpr uint32_t kNeedsArmourGone = 0x20;
  static constexpr uint32_t kCooldownUsesLockout = 0x40;
  static constexpr uint32_t kDirectPathOnly = 0x80;
  static constexpr uint32_t kPutAwayOnFailure = 0x100;
  static constexpr uint32_t kReleaseHeldOnFailure = 0x200;
  uint32_t heroicFlags;
  int8_t heroicAttackType;
  uint8_t reserved5FD[3];
  float heroicMinHealth;
  float heroicMinStartDistance;
  float heroicSearchRange;
  float heroicInterceptDistance;  ///< a target predicted within it needs no pre-attack request
  float heroicPredictTime;
  float heroicInterceptAngle;  ///< radians
  float heroicBandMin;
  float heroicBandMax;
  float heroicAllyClearRadius;
  float heroicTurnTolerance;
  float heroicViewAngle;
  float heroicMaxElevation;
  float heroicApproachSpeed;
  float heroicWatchSpeed;  ///< times the run speed, the expected run-up speed; 0 or less: no watch
  float heroicRetryDelay;
  float heroicLockoutExtra;
  float heroicStrikeCooldown;
  int32_t heroicPreRequest;
  int32_t heroicRequest;      ///< below 1: no heroic attack
  int32_t heroicSlowRequest;  ///< 0: none
  float heroicSlotCooldown;
  int32_t heroicMaxRouteSegments;
  int32_t heroicMaxRouteLinks;
  float heroicMaxRouteStretch;
  uint8_t reserved660[8];
  float heroicChance;  ///< fraction
  float heroicChanceDelay;
  zyn::Ptr32<const NpcArmourPiece> heroicArmourList;
  int32_t heroicArmourCount;  ///< signed in the data; a negative count is refused at load
};
static_assert(sizeof(NpcHeroicBlock) == 0x80);
static_assert(offsetof(NpcHeroicBlock, heroicInterceptDistance) == 0x14 && offsetof(NpcHeroicBlock, heroicWatchSpeed) == 0x3C);
static_assert(offsetof(NpcHeroicBlock, heroicChance) == 0x70 && offsetof(NpcHeroicBlock, heroicArmourCount) == 0x7C);

struct NpcChargeBlock {
  // Bits of `chargeFlags`.
  static constexpr uint32_t kIgnoreSlotRefusals = 0x4;
  static constexpr uint32_t kNeedsRecentSight = 0x8;
  static constexpr uint32_t kNotWhileArmoured = 0x10;
  uint32_t chargeFlags;
  int32_t chargeRequest;  ///< 0 or less: no charge
  int8_t chargeAttackType;
  uint8_t reserved681[3];
  float chargeMinHealth;
  float chargeMaxStartDistance;  ///< 0 or more: the target must be at most this far
  float chargeBandMin;
  float chargeBandMax;  ///< also the run-on distance
  float chargeViewAngle;
  float chargeMaxAngle;
  float chargeRetryDelay;
  float chargeLockoutExtra;
  uint8_t reserved6A4[0x10];
  float chargeSlotCooldown;
};
static_assert(sizeof(NpcChargeBlock) == 0x40 && offsetof(NpcChargeBlock, chargeSlotCooldown) == 0x3C);

struct NpcFlyByBlock {
  // Bits of `flyByFlags`.
  static constexpr uint32_t kNeedsRecentSight = 0x1;
  static constexpr uint32_t kApproachRuns = 0x4;
  int32_t flyByRequest;           ///< below 1: no fly-by
  int32_t flyByOtherSideRequest;  ///< with the target on the negative side; 0: one request
  int8_t flyByAttackType;
  uint8_t reserved6CD[3];
  float flyByMinHealth;
  float flyByMinStartDistance;
  float flyBySearchRange;
  float flyByBandMin;
  float flyByBandMax;
  float flyByTurnTolerance;
  float flyByMaxElevation;
  float flyByViewAngle;
  float flyBySideSpacing;  ///< positive: the pass side is chosen
  float flyByRetryDelay;
  float flyByLockoutExtra;
  float flyBySlotCooldown;
  float flyByApproachSpeed;
  uint32_t flyByFlags;
};
static_assert(sizeof(NpcFlyByBlock) == 0x44 && offsetof(NpcFlyByBlock, flyByFlags) == 0x40);

struct NpcJumpBlock {
  // Bits of `jumpFlags`.
  static constexpr uint32_t kNeedsRecentSight = 0x1;
  static constexpr uint32_t kApproachRuns = 0x4;
  int32_t jumpLaunchRequest;  ///< each of the three 0: no jump
  int32_t jumpFlightRequest;
  int32_t jumpLandRequest;
  int8_t jumpAttackType;
  uint8_t reserved715[3];
  float jumpMinHealth;
  float jumpMinStartDistance;
  float jumpSearchRange;
  float jumpBandMin;
  float jumpBandMax;
  float jumpLandDistance;  ///< the flight ends within this of the subject
  float jumpTurnTolerance;
  float jumpMaxElevation;
  float jumpViewAngle;
  float jumpRetryDelay;
  float jumpLockoutExtra;
  float jumpSlotCooldown;
  float jumpApproachSpeed;
  float jumpFlightSpeed;  ///< units per second
  uint32_t jumpFlags;
};
static_assert(sizeof(NpcJumpBlock) == 0x4C && offsetof(NpcJumpBlock, jumpFlags) == 0x48);

struct NpcSeizeBlock {
  // Bits of `seizeFlags`.
  static constexpr uint32_t kDisabled = 0x1;
  static constexpr uint32_t kNeedsRecentSight = 0x2;
  static constexpr uint32_t kIgnoreSlotRefusals = 0x4;
  static constexpr uint32_t kFallbackAllowed = 0x8;
  static constexpr uint32_t kRangeLimitInSquad = 0x10;
  static constexpr uint32_t kAlternativeSeize = 0x20;
  static constexpr uint32_t kApproachRuns = 0x40;
  static constexpr uint32_t kWeaponRequest = 0x80;
  static constexpr uint32_t kCooldownEvenUnfinished = 0x100;
  static constexpr uint32_t kGivesUpWhenSlow = 0x200;
  static constexpr uint32_t kCooldownUsesLockout = 0x400;
  static constexpr uint32_t kNoEndCooldown = 0x800;
  static constexpr uint32_t kIgnoreSlotsWhenWaived = 0x1000;
  static constexpr uint32_t kNoInjuryCheck = 0x2000;
  static constexpr uint32_t kBandDuringApproach = 0x4000;
  uint32_t seizeFlags;
  int8_t seizeAttackType;
  uint8_t reserved759[3];
  float seizeMinHealth;
  float seizeSearchRange;
  float seizeRetryDelay;
  float seizeFailDelay;
  float seizeLockoutExtra;
  float seizeSlotCooldown;
  uint8_t reserved774[4];
  float seizeMaxTargetHealth;  ///< fraction
  float seizeRecentHitWindow;
  float seizeCloseDistance;
  int32_t seizeRequest;
  float seizeBandMin;
  float seizeBandMax;
  float seizeTurnTolerance;
  float seizeMaxElevation;
  float seizeViewAngle;
  float seizeTurnTimeout;
  float seizeAfterAttackDelay;
  float seizeApproachSpeed;
  int32_t seizePreRequest;  ///< 0: none
  float seizeInterceptDistance;
  float seizeInterceptAngle;  ///< radians
  float seizePredictTime;
  float seizeMaxFacing;
  float seizeTurnDistance;
  int32_t seizeAltRequest;
  float seizeWeakHealth;    ///< fraction
  float seizeAltEndHealth;  ///< fraction
  float seizeWeakBandMin;
  float seizeWeakBandMax;
  float seizeAltCost;
  float seizeWeakSearchRange;
  float seizeAltViewAngle;
  float seizeAltMaxUnseen;
  float seizeVulnerableBandMin;
  float seizeVulnerableBandMax;
  float seizeVulnerableSearchRange;
};
static_assert(sizeof(NpcSeizeBlock) == 0x9C);
static_assert(offsetof(NpcSeizeBlock, seizeMaxTargetHealth) == 0x24 && offsetof(NpcSeizeBlock, seizeRequest) == 0x30);
static_assert(offsetof(NpcSeizeBlock, seizeAltRequest) == 0x6C && offsetof(NpcSeizeBlock, seizeVulnerableSearchRange) == 0x98);
