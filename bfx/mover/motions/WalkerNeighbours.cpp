// The walker's neighbour terms: gathering its repulsor's neighbours into the unfolded plane,
// repulsion with side-steps, flock cohesion, caution behind neighbours, predictive avoidance of the
// most imminent collision with a pass side both walkers agree on, the stop short of a goal a
// neighbour blocks, the stuck watch's blocker, and velocity obstacles.
#include <cfloat>
#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/AvoidanceBuffers.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/debug/LogDevice.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

/// Movers on surfaces facing each other more than this apart ignore each other.
constexpr float kOppositeSurfaceDot = -0.707f;
/// Damping of the repulsion, per root of its stiffness.
constexpr float kRepulsionDamping = 0.7f;
/// A side-step is taken against a neighbour the walker heads into more than this ...
constexpr float kHeadingIntoDot = -0.3f;
/// ... that moves its way slower than this share of the top speed ...
constexpr float kSlowNeighbourShare = 0.5f;
/// ... aiming along its velocity when faster than this share of the top speed; and the side-step is
/// this share of the repulsion.
constexpr float kSideStepShare = 0.7f;
/// Neighbours count for caution within this many of the combined body radii.
constexpr float kCautionRadii = 2.0f;
/// Predictive avoidance looks this many seconds ahead ...
constexpr float kContactHorizon = 3.0f;
/// ... at contact with this share of the combined clearance ...
constexpr float kContactShare = 0.99f;
/// ... and pushes with this many path accelerations.
constexpr float kAvoidanceGain = 3.0f;
/// Headings closer than this dot product are head-on, farther than its negation the same way.
constexpr float kHeadOnDot = -0.7f;
constexpr float kSameWayDot = 0.7f;
/// A neighbour off the line by less than this share of its clearance has its pass side followed.
constexpr float kPassSideShare = 0.1f;
/// A neighbour on a corner within this share of its body radius stands on it.
constexpr float kOnCornerShare = 0.5f;
/// A goal blocker slower than this share of the walker's speed, or met this squarely, stops it.
constexpr float kBlockerSpeedShare = 0.25f;
constexpr float kBlockerSquareDot = 0.7f;
/// A neighbour within its clearance and this many of the walker's blocks the way when stuck.
constexpr float kBlockerClearances = 1.5f;
/// Velocity obstacles: the narrowest gap taken, the margin kept from blocked headings, the angle
/// within which the push grows to full.
constexpr float kNarrowestGap = 0.5235988f;
constexpr float kGapMargin = 0.2617994f;
constexpr float kFullPushAngle = 0.08726647f;

/// Pass sides: the first steers to the walker's left, the second to its right.
constexpr int32_t kPassSideLeft = 1;
constexpr int32_t kPassSideRight = 2;

float FlatLength(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
/// Turned 90 degrees counter-clockwise in the plane.
Vec3 TurnedLeft(const Vec3& v) { return {-v.y, v.x, 0.0f}; }
// Positive when b points counter-clockwise of a: a = (1, 0) and b = (0, 1) give 1, and swapping
// them gives -1. Repulsion reads the sign to choose its side-step.
float PlanarCross(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }

// The neighbour's part of the pair's combined bulk, so the lighter walker gives way more. Against
// a neighbour of 80 a walker of 40 takes 80 / 120, two thirds of the push; with the bulks swapped
// it takes one third.
float BulkShare(const NeighbourRecord& n, float own) {
  const float bulk = n.source->GetWeight();
  return bulk / (bulk + own);
}

// Grows linearly from nothing at the rim to full strength at one width deep, then stays level.
// With strength 10 and width 0.4, a penetration of 0.1 gives 2.5. A width of zero goes straight to
// full strength without dividing.
float Ramp(float penetration, float strength, float width) {
  if (penetration <= 0.0f) return 0.0f;
  return penetration < width ? strength * penetration / width : strength;
}

}  // namespace

