#pragma once
// The public calls that make point links and strips in a space: at once, or while multicore is on as a
// task on the worker, the caller's handle turning valid once the task has run. Points are in
// world coordinates; a link's parameters are read back through its handle.
//
//   bfx::ResourceHandle link;
//   bfx::CreateLink(&link, from, to, bfx::LinkDat());
//   bfx::LinkDat params;
//   bfx::GetLinkDat(link, &params);
//   bfx::DestroyLink(static_cast<bfx::LinkBase*>(link.Resolve()));

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkDat.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/tasks/Task.h"

namespace bfx {

/// CreateLinkInSpace in the default space.
void CreateLink(ResourceHandle* out, const Vec3& a, const Vec3& b, const LinkDat& params);
/// A handle to a new point link from `a` to `b` in the space; it stays invalid when the
/// space is gone.
void CreateLinkInSpace(ResourceHandle* out, const ResourceHandle& space, const Vec3& a, const Vec3& b,
                       const LinkDat& params);
/// The work of a request: the link counter's next serial, the points taken into the space,
/// the link made by the space's planner and attached; null without a space or planner.
LinkBase* CreateLinkImmediate(const ResourceHandle& space, const Vec3& a, const Vec3& b, const LinkDat& params);
/// CreateLinkStripInSpace in the default space.
void CreateLinkStrip(ResourceHandle* out, const LinkSegment& a, const LinkSegment& b, const LinkDat& params);
/// A handle to a new strip between the segments `a` and `b` in the space.
void CreateLinkStripInSpace(ResourceHandle* out, const ResourceHandle& space, const LinkSegment& a,
                            const LinkSegment& b, const LinkDat& params);
/// The work of a strip request, as for a point link.
LinkBase* CreateLinkStripImmediate(const ResourceHandle& space, const LinkSegment& a, const LinkSegment& b,
                                   const LinkDat& params);
/// A copy of the link's parameters, or the defaults when the handle names no link.
void GetLinkDat(const ResourceHandle& link, LinkDat* out);

/// A link request deferred to the worker: binds its block to the new link when it runs.
class CreateLinkTask final : public Task {
 public:
  CreateLinkTask(HandleBlock* block, const ResourceHandle& space, const Vec3& a, const Vec3& b, const LinkDat& params);
  void Run() override;

 private:
  ResourceHandle space_;
  Vec3 a_;
  Vec3 b_;
  LinkDat params_;
};

/// A strip request deferred to the worker.
class CreateLinkStripTask final : public Task {
 public:
  CreateLinkStripTask(HandleBlock* block, const ResourceHandle& space, const LinkSegment& a, const LinkSegment& b,
                      const LinkDat& params);
  void Run() override;

 private:
  ResourceHandle space_;
  LinkSegment a_;
  LinkSegment b_;
  LinkDat params_;
};

}  // namespace bfx
