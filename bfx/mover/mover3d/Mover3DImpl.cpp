/*
 * Steps a flying agent along a planned path and answers the public calls that steer it. Think
 * leaves a velocity; Advance then checks the volume, refreshes the path, turns and moves the
 * mover, updates its proximity node and changes mode last. An accepted goto or a replan swaps in a
 * new path and resets the waypoint index with it. Positions, goals and velocity are held in the
 * space's local axes, and the public calls convert them under the middleware lock.
 */
#include "bfx/mover/mover3d/Mover3DImpl.h"

#include "bfx/mover/mover3d/Movement3DInstance.h"
#include "bfx/mover/mover3d/ProximityNode.h"
#include "bfx/planner3d/paths/Path3D.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// A volume found for a lost mover is taken only this near (unit lengths).
constexpr float kRegainReach = 10.0f;
// Gotos this near the last goal (unit lengths) repeat it.
constexpr float kRepeatTolerance = 0.1f;
// Velocities this short (squared, unit lengths) count as still.
constexpr float kStillSpeed = 0.03125f;
// Neighbour pushes can drive the velocity past the tune's maximum; with a maximum of 10 it is cut
// back at 15.
constexpr float kFastestShare = 1.5f;
// The full path-progress recomputation runs every 0.2 to 0.3 s.
constexpr float kProgressLeast = 0.2f;
// The random spread keeps movers from settling into doing the full recomputation in the same step.
constexpr float kProgressMost = 0.3f;

bool InsideAllPlanesOf(const Volume& volume, const Vec3& point) {
  VolumePlane planes[kMaxVolumePlanes];
  return InsideAllPlanes(planes, volume.CopyPlanes(planes), point);
}

}  // namespace

bool MSurfer3D::AcceptsVolume(const Volume& volume) const { return (volume.mask & owner_->tune.volumeFilter) != 0; }

// The tune is validated before anything reads it, as the volume lookup needs its filter. Without a
// component for the space the node stays null, so each use of it tests for that.
Mover3DImpl::Mover3DImpl(Space* owner, const Vec3& position, const Quaternion& facing, const Mover3DTune& tuning,
                         int32_t moverId)
    : space(owner), tune(tuning), surfer(owner, this), orientation(facing), goal(position), requestedGoal(position),
      lastGoal(position), target(position), id(moverId), idCopy(moverId) {
  ValidateMover3DTune(&tune);
  integrator.Reset(facing);
  ResetHoverWords();
  Vec3 at = position;
  Volume* volume = VolumeFor(position);
  if (volume != nullptr) {
    at = volume->ClosestPoint(position);
  } else {
    volumeLost = true;
  }
  surfer.Place(at, volume);
  target = goal = requestedGoal = lastGoal = at;
  if (Mover3DSpaceComponent* component = GetMover3DSpaceComponent(owner)) {
    node = new (kCategoryMover3D) ProximityNode(&component->GetGrid(), at, velocity, tune, this);
  }
}

// The mover owns its path and its node. Its space's component must have let go of it already,
// which DestroyMover3D sees to.
Mover3DImpl::~Mover3DImpl() {
  DropPath();
  delete node;
}

Planner3D* Mover3DImpl::GetPlanner() const { return GetPlanner3D(space); }

// The volume found need not contain the point: callers snap to it, test the distance or test its
// planes.
Volume* Mover3DImpl::VolumeFor(const Vec3& point) const {
  Planner3D* planner = GetPlanner();
  return planner != nullptr ? planner->FindClosestVolume(point, tune.volumeFilter) : nullptr;
}

void Mover3DImpl::ResetHoverWords() {
  // A negative distance means none has been measured, which keeps the overshoot test in
  // WaypointReached off until a follow-path think sets it.
  distanceToTarget = -1.0f;
  orbitDirection = 0.0f;
  hoverRadius = 0.0f;
  hoverCentre = {0.0f, 0.0f, 0.0f};
  hoverAxis = {0.0f, 0.0f, 0.0f};
  velocityCorrection = {0.0f, 0.0f, 0.0f};
}

