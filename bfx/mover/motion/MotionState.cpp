/*
 * Holds the shared body that a mover's motions act on and derives from it the reported position,
 * the transform and the speed limit. The ground probe is optional: it is owned here, made or
 * dropped as the tune says, and the code that uses it first checks for null. Its casts start from
 * the surfer's own position, not from the reported one, which already contains the offset.
 */
#include "bfx/mover/motion/MotionState.h"

#include <new>

#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// A walker that keeps within an eighth of its radius makes no headway.
constexpr float kStuckReachDivisor = 8.0f;

}  // namespace

// The disturbance time starts at the lowest float, so a new body never looks recently disturbed
// and any real time wins when two are compared.
MotionState::MotionState(Space* space, MoverTune* tune, uint32_t moverId, MotionBase* const* currentMotion,
                         uint32_t probeId)
    : space(space), tune(tune), moverId(moverId), surfer(currentMotion), disturbanceTime(-kMaxFloat) {
  facing.Init(space, tune);
  if (tune->m_groundProbe != 0) MakeGroundProbe(probeId);
}

void MotionState::MakeGroundProbe(uint32_t probeId) {
  // Without memory for it the mover simply has no probe: positions stay on the surface.
  void* memory = AllocFromSystem(sizeof(GroundProbe), kCategoryMover);
  if (memory != nullptr) {
    groundProbe = ::new (memory) GroundProbe(tune->m_probeInterval, tune->m_probeFilterA, tune->m_probeFilterB, probeId);
  }
}

// A probe that already exists keeps its offset and the filter words it was made with; only the
// interval follows the tune. A newly made one starts with a zero offset and glides to the ground
// in later steps.
void MotionState::FollowTuneProbe(uint32_t probeId) {
  if (tune->m_groundProbe == 0) {
    delete groundProbe;
    groundProbe = nullptr;
    return;
  }
  if (groundProbe == nullptr) MakeGroundProbe(probeId);
  if (groundProbe != nullptr) groundProbe->SetInterval(tune->m_probeInterval);
}

MotionState::~MotionState() { delete groundProbe; }

Vec3 MotionState::GetReportedPosition() const {
  return groundProbe != nullptr ? surfer.GetPosition() + groundProbe->GetOffset() : surfer.GetPosition();
}

Matrix4 MotionState::TransformAt(const Vec3& position) const {
  Matrix4 transform = facing.GetOrientation();
  transform.m[3][0] = position.x;
  transform.m[3][1] = position.y;
  transform.m[3][2] = position.z;
  transform.m[3][3] = 1.0f;
  return transform;
}

float MotionState::GetSpeedLimit() const { return tune->m_maxSpeed * speedScale * walkingSpeedFactor; }

void MotionState::StepGroundProbe(float dt) {
  if (groundProbe == nullptr) return;
  groundProbe->Step(PlannerLayerOf(*space, tune->m_layer), surfer.GetPosition(), facing.GetUp(), dt);
}

void MotionState::TrackStuck(bool walking, const Vec3& position, float dt) {
  const float radius = tune->m_radius;
  if (!walking || radius <= kEpsilon) {
    stuckTime = 0.0f;
    return;
  }
  // A radius of 0.4 gives a reach of 0.05, unless the speed limit is a smaller number. The anchor
  // is not touched while not walking, so the first step of a later walk usually just sets it anew.
  const float reach = MinFloat(radius / kStuckReachDivisor, GetSpeedLimit());
  if (Vec3Length(position - stuckAnchor) > reach) {
    stuckTime = 0.0f;
    stuckAnchor = position;
  } else {
    stuckTime += dt;
  }
}

void MotionState::StartGroundProbe() {
  if (groundProbe == nullptr) return;
  groundProbe->Start(PlannerLayerOf(*space, tune->m_layer), surfer.GetPosition(), facing.GetUp());
}

}  // namespace bfx
