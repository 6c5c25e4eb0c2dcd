#pragma once
// Guarding an ally (row 21 of the action-kind table): the NPC stands between an ally and a
// threat (the wanted effect's guard arguments) at its definition's distance from the ally,
// follows as they move, faces the threat and plays its guard request. One ally has one guard
// at a time; the guard gives up when the threat goes, the ally is no NPC, it strays beyond
// twice its guard distance, or the threat comes too near or goes too far from the ally.
//
//   auto* guard = new Action_GuardAlly(plan, step, actionIndex);
//   guard->Start();   then every frame guard->Update(dt) until it gives 2 (or the plan replans)

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"
#include "game/npc/goap/GoapArgumentForms.h"

class Action_GuardAlly final : public GOAP::Action {
 public:
  /// A move starts once the NPC stands more than this (squared) from its guard point, and a
  /// guard point more than this far from the one it walks to sends it anew.
  static constexpr float kStrayDistanceSq = 50.0f;
  static constexpr float kRetarget = 50.0f;
  /// After arriving it waits this long before moving again, and this long before its request.
  static constexpr uint32_t kMovePauseMs = 1000;
  static constexpr uint32_t kRequestPauseMs = 250;
  /// Beyond 5 degrees from the threat it turns toward it first.
  static constexpr float kFacingLimit = 0.08726646f;
  /// The second refused request in a row fails the guard.
  static constexpr uint8_t kMostRefusals = 2;

  /// The live subject, and the walk to the guard point (requirement 0).
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_GuardAlly(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  /// The ticket released; no attack target; the squad follow updated; the ally unguarded.
  ~Action_GuardAlly() override;

  /// The guard check (the ally becomes guarded): its status.
  int32_t Start() override;
  /// 0 while guarding; 2 when the check fails or there is no guard point.
  int32_t Update(float dt) override;
  /// While the walk to the guard point runs: the guard check.
  int32_t UpdateMotion(float dt, int32_t requirementIndex) override;

  bool Registered() const { return registered_; }
  bool Moving() const { return moving_ != 0; }
  zyn::Vector3 MoveTarget() const { return moveTarget_; }

 private:
  const GOAP::GuardArguments* Arguments() const;

  NpcRequestSlot ticket_;
  zyn::Vector3 moveTarget_ = {};
  uint32_t nextMoveTime_ = 0;
  uint32_t nextGuardAnimation_ = 0;
  uint8_t requestFailures_ = 0;
  uint8_t requestPending_ = 0;
  bool registered_ = false;
  uint8_t started_ = 0;
  uint8_t moving_ = 0;
};

/// The guard point: `guardAllyDistance` from the ally toward the threat; false when they lie
/// nearer than `guardThreatMin` or farther than `guardThreatMax` apart.
bool GuardPosition(const NpcData& data, const zyn::Vector3& ally, const zyn::Vector3& threat, zyn::Vector3* out);
