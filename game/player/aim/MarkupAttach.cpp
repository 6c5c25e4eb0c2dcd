/*
 * Fills the attachment frame when the player takes hold of a markup and empties its current part
 * when she leaves. Each attach limits the parameter, makes the markup current and checks its owner
 * before it asks the host for geometry and notifies it. The owner's handle, kept beside the raw
 * markup pointer, decides whether the host is given that markup. AttachToTraversalTarget chooses
 * the markup and the curve or segment path.
 */
#include "game/player/aim/MarkupAttach.h"

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/targets/TraversalTargetRecord.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace markup_attach {

/// A curve's end parameter is kept this far below its segment count.
constexpr float kCurveEndMargin = 0.0001f;

/// The markup's owner handle is empty or names a live instance.
bool OwnerHolds(const MarkupAttachment& frame) {
  return !frame.owner.IsSet() || GetAimWorld().Resolve(frame.owner) != nullptr;
}

/// Makes the markup current at t; false when its owner is gone.
bool MakeCurrent(MarkupAttachment& frame, Markup* markup, float t) {
  // The frame is written even when the result is false: the markup is then current at t, while the
  // geometry keeps its earlier values.
  frame.current = markup;
  frame.owner = markup != nullptr ? HandleOf(markup->owner) : InstanceHandle{0, 0};
  frame.parameter = t;
  return frame.current != nullptr && OwnerHolds(frame);
}

}  // namespace markup_attach

Vector3 LeastMarkupAttachHost::SegmentDirection(const Markup& markup, float t) {
  Vector3 first;
  Vector3 second;
  // The whole part of t picks the segment, so 2.7 reads segment 2; one the markup cannot supply
  // gives a zero direction.
  if (!markup.GetSegment(static_cast<int32_t>(t), &first, &second)) return {};
  second.SubAssign(first);
  second.NormalizeOrZero();
  return second;
}

Vector3 LeastMarkupAttachHost::CurveFacing(const Markup& markup, float t) {
  return markup.GetNormal(static_cast<int32_t>(t));
}

Vector3 LeastMarkupAttachHost::TraversalPoint(Instance& player) { return player.position; }

Vector3 LeastMarkupAttachHost::AttachOrigin(Instance&, const Markup& markup, float t) { return markup.GetPointAt(t); }

ServiceSlot<MarkupAttachHost>& MarkupAttachHostSlot() {
  static LeastMarkupAttachHost least;
  static ServiceSlot<MarkupAttachHost> slot(least);
  return slot;
}

void AttachToSegment(MarkupAttachment& frame, Instance& player, Markup* markup, float t, const Vector3& offset) {
  // Held below 1 so that the least host's cast to int still picks segment 0: 1.0 becomes 0.9999.
  t = t < 0.0f ? 0.0f : (t > kSegmentParameterLimit ? kSegmentParameterLimit : t);
  if (!markup_attach::MakeCurrent(frame, markup, t)) return;
  MarkupAttachHost& host = GetMarkupAttachHost();
  frame.offset = offset;
  frame.segment = 0;
  // Read before Attached, which may clear the traversal record this point comes from.
  frame.point = host.TraversalPoint(player);
  frame.velocity = {};
  frame.direction = host.SegmentDirection(*markup, t);
  frame.facing = host.MarkupFacing(player, *markup);
  host.Attached(player, *markup);
}

void AttachToCurve(MarkupAttachment& frame, Instance& player, Markup* markup, float t, const Vector3& offset,
                   float segment) {
  if (markup != nullptr) {
    const float count = static_cast<float>(markup->segmentCount);
    // With 3 segments, 3.0 becomes about 2.9999, which still truncates to the last segment, 2.
    // With none, the result is negative and the next step raises it to 0.
    if (t >= count) t = count - markup_attach::kCurveEndMargin;
  }
  if (t < 0.0f) t = 0.0f;
  if (!markup_attach::MakeCurrent(frame, markup, t)) return;
  MarkupAttachHost& host = GetMarkupAttachHost();
  frame.offset = offset;
  frame.segment = static_cast<int32_t>(std::floor(segment));
  frame.point = host.AttachOrigin(player, *markup, t);
  frame.velocity = {};
  frame.direction = host.CurveDirection(*markup, t);
  Vector3 facing = host.CurveFacing(*markup, t);
  // A facing too short to normalise is replaced by the unit third axis, and the direction is
  // zeroed with it.
  if (facing.IsNearZero()) {
    frame.facing = {0.0f, 0.0f, 1.0f, 0.0f};
    frame.direction = {};
  } else {
    facing.NormalizeOrZero();
    frame.facing = facing;
  }
  host.Attached(player, *markup);
}

bool LeaveMarkup(MarkupAttachment& frame, Instance& player) {
  frame.left = nullptr;
  const bool held = frame.current != nullptr;
  const bool holds = held && markup_attach::OwnerHolds(frame);
  // Told while the frame still names the markup. With the owner gone nobody is told and left stays
  // null, yet the result is still true.
  if (holds) GetMarkupAttachHost().Left(player, *frame.current);
  frame.left = holds ? frame.current : nullptr;
  frame.leftParameter = frame.parameter;
  frame.current = nullptr;
  frame.owner = {0, 0};
  return held;
}

bool AttachToTraversalTarget(MarkupAttachment& frame, Instance& player, const TraversalTargetRecord& target,
                             const Vector3& offset, float blend) {
  MarkupAttachHost& host = GetMarkupAttachHost();
  Markup* markup = target.markup;
  float parameter = target.parameter;
  // A target whose owner has gone loses its markup here, but a replicated answer below overrides
  // both markup and parameter, even with null.
  if (target.markupOwner.IsSet() && GetAimWorld().Resolve(target.markupOwner) == nullptr) markup = nullptr;
  Markup* replicated = nullptr;
  float replicatedParameter = 0.0f;
  if (host.ReplicatedMarkup(player, &replicated, &replicatedParameter)) {
    markup = replicated;
    parameter = replicatedParameter;
  }
  if (markup == nullptr) return false;
  if (host.IsCurve(*markup)) {
    AttachToCurve(frame, player, markup, parameter, offset, blend);
  } else {
    AttachToSegment(frame, player, markup, parameter, offset);
  }
  host.AttachedToTarget(player);
  return true;
}

bool LeaveMarkupNetworked(MarkupAttachment& frame, Instance& player) {
  // When the network player takes the request, the frame is not changed here.
  if (GetPlayerNetwork().LeaveMarkupRemotely(player)) return true;
  return LeaveMarkup(frame, player);
}

}  // namespace zyn
