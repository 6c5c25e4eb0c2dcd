#pragma once
// The fly-to action (kind 17 of the action-kind table): a flying NPC flies to a point, or
// follows an instance (re-aimed each second, raised by the requirement's height offset),
// until within the requirement's arrival radius, and may play its arrival animation there.
//
//   Action_FlyTo* fly = ...Create(plan, step, index); fly->Start(); then Update(dt) until 1 or 2

#include <cstdint>

#include "engine/world/WorldPoint.h"
#include "game/npc/actions/ActionFlight.h"

class Action_FlyTo final : public FlightAction {
 public:
  /// Bits of `flyFlags`: the destination is fixed; the arrival animation runs.
  static constexpr uint8_t kFixedDestination = 1u << 0;
  static constexpr uint8_t kArrivalRunning = 1u << 2;

  /// An NPC that can fly, for a requirement a walk may not serve, whose flight can reach the
  /// destination; adds the distance cost.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);

  Action_FlyTo(GoapPlan& plan, uint8_t step, int32_t actionIndex);
  ~Action_FlyTo() override;

  /// Orders the flight; 2 when the NPC cannot fly.
  int32_t Start() override;
  /// Follows a moving destination, arrives within the radius (then the arrival animation
  /// when asked); 2 when the NPC cannot fly or the followed instance is gone.
  int32_t Update(float dt) override;
  /// 0.95 of the base, plus the distance cost beyond the arrival radius.
  float GetCost(float baseCost) override;

  const zyn::WorldPoint& Destination() const { return destination_; }
  uint8_t Flags() const { return flyFlags_; }

 private:
  /// The followed instance's point, raised by the height offset.
  zyn::Vector3 RaisedPoint(const zyn::Instance& target) const;
  void FlyToDestination(NpcComponent& npc);

  uint32_t nextUpdate_ = 0;
  zyn::InstanceHandle target_ = {0, 0};
  zyn::WorldPoint destination_;
  uint8_t flyFlags_ = 0;
};
