#pragma once
// The public calls that make and remove box obstacles in a space: at once, or while
// multicore is on as tasks on the worker, the caller's handle turning valid once the
// creation has run. Positions and orientations are in world coordinates; sizes are full
// extents along the box's own axes.
//
//   bfx::ResourceHandle box;
//   bfx::CreateObstacle(&box, position, orientation, size, params);
//   ...
//   bfx::DestroyObstacle(box);   // a creation still waiting is cancelled instead

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/planner/obstacles/ObstacleRemoval.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/tasks/Task.h"

namespace bfx {

/// CreateObstacleInSpace in the default space.
void CreateObstacle(ResourceHandle* out, const Vec3& position, const Quaternion& orientation, const Vec3& size,
                    const ObstacleDat& params);
/// A handle to a new obstacle in the space; it stays without a target when the creation fails.
void CreateObstacleInSpace(ResourceHandle* out, const ResourceHandle& space, const Vec3& position,
                           const Quaternion& orientation, const Vec3& size, const ObstacleDat& params);
/// Removes the handle's obstacle, deferred while multicore; cancels a creation still waiting.
void DestroyObstacle(const ResourceHandle& obstacle);
/// As DestroyObstacle, but a bound obstacle goes at once in every mode.
void DestroyObstacleNow(const ResourceHandle& obstacle);
/// The work of a creation: the obstacle counter's next serial, the placement taken into the
/// space, the obstacle inserted by its planner; null without a space or when it fails. Timed.
ObstacleImpl* CreateObstacleImmediate(const ResourceHandle& space, const Vec3& position,
                                      const Quaternion& orientation, const Vec3& size, const ObstacleDat& params);
/// The obstacle's planner removes it. Timed.
void DestroyObstacleImmediate(ObstacleImpl* obstacle);

/// A creation deferred to the worker: binds its block to the new obstacle when it runs.
class CreateObstacleTask final : public Task {
 public:
  CreateObstacleTask(HandleBlock* block, const ResourceHandle& space, const Vec3& position,
                     const Quaternion& orientation, const Vec3& size, const ObstacleDat& params);
  void Run() override;

 private:
  ResourceHandle space_;
  Vec3 position_;
  Quaternion orientation_;
  Vec3 size_;
  ObstacleDat params_;
};

/// A removal deferred to the worker, on the obstacle's own block.
class DestroyObstacleTask final : public Task {
 public:
  explicit DestroyObstacleTask(HandleBlock* block) : Task(block) {}
  void Run() override;
};

/// The deferred removal of released obstacle handles: DestroyObstacle.
class PlannerObstacleRemoval final : public ObstacleRemoval {
 public:
  void RemoveLater(const ResourceHandle& obstacle) override { DestroyObstacle(obstacle); }
};

}  // namespace bfx