// Waypoints with `adjusted` at 0 are passed over, so the mover can aim through several portals at
// once. From index 1 with flags 1, 0, 1 the target is the point of waypoint 2.
Vec3 Mover3DImpl::NextTarget() const {
  if (path == nullptr) return target;
  for (int32_t i = waypointIndex < 0 ? 0 : waypointIndex; i < path->WaypointCount(); ++i) {
    if (path->waypoints[i].adjusted != 0) return path->waypoints[i].point;
  }
  return path->goalPoint;
}

Vec3 Mover3DImpl::FreeEndPoint(const Vec3& from, const Vec3& direction, float length, bool* blocked) const {
  // Filled in beforehand as an unhindered probe, which is the answer when there is no planner.
  VolumeRayResult ray{from + direction * length, {0.0f, 0.0f, 0.0f}, 0, length};
  if (Planner3D* planner = GetPlanner()) planner->Raycast(from, direction, length, tune.volumeFilter, &ray);
  if (blocked != nullptr) *blocked = ray.hit != 0;
  return ray.end;
}

// `currentPath` is a second pointer to the same path, so it is cleared too but not destroyed.
void Mover3DImpl::DropPath() {
  if (path != nullptr) path->Destroy();
  path = nullptr;
  currentPath = nullptr;
}

// The old path is destroyed first, so anything needed from it must be read before this call. The
// index restarts because it counts waypoints of the path it came with.
void Mover3DImpl::ReplacePath(Path3D* replacement) {
  DropPath();
  path = replacement;
  currentPath = replacement;
  waypointIndex = 0;
}

void Mover3DImpl::Advance(float dt) {
  // Without a volume the whole step is skipped: the mover neither moves nor changes mode until one
  // is regained.
  if (!CheckVolume()) return;
  if (frozen) {
    if (node != nullptr) {
      node->MoveTo(surfer.position);
      node->velocity = velocity;
    }
    return;
  }
  UpdatePathProgress(dt);
  // Think clears the correction at its next run, so it is not cleared here.
  if (!(velocityCorrection == Vec3{0.0f, 0.0f, 0.0f})) velocity = velocity + velocityCorrection;
  const bool circling = mode == kIdle && orbitDirection != 0.0f;
  if (mode == kStart && tune.departure == kDepartTurnFirst) {
    // Departing by turning first, the mover faces its next target instead of its velocity;
    // ChangeModes holds it in this mode until the heading error is zero.
    if (path != nullptr) integrator.Step(dt, NextTarget() - surfer.position, 0.0f, tune);
  } else {
    integrator.Step(dt, velocity, circling ? 0.0f : GetWorldScale(), tune);
  }
  orientation = integrator.orientation;
  surfer.Move(velocity, dt);
  const float fastest = kFastestShare * tune.maximumSpeed;
  // The cut comes after the move, so it first shows in the next step's travel.
  if (Vec3Length(velocity) > fastest) velocity = Vec3Normalize(velocity) * fastest;
  // The next think takes this as the motion of the last step, for its travel direction, avoidance
  // and hover turn.
  previousVelocity = velocity;
  if (node != nullptr) {
    node->MoveTo(surfer.position);
    node->velocity = velocity;
  }
  // Last, so that the mode is judged by the position and volume just reached.
  ChangeModes();
}

// Losing the volume costs one step; the search for another starts with the next. At scale 1 a
// volume is taken only if its closest point is less than 10 away.
bool Mover3DImpl::CheckVolume() {
  if (!volumeLost && surfer.GetVolume() == nullptr) {
    volumeLost = true;
    return false;
  }
  if (!volumeLost) return true;
  Volume* found = VolumeFor(surfer.position);
  if (found == nullptr) return false;
  const Vec3 snapped = found->ClosestPoint(surfer.position);
  if (!(Vec3Length(snapped - surfer.position) < kRegainReach * GetWorldScale())) return false;
  surfer.Place(snapped, found);
  volumeLost = false;
  // The null previous volume differs from the one found, so this replans whatever route was held.
  // The surfer is placed first because planning starts from its position.
  if (path != nullptr) ReplanForVolumeChange(nullptr, found);
  return true;
}

