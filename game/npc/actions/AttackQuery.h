#pragma once
// The shared evaluation of the close-combat attacks' preconditions: whether the NPC can attack
// a target now, and, when it can, the chosen target written into the wanted effect and the
// approach (a band around the target, or a point in front of it) written into one of the
// step's requirement records, which the plan's movement step carries out. An attack kind's
// precondition does its own tests first, then fills a query with its tuning.
//
//   AttackQuery query(*npc, *target, attackType);
//   query.bandMin = near;  query.bandMax = far;
//   if (!EvaluateAttack(agent, wanted, agent.Candidates().scratchStep, query)) return false;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/goap/GoapArgumentForms.h"

namespace zyn {
class Instance;
}

class GoapAgent;
class NpcComponent;
struct GoapActionParams;
struct GoapPlanStep;

/// The tuning of one attack evaluation and its two outputs (`slot`, `engagedAlone`).
struct AttackQuery {
  static constexpr int32_t kNoSlot = -1;
  /// The attack type exempt from the unseen-target limit.
  static constexpr int32_t kUnlimitedSightType = 8;

  /// The defaults; `ignoreSlots` follows the NPC's pending retaliation (its shield was just
  /// destroyed).
  AttackQuery(NpcComponent& npc, zyn::Instance& target, int32_t attackType);

  NpcComponent& npc;
  zyn::Instance& target;
  int32_t requirementIndex = 0;  ///< the step's record that receives the approach
  int32_t slot = kNoSlot;        ///< out: the attack point chosen on the target's interaction
  int32_t attackType;
  const zyn::Vector3* aimPoint = nullptr;  ///< a point to attack from instead of the target
  float bandMin = 0.0f;
  float bandMax = 0.0f;
  /// Radius of the attack-point choice (not positive: any) and, when not negative, the hard
  /// distance limit (x 1.1) of an NPC without a squad.
  float pointSearchRange = 0.0f;
  float viewAngle = 0.0f;  ///< degrees; below 180 the camera (or target-facing) rule applies
  float maxHeightDiff = 150.0f;
  float maxAngle = 0.0f;   ///< degrees; not 0: the elevation limit inside the band
  float probeCheck = 0.0f; ///< positive: the reachability probe runs
  float minOwnHealth = 0.0f;
  bool needsApproach = true;
  bool mayEngageAlone = false;
  bool approachFlag = true;  ///< copied into the approach's MeshCheck
  bool ignoreConductorRefusal = false;
  bool ignoreSlots;
  bool alwaysApplyRangeLimit = false;
  bool squadRequestFlag = false;
  bool skipSquadCheck = false;
  bool directPathOnly = false;
  bool useTargetFacing = false;
  bool engagedAlone = false;  ///< out: the NPC was allowed to attack on its own
};

/// What every close attack's precondition opens on: the planning NPC (with its data), the plan
/// step being built and the wanted effect's live subject. The wanted effect is the planner's
/// record itself, handed over writable: it receives the chosen target.
struct AttackPlanning {
  NpcComponent* npc = nullptr;
  GoapPlanStep* step = nullptr;
  GoapActionParams* wanted = nullptr;
  zyn::Instance* subject = nullptr;
  GOAP::AttackEffect& Effect() const { return GOAP::AttackEffectOf(*wanted); }
};
/// Fills `out`; false when the NPC, its data, the step or a live subject is missing.
bool OpenAttackPlanning(GoapAgent& agent, const GoapActionParams& wanted, AttackPlanning* out);

/// Whether the NPC can make the attack now. True writes the chosen target, the band's upper
/// end and the squad and slot flags into `wanted` (its attack form) and the approach into
/// `step`'s requirement record at `query.requirementIndex`. A refusal before the approach is
/// written leaves both as they were; the camera rule refuses after it. Without a step record
/// to write there is no attack.
bool EvaluateAttack(GoapAgent& planner, GoapActionParams& wanted, GoapPlanStep* step, AttackQuery& query);
