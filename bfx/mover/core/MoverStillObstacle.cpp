// A mover that stands still (frozen, a puppet left in place, or an idle that may not be
// pushed away) becomes a box obstacle of the planner after a delay, and stops being one
// once it moves or plans.
#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/core/MoverSpaceComponent.h"
#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

// A still obstacle waits at least this long.
constexpr float kLeastStillDelay = 0.25f;
// A puppet counts as still within this many unit lengths per second of delay.
constexpr float kPuppetStillReach = 0.2f;
// An idle on a leash shorter than this share of its radius stands still.
constexpr float kShortLeashShare = 0.25f;
// Without a planner the box is this many radii tall.
constexpr float kHeightInRadii = 3.0f;

}  // namespace

void MoverImpl::StepStillObstacle(float dt) {
  if (tune_.m_obstacleWhenStill == 0) return;
  const float delay = MaxFloat(tune_.m_stillDelay, kLeastStillDelay);
  const Vec3 position = current_->GetPosition();
  bool stillPuppet = false;
  if (kind_ != kMotionPuppet) {
    still_.remembered = false;
    still_.rememberedPosition = position;
  } else if (still_.remembered) {
    stillPuppet = Vec3Length(position - still_.rememberedPosition) <= kPuppetStillReach * GetWorldScale() * delay;
    if (!stillPuppet) still_.rememberedPosition = position;
  } else {
    still_.rememberedPosition = position;
    still_.remembered = true;
  }
  const bool stillIdle = kind_ == kMotionIdle && !lost_ &&
                         (tune_.m_idleLeashRadius < tune_.m_radius * kShortLeashShare || tune_.m_maxSpeed == 0.0f);
  if (!IsFrozen() && !stillPuppet && !stillIdle) {
    ReleaseStillObstacle();
    still_.timer = 0.0f;
    return;
  }
  still_.timer += dt;
  const float due = stillPuppet ? delay : tune_.m_stillDelay;
  if (still_.timer < due || still_.pendingSpace != nullptr) return;
  MoverSpaceComponent* movers = GetMoverSpaceComponent(space_);
  if (movers == nullptr) return;
  PlannerLayer* layer = PlannerLayerOf(*space_, tune_.m_layer);
  const float height = layer != nullptr ? LayerHeight(*layer) : kHeightInRadii * tune_.m_radius;
  const float width = 2.0f * tune_.m_radius;
  still_.pendingSpace = space_;
  still_.obstacle = movers->QueueObstacle(position, QuatFromMatrix(current_->GetTransform()), {width, width, height},
                                          tune_.m_obstacleDat);
}

void MoverImpl::ReleaseStillObstacle() {
  if (still_.pendingSpace == nullptr) return;
  if (still_.obstacle.IsValid()) {
    DestroyObstacle(still_.obstacle);
  } else if (MoverSpaceComponent* movers = GetMoverSpaceComponent(still_.pendingSpace)) {
    movers->DequeueObstacle(still_.obstacle);
  }
  still_.obstacle.Reset();
  still_.timer = 0.0f;
  still_.pendingSpace = nullptr;
}

}  // namespace bfx
