/*
 * Turns the public obstacle calls into work for a planner, done on the spot or queued as a task
 * while multicore is on. The handle block ties the two together: the caller's handle refers to a
 * block that is bound once the creation has run, and a removal goes by that block's state. Both
 * modes end in the same Immediate functions. The calls that take a handle block through its states
 * hold the middleware lock.
 */
#include "bfx/planner/obstacles/ObstacleCalls.h"

#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

// Returns a reference, so the handle used without a world is a static one that outlives the call.
const ResourceHandle& SpaceOfDefault() {
  static const ResourceHandle noSpace;
  return g_system->world != nullptr ? g_system->world->defaultSpaceHandle : noSpace;
}

void Destroy(const ResourceHandle& handle, bool deferWhileMulticore) {
  const MiddlewareLock lock;
  HandleBlock* block = handle.GetBlock();
  if (block == nullptr) return;
  switch (block->GetState()) {
    case HandleBlock::kBound:
      if (block->GetTarget() == nullptr) return;
      if (deferWhileMulticore && g_system->multicore->IsMulticore()) {
        // The task keeps the block rather than the obstacle, so Run looks the target up again and
        // copes with one that went in the meantime.
        g_system->multicore->QueueTask(new (kCategoryPlanner) DestroyObstacleTask(block));
      } else {
        DestroyObstacleImmediate(static_cast<ObstacleImpl*>(block->GetTarget()));
      }
      return;
    case HandleBlock::kPending:
      // The creation has not run: it never will.
      g_system->multicore->CancelTasksFor(block);
      // Marked gone, a second removal of the same handle falls through to the default case and
      // does nothing.
      block->SetState(HandleBlock::kGone);
      return;
    default:
      return;
  }
}

}  // namespace

void CreateObstacle(ResourceHandle* out, const Vec3& position, const Quaternion& orientation, const Vec3& size,
                    const ObstacleDat& params) {
  // Taken again inside CreateObstacleInSpace, so the lock must nest on one thread; here it also
  // covers the lookup of the default space.
  const MiddlewareLock lock;
  CreateObstacleInSpace(out, SpaceOfDefault(), position, orientation, size, params);
}

void CreateObstacleInSpace(ResourceHandle* out, const ResourceHandle& space, const Vec3& position,
                           const Quaternion& orientation, const Vec3& size, const ObstacleDat& params) {
  const MiddlewareLock lock;
  HandleBlock* block = HandleBlock::Create();
  block->AddRef();  // the caller's reference, handed over below
  if (g_system->multicore->IsMulticore()) {
    g_system->multicore->QueueTask(new (kCategoryPlanner)
                                       CreateObstacleTask(block, space, position, orientation, size, params));
  } else {
    // A failed creation binds null, which leaves the caller a handle without a target.
    block->Bind(CreateObstacleImmediate(space, position, orientation, size, params));
  }
  *out = ResourceHandle::Adopt(block);
}

void DestroyObstacle(const ResourceHandle& obstacle) { Destroy(obstacle, true); }

void DestroyObstacleNow(const ResourceHandle& obstacle) { Destroy(obstacle, false); }

ObstacleImpl* CreateObstacleImmediate(const ResourceHandle& spaceHandle, const Vec3& position,
                                      const Quaternion& orientation, const Vec3& size, const ObstacleDat& params) {
  const ScopedTimer timer(g_obstacleTimer);
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  Planner* planner = GetPlanner(space);
  // The space is dereferenced only past this check.
  if (planner == nullptr) return nullptr;
  // The serial is used up before the planner validates the placement, so a refused obstacle leaves
  // a gap in the numbering.
  const int32_t serial = GetPlannerInstance()->obstacleCounter++;
  return planner->InsertObstacle(space->WorldToLocal(position), space->ToSpaceOrientation(orientation), size, params,
                                 serial);
}

void DestroyObstacleImmediate(ObstacleImpl* obstacle) {
  const ScopedTimer timer(g_obstacleTimer);
  if (obstacle != nullptr && obstacle->owner != nullptr) obstacle->owner->RemoveObstacle(obstacle);
}

CreateObstacleTask::CreateObstacleTask(HandleBlock* block, const ResourceHandle& space, const Vec3& position,
                                       const Quaternion& orientation, const Vec3& size, const ObstacleDat& params)
    : Task(block), space_(space), position_(position), orientation_(orientation), size_(size), params_(params) {}

void CreateObstacleTask::Run() {
  GetBlock()->Bind(CreateObstacleImmediate(space_, position_, orientation_, size_, params_));
}

void DestroyObstacleTask::Run() {
  // Without a target there is no obstacle to take out of the planner, and only the block's state
  // is left to settle.
  if (GetBlock()->GetTarget() != nullptr) {
    DestroyObstacleImmediate(static_cast<ObstacleImpl*>(GetBlock()->GetTarget()));
  } else {
    GetBlock()->SetState(HandleBlock::kGone);
  }
}

}  // namespace bfx
