// The custom navigation helper: a link walked along the segments of markups, each segment
// left at a transition point from which the NPC jumps on; its start, the segment's variables,
// the procedural walk of entry 232, the segment-done test of condition 483 and the step to the
// next segment of entry 214.
#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavigationQueries.h"
#include "engine/world/markup/Markup.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/body/NpcBodyVariables.h"
#include "game/npc/body/NpcGroundRay.h"
#include "game/npc/locomotion/NpcMotionRecord.h"
#include "game/player/motion/PlayerFacing.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace {

constexpr int32_t kCustomHelperState = 375;
constexpr float kNoLength = 1.0f / 16384.0f;
/// The helper's end is dropped onto the ground from this far above and below.
constexpr float kEndDropReach = 100.0f;
/// The procedural walk moves speed x this x the frame step per frame.
constexpr float kProceduralFrameSeconds = 0.033f;
/// The motion source and label of the procedural walk.
constexpr uint32_t kProceduralSource = 9;
const char* const kProceduralLabel = "custom nav-helper (procedural)";
/// The segment counts as done this near its end.
constexpr float kSegmentDonePosition = 0.94f;
/// Frames the synchronised end takes where no markup gives the travel time.
constexpr float kUnmarkedSyncFrames = 5.0f;

/// A helper segment in walking order, with the frame it is walked in and its transition.
struct HelperSegment {
  zyn::Matrix frame;
  zyn::Vector3 first = {};
  zyn::Vector3 second = {};
  zyn::Vector3 transition = {};
};

float ReadFloat(const zyn::Instance& body, const char* name) { return zyn::VariableRef(body.handle, name).GetFloat(); }

float DistanceOrZero(const zyn::Vector3& a, const zyn::Vector3& b) {
  const zyn::Vector3 d = zyn::vec::Sub(a, b);
  return d.IsNearZero() ? 0.0f : d.Length();
}

// The slope of `d` in radians (0 for no length).
float SlopeOf(const zyn::Vector3& d) {
  const float length = d.Length();
  if (!(length > kNoLength)) return 0.0f;
  return std::asin(std::clamp(d.z / length, -1.0f, 1.0f));
}

// The segment's points in walking order, its frame (facing along it, up world up) at the
// first, and the point of it nearest `end` where the NPC leaves it.
bool ComputeHelperSegment(const zyn::Markup& markup, int32_t segment, bool forward, const zyn::Vector3& end,
                          HelperSegment* out) {
  zyn::Vector3 a = {};
  zyn::Vector3 b = {};
  if (!markup.GetSegment(segment, &a, &b)) return false;
  out->first = forward ? a : b;
  out->second = forward ? b : a;
  const zyn::Vector3 along = zyn::vec::Sub(out->second, out->first);
  out->frame = zyn::FacingFrame(along, WorldUp());
  out->frame.SetTranslation(out->first);
  const float lengthSquared = along.LengthSquared();
  float u = 1.0f;
  if (lengthSquared > zyn::kSmallestUsableLengthSquared)
    u = std::clamp(zyn::Dot3(zyn::vec::Sub(end, out->first), along) / lengthSquared, 0.0f, 1.0f);
  out->transition = zyn::vec::Add(out->first, zyn::MulVectorScalar(along, u));
  return true;
}

// The helper's speed at a slope of `a` radians: the definition's slope speed times the
// helper's scale, published with the slope in degrees.
float PublishSpeed(const NpcLocomotion& loco, float a) {
  const zyn::Instance& body = *loco.owner->instance;
  const float speed = loco.owner->npcData->slopeSpeedDefault * loco.helper.record.speedScale;
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_speed").SetFloat(speed);
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_angle").SetFloat(a * kNpcBodyDegreesPerRadian);
  return speed;
}

// The distance along a rising or falling segment that the jump from the transition covers;
// 0 where the NPC's gravity or the slope leaves nothing to divide by.
float JumpReach(float a, float speed, float gravity) {
  const float c = zyn::Cos(a);
  if (gravity == 0.0f || !(std::fabs(c) > kNoLength)) return 0.0f;
  const float v = speed / kNpcTicksPerSecond;
  const float range = zyn::Sin(2.0f * a) * v * v / gravity;
  const float reach = range / c;
  return std::isfinite(reach) ? reach : 0.0f;
}

}  // namespace

