// The mover at the links its path leads over: the approach at the end of a stretch (wait
// for room, turn first, or take it), the jump and its end, jumps the game holds and steers,
// the next corners it reports, and the goal work of each step.
#include <new>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motions/JumperImpl.h"
#include "bfx/mover/motions/LocomoterImpl.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/planner/corridor/CornerSearch.h"
#include "bfx/planner/corridor/LinkSteps.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

constexpr float kLinkDegreesToRadians = 0.017453292519943295f;
// A link whose direction meets up closer than this leads straight up: taken without a turn.
constexpr float kStraightUp = 0.94f;
// The link kind whose jump waits at the take-off for the game.
constexpr int32_t kHeldJumpKind = 1;
// The most corners the mover reports.
constexpr int32_t kMostMoverCorners = 2;

Area* LinkAreaOf(const AreaHandle& handle) { return static_cast<Area*>(handle.GetArea()); }

/// The point of the far edge matching the nearest point of the near edge to `point`.
void MatchingEdgePoints(const HalfLink& half, const Vec3& point, Vec3* nearPoint, Vec3* farPoint) {
  const Vec3 a = half.segment[0];
  const Vec3 edge = half.segment[1] - a;
  const float length2 = Dot(edge, edge);
  // Fraction along the near edge, clamped so the point never leaves it: for an edge from (0,0,0)
  // to (4,0,0) and a point (1,2,0), 4 / 16 gives 0.25. An edge with almost no length takes t = 0,
  // its start, instead of dividing by nearly zero.
  const float t = length2 > kEpsilon ? Clamp(Dot(point - a, edge) / length2, 0.0f, 1.0f) : 0.0f;
  *nearPoint = a + edge * t;
  // The same fraction is used on the twin's segment, so both segments must run the same way. A
  // half-link without a twin yields the same point twice.
  const HalfLink& far = half.twin != nullptr ? *half.twin : half;
  *farPoint = far.segment[0] + (far.segment[1] - far.segment[0]) * t;
}

/// Room on the link for one more jumper.
bool LinkHasRoom(const ResourceHandle& link) { return !IsLinkFull(link); }

}  // namespace

JumperImpl* MoverImpl::SwitchToJumper() {
  // The memory comes first, so that a refusal returns before the running motion is touched.
  void* memory = AllocFromSystem(sizeof(JumperImpl), kCategoryMover);
  if (memory == nullptr) return nullptr;
  // Must be read before ReplaceMotion, which deletes the motion that holds the transform.
  const Matrix4 transform = current_->GetTransform();
  ReplaceMotion(nullptr, kMotionJumper);
  jumper_ = ::new (memory) JumperImpl(transform, &state_);
  current_ = jumper_;
  return jumper_;
}

// Asked by AdvanceGoals on each step of a walker whose stretch ends at a link. The walker must
// exist: it is used as soon as the half-link resolves.
LinkApproach MoverImpl::ApproachStatus() const {
  const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
  if (half == nullptr) return kApproachNothing;
  // A halted walker is judged by room alone, with neither distance nor heading tested.
  if (walker_->IsHalted()) return LinkHasRoom(nextLink_) ? kApproachTakeFree : kApproachWait;
  const Vec3 surface = state_.surfer.GetPosition();
  Vec3 nearPoint;
  Vec3 farPoint;
  MatchingEdgePoints(*half, surface, &nearPoint, &farPoint);
  // A moving walker must have the end of its stretch as its next corner and be within m_distanceB
  // of the near edge; exactly at that distance still counts.
  if (!walker_->IsNextCornerGoal() || Vec3Length(surface - nearPoint) > half->link->params.m_distanceB) {
    return kApproachNothing;
  }
  Area* here = LinkAreaOf(state_.surfer.GetArea());
  // Without an area there is no normal to measure the heading against, so the turn test is
  // skipped.
  if (here == nullptr) return LinkHasRoom(nextLink_) ? kApproachTakeAligned : kApproachWait;
  const Vec3 across = Vec3Normalize(farPoint - nearPoint);
  const Vec3 up = here->GetNormal();
  // A walker still moving takes the link only when it has room, as a halted one does.
  const LinkApproach take = LinkHasRoom(nextLink_) ? kApproachTakeAligned : kApproachWait;
  // 0.94 is the cosine of about 20 degrees: a link leading within that of the area's normal has
  // too little sideways direction to turn toward.
  if (Dot(across, up) > kStraightUp) return take;
  // Taking out the part along the normal compares headings within the area's plane. Otherwise a
  // link climbing at 45 degrees would give a cosine of only 0.71 to a walker facing it squarely.
  const Vec3 flat = Vec3Normalize(across - up * Dot(across, up));
  const Matrix4 heading = state_.facing.GetOrientation();
  const Vec3 forward{heading.m[0][0], heading.m[0][1], heading.m[0][2]};
  // Past the angle the cosine is smaller.
  const float limit = zyn::Cos(tune_.m_jumpTune.m_turnBeforeJumpAngle * kLinkDegreesToRadians);
  // With an angle of 60 degrees the limit is 0.5: a walker about 73 degrees off (cosine 0.3) turns
  // first, one about 46 degrees off (0.7) does not.
  return Dot(flat, forward) < limit ? kApproachTurnFirst : take;
}

