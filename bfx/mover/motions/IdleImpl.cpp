/*
 * Runs a mover that stands still, gives way to neighbours and later walks back to its home. Each
 * Update shares disturbance times with touching neighbours, advances the state (resting,
 * displaced, returning), and then either drifts under pushes and braking or steps an inner walker
 * along a planned path home. While that walker exists the surface hooks and velocity queries go to
 * it, otherwise they act on the idle's own velocity. With a leash radius of zero only the facing
 * and the ground probe are stepped.
 */
#include "bfx/mover/motions/IdleImpl.h"

#include <cmath>
#include <new>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/SurfaceFold.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {
namespace {

// The facing target of a standing motion lies this far along its forward row.
constexpr float kIdleFacingReach = 100.0f;
// After this long alive an idle takes the neighbours it overlaps as contacts ...
constexpr float kIdleContactAge = 1.0f;
// ... and refreshes them this often.
constexpr float kIdleContactRefresh = 2.0f;
// A disturbance of the cluster this recent ends a walk home.
constexpr float kIdleDisturbanceWindow = 0.25f;
// Slower than this share of the speed limit counts as resting.
constexpr float kIdleRestingSpeedShare = 0.01f;
// Pushed within this long, or younger than kIdleContactAge, the idle drifts without braking.
constexpr float kIdlePushHold = 0.1f;
constexpr float kIdleLightFriction = 0.1f;
// A contact that overlaps by no more than this share of its recorded overlap is left alone.
constexpr float kIdleContactSlack = 1.01f;
constexpr float kIdleDampingGain = 0.7f;

MoverImpl* IdleNeighbourMover(const RepulsorImpl& repulsor) {
  // The owner is cast only after its kind is checked, because repulsors may belong to something
  // other than a mover.
  return repulsor.GetOwnerKind() == kRepulsorOwnerMover ? static_cast<MoverImpl*>(repulsor.GetOwner()) : nullptr;
}

float ShapeReach(const RepulsorShape& shape) { return shape.r0 + shape.r1 + shape.r2; }

// Rises linearly from 0 to gain as x goes from 0 to end: x 0.1, end 0.2 and gain 5 give 2.5. An
// end of zero returns the full gain before the division is reached.
float PushRamp(float x, float end, float gain) {
  if (x <= 0.0f) return 0.0f;
  if (x >= end) return gain;
  return gain * x / end;
}

}  // namespace

// The surfer and the facing must be set before StartGroundProbe, which casts from the surfer's
// position along the facing's up. The push timer starts at the largest float, so the idle counts
// as not recently pushed.
IdleImpl::IdleImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state)
    : motion_(state), timeSincePush_(kMaxFloat), contacts_(kCategoryMover) {
  home_ = anchor_ = TranslationOf(transform);
  motion_->surfer.Place(home_, area);
  if (auto* standing = static_cast<Area*>(area.GetArea())) motion_->facing.SetArea(*standing);
  motion_->facing.SetHeadingFromForward({transform.m[0][0], transform.m[0][1], transform.m[0][2]});
  motion_->StartGroundProbe();
}

IdleImpl::~IdleImpl() {
  DeleteWalker();
  ReleaseContacts();
}

const MoverTune& IdleImpl::Tune() const { return *motion_->tune; }

float IdleImpl::FullRadius() const { return Tune().m_radius + Tune().m_outerPad + Tune().m_innerPad; }

void IdleImpl::FaceFree() { motion_->facing.SetMode(FacingController::kModeAutomatic); }
void IdleImpl::FaceAlongPath() { motion_->facing.SetMode(FacingController::kModeAlongVelocity); }
void IdleImpl::FacePoint(const Vec3& point) { motion_->facing.FacePoint(point); }
void IdleImpl::FaceDirection(const Vec3& direction) { motion_->facing.FaceDirection(direction); }

Vec3 IdleImpl::GetPosition() const { return motion_->GetReportedPosition(); }

