#pragma once
// A space's mover component: the movers of the space, stepped in fixed sub-steps inside the
// middleware's step (each sub-step every mover thinks, then every mover advances; each frame
// every mover finishes once), and the queue of planner obstacles that still-standing movers
// ask for, of which at most one is made per frame.
//
//   bfx::MoverSpaceComponent* movers = bfx::GetMoverSpaceComponent(space);
//   bfx::ResourceHandle box = movers->QueueObstacle(centre, orientation, size, data);
//   ... box.IsValid() once a later frame made it ...
//   movers->DequeueObstacle(box);   // withdrawn before its turn

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleImpl.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/containers/PooledList.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class HandleBlock;
class MovementInstance;
class MoverImpl;

/// A still mover's wish for a box obstacle (space frame, full extents); the queue holds one
/// reference on `reference`, whose target the obstacle becomes.
struct ObstacleRequest {
  Vec3 centre;
  Quaternion orientation;
  Vec3 size;
  ObstacleDat data;
  HandleBlock* reference;
};

class MoverSpaceComponent final : public SpaceComponent {
 public:
  /// The longest sub-step, seconds.
  static constexpr float kLongestStep = 0.05f;
  /// Time below this is carried to the next frame rather than stepped.
  static constexpr float kShortestStep = 0.00333f;

  /// Enters the module's list of components.
  MoverSpaceComponent(Space* space, MovementInstance* module);
  /// Leaves the module's list, deletes every mover still in the space (last first) and
  /// drops the queued requests.
  ~MoverSpaceComponent() override;
  MoverSpaceComponent(const MoverSpaceComponent&) = delete;
  MoverSpaceComponent& operator=(const MoverSpaceComponent&) = delete;

  /// The frame's sub-steps: colours the movers while "colorize_all_movers" is on; a dt of 0
  /// only lets every mover think with 0; otherwise the frame's time joins what was carried
  /// and is stepped in sub-steps of at most kLongestStep down to below kShortestStep.
  void Update(float dt) override;
  /// After every component of the space stepped: every mover finishes the frame and, while a
  /// movers' drawing switch is on, draws itself; then, for a dt other than 0, the first live
  /// queued request becomes a planner obstacle.
  void Simulate(float dt) override;
  Space* GetSpace() const override { return space_; }

  /// Appends a request; the caller's reference turns valid once its obstacle is made.
  ResourceHandle QueueObstacle(const Vec3& centre, const Quaternion& orientation, const Vec3& size,
                               const ObstacleDat& data);
  /// Withdraws the request holding `reference`, if it still waits.
  void DequeueObstacle(const ResourceHandle& reference);
  int32_t GetQueuedObstacleCount() const;

  /// A mover joins or leaves the space (creation order kept).
  void AddMover(MoverImpl* mover) { movers_.Push(mover); }
  void RemoveMover(MoverImpl* mover);
  const Array<MoverImpl*>& GetMovers() const { return movers_; }
  MovementInstance* GetModule() const { return module_; }
  float GetFrameTime() const { return frameTime_; }
  float GetCarriedTime() const { return accumulator_; }

  /// The last frame time of the space's mover component; 0 without one.
  static float FrameTimeOf(Space* space);

 private:
  void ColourMovers();
  void MakeFirstQueuedObstacle();
  void Drop(PooledList<ObstacleRequest>::Node* node);

  Space* space_;
  MovementInstance* module_;
  Array<MoverImpl*> movers_;
  float frameTime_ = 0.0f;
  float accumulator_ = 0.0f;
  PooledList<ObstacleRequest> queue_;
};

/// The space's mover component, or null (no space, or no movement module when it was made).
MoverSpaceComponent* GetMoverSpaceComponent(Space* space);

}  // namespace bfx