// Shared by the jump itself and by the corners GetWaypoints reports, so both give the same landing
// before any ground correction. Without a half-link it returns the take-off.
Vec3 MoverImpl::LandingPointFrom(const Vec3& takeOff) const {
  const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
  if (half == nullptr) return takeOff;
  Vec3 nearPoint;
  Vec3 farPoint;
  MatchingEdgePoints(*half, takeOff, &nearPoint, &farPoint);
  // Off the edge setting, the landing keeps the take-off's offset from the near edge: from (1,2,0)
  // with near point (1,0,0) and far point (1,-5,0) it is (1,-3,0).
  Vec3 landing = tune_.m_jumpTune.m_landOnLinkEdge != 0 ? farPoint : farPoint + (takeOff - nearPoint);
  const int32_t next = stretchEnd_.index + 1;
  if (path_ != nullptr && next < path_->GetCount()) {
    // That offset can carry the point outside the landing area, so it is pulled to the nearest
    // point of the path's area after the stretch.
    if (Area* area = path_->GetArea(next)) ClosestPointOnArea(&landing, *area, landing, nullptr);
  }
  return landing;
}

// Returns nothing, and leaves the walker running when the path has no area after the stretch or
// the jumper gets no memory; a caller that must know checks kind_ afterwards.
void MoverImpl::StartLinkJump(bool waiting) {
  const int32_t next = stretchEnd_.index + 1;
  Area* landingArea = path_ != nullptr && next < path_->GetCount() ? path_->GetArea(next) : nullptr;
  if (landingArea == nullptr) return;
  // The pose is copied here because SwitchToJumper deletes the walker.
  const Matrix4 takeOff = walker_->GetTransform();
  const Vec3 from = TranslationOf(takeOff);
  Vec3 landing = LandingPointFrom(from);
  const Vec3 up = landingArea->GetNormal();
  // The landing pose stands on the real ground the probe finds above or below the area;
  // without a planner layer the walkers' height is taken as one unit.
  PlannerLayer* layer = PlannerLayerOf(*space_, tune_.m_layer);
  const float height = layer != nullptr ? LayerHeight(*layer) : GetWorldScale();
  float toGround = 0.0f;
  // The distance is signed along the landing area's normal; with no probe or no hit the landing
  // stays on the area.
  if (state_.groundProbe != nullptr && CastForGround(*space_, height, tune_.m_probeFilterA, landing, up, &toGround)) {
    landing = landing + up * toGround;
  }
  // The axes make the mover land facing away from the take-off, level with the landing area: for
  // up (0,0,1) and a jump of (3,0,1), side is (0,1,0) and forward (1,0,0).
  const Vec3 side = Vec3Normalize(Cross(up, landing - from));
  const Vec3 forward = Cross(side, up);
  const Matrix4 landingPose = MatrixFromAxes(forward, side, up, landing);

  Planner* planner = GetPlanner(space_);
  jump_ = JumpInfo{};
  jump_.link = nextLink_;
  jump_.linkPointer = LinkOfHandle(nextLink_);
  jump_.takeOff = from;
  jump_.landing = landing;
  jump_.takeOffArea = AreaHandle::To(path_->GetArea(stretchEnd_.index), planner);
  jump_.landingArea = AreaHandle::To(landingArea, planner);
  // Forgets the corner found for an earlier jump.
  afterLanding_ = CornerAfterLanding{};
  const ResourceHandle link = nextLink_;
  if (SwitchToJumper() == nullptr) return;
  jumper_->StartJump(takeOff, landingPose, waiting, link, jump_.landingArea, nullptr);
  deferredByJump_ = false;
  // Moves on only once the jumper exists. With a stretch ending at area 2, the take-off area is 2,
  // the landing area 3, and the index becomes 3, which EndJump and RefreshCornerAfterLanding read
  // as the landing area.
  ++stretchEnd_.index;
  ++jumpsStarted_;
}

