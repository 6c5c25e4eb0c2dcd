#pragma once
// The ranged attack (action kind 4): in fire mode (ranged flag bit 1) an eight-phase firing
// cycle of bursts, reloads, peeks, suppressive fire and grenades, with its line of fire and
// repositioning; in toss mode it picks up an object and throws it at the target. The phases
// ask for action requests through `pendingRequest`, which Update submits after the phase has
// run and collects in the next update.
//
//   planner row 4:  Action_Attack_Toss::Precondition(agent, wanted, stepParams, cost)
//   action->Start();  while (action->Update(dt) == 0) ...;  delete action;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/events/EventManager.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class GoapAgent;
struct GoapActionParams;
struct RangedAttackPoint;

class Action_Attack_Toss final : public GOAP::Action {
 public:
  static constexpr int32_t kRunning = 0, kDone = 1, kFailed = 2;
  /// The firing phases.
  static constexpr int32_t kPhaseEnter = 0, kPhaseExit = 1, kPhasePrepare = 2, kPhaseHold = 3, kPhaseReady = 4,
                           kPhaseAim = 5, kPhaseBurst = 6, kPhaseGrenade = 7;
  /// The toss states.
  static constexpr int32_t kTossFetch = 0, kTossPickingUp = 1, kTossAim = 2, kTossThrowing = 3;

  // Bits of `requestFlags`.
  static constexpr uint8_t kObjectInHands = 1u << 0;
  static constexpr uint8_t kHoldsObject = 1u << 1;
  static constexpr uint8_t kSquadSlot = 1u << 2;
  static constexpr uint8_t kFiredRecently = 1u << 3;
  static constexpr uint8_t kReadyAndAim = 1u << 4;
  static constexpr uint8_t kRequestPending = 1u << 5;
  static constexpr uint8_t kRequestCompleted = 1u << 6;
  static constexpr uint8_t kPointReserved = 1u << 7;
  // Bits of `stateFlags`.
  static constexpr uint8_t kTargetHasPoint = 1u << 0;
  static constexpr uint8_t kEndedToReposition = 1u << 1;
  static constexpr uint8_t kLineClear = 1u << 2;
  static constexpr uint8_t kLineBlocked = 1u << 3;
  static constexpr uint8_t kFromCover = 1u << 4;
  static constexpr uint8_t kPhaseChanged = 1u << 5;
  static constexpr uint8_t kMobileShotToCount = 1u << 6;
  static constexpr uint8_t kMobileBurst = 1u << 7;
  // Bits of `phaseFlags`.
  static constexpr uint8_t kTargetRefused = 1u << 0;
  static constexpr uint8_t kFiresWithoutPeeking = 1u << 1;
  static constexpr uint8_t kNoTurnNeeded = 1u << 2;
  static constexpr uint8_t kPinned = 1u << 3;
  static constexpr uint8_t kTurning = 1u << 4;
  static constexpr uint8_t kStopFiring = 1u << 5;
  static constexpr uint8_t kWasSuppressed = 1u << 7;
  // Bits of `armFlags`.
  static constexpr uint8_t kSuppressorTracked = 1u << 0;
  static constexpr uint8_t kArmed = 1u << 1;
  static constexpr uint8_t kTargetCrouched = 1u << 2;

