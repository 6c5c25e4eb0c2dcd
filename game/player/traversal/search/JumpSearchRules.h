#pragma once
// What the jump-target search asks of the player's traversal rules and object data that are
// not built yet: the reach and landing rules of the state control, the attach test, the
// markup manager's blocking tests and the height bands. The least rules are permissive where
// a test only narrows the choice and refuse where a test grants a shortcut (the attach test,
// the step-height test), so a search under them still finds the targets the search's own
// geometry allows.
//
//   zyn::JumpSearchRules& rules = zyn::GetJumpSearchRules();
//   if (rules.ReachTest(instance, hit, candidate, start, reach)) ...
//   // a test:  FakeRules fake;  zyn::ScopedService<zyn::JumpSearchRules> use(zyn::JumpSearchRulesSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/player/traversal/search/JumpRecords.h"

namespace zyn {

class Instance;
struct JumpQuery;
struct MarkupJumpProfile;

/// Lower and upper height margins of a markup's height band.
struct MarkupHeightMargins {
  float lower = 0.0f;
  float upper = 0.0f;
};

class JumpSearchRules {
 public:
  virtual ~JumpSearchRules() = default;
  /// The profile vehicle jump targets (type 17) use, or null for the per-kind one.
  virtual const MarkupJumpProfile* VehicleJumpProfile(Instance& instance) = 0;
  /// The reach test of a landing at `point` from `start`.
  virtual bool ReachTest(Instance& instance, const Vector3& point, const JumpCandidate& candidate, const Vector3& start,
                         float reachDistance) = 0;
  /// The surface jump's height test of the arc at time t.
  virtual bool ArcHeightBelow(const JumpArc& arc, float t) = 0;
  /// The heading the player lands with on the candidate.
  virtual float LandingHeading(Instance& instance, const JumpCandidate& candidate, const Vector3& reachOrigin,
                               const Vector3& arcVelocity, float queryHeading, bool surfaceJump) = 0;
  /// The attach test of a ledge candidate at the point.
  virtual bool CanAttachToLedgeCandidate(Instance& instance, const JumpCandidate& candidate, const Vector3& point) = 0;
  /// The point lies no higher than `base` plus the instance's step height.
  virtual bool WithinStepHeight(Instance& instance, float base, const Vector3& point) = 0;
  /// A slide markup whose first segment lies within 5 degrees of level.
  virtual bool IsLevelSlideMarkup(const Markup& markup) = 0;
  /// The markup stands upright.
  virtual bool IsVerticalMarkup(const Markup& markup) = 0;
  /// The water approach: cos(the object data's angle) < -g.
  virtual bool PassesWaterApproachAngle(Instance& instance, float g) = 0;
  /// The direction the player attaches to a ledge in at the point.
  virtual Vector3 LedgeAttachDirection(Instance& instance, const Markup& markup, const Vector3& grabValue,
                                       const Vector3& point) = 0;
  /// The corner adjustment of a parameter on a corner markup; true when it changed it.
  virtual bool AdjustCornerParameter(Instance& instance, const Markup& markup, const Vector3& point,
                                     float* parameter) = 0;
  /// The markup manager's blocking test for a jump from `start`.
  virtual bool IsMarkupBlocked(const Markup& markup, const Vector3& start) = 0;
  /// The height band margins of the markup.
  virtual MarkupHeightMargins HeightMargins(const Markup& markup) = 0;
  /// The state control's value 142 (0 when absent).
  virtual float LedgeHeightBias(Instance& instance) = 0;
  /// The object data's ledge margin (for markups flagged 0x40000000) and its two probe
  /// distances before and after the hit.
  virtual float LedgeMargin(Instance& instance) = 0;
  virtual void ProbeDistances(Instance& instance, float* before, float* after) = 0;
  /// The markup's no-tracking bit: its motion is not followed.
  virtual bool IsNoTracking(const Markup& markup) = 0;
};

class LeastJumpSearchRules final : public JumpSearchRules {
 public:
  const MarkupJumpProfile* VehicleJumpProfile(Instance&) override { return nullptr; }
  bool ReachTest(Instance&, const Vector3&, const JumpCandidate&, const Vector3&, float) override { return true; }
  bool ArcHeightBelow(const JumpArc&, float) override { return true; }
  float LandingHeading(Instance&, const JumpCandidate&, const Vector3&, const Vector3&, float queryHeading,
                       bool) override {
    return queryHeading;
  }
  bool CanAttachToLedgeCandidate(Instance&, const JumpCandidate&, const Vector3&) override { return false; }
  bool WithinStepHeight(Instance&, float, const Vector3&) override { return false; }
  bool IsLevelSlideMarkup(const Markup&) override { return false; }
  bool IsVerticalMarkup(const Markup&) override { return false; }
  bool PassesWaterApproachAngle(Instance&, float) override { return true; }
  Vector3 LedgeAttachDirection(Instance&, const Markup&, const Vector3&, const Vector3&) override { return {}; }
  bool AdjustCornerParameter(Instance&, const Markup&, const Vector3&, float*) override { return false; }
  bool IsMarkupBlocked(const Markup&, const Vector3&) override { return false; }
  MarkupHeightMargins HeightMargins(const Markup&) override { return {}; }
  float LedgeHeightBias(Instance&) override { return 0.0f; }
  float LedgeMargin(Instance&) override { return 0.0f; }
  void ProbeDistances(Instance&, float* before, float* after) override { *before = *after = 0.0f; }
  bool IsNoTracking(const Markup&) override { return false; }
};

ServiceSlot<JumpSearchRules>& JumpSearchRulesSlot();
inline JumpSearchRules& GetJumpSearchRules() { return JumpSearchRulesSlot().Get(); }

}  // namespace zyn
