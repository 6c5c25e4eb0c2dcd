#pragma once
// The jump attack (action kind 30): launch, flight and landing. After the launch request
// completes, the NPC itself is moved in a straight line onto its subject at a fixed speed
// while the flight request plays, never past it; the landing request ends the attack. A
// subject lost in flight goes straight to the landing.
//
//   planner row 30:  Action_Attack_Jump::Precondition(agent, wanted, stepParams, cost)

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/actions/ActionAttackBase.h"

class GoapAgent;
struct GoapActionParams;

class Action_Attack_Jump final : public Action_Attack_Base {
 public:
  static constexpr int32_t kLaunch = 0, kFlight = 1, kLanding = 2;

  Action_Attack_Jump(GoapPlan& plan, uint8_t step, int32_t actionIndex);

  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  int32_t Start() override;
  int32_t Update(float dt) override;

  int32_t Phase() const { return phase; }

 private:
  /// One phase's step; sets `request` to the request to submit (0: none) and may change
  /// `phase`. The action's result, or kRunning.
  int32_t RunPhase(NpcComponent& npc, float dt, int32_t status, int32_t* request);

  int32_t phase = kLaunch;
  zyn::Vector3 launchPosition = {};
  zyn::Vector3 targetPosition = {};
  bool requestRunning = false;
  bool requestJustStarted = false;
  int32_t actionIndex_;
};