Matrix4 IdleImpl::GetTransform() const { return motion_->TransformAt(GetPosition()); }

void IdleImpl::SetTransform(const Matrix4& transform, const Vec3& velocity, const AreaHandle&) {
  // EndReturn overwrites the anchor and clears the velocity, so it has to come before the
  // assignments below.
  if (state_ != kResting) EndReturn();
  home_ = anchor_ = TranslationOf(transform);
  velocity_ = velocity;
}

bool IdleImpl::AcceptsSurface(Area* area) {
  if (walker_ != nullptr) return walker_->AcceptsSurface(area);
  return IsPassable(*area, PlannerFilterOf(Tune()));
}

void IdleImpl::OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                                const Vec3& edgeAxis) {
  if (walker_ != nullptr) {
    walker_->OnSurfaceChanged(oldPosition, oldArea, newPosition, newArea, edgeAxis);
    return;
  }
  motion_->facing.OnSurfaceChanged(*oldArea, *newArea, edgeAxis);
  // The surfer's jump from old to new position is taken out of the offset, so the reported
  // position does not jump with it.
  if (motion_->groundProbe != nullptr) motion_->groundProbe->Shift(oldPosition, newPosition);
  velocity_ = FoldAcrossEdge(velocity_, oldArea->GetNormal(), newArea->GetNormal(), edgeAxis);
}

void IdleImpl::OnBlocked(const Vec3& normal) {
  // The walk home slides along walls as any walk does.
  if (walker_ != nullptr) {
    walker_->OnBlocked(normal);
    return;
  }
  const float into = Dot(velocity_, normal);
  // Only the part heading into the wall goes: velocity (3, 1, 0) against normal (1, 0, 0) leaves
  // (0, 1, 0), and motion away from the wall is kept.
  if (into > 0.0f) velocity_ = velocity_ - normal * into;
}

void IdleImpl::OnCornerBlocked(const Vec3& first, const Vec3& second) {
  if (walker_ != nullptr) walker_->OnCornerBlocked(first, second);
}

Vec3 IdleImpl::GetVelocity() const { return walker_ != nullptr ? walker_->GetVelocity() : velocity_; }

void IdleImpl::SetDrivenVelocity(const Vec3& velocity) {
  if (walker_ != nullptr) {
    walker_->SetDrivenVelocity(velocity);
  } else {
    drivenVelocity_ = velocity;
  }
}

bool IdleImpl::GetSteering(SteeringRecord* out) const {
  if (walker_ != nullptr) return walker_->GetSteering(out);
  return motion_->mover->TurnInPlace(out, velocity_);
}

// An idle with a leash can be pushed around, so it reports itself as free; without one the
// caller's word stays as given.
void IdleImpl::GetAvoidanceClass(int32_t* motion) const {
  if (walker_ != nullptr) {
    walker_->GetAvoidanceClass(motion);
  } else if (Tune().m_idleLeashRadius > 0.0f) {
    *motion = kRepulsorFree;
  }
}

bool IdleImpl::GetHome(Vec3* out) const {
  *out = motion_->space->LocalToWorld(home_);
  return true;
}

// Drops the part along the surface normal, so that height added by the ground probe does not count
// as distance from the anchor or home.
Vec3 IdleImpl::FlatOffset(const Vec3& offset) const {
  const Vec3& normal = motion_->surfer.GetNormal();
  return offset - normal * Dot(offset, normal);
}

