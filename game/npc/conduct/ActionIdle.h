#pragma once
// The idle action (row 0 of the action-kind table): what an NPC does when nothing else
// applies. It stands, keeps facing its target (or, idling in cover, the way out of its
// cover), plays its idle request, and asks its planner to think again soon while it has a
// target. It never ends by itself, except under the relaxed goal where its definition says so.
//
//   auto* idle = new Action_Idle(plan, step, actionIndex);
//   idle->Start();   then every frame idle->Update(dt)

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"

class Action_Idle final : public GOAP::Action {
 public:
  // Bits of `IdleState()`.
  static constexpr uint8_t kRequestPending = 1u << 0;
  static constexpr uint8_t kLookPointSet = 1u << 1;
  static constexpr uint8_t kCoverForbidsTaunts = 1u << 2;
  static constexpr uint8_t kIdlingInCover = 1u << 3;
  static constexpr uint8_t kTurning = 1u << 5;
  /// The idle request.
  static constexpr int32_t kIdleRequest = 321;
  /// With a target, the planner thinks again within this many seconds.
  static constexpr float kReplanSoonSeconds = 0.2f;

  Action_Idle(GoapPlan& plan, uint8_t step, int32_t actionIndex) : GOAP::Action(plan, step, actionIndex) {}
  /// Unless a client, no attack target; the ticket released; the idle time stamped.
  ~Action_Idle() override;

  /// Stands (at a walk, on the ground) looking at its target or out of its cover: 0.
  int32_t Start() override;
  /// 0 while idling; 1 under the relaxed goal where the definition ends idling there; 2 when
  /// dead, when its request failed, or after three refused requests.
  int32_t Update(float dt) override;

  uint8_t IdleState() const { return idleState_; }
  zyn::Vector3 LookPoint() const { return lookPoint_; }
  zyn::Vector3 StartPosition() const { return startPosition_; }

 private:
  /// Turns toward its target or its cover's outward point when it faces away; whether it turns.
  bool Face(NpcComponent& npc, float dt);

  NpcRequestSlot ticket_;
  zyn::Vector3 lookPoint_ = {};
  zyn::Vector3 startPosition_ = {};
  uint8_t requestFailures_ = 0;
  uint8_t idleState_ = 0;
};