// The radius of the walker's whole personal circle: body plus both pads. The neighbour terms add
// it to the neighbour's own clearance, so contact there means that the outer rims touch, not the
// bodies.
float WalkerImpl::Clearance() const {
  const MoverTune& tune = *motion_->tune;
  return tune.m_radius + tune.m_outerPad + tune.m_innerPad;
}

// Rebuilds the neighbour list in the walker's local frame, which the other terms here share; it
// has to run before them, and again once the corridor or the walker's window index changes,
// because the stored positions belong to the frame of that moment.
void WalkerImpl::GatherNeighbours() {
  neighbours_.Clear();
  // Taken before the early return, so that the step velocity is fresh even for a walker without a
  // repulsor. Repulsion and PredictiveAvoidance read this measured velocity, while the caution and
  // stop checks use velocity_.
  stepVelocity_ = ActualVelocity();
  RepulsorImpl* own = motion_->repulsor;
  if (own == nullptr) return;
  sources_.Clear();
  own->GetNeighbours(&sources_, true);
  // Makes room for the case where no source is filtered out, so the pushes in the loop need not
  // grow the array one by one.
  if (neighbours_.Capacity() < sources_.Count()) neighbours_.Grow(sources_.Count());
  const MoverTune& tune = *motion_->tune;
  const Vec3 p = LocalPosition();
  for (RepulsorImpl* source : sources_) {
    int32_t frame = -1;
    auto* area = static_cast<Area*>(source->GetArea().GetArea());
    if (corridor_ != nullptr && area != nullptr) {
      const Path& window = corridor_->GetWindow();
      // Looks for the neighbour's area in the unfolded window and stops at the first match. A
      // frame of -1 means that it stands outside the window, or that there is no corridor.
      for (int32_t i = 0; i < window.GetCount() && frame < 0; ++i) {
        if (window.GetArea(i) == area) frame = i;
      }
    }
    const RepulsorShape& shape = source->GetShape();
    // The owner may be cast to a mover only when its kind says so; other owners leave this null
    // and get flock group 0, which FlockCohesion treats as no group.
    MoverImpl* mover =
        source->GetOwnerKind() == kRepulsorOwnerMover ? static_cast<MoverImpl*>(source->GetOwner()) : nullptr;
    NeighbourRecord record{};
    // A neighbour in the window is unfolded with its own area's transform, so distances to it
    // follow the route around bends between surfaces. One outside is unfolded as if it stood on
    // the walker's own plane, which is why it must pass the extra tests below.
    const int32_t index = frame >= 0 ? frame : WindowIndex();
    if (corridor_ != nullptr) {
      record.position = TransformPoint(source->GetPosition(), corridor_->AreaToUnfolded(index));
      record.velocity = TransformDirection(source->GetVelocity(), corridor_->AreaToUnfolded(index));
    } else {
      record.position = source->GetPosition();
      record.velocity = source->GetVelocity();
    }
    record.radius[0] = shape.r0;
    record.radius[1] = shape.r1;
    record.radius[2] = shape.r2;
    record.source = source;
    record.flockGroup = mover != nullptr ? mover->GetMotionState().flockGroup : 0;
    record.repulsionClass = source->GetTag();
    if (frame < 0) {
      // Off the window, a neighbour on another floor can look close in the plane, so it counts
      // only if its height differs by less than the combined clearance. The negated comparison
      // also drops a height that is not a number.
      if (!(std::fabs(record.position.z - p.z) < record.Clearance() + Clearance())) continue;
      // The opposite-side test needs a surface normal, which is read from movers only; other
      // repulsor owners pass it.
      if (tune.m_ignoreOppositeSurface != 0 && mover != nullptr &&
          Dot(mover->GetMotionState().surfer.GetNormal(), motion_->surfer.GetNormal()) < kOppositeSurfaceDot) {
        continue;
      }
    }
    neighbours_.Push(record);
  }
}

void WalkerImpl::EmptyNeighbours() { neighbours_.Clear(); }

