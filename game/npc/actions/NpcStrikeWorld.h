#pragma once
// What a running close-combat attack asks of the NPC's body, its squad, the character melee
// system and the target's attack interaction once its permission is settled: the action
// requests that play its moves, the hand-off of a running strike to the melee system, the
// attack-finished bookkeeping, the movement set, look target and combat movement, the squad
// formation, and the interaction entry's flags, point cooldown and assignments. The least
// default plays requests through the NPC's own command tickets, tests routes with the NPC's
// own reach test, and keeps the NPC's own
// record of a finished attack (its time, the melee and seize retry times); every other
// question has its neutral answer: nothing tracked or triggered, no melee weapon to draw, no
// squad target or formation point, no sighting counted as fresh, no fire, no squad rule, nothing seizable, no player vulnerable, injured or with a
// property set, no interaction flags.
//
//   NpcRequestSlot ticket = GetNpcStrikeWorld().PlayRequest(npc, move.request);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"

namespace zyn {
class Instance;
}

/// What the attacks share: the cost of attacking the alternative subject, the request
/// submissions that may fail in a row, the "seen within the last second" rule, and the
/// lunge variables of the character melee system.
inline constexpr float kAlternativeSubjectCost = 10.0f;
inline constexpr int32_t kMostRequestFailures = 2;
inline constexpr uint32_t kRecentSightMs = 1000;
inline constexpr const char* kLungeEnabledVariable = "npc_melee_lunge_enabled";
inline constexpr const char* kLungePositionVariable = "npc_melee_lunge_pos";
/// Set while a melee, heroic or seize attack runs.
inline constexpr const char* kMeleeActionVariable = "npc_action_melee_heroic_or_seize";
/// The tolerances of the strikes' band tests.
inline constexpr float kAttackBandLow = 0.9f;
inline constexpr float kAttackBandHigh = 1.1f;

/// The interaction entry's flags that the attacks read.
inline constexpr uint32_t kAttackEntryTriggerOnEnd = 0x8;
inline constexpr uint32_t kAttackEntryNeedsCurrentTarget = 0x10;

class NpcStrikeWorld {
 public:
  /// Attack kinds of the attack-finished bookkeeping (the action kinds of the attacks).
  static constexpr int32_t kChargeKind = 1, kMeleeKind = 3, kSeizeKind = 5, kFlyByKind = 11, kHeroicKind = 22,
                           kJumpKind = 30;

  virtual ~NpcStrikeWorld() = default;

  /// Submits an action request (command kind 4); the ticket it runs on.
  virtual NpcRequestSlot PlayRequest(NpcComponent& npc, int32_t request) = 0;
  /// The character melee system steers a running strike at the target and resolves its hits.
  virtual void TrackStrike(NpcComponent& npc, zyn::Instance& target) = 0;
  /// An attack of `attackType` ended after its strike (or failed with zero delays): the last
  /// attack's time, the kind's retry time and the other kinds' lockout.
  virtual void AttackFinished(NpcComponent& npc, int32_t attackType, int32_t kind, int32_t actionIndex,
                              float retryDelay, float lockoutExtra) = 0;

  // --- The NPC's movement ---
  virtual void ReselectMovementSet(NpcComponent& npc) = 0;
  /// The look target (null: none; no sub-part).
  virtual void SetLookTarget(NpcComponent& npc, zyn::Instance* target) = 0;
  /// The navigator's combat movement, where the NPC's option asks for it.
  virtual void UseCombatMovement(NpcComponent& npc) = 0;
  /// Takes the NPC out of its squad's formation movement, or brings it up to date.
  virtual void LeaveFormationMovement(NpcComponent& npc) = 0;
  virtual void UpdateFormationMovement(NpcComponent& npc) = 0;
  /// The target of the NPC's squad, or null.
  virtual zyn::Instance* SquadTarget(NpcComponent& npc) = 0;
  /// Whether the NPC's squad has a current formation point.
  virtual bool SquadHasFormationPoint(NpcComponent& npc) = 0;

  // --- The melee weapon an attack draws ---
  struct MeleeWeaponChoice {
    uint32_t objectId = 0;
    int32_t attachment = 0;
    bool attachmentFlag = false;
  };
  /// The NPC kind's melee weapon choice; false without one.
  virtual bool ChooseMeleeWeapon(NpcComponent& npc, MeleeWeaponChoice* choice) = 0;
  /// Births the chosen weapon for the NPC and attaches it as the choice says; null on failure.
  virtual zyn::Instance* BirthMeleeWeapon(NpcComponent& npc, const MeleeWeaponChoice& choice) = 0;

