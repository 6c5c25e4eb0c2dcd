#pragma once
// What every close-combat attack of a plan gets right around its blow: the target still
// there, the range band, facing and reach at the start, the battle conductor's and the squad's
// permission, the attack point reserved on a target that offers one, the memory of a failed
// start so that the planner does not retry it at once, and everything given back at the end.
// Each attack kind derives from it, runs `BeginAttack` from its Start with its own band, and
// adds its strike.
//
//   int32_t Action_Attack_Melee::Start() { return BeginAttack(near, far, nullptr, 0.0f); }

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class Action_Attack_Base : public GOAP::Action {
 public:
  // Bits of `attackState`.
  static constexpr uint8_t kFallbackAllowed = 1u << 0;
  static constexpr uint8_t kSquadSlotGranted = 1u << 1;
  static constexpr uint8_t kStrikeRunning = 1u << 2;
  static constexpr uint8_t kStrikeDone = 1u << 3;
  static constexpr uint8_t kSlotTaken = 1u << 4;
  static constexpr uint8_t kNoSlotNeeded = 1u << 5;
  static constexpr uint8_t kFallbackSlot = 1u << 6;
  static constexpr uint8_t kNoUnseenLimit = 1u << 7;
  // Bits of `interactionState`.
  static constexpr uint8_t kOwnCooldown = 1u << 0;
  static constexpr uint8_t kHeroicSlot = 1u << 1;
  static constexpr uint8_t kRegistered = 1u << 2;
  static constexpr uint8_t kTargetHasInteraction = 1u << 3;
  static constexpr uint8_t kInteractionReserved = 1u << 4;
  static constexpr uint8_t kInteractionStarted = 1u << 5;
  static constexpr uint8_t kInteractionCompleted = 1u << 6;
  /// The plain melee attack type, and the type exempt from the unseen-target limit.
  static constexpr int32_t kMeleeType = 0;
  static constexpr int32_t kUnlimitedSightType = 8;
  /// Results of the operations.
  static constexpr int32_t kRunning = 0, kDone = 1, kFailed = 2;
  /// The OnEvent code of `BeginAttack`: no particular requirement.
  static constexpr int32_t kNoRequirement = -1;

  Action_Attack_Base(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  /// The release: slots, the squad's and the conductor's records, the interaction, cooldowns.
  ~Action_Attack_Base() override;

  /// Registers the attack on the first call; reserves the attack point; as the approach
  /// begins, the far-approach bark and event, the attack broadcast. 0, or 2 without a target.
  int32_t OnEvent(int32_t requirementIndex) override;
  /// Keeps the slot and the target's drift and unseen time in check while earlier steps run.
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  /// The one-time registration of the attack on `target`.
  void RegisterAttack(NpcComponent& npc, zyn::Instance& target);
  /// The start: range band, elevation, planes, stand point, sight, the conductor's slot and
  /// the squad's. 0 started, 2 failed. `maxElevationDegrees` 0: no elevation limit.
  int32_t BeginAttack(float minRange, float maxRange, const zyn::Vector3* aimPoint, float maxElevationDegrees);
  /// The slot again while the approach runs; 0 or 2.
  int32_t RecheckAttackSlot(int32_t requirementIndex, float range, bool allowFallback);
  /// Before a close strike: the slot again a little past the target's distance, then the
  /// conductor's channel taken briefly unless held already; 0, or 2 when refused and needed.
  int32_t RecheckAndTakeStrikeSlot(int32_t requirementIndex, NpcComponent& npc, zyn::Instance& target,
                                   const TargetInfoCache& info);
  /// A strike under way, or a body that may not be interrupted now: the motion leaves it alone.
  static bool StrikeHoldsBody(NpcComponent& npc);
  /// The goal variables scripts read while the attack runs: the angle to the target in
  /// degrees and its distance.
  static void WriteGoalVariables(const NpcComponent& npc, const TargetInfoCache& info);

  uint8_t AttackState() const { return attackState; }
  uint8_t InteractionState() const { return interactionState; }
  uint8_t StrikeCount() const { return strikeCount; }

 protected:
  NpcComponent* Npc() const;
  /// The wanted effect this step serves (read afresh), null without one.
  GOAP::AttackEffect* WantedEffect() const;
  /// The effect's chosen target while it names a live instance (its subject while no choice
  /// was written).
  zyn::Instance* Target() const;
  /// The approach requirement (the step's record at `attackEffectIndex`), or null.
  GOAP::MoveRequirement* Approach() const;
  /// A failed start remembered: the melee retry time for the melee type, else the planner's
  /// memory of this action on this effect. Returns 2.
  int32_t FailWithRetry();

  NpcRequestSlot ticket;
  float targetDriftLimit = -1.0f;
  float slotCooldown = -1.0f;
  int32_t attackType = kMeleeType;
  uint8_t strikeCount = 0;
  uint8_t commandFailures = 0;
  uint8_t attackEffectIndex = 0;
  uint8_t attackState = 0;
  uint8_t interactionState = 0;

 private:
  int32_t actionIndex_;
  /// Whether the NPC would engage on its own and has a move it may use alone.
  bool FallbackSlot(NpcComponent& npc) const;
  /// Arms the NPC with its melee weapon where its kind's attacks use one.
  void DrawMeleeWeapon(NpcComponent& npc);
  /// Tells a started interaction how the attack ended, triggers an entry that asks for it,
  /// starts the point's cooldown and lets it go, and after a strike applies the entry's
  /// assignments.
  void ReleaseInteraction(NpcComponent& npc, zyn::Instance& target, bool struck);
};

/// Turns the NPC towards the instance (led while 200 or more away, quicker at a near fast
/// target) within `tolerance` radians; true once it faces it.
bool TurnTowardsInstance(NpcComponent& npc, zyn::Instance& target, float dt, float tolerance);