void Mover3DImpl::UpdatePathProgress(float dt) {
  if (path == nullptr) return;
  if (path->valid == 0) {
    // A mask change or an unload cut the route: plan it again from here, or stop following it.
    Volume* here = surfer.GetVolume();
    Planner3D* planner = GetPlanner();
    // The goal is matched again to a volume reachable from here, as the one it was snapped into
    // may no longer serve.
    Volume* goalVolume = planner != nullptr ? planner->FindClosestVolumeInIsland(here, goal, tune.volumeFilter) : nullptr;
    Path3D* again = goalVolume != nullptr ? planner->FindPath(surfer.position, here, goalVolume->ClosestPoint(goal),
                                                              goalVolume, &tune.volumeFilter)
                                          : nullptr;
    if (again == nullptr) {
      DropPath();
      // IsIdle3D now reports true, though the goal was not reached.
      mode = kIdle;
      return;
    }
    ReplacePath(again);
  }
  progressTimer -= dt;
  // The timer starts at zero, so the first step with a path does the full tightening; steps in
  // between adjust only the current waypoint.
  if (progressTimer <= 0.0f) {
    path->Tighten(surfer.position, waypointIndex);
    progressTimer = RandomRange(kProgressLeast, kProgressMost);
  } else {
    path->AdjustWaypoint(surfer.position, waypointIndex);
  }
}

// The target is set first because SetUpHover centres its circle on it. The path is kept: Think
// returns at once without one, so hovering and idle damping depend on it.
void Mover3DImpl::EnterIdle() {
  mode = kIdle;
  target = surfer.position;
  if (tune.hover) SetUpHover();
}

// A waypoint counts as reached when the surfer is in the volume beyond its portal, however far the
// point itself is. The goal needs the arrival radius or, while braking, a distance that has grown
// since Think measured it: 0.8 then and 0.9 now means it was passed. The caller makes sure there
// is a path.
bool Mover3DImpl::WaypointReached() const {
  if (waypointIndex < path->WaypointCount()) return surfer.GetVolume() == path->EnteredVolume(waypointIndex);
  const float distance = Vec3Length(target - surfer.position);
  return distance <= tune.arrivalRadius || (braking && distanceToTarget > 0.0f && distance > distanceToTarget);
}

void Mover3DImpl::ChangeModes() {
  const float still = kStillSpeed * GetWorldScale();
  switch (mode) {
    case kStart:
      if (tune.departure == kDepartTurnFirst ? integrator.headingError == 0.0f : Vec3Length(velocity) > still) {
        mode = kFollowPath;
      }
      return;
    case kFollowPath: {
      if (path == nullptr) return;
      target = NextTarget();
      const bool lastLeg = waypointIndex >= path->WaypointCount();
      // Once set, `braking` holds until the next accepted goto. Arrive mode brakes at the same
      // rate StoppingDistance assumes.
      if (lastLeg && StoppingDistance() >= Vec3Length(target - surfer.position)) braking = true;
      if (stopAtGoal && braking) {
        mode = kArrive;
        return;
      }
      if (!WaypointReached()) {
        CheckVolumeConsistency();
        return;
      }
      if (!lastLeg) {
        // At most one waypoint is passed per step.
        ++waypointIndex;
        return;
      }
      // Set while the mover may still be moving, so IsIdle3D can turn true before the mode is
      // idle.
      arrived = true;
      if (stopAtGoal) {
        mode = kArrive;
      } else {
        EnterIdle();
      }
      return;
    }
    case kArrive:
      // Speed alone ends the arrival; the mover rests where its braking leaves it and is not
      // snapped to the goal.
      if (Vec3Length(velocity) <= still) EnterIdle();
      return;
    default:
      return;
  }
}