  // --- What the melee choice reads ---
  /// Milliseconds the current sighting of the target has lasted (0 while unseen).
  virtual uint32_t SeenForMs(NpcComponent& npc) = 0;
  /// Whether the NPC itself stands in a fire volume.
  virtual bool StandsInFire(NpcComponent& npc) = 0;
  /// Whether the NPC's squad is an attacker of the target and lets its members strike (its
  /// state byte not 2).
  virtual bool SquadStrikes(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Degrees the NPC faces away from its squad formation position; negative without a squad
  /// of two or more.
  virtual float AwayFromSquadDegrees(NpcComponent& npc) = 0;
  /// Whether the NPC could seize the target right now.
  virtual bool CanSeizeNow(NpcComponent& npc, zyn::Instance& target) = 0;

  // --- What the seize reads of its target ---
  /// A player whose seize-vulnerable state-control property is set.
  virtual bool SeizeVulnerable(zyn::Instance& player) = 0;
  /// A player in its injury state or one of its two other hurt states.
  virtual bool Injured(zyn::Instance& player) = 0;
  /// A bool property of the player's state control (or of its character melee, 652).
  virtual bool TargetPropertyTrue(zyn::Instance& target, int16_t property) = 0;
  /// Whether the target offers an interaction of any kind to the NPC (kind 0).
  virtual bool OffersAnyInteraction(NpcComponent& npc, zyn::Instance& target) = 0;
  // --- What the heroic attack asks ---
  /// Whether a route from the NPC's mover area to `to` keeps to the segment and link limits
  /// and, with a positive `stretch`, to that many times the straight distance.
  virtual bool RouteFits(NpcComponent& npc, const zyn::Vector3& to, int32_t maxSegments, int32_t maxLinks,
                         float stretch) = 0;
  /// The heroic byte of the NPC's replicated AI object, where this station masters it.
  virtual void ShareHeroic(NpcComponent& npc, bool on) = 0;
  /// The weapon of item slot 0 (or its first piece with one) lets go of the instance it holds.
  virtual void ReleaseWeaponHeld(NpcComponent& npc) = 0;
  /// Whether the NPC kind has a weapon choice for weapon kind 0.
  virtual bool HasPrimaryWeaponChoice(NpcComponent& npc) = 0;

  // --- The target's attack interaction ---
  /// The flags of the interaction entry (trigger on end, needs the current target).
  virtual uint32_t InteractionEntryFlags(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Whether the interaction ends the combo after `strikes` (its trigger flag, or its hits).
  virtual bool InteractionEndsCombo(NpcComponent& npc, zyn::Instance& target, uint32_t strikes) = 0;
  virtual void TriggerInteraction(NpcComponent& npc, zyn::Instance& target) = 0;
  /// The point's own cooldown (seconds; not positive: none) and its start.
  virtual float PointCooldown(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual void StartPointCooldown(NpcComponent& npc, zyn::Instance& target, int32_t slot, float seconds) = 0;
  /// The entry's variable assignments, applied to the NPC instance after a strike.
  virtual void ApplyAssignments(NpcComponent& npc, zyn::Instance& target) = 0;
  /// Locks the target as the NPC's interaction target and current target (null: clears it).
  virtual void SetInteractionTarget(NpcComponent& npc, zyn::Instance* target) = 0;
};

class LeastNpcStrikeWorld final : public NpcStrikeWorld {
 public:
  NpcRequestSlot PlayRequest(NpcComponent& npc, int32_t request) override;
  void TrackStrike(NpcComponent&, zyn::Instance&) override {}
  void AttackFinished(NpcComponent& npc, int32_t attackType, int32_t kind, int32_t actionIndex, float retryDelay,
                      float lockoutExtra) override;
  void ReselectMovementSet(NpcComponent&) override {}
  void SetLookTarget(NpcComponent&, zyn::Instance*) override {}
  void UseCombatMovement(NpcComponent&) override {}
  void LeaveFormationMovement(NpcComponent&) override {}
  void UpdateFormationMovement(NpcComponent&) override {}
  zyn::Instance* SquadTarget(NpcComponent&) override { return nullptr; }
  bool SquadHasFormationPoint(NpcComponent&) override { return false; }
  bool ChooseMeleeWeapon(NpcComponent&, MeleeWeaponChoice*) override { return false; }
  zyn::Instance* BirthMeleeWeapon(NpcComponent&, const MeleeWeaponChoice&) override { return nullptr; }
  uint32_t SeenForMs(NpcComponent&) override { return UINT32_MAX; }
  bool StandsInFire(NpcComponent&) override { return false; }
  bool SquadStrikes(NpcComponent&, zyn::Instance&) override { return false; }
  float AwayFromSquadDegrees(NpcComponent&) override { return -1.0f; }
  bool CanSeizeNow(NpcComponent&, zyn::Instance&) override { return false; }
  bool SeizeVulnerable(zyn::Instance&) override { return false; }
  bool Injured(zyn::Instance&) override { return false; }
  bool TargetPropertyTrue(zyn::Instance&, int16_t) override { return false; }
  bool OffersAnyInteraction(NpcComponent&, zyn::Instance&) override { return false; }
  bool HasPrimaryWeaponChoice(NpcComponent&) override { return false; }
  bool RouteFits(NpcComponent& npc, const zyn::Vector3& to, int32_t maxSegments, int32_t maxLinks, float stretch) override;
  void ShareHeroic(NpcComponent&, bool) override {}
  void ReleaseWeaponHeld(NpcComponent&) override {}
  uint32_t InteractionEntryFlags(NpcComponent&, zyn::Instance&) override { return 0; }
  bool InteractionEndsCombo(NpcComponent&, zyn::Instance&, uint32_t) override { return false; }
  void TriggerInteraction(NpcComponent&, zyn::Instance&) override {}
  float PointCooldown(NpcComponent&, zyn::Instance&) override { return 0.0f; }
  void StartPointCooldown(NpcComponent&, zyn::Instance&, int32_t, float) override {}
  void ApplyAssignments(NpcComponent&, zyn::Instance&) override {}
  void SetInteractionTarget(NpcComponent&, zyn::Instance*) override {}
};

zyn::ServiceSlot<NpcStrikeWorld>& NpcStrikeWorldSlot();
inline NpcStrikeWorld& GetNpcStrikeWorld() { return NpcStrikeWorldSlot().Get(); }

/// Milliseconds of a duration from data; 0 for none (not positive).
inline uint32_t AttackMs(float seconds) { return seconds > 0.0f ? NpcMsOf(seconds) : 0u; }

/// The status a ticket reads now (its linked record's, else its own).
int32_t StrikeTicketStatus(const NpcRequestSlot& ticket);
