#pragma once
// Attaching the player to the markup her traversal search found, and her leaving it: the
// attach frame (parameter, segment, point, direction, facing and offset) and the markup she
// left last. What attaching asks of the traversal parts not built yet (the markup's curve
// geometry, the attach origin and facing, the held traversal record, the surface probes,
// the markup's touch and leave notices) goes through MarkupAttachHost; its least form reads
// straight segments from the markup and tells nobody.
//
//   zyn::MarkupAttachment& frame = attachment;
//   zyn::AttachToSegment(frame, hero, pole, 1.0f, offset);     // held at 0.9999
//   zyn::LeaveMarkup(frame, hero);                              // left: pole

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Markup;
struct TraversalTargetRecord;

/// The markup she is attached to with its frame, and the one she left last.
struct MarkupAttachment {
  Markup* current = nullptr;
  InstanceHandle owner{0, 0};  ///< the current markup's owner; {0, 0}: a world markup
  float parameter = 0.0f;
  int32_t segment = 0;
  Vector3 point = {};
  Vector3 direction = {};
  Vector3 facing = {};
  Vector3 offset = {};
  Vector3 velocity = {};
  Markup* left = nullptr;      ///< the markup she left last, null for none
  float leftParameter = 0.0f;
};

class MarkupAttachHost {
 public:
  virtual ~MarkupAttachHost() = default;
  /// The normalised direction between the segment's two end points at t.
  virtual Vector3 SegmentDirection(const Markup& markup, float t) = 0;
  /// The curve's direction at t.
  virtual Vector3 CurveDirection(const Markup& markup, float t) = 0;
  /// The curve's facing at t (zero when it has none).
  virtual Vector3 CurveFacing(const Markup& markup, float t) = 0;
  /// The markup's facing for her.
  virtual Vector3 MarkupFacing(Instance& player, const Markup& markup) = 0;
  /// Her traversal record's attach point.
  virtual Vector3 TraversalPoint(Instance& player) = 0;
  /// Her attach origin on the markup.
  virtual Vector3 AttachOrigin(Instance& player, const Markup& markup, float t) = 0;
  /// After attaching: the traversal record becomes the held one, the target surfaces are
  /// probed, the traversal record is cleared and the markup is touched.
  virtual void Attached(Instance& player, Markup& markup) = 0;
  /// After leaving: the script dispatcher and the owner's dynamic markup are told.
  virtual void Left(Instance& player, Markup& markup) = 0;
  /// The markup manager calls the markup a curve (else a segment).
  virtual bool IsCurve(const Markup& markup) = 0;
  /// A replica's markup and parameter from its network player (when this station does not
  /// hold its master copy or an operation is pending): true, with null when it has none;
  /// false for a player whose own record decides.
  virtual bool ReplicatedMarkup(Instance& player, Markup** markup, float* parameter) = 0;
  /// After an attach to the traversal target: her network player is told and the target
  /// surfaces are probed.
  virtual void AttachedToTarget(Instance& player) = 0;
};

/// The least host: straight segments read from the markup, curves as segments, facing along
/// the markup's normal, attach points at the markup's point, and nobody told.
class LeastMarkupAttachHost final : public MarkupAttachHost {
 public:
  Vector3 SegmentDirection(const Markup& markup, float t) override;
  Vector3 CurveDirection(const Markup& markup, float t) override { return SegmentDirection(markup, t); }
  Vector3 CurveFacing(const Markup& markup, float t) override;
  Vector3 MarkupFacing(Instance&, const Markup& markup) override { return CurveFacing(markup, 0.0f); }
  Vector3 TraversalPoint(Instance& player) override;
  Vector3 AttachOrigin(Instance&, const Markup& markup, float t) override;
  void Attached(Instance&, Markup&) override {}
  void Left(Instance&, Markup&) override {}
  bool IsCurve(const Markup&) override { return false; }
  bool ReplicatedMarkup(Instance&, Markup**, float*) override { return false; }
  void AttachedToTarget(Instance&) override {}
};

ServiceSlot<MarkupAttachHost>& MarkupAttachHostSlot();
inline MarkupAttachHost& GetMarkupAttachHost() { return MarkupAttachHostSlot().Get(); }

/// The largest parameter a segment attach keeps (an end at 1.0 is held just inside).
inline constexpr float kSegmentParameterLimit = 0.9999f;

/// Attaches her to a straight segment at t (held in [0, 0.9999]) with the offset; nothing
/// past the markup itself when its owner is gone.
void AttachToSegment(MarkupAttachment& frame, Instance& player, Markup* markup, float t, const Vector3& offset);
/// Attaches her to a curve at t (held just below its segment count) on segment `segment`.
void AttachToCurve(MarkupAttachment& frame, Instance& player, Markup* markup, float t, const Vector3& offset,
                   float segment);
/// Leaves the current markup: it (while its owner lives) becomes the left markup with its
/// parameter, and whoever listens is told; false when she held none.
bool LeaveMarkup(MarkupAttachment& frame, Instance& player);
/// Attaches her to her traversal target's markup at its parameter (a replica's markup comes
/// from its network player): a curve with the blend, else a segment; false when there is
/// no markup to attach to (a target whose owner is gone has none).
bool AttachToTraversalTarget(MarkupAttachment& frame, Instance& player, const TraversalTargetRecord& target,
                             const Vector3& offset, float blend);
/// A replica's network player leaves for her (true once asked); otherwise LeaveMarkup.
bool LeaveMarkupNetworked(MarkupAttachment& frame, Instance& player);

}  // namespace zyn