// Catches a mover pushed or slid into a volume off its route and plans again to the same goal. If
// that fails the old path stays, and the next follow-path step that finds it off the route tries
// again.
void Mover3DImpl::CheckVolumeConsistency() {
  Volume* here = surfer.GetVolume();
  if (path == nullptr || here == nullptr) return;
  // Before a waypoint's portal the mover is on its near side; past the last, in the goal volume.
  Volume* expected = path->goalVolume;
  if (waypointIndex < path->WaypointCount()) {
    const Waypoint3D& next = path->waypoints[waypointIndex];
    expected = next.portal->OppositeSide(next.side);
  }
  if (here == expected) return;
  Planner3D* planner = GetPlanner();
  Path3D* again = planner->FindPath(surfer.position, here, path->goalPoint, path->goalVolume, &tune.volumeFilter);
  if (again == nullptr) return;
  ReplacePath(again);
  mode = kStart;
  frozen = false;
}

// Plans before dropping the old path, because the goal point is read from it. A new path leaves
// the mode as it was.
void Mover3DImpl::ReplanForVolumeChange(Volume* previous, Volume* now) {
  if (previous == now) return;
  Path3D* again = nullptr;
  if (path != nullptr && now != nullptr) {
    Planner3D* planner = GetPlanner();
    Volume* goalVolume = planner->FindClosestVolumeInIsland(now, path->goalPoint, tune.volumeFilter);
    if (goalVolume != nullptr) {
      again = planner->FindPath(surfer.position, now, goalVolume->ClosestPoint(path->goalPoint), goalVolume,
                                &tune.volumeFilter);
    }
  }
  const bool hadPath = path != nullptr;
  DropPath();
  if (again != nullptr) {
    ReplacePath(again);
  } else if (hadPath) {
    // Nothing left to follow: the progress step and the follow-path mode must not read the
    // dropped path.
    mode = kIdle;
  }
}

void Mover3DImpl::GotoPos3D(const Vec3& worldGoal, uint32_t flags, bool force) {
  const MiddlewareLock lock;
  const Vec3 wanted = space->WorldToLocal(worldGoal);
  // Recorded even if the goto is then refused.
  requestedGoal = wanted;
  Volume* here = surfer.GetVolume();
  if (here == nullptr) return;
  const float tolerance = kRepeatTolerance * GetWorldScale();
  if (!force) {
    // Compared with the goal as asked for, not as snapped, so repeating a goal that lies outside
    // the volumes is still recognised.
    if ((mode == kFollowPath || mode == kArrive) && Vec3Length(wanted - lastGoal) <= tolerance) return;
    if ((mode == kIdle || mode == kStart) &&
        Vec3Length(wanted - surfer.position) <= MinFloat(tolerance, tune.arrivalRadius)) {
      return;
    }
  }
  Planner3D* planner = GetPlanner();
  Volume* goalVolume = planner->FindClosestVolumeInIsland(here, wanted, tune.volumeFilter);
  if (goalVolume == nullptr) return;
  const Vec3 snapped = goalVolume->ClosestPoint(wanted);
  Path3D* found = planner->FindPath(surfer.position, here, snapped, goalVolume, &tune.volumeFilter);
  // Each refusal so far leaves the present path and mode untouched; the old path goes only once a
  // new one exists.
  if (found == nullptr) return;
  ReplacePath(found);
  goal = snapped;
  // Must come before the mode changes, or the old orbit would carry over into the next hover. A
  // mover already following a path keeps its mode and speed.
  if (mode == kIdle) ResetHoverWords();
  // A goto while braking to a stop sets out again too, or the mover would halt short of it.
  if (mode == kIdle || mode == kArrive) mode = kStart;
  // Only the low byte counts: 0x101 stops at the goal, 0x100 does not.
  stopAtGoal = (flags & 0xFFu) != 0;
  frozen = false;
  arrived = false;
  braking = false;
  lastGoal = wanted;
}