void NpcLocomotion::BeginCustomNavHelper(const NpcLinkTraversal& link) {
  NpcComponent& npc = *owner;
  zyn::Instance& body = *npc.instance;
  zyn::NavLinkData data;
  if (!zyn::GetNavigationQueries().GetLinkData(link.link, &data) || !data.hasCustomHelper) return;
  helper.Clear();
  helper.active = true;
  helper.record = data.custom;
  helper.record.segmentCount = std::min(helper.record.segmentCount, zyn::NavLinkData::kMostHelperSegments);
  helper.animationDriven = data.custom.animationDriven;
  zyn::VariableRef(body.handle, "npc_jump_helper_is_hosted").SetBool(data.custom.hosted ? 1 : 0);
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_subtype").SetInt(data.custom.subtype);
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(body)) network.ShareNavHelperSubtype(body, data.custom.subtype);

  const zyn::Vector3 d = zyn::vec::Sub(link.end, link.start);
  PublishSpeed(*this, SlopeOf(d));

  const zyn::Markup* markup = nullptr;
  HelperSegment segment;
  if (helper.record.segmentCount > 0) {
    const uint32_t last = helper.record.segmentCount - 1;
    markup = helper.record.segments[last].markup;
    if (markup != nullptr) {
      helper.markupSegment = helper.record.segments[last].segment;
      zyn::Vector3 l = markup->GetSegmentDirection(helper.markupSegment, 0.0f);
      l.z = 0.0f;
      if (l.LengthSquared() > zyn::kSmallestUsableLengthSquared) {
        helper.forward = zyn::Dot3(l, d) > 0.0f;
        helper.segmentIndex = helper.forward ? 0 : static_cast<int32_t>(last);
      }
      const zyn::NavLinkData::MarkupSegment& current =
          helper.record.segments[helper.segmentIndex >= 0 ? helper.segmentIndex : static_cast<int32_t>(last)];
      const zyn::Markup* walked = current.markup;
      if (walked != nullptr && ComputeHelperSegment(*walked, current.segment, helper.forward, link.end, &segment)) {
        markup = walked;
        helper.markupSegment = current.segment;
        helper.transition = segment.transition;
        const zyn::Vector3 w = zyn::vec::Sub(segment.second, segment.first);
        const float length = w.Length();
        zyn::Vector3 u = w;
        u.NormalizeOrZero();
        const float a = SlopeOf(w);
        const float speed = PublishSpeed(*this, a);
        const float run = std::max(length - JumpReach(a, speed, npc.npcData->jumpGravity), 0.0f);
        const zyn::Vector3 transition = zyn::vec::Add(segment.first, zyn::MulVectorScalar(u, run));
        const zyn::Vector3 start =
            zyn::vec::Add(segment.first, zyn::MulVectorScalar(u, std::min(run * 0.5f, helper.record.advanceLimit)));
        markupTraversal.SetUp(walked, start, u, current.segment);
        markupTraversal.endParameter = markupTraversal.ParameterNearest(transition);
        SetNavHelperSegment(segment.frame, start, transition);
      } else {
        markup = nullptr;
      }
    }
  }

  // The turn before the helper: toward its start, from its end; a link with its own two points
  // turns toward the one nearer its start. Without either its ends serve. The turn angle
  // reaches the replicated object through SetTurnAngle.
  zyn::Vector3 turnPoint = link.start;
  zyn::Vector3 prePoint = link.end;
  if ((data.flags & zyn::NavLinkData::kOrientFromEnds) == 0 && data.hasOwnPoints) {
    const float first = zyn::vec::Sub(data.ownPoints[0], link.start).LengthSquared();
    const float second = zyn::vec::Sub(data.ownPoints[1], link.start).LengthSquared();
    const bool firstNearer = first < second;
    turnPoint = firstNearer ? data.ownPoints[0] : data.ownPoints[1];
    prePoint = firstNearer ? data.ownPoints[1] : data.ownPoints[0];
  }
  npc.SetTurnAngle(npc.GetFacingAngleTo(turnPoint), false, true);
  SetBodyVector(body, "npc_custom_nav_helper_pre_orient_pos", prePoint);

  const zyn::Vector3 end = DropOntoGround(prePoint, kEndDropReach, &body);
  SetBodyVector(body, "npc_custom_nav_helper_end_position", end);
  if (markup != nullptr) {
    SetSyncTarget(end, segment.frame, SyncTravelFrames(end), true, false);
  } else {
    zyn::Matrix facing;
    const zyn::Vector3 across = zyn::vec::Sub(end, turnPoint);
    if (across.IsNearZero()) body.GetWorldMatrix(facing);
    else facing = zyn::FacingFrame(across, WorldUp());
    SetSyncTarget(end, facing, kUnmarkedSyncFrames, true, false);
  }
  traversalTarget = end;
  npc.RequestTransition(kCustomHelperState);
}

