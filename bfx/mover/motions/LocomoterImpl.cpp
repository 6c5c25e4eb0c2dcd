/*
 * Moves a mover over the surface in a commanded direction, or by a driven velocity when the tune's
 * client motion is on. Commands are flattened into the current area's plane when they are set and
 * folded over the edge when the area changes, so Update can hand them to the surfer as they are.
 * Update may first hold the mover for a neighbour ahead, then measures the velocity really
 * achieved, which feeds both the facing and the steering record.
 */
#include "bfx/mover/motions/LocomoterImpl.h"

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/SurfaceFold.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// The facing target lies this many unit lengths along the direction moved in.
constexpr float kLocomoterFacingReach = 100.0f;

}  // namespace

// Position goes to the shared surfer and heading to the shared facing controller; this class keeps
// no pose of its own. An area handle that resolves to nothing leaves the facing's area unset here.
LocomoterImpl::LocomoterImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state) : motion_(state) {
  motion_->surfer.Place(TranslationOf(transform), area);
  if (auto* standing = static_cast<Area*>(area.GetArea())) motion_->facing.SetArea(*standing);
  motion_->facing.SetHeadingFromForward({transform.m[0][0], transform.m[0][1], transform.m[0][2]});
  motion_->StartGroundProbe();
}

void LocomoterImpl::FaceFree() { motion_->facing.SetMode(FacingController::kModeAutomatic); }
void LocomoterImpl::FaceAlongPath() { motion_->facing.SetMode(FacingController::kModeAlongVelocity); }
void LocomoterImpl::FacePoint(const Vec3& point) { motion_->facing.FacePoint(point); }
void LocomoterImpl::FaceDirection(const Vec3& direction) { motion_->facing.FaceDirection(direction); }

Vec3 LocomoterImpl::GetPosition() const { return motion_->GetReportedPosition(); }

Matrix4 LocomoterImpl::GetTransform() const { return motion_->TransformAt(GetPosition()); }

bool LocomoterImpl::AcceptsSurface(Area* area) { return IsPassable(*area, PlannerFilterOf(*motion_->tune)); }

void LocomoterImpl::OnSurfaceChanged(const Vec3& oldPosition, Area* oldArea, const Vec3& newPosition, Area* newArea,
                                     const Vec3& edgeAxis) {
  const Vec3 oldNormal = oldArea->GetNormal();
  const Vec3 newNormal = newArea->GetNormal();
  // The direction is brought back to unit length because speed_ carries the pace; the driven
  // velocity below is not normalized, since its length is the speed.
  direction_ = Vec3Normalize(FoldAcrossEdge(direction_, oldNormal, newNormal, edgeAxis));
  if (motion_->tune->m_clientMotion != 0) {
    drivenVelocity_ = FoldAcrossEdge(drivenVelocity_, oldNormal, newNormal, edgeAxis);
  }
  motion_->facing.OnSurfaceChanged(*oldArea, *newArea, edgeAxis);
  if (motion_->groundProbe != nullptr) motion_->groundProbe->Shift(oldPosition, newPosition);
}

// Removes the part of v along the surface normal: (3,0,4) on normal (0,0,1) becomes (3,0,0).
// Without a valid area there is no plane to use, and v comes back unchanged.
Vec3 LocomoterImpl::InPlane(const Vec3& v) const {
  if (!motion_->surfer.GetArea().IsValid()) return v;
  const Vec3& normal = motion_->surfer.GetNormal();
  return v - normal * Dot(v, normal);
}

void LocomoterImpl::SetDrivenVelocity(const Vec3& velocity) { drivenVelocity_ = InPlane(velocity); }

// Normalizing after the flattening keeps the full speed along a slope, whereas SetDrivenVelocity
// loses whatever pointed into or out of the surface. The command holds until the next call.
void LocomoterImpl::MoveInDirection(const Vec3& direction, float speed, const MoveInDirectionFlags& flags) {
  direction_ = Vec3Normalize(InPlane(direction));
  speed_ = speed;
  flags_ = flags;
}

Vec3 LocomoterImpl::Heading() const {
  return motion_->tune->m_clientMotion != 0 ? Vec3Normalize(drivenVelocity_) : direction_;
}

// True when a neighbour in the half-space ahead is closer than the summed radii. A mover without a
// repulsor is never held.
bool LocomoterImpl::NeighbourAhead() const {
  RepulsorImpl* own = motion_->repulsor;
  if (own == nullptr) return false;
  const MoverTune& tune = *motion_->tune;
  const Vec3 heading = Heading();
  const Vec3 position = GetPosition();
  Array<RepulsorImpl*> neighbours(kCategoryMover);
  own->GetNeighbours(&neighbours, true);
  for (const RepulsorImpl* neighbour : neighbours) {
    // d points from the neighbour to the mover, so a negative dot product means ahead: heading
    // (1,0,0) with a neighbour 2 in front gives -2.
    const Vec3 d = position - neighbour->GetPosition();
    if (Dot(d, heading) >= 0.0f) continue;  // beside or behind
    const RepulsorShape& shape = neighbour->GetShape();
    // With radii 0.5 and pads 0.2 and 0.1 on both sides, reach is 1.0 for bodies alone and 1.6
    // with pads; a neighbour at 1.3 blocks just in the padded case.
    const float reach = flags_.bodyRadiusOnly != 0
                            ? tune.m_radius + shape.r0
                            : tune.m_radius + tune.m_outerPad + tune.m_innerPad + shape.r0 + shape.r1 + shape.r2;
    const float dist = Vec3Length(d);
    if (dist > 0.0f && dist < reach) return true;
  }
  return false;
}

void LocomoterImpl::Update(float dt) {
  const Vec3 before = motion_->surfer.GetPosition();
  const Vec3 heading = Heading();
  if (flags_.haltWhenBlocked != 0 && NeighbourAhead()) {
    blockedTime_ += dt;
  } else {
    // One free step clears the count, so blockedTime_ measures an unbroken hold.
    blockedTime_ = 0.0f;
    if (motion_->tune->m_clientMotion != 0) {
      motion_->surfer.Move(heading * Vec3Length(drivenVelocity_), dt);
    } else {
      motion_->surfer.Move(direction_ * speed_, dt);
    }
  }
  // Taken from the distance covered, not the command, so a held mover reports zero. A vanishing dt
  // also gives zero instead of a huge quotient.
  measuredVelocity_ = dt > kEpsilon ? (motion_->surfer.GetPosition() - before) * (1.0f / dt) : Vec3{};
  const Vec3 position = GetPosition();
  // Runs while held too, so the mover can go on turning toward its heading.
  motion_->facing.Step(position, measuredVelocity_, dt, position + heading * (kLocomoterFacingReach * GetWorldScale()),
                       MoverSpaceComponent::FrameTimeOf(motion_->space));
  motion_->StepGroundProbe(dt);
}

bool LocomoterImpl::GetSteering(SteeringRecord* out) const {
  return motion_->mover->TurnInPlace(out, measuredVelocity_);
}

void LocomoterImpl::GetAvoidanceClass(int32_t* motion) const {
  *motion = flags_.yielding != 0 ? kRepulsorFree : kRepulsorFixed;
}

}  // namespace bfx