// Sums a spring-and-damper push away from each overlapping neighbour: a base, a soft ramp through
// the outer pad, a hard ramp further in and damping on the closing speed. If allowed, it also
// writes a sideways push through sideStep, which is zeroed first so that the caller reads zero
// when no neighbour earns one.
Vec3 WalkerImpl::Repulsion(bool sideStepAllowed, Vec3* sideStep) const {
  const MoverTune& tune = *motion_->tune;
  const Vec3 p = LocalPosition();
  const Vec3 v = ToLocalDirection(stepVelocity_);
  const float vmax = MaxSpeed();
  const float base = tune.m_pushProfile[0];
  const float soft = tune.m_pushProfile[1];
  const float hard = tune.m_pushProfile[2];
  Vec3 sum{};
  float strongest = 0.0f;
  if (sideStep != nullptr) *sideStep = {};
  for (const NeighbourRecord& n : neighbours_) {
    const Vec3 apart = walker::Planar(p - n.position);
    const float d = FlatLength(apart);
    const float combined = Clearance() + n.Clearance();
    // Two walkers on exactly the same spot have no direction to be pushed in, so a distance of
    // zero is skipped, as is a neighbour that doesn't overlap.
    if (!(d > 0.0f) || d >= combined) continue;
    // The distance at which both outer pads are used up and the hard ramp begins. With a combined
    // clearance of 1.6 and outer pads of 0.3 each it is 1.0.
    const float hardRadius = combined - (n.radius[1] + tune.m_outerPad);
    // The soft ramp is as wide as the walker's own outer pad only, so with equal pads it reaches
    // full strength halfway to the hard radius and stays there.
    const float softPart = Ramp(combined - d, soft, tune.m_outerPad);
    const float hardPart = Ramp(hardRadius - d, hard, tune.m_innerPad);
    const Vec3 u = apart * (1.0f / d);
    // The slope of the ramp that applies at this distance. The damping scales with its root, as
    // for a spring, so the stiffer inner zone is damped more strongly.
    const float stiffness = d > hardRadius ? soft / tune.m_outerPad : hard / tune.m_innerPad;
    // The direction u points from the neighbour to the walker, so the dot product is positive
    // while the two close in, which adds to the push, and negative while they part, which weakens
    // it and can even turn it into a pull.
    const float damping = kRepulsionDamping * std::sqrt(stiffness) * Dot(walker::Planar(n.velocity - v), u);
    const float m = (base + softPart + hardPart + damping) * BulkShare(n, tune.bulk);
    sum = (sum + u * m) * n.source->GetFactor();
    // Only a neighbour that pushes harder than the last one to earn a side-step may replace it.
    // The value of strongest is raised after the checks below, so a neighbour that fails them
    // doesn't shut out a weaker one.
    if (!sideStepAllowed || sideStep == nullptr || !(m > strongest)) continue;
    // Below half the top speed the velocity says little about where the walker wants to go, so the
    // direction to the target stands in for it.
    const Vec3 reference = FlatLength(v) > kSlowNeighbourShare * vmax ? Vec3Normalize(walker::Planar(v))
                                                                      : Vec3Normalize(walker::Planar(target_ - p));
    if (!(Dot(reference, u) < kHeadingIntoDot) || !(Dot(n.velocity, reference) < kSlowNeighbourShare * vmax)) continue;
    // Picks the side that leads away from the neighbour. Heading along (1, 0) with the neighbour
    // ahead and slightly left, apart is about (-1, -0.1), the cross product is 0.1 and the flip
    // stays 1; u turned left is then about (0.1, -1), to the walker's right.
    const float flip = PlanarCross(apart, reference) < 0.0f ? -1.0f : 1.0f;
    *sideStep = TurnedLeft(u) * (flip * kSideStepShare * Vec3Length(sum));
    strongest = m;
  }
  return sum;
}

