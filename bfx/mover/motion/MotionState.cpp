#include "bfx/mover/motion/MotionState.h"

#include <new>

#include "bfx/mover/motion/GroundProbe.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

MotionState::MotionState(Space* space, MoverTune* tune, uint32_t moverId, MotionBase* const* currentMotion,
                         uint32_t probeId)
    : space(space), tune(tune), moverId(moverId), surfer(currentMotion), disturbanceTime(-kMaxFloat) {
  facing.Init(space, tune);
  if (tune->m_groundProbe != 0) {
    // Without memory for it the mover simply has no probe: positions stay on the surface.
    void* memory = AllocFromSystem(sizeof(GroundProbe), kCategoryMover);
    if (memory != nullptr) {
      groundProbe = ::new (memory) GroundProbe(tune->m_probeInterval, tune->m_probeFilterA, tune->m_probeFilterB, probeId);
    }
  }
}

MotionState::~MotionState() { delete groundProbe; }

Vec3 MotionState::GetReportedPosition() const {
  return groundProbe != nullptr ? surfer.GetPosition() + groundProbe->GetOffset() : surfer.GetPosition();
}

float MotionState::GetSpeedLimit() const { return tune->m_maxSpeed * speedScale * walkingSpeedFactor; }

void MotionState::StepGroundProbe(float dt) {
  if (groundProbe == nullptr) return;
  groundProbe->Step(PlannerLayerOf(*space, tune->m_layer), surfer.GetPosition(), facing.GetUp(), dt);
}

void MotionState::StartGroundProbe() {
  if (groundProbe == nullptr) return;
  groundProbe->Start(PlannerLayerOf(*space, tune->m_layer), surfer.GetPosition(), facing.GetUp());
}

}  // namespace bfx
