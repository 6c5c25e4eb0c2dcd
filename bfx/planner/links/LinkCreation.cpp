#include "bfx/planner/links/LinkCreation.h"

#include "bfx/planner/links/LinkImpl.h"
#include "bfx/planner/links/PlannerLinks.h"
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

void CreateLink(ResourceHandle* out, const Vec3& a, const Vec3& b, const LinkDat& params) {
  const MiddlewareLock lock;
  const ResourceHandle noSpace;
  CreateLinkInSpace(out, g_system->world != nullptr ? g_system->world->defaultSpaceHandle : noSpace, a, b, params);
}

void CreateLinkInSpace(ResourceHandle* out, const ResourceHandle& space, const Vec3& a, const Vec3& b,
                       const LinkDat& params) {
  const MiddlewareLock lock;
  HandleBlock* block = HandleBlock::Create();
  block->AddRef();  // the caller's reference, handed over below
  if (g_system->multicore->IsMulticore()) {
    g_system->multicore->QueueTask(new (kCategorySystem) CreateLinkTask(block, space, a, b, params));
  } else {
    block->Bind(CreateLinkImmediate(space, a, b, params));
  }
  *out = ResourceHandle::Adopt(block);
}

LinkBase* CreateLinkImmediate(const ResourceHandle& spaceHandle, const Vec3& a, const Vec3& b, const LinkDat& params) {
  const ScopedTimer timer(g_createLinkTimer);
  PlannerInstance& instance = *GetPlannerInstance();
  const int32_t serial = ++instance.linkCounter;
  auto* space = static_cast<Space*>(spaceHandle.Resolve());
  Planner* planner = GetPlanner(space);
  if (planner == nullptr) return nullptr;
  return CreatePlannerLink(*planner, space->WorldToLocal(a), space->WorldToLocal(b), params, serial);
}

void GetLinkDat(const ResourceHandle& handle, LinkDat* out) {
  const MiddlewareLock lock;
  const auto* link = static_cast<const LinkBase*>(handle.Resolve());
  *out = link != nullptr ? link->params : LinkDat();
}

CreateLinkTask::CreateLinkTask(HandleBlock* block, const ResourceHandle& space, const Vec3& a, const Vec3& b,
                               const LinkDat& params)
    : Task(block), space_(space), a_(a), b_(b), params_(params) {}

void CreateLinkTask::Run() { GetBlock()->Bind(CreateLinkImmediate(space_, a_, b_, params_)); }

}  // namespace bfx