void NpcLocomotion::SetNavHelperSegment(const zyn::Matrix& frame, const zyn::Vector3& start,
                                        const zyn::Vector3& transition) {
  const zyn::Instance& body = *owner->instance;
  zyn::Quaternion q;
  q.FromMatrix(frame);
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_orientation").SetQuaternion(q.x, q.y, q.z, q.w);
  SetBodyVector(body, "npc_custom_nav_helper_start_position", start);
  SetBodyVector(body, "npc_custom_nav_helper_transition_position", transition);
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_dist_to_transition")
      .SetFloat(DistanceOrZero(body.position, transition));
  // A helper without speed takes no time to cross, rather than forever.
  const float speed = ReadFloat(body, "npc_custom_nav_helper_speed");
  const float across = DistanceOrZero(transition, start);
  SetTimeInAir(across > 0.0f && speed != 0.0f ? across / speed : 0.0f, false);
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_segment_pos").SetFloat(markupTraversal.ParameterNearest(start));
}

namespace npc_body_handlers {

void UpdateProceduralNavHelper(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return;
  NpcLocomotion& loco = npc->locomotion;
  const zyn::Instance& body = *npc->instance;
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_dist_to_transition")
      .SetFloat(zyn::vec::Sub(body.position, ReadBodyVector(body, "npc_custom_nav_helper_transition_position")).Length());
  const float speed = ReadFloat(body, "npc_custom_nav_helper_speed");
  float position = 1.0f;
  if (loco.ledgeJump.HasMarkup()) {
    position = loco.ledgeJump.Parameter();
    if (!loco.helper.animationDriven) loco.ledgeJump.Advance(loco.helper.forward ? speed : -speed);
  } else {
    const zyn::Vector3 a = ReadBodyVector(body, "npc_custom_nav_helper_start_position");
    const zyn::Vector3 b = ReadBodyVector(body, "npc_custom_nav_helper_end_position");
    const zyn::Vector3 ab = zyn::vec::Sub(b, a);
    const float length = ab.Length();
    if (length > kNoLength) {
      const zyn::Vector3 u = zyn::MulVectorScalar(ab, 1.0f / length);
      position = zyn::Dot3(zyn::vec::Sub(body.position, a), u) / length;
      if (!loco.helper.animationDriven) {
        const float step = zyn::GetShellNeighbour().FrameTime() * kProceduralFrameSeconds * speed;
        npc->CorrectPosition(zyn::vec::Add(body.position, zyn::MulVectorScalar(u, step)), kProceduralSource,
                             kProceduralLabel);
      }
    }
  }
  zyn::VariableRef(body.handle, "npc_custom_nav_helper_segment_pos").SetFloat(position);
}

bool NavHelperSegmentDone(zyn::StateControl* ctx, zyn::StateControlConditionCache*, const zyn::StateControlCondition* cond) {
  const NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return false;
  const NpcLocomotion& loco = npc->locomotion;
  bool done = false;
  if (loco.helper.HasSegment() || !loco.ledgeJump.AtEnd(kLedgeEndTolerance)) done = false;
  else if (loco.ledgeJump.HasMarkup()) done = true;
  else done = ReadFloat(*npc->instance, "npc_custom_nav_helper_segment_pos") >= kSegmentDonePosition;
  return cond->Negate(done);
}

void NextNavHelperSegment(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr) return;
  NpcLocomotion& loco = npc->locomotion;
  NpcNavHelperState& helper = loco.helper;
  if (!helper.HasSegment()) return;
  helper.segmentIndex += helper.forward ? 1 : -1;
  if (!helper.HasSegment()) return;
  const zyn::NavLinkData::MarkupSegment& next = helper.record.segments[helper.segmentIndex];
  const zyn::Markup* markup = next.markup;
  if (markup == nullptr) return;
  HelperSegment segment;
  const zyn::Vector3 end = ReadBodyVector(*npc->instance, "npc_custom_nav_helper_end_position");
  if (!ComputeHelperSegment(*markup, next.segment, helper.forward, end, &segment)) return;
  const zyn::Vector3 previous = helper.transition;
  helper.transition = segment.transition;
  helper.markupSegment = next.segment;
  zyn::Vector3 along = zyn::vec::Sub(segment.second, segment.first);
  along.NormalizeOrZero();
  loco.markupTraversal.SetUp(markup, previous, along, next.segment);
  loco.markupTraversal.endParameter = loco.markupTraversal.ParameterNearest(segment.transition);
  loco.SetNavHelperSegment(segment.frame, previous, segment.transition);
}

}  // namespace npc_body_handlers
