/*
 * Steps the 3D movers of each space at a rate largely independent of the frame time. The
 * registered module gives each space a component, which owns the listed movers and their grid.
 * Simulate gathers time, runs whole sub-steps over all movers, and then finishes them once per
 * call.
 */
#include "bfx/mover/mover3d/Movement3DInstance.h"

#include "bfx/mover/mover3d/Mover3DImpl.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

constexpr size_t kFlagBytes = 3;

}  // namespace

Movement3DInstance::Movement3DInstance() : flags(static_cast<uint8_t*>(AllocFromSystem(kFlagBytes, kCategoryMover3D))) {
  for (size_t i = 0; i < kFlagBytes; ++i) flags[i] = 0;
}

Movement3DInstance::~Movement3DInstance() { FreeToSystem(flags); }

void Movement3DInstance::CreateSpaceComponent(Space& space) {
  space.SetComponent(kMovement3DSlot, new (kCategoryMover3D) Mover3DSpaceComponent(&space));
}

Mover3DSpaceComponent::Mover3DSpaceComponent(Space* owner) : space_(owner), movers_(kCategoryMover3D) { grid_.Init(); }

Mover3DSpaceComponent::~Mover3DSpaceComponent() {
  // Each mover leaves the list before it is deleted, so a RemoveMover call during the delete finds
  // nothing to shift. The grid goes last, after the movers.
  while (movers_.Count() > 0) {
    Mover3DImpl* mover = movers_[movers_.Count() - 1];
    movers_.PopBack();
    delete mover;
  }
  grid_.Destroy();
}

void Mover3DSpaceComponent::RemoveMover(Mover3DImpl* mover) {
  for (int32_t i = 0; i < movers_.Count(); ++i) {
    if (movers_[i] == mover) {
      // Shifts the later movers down, which keeps the order they are stepped in.
      for (int32_t k = i + 1; k < movers_.Count(); ++k) movers_[k - 1] = movers_[k];
      movers_.PopBack();
      return;
    }
  }
}

// A dt of 0.12 on an empty accumulator runs steps of 0.05, 0.05 and 0.02. A dt of 0.01 runs none
// and is carried over, but FinishAll still runs.
void Mover3DSpaceComponent::Simulate(float dt) {
  accumulator_ += dt;
  while (accumulator_ >= kGatherTime) {
    const float h = MinFloat(accumulator_, kLongestStep);
    // Two separate loops, so that no mover advances before all have thought.
    for (Mover3DImpl* mover : movers_) mover->Think(h);
    for (Mover3DImpl* mover : movers_) mover->Advance(h);
    accumulator_ -= h;
  }
  FinishAll();
}

void Mover3DSpaceComponent::FinishAll() {
  for (Mover3DImpl* mover : movers_) mover->Finish();
}

void RegisterMovement3DModule() {
  const MiddlewareLock lock;
  g_system->modules->Register(kMovement3DSlot, new (kCategoryMover3D) Movement3DInstance());
}

Movement3DInstance* GetMovement3DInstance() {
  return static_cast<Movement3DInstance*>(g_system->modules->GetInstance(kMovement3DSlot));
}

Mover3DSpaceComponent* GetMover3DSpaceComponent(Space* space) {
  return space != nullptr ? static_cast<Mover3DSpaceComponent*>(space->GetComponent(kMovement3DSlot)) : nullptr;
}

}  // namespace bfx