void IdleImpl::Update(float dt) {
  if (Tune().m_idleLeashRadius == 0.0f) {
    FacingStep(dt);
    return;
  }
  // The shared time must be current before StepState, which ends a walk home on a recent
  // disturbance.
  ShareClusterTime();
  StepState();
  restTime_ += dt;
  age_ += dt;
  contactTimer_ += dt;
  if (age_ > kIdleContactAge && !contactsTaken_) {
    TakeContacts();
    contactsTaken_ = true;
  }
  if (contactTimer_ > kIdleContactRefresh) {
    RefreshContacts();
    contactTimer_ = 0.0f;
  }
  if (state_ == kReturning) {
    // A path home that cannot be planned again ends the return where the idle stands; it
    // plans anew once it has rested.
    if ((pathHome_ == nullptr || !pathHome_->IsValid() || walker_->IsPathStale()) && !PlanPathHome()) {
      EndReturn();
      // EndReturn leaves the state at resting, so displaced is set after it. The cleared rest time
      // makes the idle wait out the whole return delay before it plans again.
      state_ = kDisplaced;
      restTime_ = 0.0f;
      Drift(dt);
      return;
    }
    walker_->Think(dt);
    walker_->Update(dt);
    restTime_ = 0.0f;
    return;
  }
  Drift(dt);
  // With a speed limit of 5, any drift faster than 0.05 restarts the rest time, so the return
  // delay counts only time spent nearly still.
  if (Vec3Length(velocity_) > kIdleRestingSpeedShare * motion_->GetSpeedLimit()) restTime_ = 0.0f;
}

// Two touching idles both take the later of their times: 10 and 12 become 12 and 12. If either
// mover is not idle, both get the present time. As each idle does this in its own update, a
// disturbance travels through a touching cluster from neighbour to neighbour.
void IdleImpl::ShareClusterTime() {
  RepulsorImpl* own = motion_->repulsor;
  if (own == nullptr) return;
  Array<RepulsorImpl*> neighbours(kCategoryMover);
  own->GetNeighbours(&neighbours, true);
  MoverImpl* self = motion_->mover;
  const float now = GetSimulatedTime();
  for (RepulsorImpl* neighbour : neighbours) {
    MoverImpl* other = IdleNeighbourMover(*neighbour);
    if (other == nullptr || other == self) continue;
    const float reach = FullRadius() + ShapeReach(neighbour->GetShape());
    if (Vec3Length(GetPosition() - other->GetMotion()->GetPosition()) >= reach) continue;
    MotionState& theirs = other->GetMotionState();
    const bool bothIdle = self->GetMotionKind() == kMotionIdle && other->GetMotionKind() == kMotionIdle;
    const float shared = bothIdle ? MaxFloat(motion_->disturbanceTime, theirs.disturbanceTime) : now;
    motion_->disturbanceTime = theirs.disturbanceTime = shared;
  }
}

void IdleImpl::StepState() {
  switch (state_) {
    case kResting:
      // The anchor is where the idle last settled, which need not be home. Shifts up to one full
      // radius are tolerated without a walk back.
      if (Vec3Length(FlatOffset(GetPosition() - anchor_)) > FullRadius()) {
        velocity_ = Vec3{};
        DeleteWalker();
        state_ = kDisplaced;
      }
      break;
    case kDisplaced:
      if (restTime_ > Tune().m_idleReturnDelay) {
        // A walker may be left from an earlier attempt that found no path.
        DeleteWalker();
        void* memory = AllocFromSystem(sizeof(WalkerImpl), kCategoryMover);
        // The state and the rest time stay as they are, so the next step tries again.
        if (memory == nullptr) break;
        const Matrix4 transform = GetTransform();
        walker_ = ::new (memory) WalkerImpl(motion_->surfer.GetPosition(), motion_);
        walker_->TakeOver(velocity_, {transform.m[0][0], transform.m[0][1], transform.m[0][2]});
        // PlanPathHome hands the path to walker_, so the walker must exist before this call.
        if (PlanPathHome()) state_ = kReturning;
      }
      break;
    case kReturning:
      // At time 20.0 a disturbance at 19.8 is 0.2 seconds old, under the window of 0.25, so the
      // walk ends on the spot.
      if (walker_->IsDone() || GetSimulatedTime() - motion_->disturbanceTime < kIdleDisturbanceWindow) EndReturn();
      break;
  }
}

