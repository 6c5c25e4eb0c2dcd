/*
 * Steps a held rope through the installed simulation, then refreshes its end point and reel angle.
 */
#include "engine/core/math/Angles.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/GrappleRopeSimulation.h"

namespace zyn {

ServiceSlot<GrappleRopeSimulation>& GrappleRopeSimulationSlot() {
  // The slot refers to `least`, so `least` is constructed first.
  static LeastGrappleRopeSimulation least;
  static ServiceSlot<GrappleRopeSimulation> slot(least);
  return slot;
}

Instance* GrappleRope::GetOwnerInstance() const { return GetInstance(holder); }

bool GrappleRope::Update(float frameTime) {
  Instance* owner = GetOwnerInstance();
  if (owner == nullptr) return false;
  GrappleRopeSimulation& simulation = GrappleRopeSimulationSlot().Get();
  simulation.Simulate(*this, *owner);
  simulation.UpdateNodes(*this);
  // Comes after UpdateNodes, so the end follows this step's nodes.
  SetEndPoint(usedNodes != nullptr ? usedNodes->point : anchorPoint);
  if (reelSpeed != 0.0f) reelAngle = WrapAngleTwoPi(reelAngle - reelSpeed * frameTime);
  return true;
}

}  // namespace zyn
