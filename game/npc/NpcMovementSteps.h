#pragma once
// What an NPC's birth, frame and death ask of its movement, which the navigation, locomotion
// and state-control subsystems own: its mover, its locomotion record and its speed mode. The
// NPC component calls each at its place; each subsystem fills its step when it lands. The
// least steps make the mover through the component (NpcComponent::CreateMover, none without
// navigation) and move nothing else, so an NPC stands where it was placed. Its speed mode is
// the component's own (NpcComponent::SetSpeedMode).
//
//   if (GetNpcMovementSteps().CreateMover(npc)) npc.reanchorMover = !steps.IsMoverOnGraph(npc);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

class NpcComponent;

class NpcMovementSteps {
 public:
  virtual ~NpcMovementSteps() = default;
  /// Creates the NPC's mover from its definition when that asks for one (keeping its own copy
  /// of the mover tuning); true when the NPC has a mover afterwards.
  virtual bool CreateMover(NpcComponent& npc) = 0;
  /// The mover-support test: the mover stands on the navigation graph of its layer (or the
  /// definition does not ask for that).
  virtual bool IsMoverOnGraph(NpcComponent& npc) = 0;
  /// Un-pauses the mover, resumes a suspended move when the mover was not running, and starts
  /// a mover that reports itself stopped.
  virtual void StartMover(NpcComponent& npc) = 0;
  /// Pauses and stops the mover (the NPC is switched off).
  virtual void StopMover(NpcComponent& npc) = 0;
  /// Places the mover on the navigation graph at `position` with the instance's orientation.
  virtual void ReanchorMover(NpcComponent& npc, const zyn::Vector3& position) = 0;
  /// After the locomotion record's own birth (NpcLocomotion::Init): the owner's hierarchy
  /// parts adjusted for NPC control and the instance's animation callbacks set to the
  /// locomotion's handlers.
  virtual void InitLocomotion(NpcComponent& npc) = 0;
  /// Moves the instance to the mover's position through the locomotion's position correction.
  virtual void CorrectPositionToMover(NpcComponent& npc) = 0;
  /// Turns the locomotion to the surface under the NPC.
  virtual void OrientLocomotionToSurface(NpcComponent& npc) = 0;
  /// Whether the NPC stands on its locomotion's ground point (then `point` receives it).
  virtual bool StandsOnGroundPoint(NpcComponent& npc, zyn::Vector3* point) = 0;
  /// Whether the mover's distance to its own goal is below `distance` (false without one).
  virtual bool IsMoverNearGoal(NpcComponent& npc, float distance) = 0;
  /// The cost of a path from the NPC to `point` on its navigation layer; negative when there
  /// is none.
  virtual float PathCost(NpcComponent& npc, const zyn::Vector3& point) = 0;
  /// The arrival test of the NPC's current move (false while it has none).
  virtual bool HasArrived(NpcComponent& npc) = 0;
  /// The next corner of the mover's path while the locomotion follows a path with a running
  /// mover (false otherwise).
  virtual bool NextPathCorner(NpcComponent& npc, zyn::Vector3* corner) = 0;
  /// The current point of the NPC's patrol path (false without a path or a valid index).
  virtual bool PatrolPoint(NpcComponent& npc, zyn::Vector3* point) = 0;
  /// `point` projected onto the navigation graph of the NPC's layer (false when off it).
  virtual bool ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) = 0;
  /// The desired speed of the mover's tuning, per second; false without a tuning.
  virtual bool DesiredMoveSpeed(NpcComponent& npc, float* speed) = 0;
};

class LeastNpcMovementSteps final : public NpcMovementSteps {
 public:
  bool CreateMover(NpcComponent& npc) override;
  /// The mover stands in an area of the navigation (false without a mover).
  bool IsMoverOnGraph(NpcComponent& npc) override;
  void StartMover(NpcComponent&) override {}
  void StopMover(NpcComponent&) override {}
  /// The mover placed at the instance again (its area looked up there).
  void ReanchorMover(NpcComponent& npc, const zyn::Vector3&) override;
  void InitLocomotion(NpcComponent&) override {}
  void CorrectPositionToMover(NpcComponent&) override {}
  void OrientLocomotionToSurface(NpcComponent&) override {}
  bool StandsOnGroundPoint(NpcComponent&, zyn::Vector3*) override { return false; }
  bool IsMoverNearGoal(NpcComponent&, float) override { return false; }
  float PathCost(NpcComponent&, const zyn::Vector3&) override { return -1.0f; }
  bool HasArrived(NpcComponent&) override { return false; }
  bool NextPathCorner(NpcComponent&, zyn::Vector3*) override { return false; }
  bool PatrolPoint(NpcComponent&, zyn::Vector3*) override { return false; }
  bool ProjectOntoGraph(NpcComponent&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool DesiredMoveSpeed(NpcComponent&, float*) override { return false; }
};

zyn::ServiceSlot<NpcMovementSteps>& NpcMovementStepsSlot();
inline NpcMovementSteps& GetNpcMovementSteps() { return NpcMovementStepsSlot().Get(); }
