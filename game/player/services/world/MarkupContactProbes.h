#pragma once
// What the markup contact activities ask of the code that measures a markup's surroundings
// and moves her onto it: whether the air-attach animation can reach a point, the ledge, pole,
// wall and step tests, the ledge preparation, her position against the markup's height, and
// the attach operations of her target. Until that code is built the least probes reach
// nothing, pass no test and attach nothing, so every contact reads as one she cannot take.
//
//   zyn::MarkupContactProbes& probes = zyn::GetMarkupContactProbes();
//   if (probes.CanReach(*owner, *markup, point)) ...

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class StateControl;
struct Markup;
struct MarkupAttachmentRequest;
struct TargetRequest;

class MarkupContactProbes {
 public:
  /// What her ledge hold's queries answer: none, a hold some instance is responsible for, or a
  /// free hold to test further.
  enum class LedgeHold { kNone, kResponsible, kFree };

  virtual ~MarkupContactProbes() = default;
  /// The air-attach animation target can reach the markup point.
  virtual bool CanReach(Instance& owner, const Markup& markup, const Vector3& point) = 0;
  /// The air-attach animation target applied at the point; true when it took.
  virtual bool ApplyAirAttach(Instance& owner, const Markup& markup, const Vector3& point) = 0;
  /// The ledge holds at the position.
  virtual bool TestLedge(StateControl* ctx, const Markup& markup, float position) = 0;
  /// She stands lower than the markup's second point by more than her height tuning.
  virtual bool IsBelowMarkup(Instance& owner, const Markup& markup) = 0;
  /// Her target is a ledge and she stands above the attach point by more than her tuning.
  virtual bool IsAboveLedge(StateControl* ctx) = 0;
  virtual bool ProbePole(StateControl* ctx, const Markup& markup, const Vector3& point) = 0;
  virtual bool ProbeWall(StateControl* ctx, const Markup& markup, const Vector3& point) = 0;
  /// The step at `distance` along `direction` is clear.
  virtual bool StepClear(StateControl* ctx, const Vector3& direction, float distance) = 0;
  /// The ledge contact's preparation: the pull-up, and her ledge data when it is her target.
  virtual void PrepareLedgePullUp(StateControl* ctx, const Markup& markup, float position) = 0;
  virtual void UpdateTargetLedge(StateControl* ctx, const Markup& markup, float position) = 0;
  /// The answer of her ledge hold's queries.
  virtual LedgeHold QueryLedgeHold(Instance& owner) = 0;
  /// Her attachment to her target brought up to date from the frame's request.
  virtual void UpdateTargetAttachment(const MarkupAttachmentRequest& request) = 0;
  /// Attaches her to the request's markup at its position.
  virtual void AttachToMarkup(const TargetRequest& request) = 0;
  /// Her movement input is read in the frame (three axes and an origin).
  virtual void SetMoveInputFrame(Instance& owner, const Matrix& frame) = 0;
};

class LeastMarkupContactProbes final : public MarkupContactProbes {
 public:
  bool CanReach(Instance&, const Markup&, const Vector3&) override { return false; }
  bool ApplyAirAttach(Instance&, const Markup&, const Vector3&) override { return false; }
  bool TestLedge(StateControl*, const Markup&, float) override { return false; }
  bool IsBelowMarkup(Instance&, const Markup&) override { return false; }
  bool IsAboveLedge(StateControl*) override { return false; }
  bool ProbePole(StateControl*, const Markup&, const Vector3&) override { return false; }
  bool ProbeWall(StateControl*, const Markup&, const Vector3&) override { return false; }
  bool StepClear(StateControl*, const Vector3&, float) override { return false; }
  void PrepareLedgePullUp(StateControl*, const Markup&, float) override {}
  void UpdateTargetLedge(StateControl*, const Markup&, float) override {}
  LedgeHold QueryLedgeHold(Instance&) override { return LedgeHold::kNone; }
  void UpdateTargetAttachment(const MarkupAttachmentRequest&) override {}
  void AttachToMarkup(const TargetRequest&) override {}
  void SetMoveInputFrame(Instance&, const Matrix&) override {}
};

ServiceSlot<MarkupContactProbes>& MarkupContactProbesSlot();
inline MarkupContactProbes& GetMarkupContactProbes() { return MarkupContactProbesSlot().Get(); }

}  // namespace zyn