// Averages a pull toward each flock mate in range that grows with distance, so close mates hardly
// attract and crowding is left to the repulsion. With a radius of 10 and an acceleration of 2, a
// mate 5 away pulls with 1.
Vec3 WalkerImpl::FlockCohesion() const {
  const MoverTune& tune = *motion_->tune;
  const int32_t group = motion_->flockGroup;
  if (group == 0 || neighbours_.Count() == 0 || !(tune.m_flockRadius > 0.0f)) return {};
  const Vec3 p = LocalPosition();
  Vec3 sum{};
  int32_t mates = 0;
  for (const NeighbourRecord& n : neighbours_) {
    if (n.flockGroup != group) continue;
    const Vec3 toMate = n.position - p;
    const float d = Vec3Length(toMate);
    if (!(d > 0.0f) || d >= tune.m_flockRadius) continue;
    // Dividing by d turns toMate into a unit vector; the zero distance that would break this was
    // skipped above.
    sum = sum + toMate * (Clamp(d / tune.m_flockRadius, 0.0f, 1.0f) * tune.m_flockAcc / d);
    ++mates;
  }
  // The mean keeps the pull within the flock acceleration however many mates there are.
  return mates > 0 ? sum * (1.0f / static_cast<float>(mates)) : Vec3{};
}

// Slows the walker when a neighbour ahead lies close to the path it would cover while braking. It
// only sets the slower factor, the distance and the flag; when nobody counts it returns without
// resetting them.
void WalkerImpl::CautionForNeighbours() {
  const MoverTune& tune = *motion_->tune;
  if (neighbours_.Count() == 0 || tune.m_cautionSpeedX == 1.0f) return;
  const Vec3 p = LocalPosition();
  const Vec3 v = ToLocalDirection(velocity_);
  const float s = Vec3Length(velocity_);
  // Braking distance from speed s at constant deceleration: at 2 with an acceleration of 4 it is 4
  // * 0.5 / 4 = 0.5.
  const float stopping = s * s * 0.5f / tune.m_startStopAcc;
  const Vec3 forward = ToLocalDirection(motion_->facing.GetHeadingVector());
  const float speed = Vec3Length(v);
  // A time in seconds: how long the walker takes to cover its braking distance at the present
  // speed, at most one. A speed of 2 and a distance of 0.5 give 0.25. A standing walker gets 1,
  // which also avoids dividing by zero.
  const float k = speed > stopping ? stopping / speed : 1.0f;
  bool counts = false;
  for (const NeighbourRecord& n : neighbours_) {
    if (!(Dot(forward, n.position - p) > 0.0f)) continue;
    // Uses the velocity relative to the neighbour, so the neighbour can be treated as standing
    // still. One that walks ahead at the same speed leaves the segment a point, and then only its
    // present distance matters.
    const Vec3 end = p + (v - n.velocity) * k;
    counts = counts || PointSegmentDistance(p, end, n.position) < kCautionRadii * (n.radius[0] + tune.m_radius);
  }
  if (!counts) return;
  motion_->walkingSpeedFactor = tune.m_cautionSpeedX;
  cautionDistance_ = stopping;
  scratch_.cautious = 1;
}

