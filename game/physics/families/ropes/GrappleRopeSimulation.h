#pragma once
// The grapple rope's simulation step as the line's per-frame update runs it: one step of the
// rope with its holder, then its nodes. The least simulation moves nothing.
//
//   zyn::GrappleRopeSimulationSlot().Get().Simulate(rope, holder);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct GrappleRope;

class GrappleRopeSimulation {
 public:
  virtual ~GrappleRopeSimulation() = default;
  /// One step of the rope held by `owner`.
  virtual void Simulate(GrappleRope& rope, Instance& owner) = 0;
  /// Brings the rope's nodes up to the step.
  virtual void UpdateNodes(GrappleRope& rope) = 0;
};

class LeastGrappleRopeSimulation final : public GrappleRopeSimulation {
 public:
  void Simulate(GrappleRope&, Instance&) override {}
  void UpdateNodes(GrappleRope&) override {}
};

ServiceSlot<GrappleRopeSimulation>& GrappleRopeSimulationSlot();

}  // namespace zyn
