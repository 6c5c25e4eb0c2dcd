#include "bfx/mover/motions/IdleImpl.h"

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motion/MotionState.h"

namespace bfx {

IdleImpl::IdleImpl(const Matrix4& transform, const AreaHandle& area, MotionState* state) : state_(state) {
  SetTransform(transform, Vec3{}, area);
}

void IdleImpl::FaceFree() { state_->facing.SetMode(FacingController::kModeAutomatic); }
void IdleImpl::FaceAlongPath() { state_->facing.SetMode(FacingController::kModeAlongVelocity); }
void IdleImpl::FacePoint(const Vec3& point) { state_->facing.FacePoint(point); }
void IdleImpl::FaceDirection(const Vec3& direction) { state_->facing.FaceDirection(direction); }

Vec3 IdleImpl::GetPosition() const { return state_->GetReportedPosition(); }

Matrix4 IdleImpl::GetTransform() const {
  Matrix4 transform = state_->facing.GetOrientation();
  const Vec3 position = GetPosition();
  transform.m[3][0] = position.x;
  transform.m[3][1] = position.y;
  transform.m[3][2] = position.z;
  transform.m[3][3] = 1.0f;
  return transform;
}

void IdleImpl::SetTransform(const Matrix4& transform, const Vec3&, const AreaHandle& area) {
  home_ = state_->surfer.Place(TranslationOf(transform), area);
  if (auto* standing = static_cast<Area*>(area.GetArea())) state_->facing.SetArea(*standing);
  state_->facing.SetHeadingFromForward({transform.m[0][0], transform.m[0][1], transform.m[0][2]});
}

void IdleImpl::Update(float dt) {
  const Vec3 position = state_->surfer.GetPosition();
  state_->facing.Step(position, Vec3{}, dt, position, MoverSpaceComponent::FrameTimeOf(state_->space));
  state_->StepGroundProbe(dt);
}

bool IdleImpl::GetSteering(SteeringRecord* out) const { return state_->mover->TurnInPlace(out, Vec3{}); }

}  // namespace bfx
