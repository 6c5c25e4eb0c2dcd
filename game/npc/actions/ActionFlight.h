#pragma once
// The flight actions of the action-kind table: take-off (14) and landing (15), which write the
// move that must come before them into their step so the planner chains a walk to the
// take-off point or a flight over the landing spot, and hover (16), which holds a flying NPC
// where it is until the plan ends the step.
//
//   plan step: the kind table's row makes an Action_TakeOff, Start(), then Update(dt) until 1 or 2

#include <cstdint>

#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapAction.h"

class GoapAgent;

/// What the flight actions share: their NPC, and the one animation command they follow.
class FlightAction : public GOAP::Action {
 public:
  /// A take-off point farther than this (squared) cannot start a flight.
  static constexpr float kTakeOffReachSquared = 40000.0f;
  using GOAP::Action::Action;

 protected:
  NpcComponent* Npc() const;
  /// Starts the state request `command` on the action's ticket; false when it did not start.
  bool Play(NpcComponent& npc, int32_t command);
  /// The ticket's status: 0 running, 1 done, else failed.
  int32_t TicketStatus() const;

  NpcRequestSlot ticket_;
};

class Action_TakeOff final : public FlightAction {
 public:
  /// An NPC that can fly; its step's first requirement becomes the walk to its take-off point.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
  using FlightAction::FlightAction;
  /// 1 when already airborne; 2 when a free flyer has no take-off point near or the animation
  /// does not start.
  int32_t Start() override;
  /// Once the take-off animation ends, level flight: 1 (2 when it does not start).
  int32_t Update(float dt) override;
};

class Action_Land final : public FlightAction {
 public:
  /// An airborne NPC with a landing spot; its step's first requirement becomes the flight over it.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
  using FlightAction::FlightAction;
  /// Leaves the flight and starts the landing animation; 2 when the ground lies beyond 500.
  int32_t Start() override;
  /// Descends 200 a unit of frame time toward the landing point, turned to its target and
  /// levelled; 1 within 50 of it.
  int32_t Update(float dt) override;

 private:
  zyn::Vector3 landingPoint_ = {};
  uint8_t landing_ = 0;
};

class Action_Hover final : public FlightAction {
 public:
  /// An NPC that can fly.
  static bool Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams, float& cost);
  using FlightAction::FlightAction;
  /// Holds the NPC where it flies; 2 when it cannot fly.
  int32_t Start() override;
  /// Always 0: hovering ends when the plan ends the step.
  int32_t Update(float) override { return kGoapRunning; }
  void Stop() override {}

 private:
  zyn::InstanceHandle target_ = {0, 0};
};