// The idle settles where it stands: the anchor moves here while home_ is kept. An interrupted idle
// therefore rests away from home until it is displaced again, and then heads for the same home.
void IdleImpl::EndReturn() {
  velocity_ = Vec3{};
  DeleteWalker();
  anchor_ = GetPosition();
  state_ = kResting;
}

// The walker goes first because it follows the path that pathHome_ owns.
void IdleImpl::DeleteWalker() {
  delete walker_;
  walker_ = nullptr;
  delete pathHome_;
  pathHome_ = nullptr;
}

// Needs a walker. The old path is dropped up front, so every failure returns with pathHome_ null,
// which Update reads as having no path.
bool IdleImpl::PlanPathHome() {
  delete pathHome_;
  pathHome_ = nullptr;
  PlannerFilter filter = PlannerFilterOf(Tune());
  filter.linkKinds = 0;  // the way home never takes a link
  Planner* planner = GetPlanner(motion_->space);
  PlannerLayer* layer = PlannerLayerOf(*motion_->space, Tune().m_layer);
  auto* here = static_cast<Area*>(motion_->surfer.GetArea().GetArea());
  if (planner == nullptr || layer == nullptr || here == nullptr) return false;
  // Searching only the island of the current area yields a goal that can be reached from here; the
  // home point is then moved to the closest point on that area.
  Area* homeArea = planner->FindClosestAreaInIsland(home_, here, filter);
  if (homeArea == nullptr) return false;
  Vec3 home;
  ClosestPointOnArea(&home, *homeArea, home_, nullptr);
  PolylineOptions options;
  options.tryDirect = Tune().m_tryDirectPath;
  Path* found = PlanAreaPath(*layer, GetPosition(), here, home, homeArea, filter, options);
  if (found == nullptr) return false;
  // The areas are copied into a handle path that outlives the planner's result, which is deleted
  // on success and failure alike. An empty result or refused memory leaves pathHome_ null.
  void* memory = found->GetCount() > 0 ? AllocFromSystem(sizeof(AreaHandlePath), kCategoryPaths) : nullptr;
  if (memory != nullptr) pathHome_ = ::new (memory) AreaHandlePath(found->GetAreas());
  delete found;
  if (pathHome_ == nullptr) return false;
  GoalShape shape;
  shape.a = shape.b = home;
  GoalOptions options2;
  // The walker aims for the home point itself but may stop anywhere within the leash radius.
  options2.m_allowedToStopDist = Tune().m_idleLeashRadius;
  options2.m_desiredStopDist = 0.0f;
  options2.m_stopAtGoal = 1;
  options2.m_skipNeighbourStop = 0;
  options2.m_useGivenFacing = 0;
  options2.m_givenFacing = Vec3{};
  walker_->FollowPath({pathHome_, 0}, {pathHome_, pathHome_->GetCount() - 1}, shape, options2);
  return true;
}