// Finds the neighbour that will touch the walker first within the horizon and steers sideways for
// that one alone. The sideways choice depends on whether the two meet head-on, travel the same way
// or cross. In the head-on case it also publishes the chosen side on the walker's repulsor, for
// the other walker to read.
Vec3 WalkerImpl::PredictiveAvoidance() {
  const MoverTune& tune = *motion_->tune;
  const Vec3 p = LocalPosition();
  const Vec3 v = walker::Planar(ToLocalDirection(stepVelocity_));
  const float toCorner = FlatLength(nextCorner_ - p);
  const NeighbourRecord* candidate = nullptr;
  float soonest = kContactHorizon;
  for (const NeighbourRecord& n : neighbours_) {
    const Vec3 w = walker::Planar(n.velocity) - v;
    const float relative = FlatLength(w);
    // Without relative motion the gap never closes, and the division below would fail.
    if (!(relative > 0.0f)) continue;
    const float clearance = n.Clearance();
    const float fromCorner = FlatLength(n.position - nextCorner_);
    // Skips a neighbour whose whole circle fits inside the desired stop distance around the next
    // corner, since the walker may stop before reaching it.
    if (clearance < options_.m_desiredStopDist && fromCorner + clearance <= options_.m_desiredStopDist) continue;
    const float combined = Clearance() + clearance;
    const float distance = FlatLength(n.position - p);
    // Neighbours that already overlap are left to Repulsion, and those beyond the next corner
    // don't matter yet because the walker turns there. One standing on the corner can't be passed
    // on the way to it.
    if (distance < combined || distance > toCorner || fromCorner < kOnCornerShare * n.radius[0]) continue;
    // The walker is held still and the neighbour travels along the relative velocity, so one ray
    // against one circle finds the contact. The slightly smaller circle keeps a neighbour that
    // just touches outside it at the start.
    const float entry = RayCircleEntry2D(n.position, w * (1.0f / relative), p, kContactShare * combined);
    if (entry == FLT_MAX) continue;
    // Distance over closing speed: 3 units at a speed of 2 make contact in 1.5 seconds.
    const float time = entry / relative;
    if (time >= 0.0f && time < soonest) {
      soonest = time;
      candidate = &n;
    }
  }
  if (candidate == nullptr) return {};
  const NeighbourRecord& n = *candidate;
  const Vec3 vn = walker::Planar(n.velocity);
  const Vec3 direction = Vec3Normalize(v);
  const Vec3 left = TurnedLeft(direction);
  const Vec3 neighbourDirection = Vec3Normalize(vn);
  // Where the neighbour will be at contact, seen from where the walker is now; its leftward part
  // tells on which side the neighbour will lie.
  const Vec3 r = walker::Planar(n.position + vn * soonest - p);
  const float along = Dot(direction, neighbourDirection);
  Vec3 steer{};
  // A standing neighbour has no heading to compare, so it is handled like an oncoming one.
  if (along < kHeadOnDot || walker::IsZero(vn)) {
    const float offset = Dot(left, r);
    const int32_t theirs = n.source->GetPassSide();
    int32_t side = offset > 0.0f ? kPassSideRight : kPassSideLeft;
    // Almost dead ahead, the sign of the offset is unreliable and the two could dodge into each
    // other. Copying the neighbour's side settles it: if both steer to their own left while facing
    // each other, they move apart. A side of 0 means that none is set.
    if (std::fabs(offset / n.Clearance()) < kPassSideShare && theirs != 0) side = theirs;
    if (motion_->repulsor != nullptr) motion_->repulsor->SetPassSide(side);
    steer = side == kPassSideLeft ? left : left * -1.0f;
  } else if (along > kSameWayDot) {
    const Vec3 theirLeft = TurnedLeft(neighbourDirection);
    const Vec3 ahead = walker::Planar(p + v * soonest - n.position);
    // Compares how far left the walker will be of the neighbour with how far left the neighbour
    // will be of the walker, and steers to the side where the walker already has the lead.
    steer = Dot(theirLeft, ahead) < Dot(left, r) ? left * -1.0f : left;
  } else if (n.source->GetWeight() > tune.bulk || FlatLength(vn) >= FlatLength(v)) {
    steer = Dot(left, vn) > 0.0f ? left * -1.0f : left;
  }
  return steer * (kAvoidanceGain * tune.m_pathAcc * BulkShare(n, tune.bulk));
}

