/*
 * Lets a test steer markup code through its contact probes without a world to probe. An override
 * returns an answer from a public field set beforehand, logs what it was given, or does both. The
 * pole, wall, pull-up and target-ledge probes share one log of letters, so their order can be
 * checked against each other; the other logs are separate and show no order between them. Nothing
 * resets itself, so a test that reuses the object must clear the logs.
 */
#pragma once
// Contact probes whose answers a test sets, recording what they were asked.
//
//   test_activities::ScriptedProbes probes;
//   zyn::ScopedService<zyn::MarkupContactProbes> use(zyn::MarkupContactProbesSlot(), probes);
//   probes.reach = true;

#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/player/activities/markup/MarkupAttachmentRequest.h"
#include "game/player/services/world/MarkupContactProbes.h"
#include "game/player/traversal/search/TargetRequest.h"

namespace test_activities {

class ScriptedProbes final : public zyn::MarkupContactProbes {
 public:
  bool CanReach(zyn::Instance&, const zyn::Markup&, const zyn::Vector3& point) override {
    reachAsked.push_back(point);
    return reach;
  }
  bool ApplyAirAttach(zyn::Instance&, const zyn::Markup&, const zyn::Vector3&) override {
    ++airAttaches;
    return airAttach;
  }
  bool TestLedge(zyn::StateControl*, const zyn::Markup&, float) override { return ledge; }
  bool IsBelowMarkup(zyn::Instance&, const zyn::Markup&) override { return below; }
  bool IsAboveLedge(zyn::StateControl*) override { return above; }
  bool ProbePole(zyn::StateControl*, const zyn::Markup&, const zyn::Vector3&) override {
    calls.push_back('p');
    return pole;
  }
  bool ProbeWall(zyn::StateControl*, const zyn::Markup&, const zyn::Vector3&) override {
    calls.push_back('w');
    return wall;
  }
  bool StepClear(zyn::StateControl*, const zyn::Vector3& direction, float distance) override {
    stepDirection = direction;
    steps.push_back(distance);
    // The step is logged first, so the count includes this call: with failingStep 2 the first step
    // is clear, the second blocked and the third clear again.
    return static_cast<int>(steps.size()) != failingStep;
  }
  void PrepareLedgePullUp(zyn::StateControl*, const zyn::Markup&, float) override { calls.push_back('u'); }
  void UpdateTargetLedge(zyn::StateControl*, const zyn::Markup&, float) override { calls.push_back('t'); }
  LedgeHold QueryLedgeHold(zyn::Instance&) override { return hold; }
  void UpdateTargetAttachment(const zyn::MarkupAttachmentRequest& request) override { requests.push_back(request); }
  void AttachToMarkup(const zyn::TargetRequest& request) override { attaches.push_back(request); }
  void SetMoveInputFrame(zyn::Instance&, const zyn::Matrix& frame) override { frames.push_back(frame); }

  // Being above the ledge is the one answer that starts true; a test of the other case must switch
  // it off.
  bool reach = false, airAttach = false, ledge = false, below = false, above = true;
  bool pole = false, wall = false;
  int failingStep = -1;  ///< the step (counted from 1) that is blocked; -1: none
  LedgeHold hold = LedgeHold::kFree;
  std::vector<zyn::Vector3> reachAsked;
  int airAttaches = 0;
  std::vector<char> calls;
  std::vector<float> steps;
  // Holds the direction of the latest step only, while every distance is kept.
  zyn::Vector3 stepDirection = {};
  std::vector<zyn::MarkupAttachmentRequest> requests;
  std::vector<zyn::TargetRequest> attaches;
  std::vector<zyn::Matrix> frames;
};

}  // namespace test_activities