  Action_Attack_Toss(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// Undoes everything Start and the phases set on the NPC, whatever the result.
  ~Action_Attack_Toss() override;

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;
  int32_t OnEvent(int32_t effectIndex) override;
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  /// Whether the target may still be attacked from here.
  bool CheckTarget(NpcComponent& npc, zyn::Instance* target, bool ignoreMinRange);
  /// Changes the firing phase, with its entry actions.
  void SetPhase(NpcComponent& npc, int32_t newPhase);
  /// Puts the ranged weapon set in the NPC's hand, once per action.
  void ArmRangedWeapon(NpcComponent& npc);
  /// The pause before the next burst (`aimSet` false) or the aim time, in seconds.
  float BurstInterval(NpcComponent& npc, zyn::Instance* target, bool aimSet);
  /// Whether a burst may start now.
  bool CanFire(NpcComponent& npc, zyn::Instance* target, bool whileMoving);
  /// Whether a grenade may be thrown at the target; updates `knownPosition` (null: the
  /// sensed position is taken).
  static bool CanThrowGrenade(NpcComponent& npc, zyn::Instance& target, const zyn::CoverPoint* cover,
                              zyn::Vector3* knownPosition, bool useSensed, bool claim, bool needClearArc);
  /// Takes `burstPause` and returns to phase 3.
  void RestAfterBurst(NpcComponent& npc);
  /// The throttled line-of-fire test: true with a clear line (or a fresh sighting) or while the
  /// blind-fire window is open.
  bool UpdateLineOfFire(NpcComponent& npc, zyn::Instance& target, bool burstTest);
  /// 0 to go on, 2 to end the attack for a line lost too long (ends with CheckReposition).
  int32_t CheckLineLost(NpcComponent& npc);
  /// 0 to stay, 2 to end the attack so that the planner moves the NPC.
  int32_t CheckReposition(NpcComponent& npc);
  /// The toss-mode update.
  int32_t UpdateToss(float dt, NpcComponent& npc);
  /// The aim error of the next burst (0: a perfect aim).
  float ComputeAimError(NpcComponent& npc, zyn::Instance* target);

  int32_t Phase() const { return phase; }
  int32_t ShotsFired() const { return shotsFired; }
  int32_t MaxShots() const { return maxShots; }
  int32_t TossState() const { return tossState; }
  uint8_t RequestFlags() const { return requestFlags; }
  uint8_t StateFlags() const { return stateFlags; }
  uint8_t PhaseFlags() const { return phaseFlags; }
  uint8_t ArmFlags() const { return armFlags; }
  uint32_t NextShotTime() const { return nextShotTime; }
  uint32_t GrenadeCheckTime() const { return grenadeCheckTime; }
  uint32_t NextRepositionCheck() const { return nextRepositionCheck; }
  uint32_t NextStopCheckTime() const { return nextStopCheckTime; }
  int32_t LosFailures() const { return losFailures; }
  const zyn::Vector3& TargetLastKnown() const { return targetLastKnown; }

 private:
  NpcComponent* Npc() const;
  GOAP::AttackEffect* Effect() const;
  zyn::Instance* Target() const;
  /// The target's ranged attack point; false without one.
  static bool TargetPoint(NpcComponent& npc, zyn::Instance* target, RangedAttackPoint* out);
  /// The NPC's maximum and minimum range, in cover per `stateFlags` bit 4.
  float MaxRange(const NpcComponent& npc) const;
  float MinRange(const NpcComponent& npc, bool firstBurst) const;
  /// The cover point the NPC attacks from (stateFlags bit 4 with a current point), or null.
  zyn::CoverPoint* AttackCover(NpcComponent& npc) const;
  /// Whether the NPC attacks from an unmarked cover point.
  bool AtUnmarkedCover(NpcComponent& npc) const;
  /// The directional rule: the burst count allows stances; the request for the chosen stance.
  bool DirectionalBursts(const NpcComponent& npc) const;
  int32_t Directional(const NpcComponent& npc, int32_t plain, int32_t directional) const;
  bool RequestCompleted() const { return (requestFlags & kRequestCompleted) != 0; }
  bool RequestIsPending() const { return (requestFlags & kRequestPending) != 0; }
  /// The NPC begins a burst, reload, ready or grenade: firing on, not on the move, the shield
  /// flag cleared, the squad told.
  void BeginFiring(NpcComponent& npc, zyn::Instance* target);
  void CountShot(NpcComponent& npc);
  /// Turns towards the target while a request plays; faces `targetLastKnown` before acting.
  void TurnToFace(float dt, NpcComponent& npc, zyn::Instance* target);
  bool FaceBeforeActing(float dt, NpcComponent& npc, zyn::Instance* target);
  /// Whether the NPC needs a reload.
  bool NeedsReload(NpcComponent& npc) const;
  /// Whether grenades are allowed against the target.
  static bool GrenadesAllowed(NpcComponent& npc, zyn::Instance& target);
  /// The weapon set the action found, put back (destruction and the end of a grenade).
  void RestoreWeaponSet(NpcComponent& npc);
  /// Submits an action request into `requestTicket`; whether the state control took it.
  bool Submit(NpcComponent& npc, int32_t request);
  /// The ticket's status.
  int32_t CollectStatus() const;
  /// The phases.
  int32_t RunPhase(float dt, NpcComponent& npc);
  int32_t PhaseEnter(NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseExit(NpcComponent& npc, zyn::Instance* target);
  int32_t PhasePrepare(NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseHold(float dt, NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseReady(float dt, NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseAim(float dt, NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseBurst(float dt, NpcComponent& npc, zyn::Instance* target);
  int32_t PhaseGrenade(float dt, NpcComponent& npc, zyn::Instance* target);
  /// Phase 3's grenade decision: true when it entered phase 7.
  bool DecideGrenade(NpcComponent& npc, zyn::Instance& target, bool forced, bool suppressed);
  /// Phase 3's waiting stance.
  int32_t WaitInStance(float dt, NpcComponent& npc, zyn::Instance* target, bool atCover);
  /// The motion update's fire-on-the-move and stop-and-shoot parts.
  void FireOnTheMove(NpcComponent& npc, zyn::Instance& target);
  bool MayStopAndShoot(NpcComponent& npc, zyn::Instance& target, const GOAP::MoveRequirement* req);
  /// The motion update's test that the cover point (or flank goal) the NPC moves to still
  /// serves the attack; false ends the attack (leaving a cover point it held).
  bool AttackPlaceHolds(NpcComponent& npc, zyn::Instance& target, const GOAP::MoveRequirement* req);

  NpcRequestSlot requestTicket;
  uint32_t nextShotTime = 0;
  uint32_t aimEndTime = 0;
  uint32_t nextRepositionCheck = 0;
  uint32_t lastLosTestTime = 0;
  uint32_t lastLosTime = 0;
  uint32_t grenadeCheckTime = 0;
  uint32_t targetMovedTime = 0;
  uint32_t requestTime = 0;
  uint32_t nextPeekTime = 0;
  uint32_t settleDuration = 0;
  uint32_t coverVariationTime = 0;
  uint32_t allyBlockedSince = 0;
  uint32_t nextStopCheckTime = 0;
  uint32_t nextSideStepTime = 0;
  uint32_t blockedAimEndTime = 0;
  uint32_t phaseStartTime = 0;
  uint32_t startTime = 0;
  int32_t phase = kPhaseEnter;
  int32_t firingDirection = 0;
  int32_t shotsFired = 0;
  int32_t maxShots = 0;
  int32_t losFailures = 0;
  uint8_t requestRetries = 0;
  int32_t pendingRequest = 0;
  int32_t savedWeaponSet = 0;
  int32_t savedWeaponMode = 0;
  zyn::Vector3 targetLastKnown = {};
  zyn::Vector3 targetAnchor = {};
  zyn::Vector3 aimPosition = {};
  zyn::InstanceHandle suppressor = {0, 0};
  int32_t tossState = kTossFetch;
  bool pickupInteraction = false;  ///< the step's object offered its throwable-source interaction
  int32_t previousTossState = kTossFetch;
  uint8_t requestFlags = 0;
  uint8_t stateFlags = 0;
  uint8_t phaseFlags = 0;
  uint8_t armFlags = 0;
};

/// The NPC's ranged maximum range: a placement override, toss mode's, or fire mode's (from
/// cover the in-cover one when positive).
float RangedMaxRange(const NpcComponent& npc, bool inCover);
/// Its minimum range: toss mode's; in cover the in-cover one with ranged flag 18; the first
/// burst with stances shortened by the first stance's distance (150 without a table).
float RangedMinRange(const NpcComponent& npc, bool inCover, bool firstBurst);