void Mover3DImpl::WarpMover3D(const Vec3& worldPosition, const Quaternion& worldOrientation) {
  const MiddlewareLock lock;
  const Quaternion facing = space->ToSpaceOrientation(worldOrientation);
  const Vec3 at = space->WorldToLocal(worldPosition);
  // Only a volume holding the point takes the mover.
  Volume* volume = VolumeFor(at);
  if (volume == nullptr || !InsideAllPlanesOf(*volume, at)) return;
  Volume* previous = surfer.GetVolume();
  surfer.Place(volume->ClosestPoint(at), volume);
  volumeLost = false;
  orientation = facing;
  ReplanForVolumeChange(previous, volume);
  // A warp within the same volume keeps the path, which may expect the mover in another one by
  // now.
  if (mode == kFollowPath) CheckVolumeConsistency();
}

void Mover3DImpl::SetFrozen3D(bool flag) {
  const MiddlewareLock lock;
  frozen = flag;
}

Vec3 Mover3DImpl::GetPosition3D() const {
  const MiddlewareLock lock;
  return space->LocalToWorld(surfer.position);
}

Quaternion Mover3DImpl::GetOrientation3D() const {
  const MiddlewareLock lock;
  return QuatMultiply(space->GetOrientation(), orientation);
}

Vec3 Mover3DImpl::GetVelocity3D() const {
  const MiddlewareLock lock;
  if (frozen || tune.reportNoVelocity != 0) return {0.0f, 0.0f, 0.0f};
  // Only turned, not shifted, since a velocity has no origin.
  return TransformDirection(velocity, space->GetSpaceToWorld());
}

bool Mover3DImpl::IsIdle3D() const {
  const MiddlewareLock lock;
  // `arrived` stays set until the next accepted goto.
  return arrived || mode == kIdle;
}

Vec3 Mover3DImpl::GetReachablePoint3D(const Vec3& worldPoint) const {
  const MiddlewareLock lock;
  Volume* here = surfer.GetVolume();
  Planner3D* planner = GetPlanner();
  if (here == nullptr || planner == nullptr) return space->LocalToWorld(surfer.position);
  const Vec3 point = space->WorldToLocal(worldPoint);
  Volume* reach = planner->FindClosestVolumeInIsland(here, point, tune.volumeFilter);
  return space->LocalToWorld(reach != nullptr ? reach->ClosestPoint(point) : surfer.position);
}

Mover3D* CreateMover3D(const ResourceHandle& spaceHandle, const Vec3& position, const Quaternion& orientation,
                       const Mover3DTune& tune) {
  const MiddlewareLock lock;
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  Mover3DSpaceComponent* component = GetMover3DSpaceComponent(space);
  Movement3DInstance* module = GetMovement3DInstance();
  if (component == nullptr || module == nullptr) return nullptr;
  // Ids rise with each mover made; they settle which flyer gives way in hover layers and
  // avoidance, and spread coincident movers.
  const int32_t id = module->nextMoverId++;
  auto* mover = new (kCategoryMover3D)
      Mover3DImpl(space, space->WorldToLocal(position), space->ToSpaceOrientation(orientation), tune, id);
  if (mover == nullptr) return nullptr;
  component->AddMover(mover);
  return mover;
}

Mover3D* CreateMover3D(const Vec3& position, const Quaternion& orientation, const Mover3DTune& tune) {
  const MiddlewareLock lock;
  // The lock is already held when the other overload takes it, so it has to allow nesting.
  return CreateMover3D(ResourceHandle::To(GetDefaultSpace()), position, orientation, tune);
}

void DestroyMover3D(Mover3D* mover) {
  const MiddlewareLock lock;
  auto* impl = static_cast<Mover3DImpl*>(mover);
  if (impl == nullptr) return;
  // Removed before deletion, so the component is not left stepping a deleted mover.
  if (Mover3DSpaceComponent* component = GetMover3DSpaceComponent(impl->space)) component->RemoveMover(impl);
  delete impl;
}

}  // namespace bfx