void IdleImpl::Drift(float dt) {
  const MoverTune& tune = Tune();
  velocity_ = velocity_ + (motion_->externalAcceleration + NeighbourPush(dt)) * dt;
  const float speed = Vec3Length(velocity_);
  const Vec3 direction = Vec3Normalize(velocity_);
  // Full braking applies once 0.1 seconds have passed without a push, and also throughout the
  // first second of life, pushed or not.
  const bool settling = timeSincePush_ > kIdlePushHold || age_ < kIdleContactAge;
  Vec3 braking = settling ? direction * -tune.m_startStopAcc : Vec3{};
  const float limit = motion_->GetSpeedLimit();
  if (limit > 0.0f) {
    // With a limit of 5, a cruise acceleration of 10 and a speed of 2, a settling idle gets 4 of
    // this speed-dependent braking and a freshly pushed one 0.4. Above the limit the full share
    // applies even while pushed.
    const float k = speed > limit || settling ? 1.0f : kIdleLightFriction;
    braking = braking + direction * (-tune.m_cruiseAcc * k * speed / limit);
  }
  // Braking may at most bring the idle to a stop within this step: speed 0.5 over 0.1 seconds
  // allows 5. More would reverse the motion, and a dt of zero allows none.
  const float most = dt > 0.0f ? speed / dt : 0.0f;
  const float length = Vec3Length(braking);
  if (length > most) braking = length > kEpsilon ? braking * (most / length) : Vec3{};
  velocity_ = velocity_ + braking * dt;

  const Vec3 toHome = FlatOffset(home_ - GetPosition());
  const float homeDistance = Vec3Length(toHome);
  if (homeDistance > tune.m_idleLeashRadius) {
    const Vec3 homeward = Vec3Normalize(toHome);
    const float along = Dot(velocity_, homeward);
    // Past the leash only the part leading away from home is removed. Nothing pulls the idle back
    // here; that is left to the walk home.
    if (along < 0.0f) velocity_ = velocity_ - homeward * along;
  }
  const float cap = limit * tune.m_speedLimitScale;
  const float drift = Vec3Length(velocity_);
  // A speed limit of zero makes the cap zero and stops the drift; the epsilon test guards the
  // division.
  if (drift > cap && drift > kEpsilon) velocity_ = velocity_ * (cap / drift);

  // A client-driven mover moves at the velocity the game gave, though velocity_ is still worked
  // out and used for facing and the rest test.
  const Vec3 step = tune.m_clientMotion != 0 ? drivenVelocity_ : velocity_;
  // Move can call OnBlocked and OnSurfaceChanged, which change velocity_; step is a copy and stays
  // as it was.
  if (motion_->surfer.GetArea().IsValid()) motion_->surfer.Move(step, dt);
  FacingStep(dt);
}

bool IdleImpl::IsKnownContact(const RepulsorImpl& neighbour, float overlap) const {
  for (const Contact& contact : contacts_) {
    // An overlap recorded as 0.2 is tolerated up to 0.202; pressed deeper, the neighbour pushes
    // again.
    if (contact.repulsor->GetTarget() == &neighbour) return overlap <= kIdleContactSlack * contact.overlap;
  }
  return false;
}

// Sums an acceleration away from each overlapping neighbour that is not a known contact. Take a
// full radius of 0.6 with pads of 0.1 each, and a neighbour reaching 0.6 with r1 at 0.1. The reach
// is 1.2 and the inner reach 1.0, so at distance 0.95 the overlap of 0.25 gives the full outer
// gain and the inner ramp stands at half its gain.
Vec3 IdleImpl::NeighbourPush(float dt) {
  RepulsorImpl* own = motion_->repulsor;
  if (own == nullptr) return Vec3{};
  const MoverTune& tune = Tune();
  Array<RepulsorImpl*> neighbours(kCategoryMover);
  own->GetNeighbours(&neighbours, true);
  const Vec3 position = own->GetPosition();
  const float fullRadius = FullRadius();
  const float baseGain = tune.m_pushProfile[0];
  const float outerGain = tune.m_pushProfile[1];
  const float innerGain = tune.m_pushProfile[2];
  Vec3 push{0.0f, 0.0f, 0.0f};
  bool pushed = false;
  for (RepulsorImpl* neighbour : neighbours) {
    const RepulsorShape& shape = neighbour->GetShape();
    const Vec3 d = position - neighbour->GetPosition();
    const float dist = Vec3Length(d);
    const float reach = ShapeReach(shape) + fullRadius;
    // Coinciding centres are skipped, as they give no direction to push in and would divide by
    // zero below.
    if (!(dist > 0.0f && dist < reach)) continue;
    const float overlap = reach - dist;
    if (IsKnownContact(*neighbour, overlap)) continue;
    pushed = true;
    const float outer = PushRamp(overlap, tune.m_outerPad, outerGain);
    const float innerReach = reach - shape.r1 - tune.m_outerPad;
    const float inner = PushRamp(innerReach - dist, tune.m_innerPad, innerGain);
    const float stiffness = dist > innerReach ? outerGain / tune.m_outerPad : innerGain / tune.m_innerPad;
    const Vec3 n = d * (1.0f / dist);
    // n points from the neighbour to this idle, so the term strengthens the push while the two
    // close in and weakens it while they part, which damps bouncing.
    const float damping = kIdleDampingGain * std::sqrt(stiffness) * Dot(neighbour->GetVelocity() - velocity_, n);
    float magnitude = baseGain + outer + inner + damping;
    // The heavier side yields less: a neighbour of weight 3 against an own weight of 1 applies
    // three quarters of the push.
    magnitude *= neighbour->GetWeight() / (neighbour->GetWeight() + own->GetWeight());
    push = (push + n * magnitude) * neighbour->GetFactor();
  }
  timeSincePush_ = pushed ? 0.0f : timeSincePush_ + dt;
  return push;
}