// Ends both landed and held jumps. Whatever is needed from the jumper is read before a switch or
// Replace takes its place, and a request deferred during the jump is carried out last.
void MoverImpl::EndJump() {
  const int32_t deferred = deferredByJump_ ? request_.kind : kRequestNone;
  const Matrix4 landed = jumper_->GetTransform();
  Area* endArea = path_ != nullptr && stretchEnd_.index < path_->GetCount() ? path_->GetArea(stretchEnd_.index)
                                                                             : nullptr;
  // A held jump may have been steered anywhere by the game, so the path's landing area is not
  // assumed for it.
  const AreaHandle area = endArea != nullptr && !jumper_->IsCustom() ? AreaHandle::To(endArea, GetPlanner(space_))
                                                                      : AreaHandle();
  // A halt or a direct move needs no further walking along the path, so the surfer and facing are
  // placed here and the next link is dropped.
  if (deferred == kRequestHalt || deferred == kRequestMove) {
    state_.surfer.Place(TranslationOf(landed), area);
    if (Area* standing = LinkAreaOf(area)) state_.facing.SetArea(*standing);
    DropNextLink();
    if (deferred == kRequestHalt) {
      SwitchToIdle();
    } else if (SwitchToLocomoter() != nullptr) {
      locomoter_->MoveInDirection(request_.vector, request_.speed, request_.flags);
    }
  } else {
    const Vec3 forward{landed.m[0][0], landed.m[0][1], landed.m[0][2]};
    // Only speed along the landing's facing is kept, up to the limit: with a limit of 4, a forward
    // speed of 6 becomes 4 and a backward one becomes 0.
    const Vec3 velocity = forward * Clamp(Dot(jumper_->GetVelocity(), forward), 0.0f, state_.GetSpeedLimit());
    Replace(landed, area.IsValid() ? &area : nullptr, velocity, true);
    // Planned after Replace, so that the path starts from the landing place. It is forced, so a
    // goal equal to the old one is still planned.
    if (deferred == kRequestGoto) Plan(request_.vector, request_.options, true);
  }
  deferredByJump_ = false;
}

bool MoverImpl::HoldJump(bool on) {
  const MiddlewareLock lock;
  if (!on) {
    if (kind_ == kMotionJumper && jumper_->IsCustom()) EndJump();
    return true;
  }
  // A goto queued for the next step is dropped, even when the hold then fails.
  pending_.active = false;
  if (kind_ == kMotionJumper && jumper_->IsCustom()) return true;
  // A walker with no link ahead gets a fresh plan first, which may bring one into reach. Planning
  // can change the running motion, hence the new tests of kind_ below.
  if (kind_ == kMotionWalker && !nextLink_.IsValid()) Plan(requestedGoal_, goalOptions_, true);
  const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
  if (half == nullptr) return false;
  if (kind_ == kMotionWalker) {
    const float d = half->link->params.m_distanceB;
    const Vec3 nearest = ClosestPointOnSegment(half->segment[0], half->segment[1], current_->GetPosition());
    if (Vec3Length(nearest - current_->GetPosition()) >= d || !LinkHasRoom(nextLink_)) return false;
    // Started as a waiting jump, without the heading test of ApproachStatus.
    StartLinkJump(true);
    if (kind_ != kMotionJumper) return false;
  } else if (kind_ != kMotionJumper) {
    return false;
  }
  jumper_->SetCustom(true);
  // A request deferred earlier in this jump is forgotten, so it is not replayed when the hold
  // ends.
  deferredByJump_ = false;
  return true;
}