// True when a neighbour blocks the final leg nearer than the walker can brake. This applies only
// within the allowed stop distance of the target, so a blocker far from the goal doesn't end the
// walk.
bool WalkerImpl::StopForNeighbour(bool finalLeg) const {
  if (!finalLeg || options_.m_skipNeighbourStop != 0) return false;
  const Vec3 p = LocalPosition();
  if (!(Vec3Length(target_ - p) < options_.m_allowedToStopDist)) return false;
  const Vec3 v = ToLocalDirection(velocity_);
  const float speed = Vec3Length(v);
  const float stopping = speed * speed / (2.0f * motion_->tune->m_startStopAcc);
  const Vec3 e = Vec3Normalize(walker::Planar(v));
  float best = FLT_MAX;
  for (const NeighbourRecord& n : neighbours_) {
    // Drops neighbours behind the walker by comparing positions along its direction of travel.
    if (!(Dot(e, n.position) > Dot(e, p))) continue;
    const float hit = RayCircleEntry2D(p, e, n.position, n.Clearance() + Clearance());
    if (hit == FLT_MAX || !(hit < best)) continue;
    const Vec3 toCentre = Vec3Normalize(walker::Planar(n.position - (p + e * hit)));
    // A neighbour stops the walker if it is slow or if the line of travel runs nearly through its
    // centre. A fast one that would only be grazed doesn't change best, so a blocker behind it can
    // still count.
    if (Vec3Length(n.velocity) < kBlockerSpeedShare * speed || Dot(toCentre, e) > kBlockerSquareDot) best = hit;
  }
  return best < stopping;
}

// Looks at the half-plane toward the target, not at a narrow lane. With both clearances at 0.5, a
// neighbour nearer than 0.5 + 0.75 = 1.25 counts.
bool WalkerImpl::BlockerAhead() const {
  const Vec3 p = LocalPosition();
  const Vec3 toTarget = walker::Planar(target_ - p);
  for (const NeighbourRecord& n : neighbours_) {
    const Vec3 toNeighbour = walker::Planar(n.position - p);
    if (Dot(toNeighbour, toTarget) > 0.0f &&
        FlatLength(toNeighbour) < n.Clearance() + kBlockerClearances * Clearance()) {
      return true;
    }
  }
  return false;
}

// Copies at most capacity samples into the two parallel arrays and returns how many it wrote.
// ComputeVelocityObstacles clears the samples on each call and hands them only to its debug check,
// so with that off this returns 0.
int32_t WalkerImpl::GetSampledHeadings(int32_t capacity, float* angles, uint8_t* free) const {
  if (avoidance_ == nullptr) return 0;
  int32_t n = 0;
  for (const HeadingSample& quill : avoidance_->quills) {
    if (n == capacity) break;
    angles[n] = quill.angle;
    free[n] = quill.free;
    ++n;
  }
  return n;
}

// Turns the gathered neighbours into blocked sectors of heading for VelocityObstacleSteering, so
// GatherNeighbours has to run first. The buffers are allocated on first use and kept until
// FreeAvoidanceData.
void WalkerImpl::ComputeVelocityObstacles() {
  if (avoidance_ == nullptr) avoidance_ = new (kCategoryMover) AvoidanceBuffers();
  avoidance_->quills.Clear();
  avoidance_->obstacles.Clear();
  for (const NeighbourRecord& n : neighbours_) {
    MoverImpl* mover =
        n.source->GetOwnerKind() == kRepulsorOwnerMover ? static_cast<MoverImpl*>(n.source->GetOwner()) : nullptr;
    // Movers are identified by their own id, other repulsors by their serial number.
    const int32_t id = mover != nullptr ? static_cast<int32_t>(mover->GetId()) : n.source->GetSerial();
    avoidance_->obstacles.Push({{n.position, n.velocity, n.Clearance()}, id});
  }
  const AgentState self{LocalPosition(), ToLocalDirection(velocity_), Clearance()};
  const Vec3 up{0.0f, 0.0f, 1.0f};
  const Vec3 forward = ToLocalDirection(motion_->facing.GetHeadingVector());
  const float horizon = motion_->repulsor != nullptr ? motion_->repulsor->GetReach() : 0.0f;
  ComputeAvoidanceSectors(self, up, forward, avoidance_->obstacles.begin(), avoidance_->obstacles.Count(),
                          &avoidance_->sectors, &avoidance_->sectorDetails, horizon);
  // A debug cross-check of the sectors against sampled headings; a true result means that they
  // disagree and is logged without changing the sectors.
  if (g_performRvoHedgehogTest && state_ != kDecelToStop &&
      CheckAvoidanceSectors(self, up, walker::Planar(forward), avoidance_->obstacles.begin(),
                            avoidance_->obstacles.Count(), avoidance_->sectors, &avoidance_->quills,
                            &avoidance_->quillDetails)) {
    LogMessage("Error: RVO-hedgehog mismatch when calculating RVOs for mover ID=%d\n",
               static_cast<int32_t>(motion_->moverId));
  }
  // The obstacles serve only the two calls above; the sectors stay for the steering.
  avoidance_->obstacles.Clear();
}

