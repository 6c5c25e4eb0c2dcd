/*
 * Turns requests for point links and strips into resource handles. The calls that name no space
 * forward to their in-space versions with the world's default space, and those go through one
 * shared helper that either does the work on the spot or queues a task for it. Both routes end in
 * the same immediate functions, which take a serial, find the space's planner, convert the points
 * to space coordinates and let the planner build the link. The resulting pointer, null on failure,
 * is bound to the handle block the caller already holds.
 */
#include "bfx/planner/links/LinkCreation.h"

#include "bfx/planner/links/LinkImpl.h"
#include "bfx/planner/links/LinkStripImpl.h"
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


namespace {

// Returns a reference in both cases, so the empty fallback handle is static and outlives the call
// when there is no world.
const ResourceHandle& DefaultSpace() {
  static const ResourceHandle noSpace;
  return g_system->world != nullptr ? g_system->world->defaultSpaceHandle : noSpace;
}

// A new block for the caller: bound to what `immediate` makes, or pending for the task
// `deferred` makes while multicore is on.
template <typename Immediate, typename Deferred>
void Request(ResourceHandle* out, const Immediate& immediate, const Deferred& deferred) {
  HandleBlock* block = HandleBlock::Create();
  block->AddRef();  // the caller's reference, handed over below
  // The caller's reference already exists here, so the block is still alive for Adopt even if the
  // queued task has run and finished by then.
  if (g_system->multicore->IsMulticore()) {
    g_system->multicore->QueueTask(deferred(block));
  } else {
    block->Bind(immediate());
  }
  *out = ResourceHandle::Adopt(block);
}

// The serial taken and the space's planner found for a request; null without one.
Planner* StartRequest(const ResourceHandle& spaceHandle, Space** space, int32_t* serial) {
  *serial = ++GetPlannerInstance()->linkCounter;
  *space = static_cast<Space*>(spaceHandle.Resolve());
  return GetPlanner(*space);
}

}  // namespace

// The lock also covers the read of the default space. CreateLinkInSpace takes it again, so the
// lock has to nest.
void CreateLink(ResourceHandle* out, const Vec3& a, const Vec3& b, const LinkDat& params) {
  const MiddlewareLock lock;
  CreateLinkInSpace(out, DefaultSpace(), a, b, params);
}

void CreateLinkInSpace(ResourceHandle* out, const ResourceHandle& space, const Vec3& a, const Vec3& b,
                       const LinkDat& params) {
  const MiddlewareLock lock;
  // Both lambdas capture by reference, which is enough because Request calls one of them before it
  // returns. The task copies what it needs into its own members.
  Request(
      out, [&] { return CreateLinkImmediate(space, a, b, params); },
      [&](HandleBlock* block) { return new (kCategorySystem) CreateLinkTask(block, space, a, b, params); });
}

LinkBase* CreateLinkImmediate(const ResourceHandle& spaceHandle, const Vec3& a, const Vec3& b, const LinkDat& params) {
  const ScopedTimer timer(g_createLinkTimer);
  Space* space;
  int32_t serial;
  Planner* planner = StartRequest(spaceHandle, &space, &serial);
  // The serial is already spent at this point, so a request that fails here leaves a gap in the
  // numbering.
  if (planner == nullptr) return nullptr;
  return CreatePlannerLink(*planner, space->WorldToLocal(a), space->WorldToLocal(b), params, serial);
}

void CreateLinkStrip(ResourceHandle* out, const LinkSegment& a, const LinkSegment& b, const LinkDat& params) {
  const MiddlewareLock lock;
  CreateLinkStripInSpace(out, DefaultSpace(), a, b, params);
}

void CreateLinkStripInSpace(ResourceHandle* out, const ResourceHandle& space, const LinkSegment& a,
                            const LinkSegment& b, const LinkDat& params) {
  const MiddlewareLock lock;
  Request(
      out, [&] { return CreateLinkStripImmediate(space, a, b, params); },
      [&](HandleBlock* block) { return new (kCategorySystem) CreateLinkStripTask(block, space, a, b, params); });
}

LinkBase* CreateLinkStripImmediate(const ResourceHandle& spaceHandle, const LinkSegment& a, const LinkSegment& b,
                                   const LinkDat& params) {
  // Strips are timed under the same timer as point links.
  const ScopedTimer timer(g_createLinkTimer);
  Space* space;
  int32_t serial;
  Planner* planner = StartRequest(spaceHandle, &space, &serial);
  if (planner == nullptr) return nullptr;
  const auto local = [space](const LinkSegment& s) {
    return LinkSegment{space->WorldToLocal(s.start), space->WorldToLocal(s.end)};
  };
  return CreatePlannerLinkStrip(*planner, local(a), local(b), params, serial);
}

// Returns the copy the link keeps, which was clamped at creation: a multiplier passed in as 20
// reads back as 15.
void GetLinkDat(const ResourceHandle& handle, LinkDat* out) {
  const MiddlewareLock lock;
  const auto* link = static_cast<const LinkBase*>(handle.Resolve());
  *out = link != nullptr ? link->params : LinkDat();
}

CreateLinkTask::CreateLinkTask(HandleBlock* block, const ResourceHandle& space, const Vec3& a, const Vec3& b,
                               const LinkDat& params)
    : Task(block), space_(space), a_(a), b_(b), params_(params) {}

// The serial is taken when the task runs, not when the link was requested. A null result is bound
// too.
void CreateLinkTask::Run() { GetBlock()->Bind(CreateLinkImmediate(space_, a_, b_, params_)); }

CreateLinkStripTask::CreateLinkStripTask(HandleBlock* block, const ResourceHandle& space, const LinkSegment& a,
                                         const LinkSegment& b, const LinkDat& params)
    : Task(block), space_(space), a_(a), b_(b), params_(params) {}

void CreateLinkStripTask::Run() { GetBlock()->Bind(CreateLinkStripImmediate(space_, a_, b_, params_)); }

}  // namespace bfx