void MoverImpl::SetHeldJumpPosition(const Vec3& position) {
  const MiddlewareLock lock;
  if (kind_ == kMotionJumper && jumper_->IsCustom()) jumper_->SetJumpPosition(space_->WorldToLocal(position));
}

void MoverImpl::SetHeldJumpOrientation(const Quaternion& orientation) {
  const MiddlewareLock lock;
  if (kind_ == kMotionJumper && jumper_->IsCustom()) {
    jumper_->SetJumpOrientation(space_->ToSpaceOrientation(orientation));
  }
}

void MoverImpl::ReleaseJump() {
  const MiddlewareLock lock;
  if (kind_ != kMotionJumper || !jumper_->IsCustom()) return;
  // Null unless the tune asks for a relaunch with the mover's own velocity.
  jumper_->ResumeJump(tune_.m_jumpTune.m_relaunchWithVelocity != 0 ? &velocity_ : nullptr);
}

// jump_ is kept in the space's frame and converted here. With a non-null `out` the jumper must
// exist.
void MoverImpl::FillJumpInfo(JumpInfo* out) const {
  if (out == nullptr) return;
  *out = JumpInfo{};
  out->link = jump_.link;
  out->linkPointer = jump_.linkPointer;
  out->takeOff = space_->LocalToWorld(jump_.takeOff);
  out->landing = space_->LocalToWorld(jump_.landing);
  out->takeOffArea = jump_.takeOffArea;
  out->landingArea = jump_.landingArea;
  out->custom = jumper_->IsCustom() ? 1 : 0;
}

bool MoverImpl::GetJumpInfo(JumpInfo* out, float* timeLeft) {
  const MiddlewareLock lock;
  if (lost_ || jumper_ == nullptr) return false;
  FillJumpInfo(out);
  if (timeLeft != nullptr) *timeLeft = jumper_->GetTimeLeft();
  return true;
}

bool MoverImpl::IsJumpWaiting(JumpInfo* out) {
  const MiddlewareLock lock;
  if (lost_ || jumper_ == nullptr || !jumper_->IsWaiting()) return false;
  FillJumpInfo(out);
  return true;
}

void MoverImpl::RefreshCornerAfterLanding() {
  if (!afterLanding_.dirty) return;
  // Cleared before the search, so a search that finds nothing is not repeated for this jump.
  afterLanding_.dirty = false;
  const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
  if (half == nullptr || half->twin == nullptr || path_ == nullptr || stretchEnd_.index >= path_->GetCount()) return;
  // The stretch the walker will be handed at the landing, and its first corner as seen from
  // the middle of the far edge.
  const PathCursor landed{path_, stretchEnd_.index};
  LinkSegment segment{goalPoint_, goalPoint_};
  PathCursor end = landed;
  HalfLink* further = nullptr;
  FindLinkStep(jump_.landing, landed, goalPoint_, PlannerFilterOf(tune_), &segment, &end, &further);
  const Vec3 farMiddle = (half->twin->segment[0] + half->twin->segment[1]) * 0.5f;
  CornerRecord corner;
  if (FindCorners(landed, end, farMiddle, {segment.start, segment.end}, walker::kCornerMargin * GetWorldScale(), 1, &corner) <
      1) {
    return;
  }
  // A corner without a valid area index is counted to the last area of the stretch.
  const int32_t index = corner.areaIndex >= 0 && corner.areaIndex < path_->GetCount() ? corner.areaIndex : end.index;
  afterLanding_.found = true;
  afterLanding_.position = corner.point;
  // Only a corner in the path's last area is the goal: with 5 areas, index 4 is and index 3 is
  // not.
  afterLanding_.goal = index >= path_->GetCount() - 1 ? 1 : 0;
  afterLanding_.type = further != nullptr ? kCornerLinkEntry : kCornerPlain;
  if (further != nullptr) afterLanding_.link = ResourceHandle::To(further->link);
  afterLanding_.area = AreaHandle::To(path_->GetArea(index), GetPlanner(space_));
}