// Overlaps that remain at this age are recorded as accepted, so neighbours standing close together
// stop pushing each other. Each entry holds a handle that must be released when the entry goes.
void IdleImpl::TakeContacts() {
  RepulsorImpl* own = motion_->repulsor;
  if (own == nullptr) return;
  Array<RepulsorImpl*> neighbours(kCategoryMover);
  own->GetNeighbours(&neighbours, true);
  for (RepulsorImpl* neighbour : neighbours) {
    const float overlap =
        ShapeReach(neighbour->GetShape()) + FullRadius() - Vec3Length(own->GetPosition() - neighbour->GetPosition());
    if (overlap > 0.0f) contacts_.Push({HandleTargetBase::GetHandle(neighbour), overlap});
  }
}

// Drops contacts whose repulsor is gone, is no longer a neighbour or has stopped overlapping; no
// new ones are added. Kept entries are packed to the front, which works in place because kept
// never passes i.
void IdleImpl::RefreshContacts() {
  RepulsorImpl* own = motion_->repulsor;
  Array<RepulsorImpl*> neighbours(kCategoryMover);
  if (own != nullptr) own->GetNeighbours(&neighbours, true);
  int32_t kept = 0;
  for (int32_t i = 0; i < contacts_.Count(); ++i) {
    Contact contact = contacts_[i];
    auto* neighbour = static_cast<RepulsorImpl*>(contact.repulsor->GetTarget());
    bool stays = false;
    if (neighbour != nullptr && own != nullptr) {
      for (RepulsorImpl* current : neighbours) {
        if (current != neighbour) continue;
        const float overlap =
            ShapeReach(neighbour->GetShape()) + FullRadius() - Vec3Length(own->GetPosition() - neighbour->GetPosition());
        // The record only shrinks: 0.2 becomes 0.15 once the two have eased apart, and closing up
        // again beyond that brings the push back.
        contact.overlap = MinFloat(contact.overlap, overlap);
        stays = overlap > 0.0f;
        break;
      }
    }
    if (stays) {
      contacts_[kept++] = contact;
    } else {
      contact.repulsor->Release();
    }
  }
  while (contacts_.Count() > kept) contacts_.PopBack();
}

void IdleImpl::ReleaseContacts() {
  for (Contact& contact : contacts_) contact.repulsor->Release();
  contacts_.Clear();
}

void IdleImpl::FacingStep(float dt) {
  const Matrix4 transform = GetTransform();
  const Vec3 position = TranslationOf(transform);
  const Vec3 forward{transform.m[0][0], transform.m[0][1], transform.m[0][2]};
  // The steering point lies straight ahead on the current forward row, so it asks for no new
  // direction by itself.
  motion_->facing.Step(position, velocity_, dt, position + forward * kIdleFacingReach,
                       MoverSpaceComponent::FrameTimeOf(motion_->space));
  // Both the step without a leash and Drift end here, so the offset keeps following the ground
  // even for an idle that never moves.
  motion_->StepGroundProbe(dt);
}

}  // namespace bfx