void WalkerImpl::FreeAvoidanceData() {
  delete avoidance_;
  // A null pointer makes the steering and the sample query return nothing, and lets the next
  // computation allocate anew.
  avoidance_ = nullptr;
}

// Steers toward the free heading closest to straight ahead, where angle 0 is the facing and
// positive angles lie to the left. It reads the sectors in ascending order of angle. If straight
// ahead is free, or no gap is wide enough, heading stays 0 and so does the push.
Vec3 WalkerImpl::VelocityObstacleSteering() const {
  if (avoidance_ == nullptr) return {};
  const int32_t count = avoidance_->sectors.Count();
  if (count == 0) return {};
  float best = kHalfTurn * 2.0f;
  float heading = 0.0f;
  const auto consider = [&](float low, float high) {
    if (low > high) return;
    // The angle in the gap nearest to 0: a gap from 0.4 to 0.9 gives 0.4, one from -0.9 to -0.4
    // gives -0.4, and one that spans 0 gives 0.
    const float nearest = low > 0.0f ? low : (high < 0.0f ? high : 0.0f);
    if (std::fabs(nearest) < best) {
      best = std::fabs(nearest);
      heading = nearest;
    }
  };
  // A last sector that runs past the half turn comes in again at the negative end, so the first
  // gap starts where that sector ends, one full turn lower. Otherwise the gap starts at the minus
  // half turn.
  const float wrapped =
      avoidance_->sectors[count - 1].upper > kHalfTurn ? avoidance_->sectors[count - 1].upper - kFullTurn : -kHalfTurn;
  // The margin is kept only from the edges of blocked sectors. The half-turn seam is no obstacle,
  // so it gets none.
  consider(wrapped + (wrapped > -kHalfTurn ? kGapMargin : 0.0f), avoidance_->sectors[0].lower - kGapMargin);
  for (int32_t i = 0; i + 1 < count; ++i) {
    const float low = avoidance_->sectors[i].upper;
    const float high = avoidance_->sectors[i + 1].lower;
    // The narrowest gap is twice the margin, so a gap that just qualifies shrinks to about one
    // heading in its middle.
    if (high - low >= kNarrowestGap) consider(low + kGapMargin, high - kGapMargin);
  }
  if (avoidance_->sectors[count - 1].upper < kHalfTurn)
    consider(avoidance_->sectors[count - 1].upper + kGapMargin, kHalfTurn);
  const float gain = kAvoidanceGain * motion_->tune->m_pathAcc;
  // The push grows linearly for small angles, so the walker doesn't jitter between full left and
  // full right around a heading of 0. At half the full-push angle it is half the gain.
  const float magnitude =
      std::fabs(heading) < kFullPushAngle ? gain * heading / kFullPushAngle : (heading > 0.0f ? gain : -gain);
  const Vec3 forward = Vec3Normalize(walker::Planar(ToLocalDirection(motion_->facing.GetHeadingVector())));
  // Up crossed with forward points to the left, so a positive magnitude turns the walker left.
  return Cross(Vec3{0.0f, 0.0f, 1.0f}, forward) * magnitude;
}

}  // namespace bfx