// `out` needs room for the smaller of `count` and 2. A walker reports its own corners, a jumper
// its landing and then the first corner beyond it.
int32_t MoverImpl::GetWaypoints(int32_t count, MoverCorner* out) {
  const MiddlewareLock lock;
  if (count > kMostMoverCorners) count = kMostMoverCorners;
  if (count <= 0 || current_ == nullptr || lost_ || !IsPathUsable()) return 0;
  WalkerCorner corners[kMostMoverCorners];
  int32_t n = 0;
  if (walker_ != nullptr) n = walker_->GetWaypoints(count, corners);
  if (jumper_ != nullptr) n = jumper_->GetLandingWaypoint(count, corners);
  Planner* planner = GetPlanner(space_);
  ResourceHandle links[kMostMoverCorners];
  if (jumper_ != nullptr && n > 0) links[0] = jump_.link;
  if (jumper_ != nullptr && n < count && nextLink_.IsValid()) {
    RefreshCornerAfterLanding();
    if (afterLanding_.found) {
      corners[n] = WalkerCorner{};
      corners[n].point = afterLanding_.position;
      corners[n].goal = afterLanding_.goal;
      corners[n].type = afterLanding_.type;
      corners[n].first = afterLanding_.area;
      links[n] = afterLanding_.link;
      ++n;
    }
  }
  // The walker takes the end of its stretch for a goal. Where a link follows, that corner becomes
  // the link's entry, and the landing is added if there is room: for a count of 2, one goal corner
  // becomes entry and landing.
  if (walker_ != nullptr && n > 0 && !StretchEndsAtGoal() && corners[n - 1].goal != 0) {
    corners[n - 1].goal = 0;
    corners[n - 1].type = kCornerLinkEntry;
    links[n - 1] = nextLink_;
    const auto* half = static_cast<const HalfLink*>(nextHalfLink_.Resolve());
    if (n < count && half != nullptr && half->twin != nullptr) {
      corners[n] = WalkerCorner{};
      corners[n].point = LandingPointFrom(corners[n - 1].point);
      corners[n].type = kCornerLinkLanding;
      corners[n].first = AreaHandle::To(half->twin->area, planner);
      links[n] = nextLink_;
      ++n;
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    // A link corner whose link handle is not valid is reported as plain, so type and link agree.
    if (corners[i].type != kCornerPlain && !links[i].IsValid()) corners[i].type = kCornerPlain;
    out[i].position = space_->LocalToWorld(corners[i].point);
    out[i].goal = corners[i].goal;
    out[i].type = corners[i].type;
    out[i].link = corners[i].type != kCornerPlain ? links[i] : ResourceHandle();
    out[i].area = corners[i].first;
  }
  return n;
}

// A jump is ended here whatever the request; the rest concerns a walker serving a halt or a goto.
void MoverImpl::AdvanceGoals() {
  if (kind_ == kMotionJumper) {
    if (jumper_->HasLanded()) EndJump();
    return;
  }
  // A walker no request sent is driven from outside.
  if (kind_ != kMotionWalker || request_.kind == kRequestNone) return;
  if (request_.kind == kRequestHalt) {
    if (walker_->IsDone()) {
      DeletePath();
      DropNextLink();
      SwitchToIdle();
    }
    return;
  }
  if (path_ != nullptr && !IsPathUsable()) {
    Plan(requestedGoal_, goalOptions_, true);
    // Planning may have replaced the walker, which the code below relies on.
    if (kind_ != kMotionWalker) return;
  }
  if (path_ == nullptr || StretchEndsAtGoal()) {
    if (walker_->IsDone()) {
      DeletePath();
      SwitchToIdle();
    }
    return;
  }
  if (!nextLink_.IsValid()) return;
  const LinkBase* link = LinkOfHandle(nextLink_);
  const bool waiting = link != nullptr && link->params.m_type == kHeldJumpKind;
  // The turn spans several steps. While the flag is set ApproachStatus is not asked, and the jump
  // starts once the walker has halted.
  if ((flags_ & kTurningToLinkFlag) != 0) {
    if (walker_->IsHalted()) {
      ClearFlag(kTurningToLinkFlag);
      StartLinkJump(waiting);
    }
    return;
  }
  switch (ApproachStatus()) {
    case kApproachTurnFirst:
      flags_ |= kTurningToLinkFlag;
      walker_->Halt({0, 0});
      break;
    case kApproachTakeFree:
    case kApproachTakeAligned:
      StartLinkJump(waiting);
      break;
    // The walker is left as it is and asked again next step, so a full link is taken once it has
    // room.
    case kApproachWait:
    case kApproachNothing:
      break;
  }
}

}  // namespace bfx
