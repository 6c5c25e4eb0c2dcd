#pragma once
// What an NPC's birth, frame and death ask of its movement, which the navigation, locomotion
// and state-control subsystems own: its mover, its locomotion record and its speed mode. The
// NPC component calls each at its place. The default steps answer over the navigation
// middleware: the mover the component makes (NpcComponent::CreateMover, none without
// navigation), the planner's areas and routes on the NPC's layer, its patrol path and its
// locomotion's corrections. Its speed mode is the component's own (NpcComponent::SetSpeedMode).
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

/// The steps over the navigation middleware, in force by default.
class NavigationNpcMovementSteps final : public NpcMovementSteps {
 public:
  /// PathCost's answer without a path.
  static constexpr float kNoPath = -1.0f;
  bool CreateMover(NpcComponent& npc) override;
  /// The mover stands in an area of the navigation (false without a mover).
  bool IsMoverOnGraph(NpcComponent& npc) override;
  void StartMover(NpcComponent& npc) override;
  void StopMover(NpcComponent& npc) override;
  /// The mover placed at the point of the graph nearest to `position` (the area there within
  /// the NPC's area search range); left where it is when no area lies there.
  void ReanchorMover(NpcComponent& npc, const zyn::Vector3& position) override;
  void InitLocomotion(NpcComponent& npc) override;
  void CorrectPositionToMover(NpcComponent& npc) override;
  void OrientLocomotionToSurface(NpcComponent& npc) override;
  /// The ground point is where the definition's ground probe meets the ground.
  bool StandsOnGroundPoint(NpcComponent& npc, zyn::Vector3* point) override;
  bool IsMoverNearGoal(NpcComponent& npc, float distance) override;
  /// The length of the planner's route from the mover's area (else the NPC's) at the
  /// instance to the area at `point`.
  float PathCost(NpcComponent& npc, const zyn::Vector3& point) override;
  /// The first move order is active and the mover (or the flyer) reached its goal.
  bool HasArrived(NpcComponent& npc) override;
  bool NextPathCorner(NpcComponent& npc, zyn::Vector3* corner) override;
  /// The point of the waypoint set the NPC walks at its current index.
  bool PatrolPoint(NpcComponent& npc, zyn::Vector3* point) override;
  /// The nearest point of the area within 50 in height of `point`.
  bool ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) override;
  /// The mover's desired speed, its tuning's reference speed while none is set.
  bool DesiredMoveSpeed(NpcComponent& npc, float* speed) override;
};

zyn::ServiceSlot<NpcMovementSteps>& NpcMovementStepsSlot();
inline NpcMovementSteps& GetNpcMovementSteps() { return NpcMovementStepsSlot().Get(); }
