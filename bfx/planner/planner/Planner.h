#pragma once
// One space's 2D planner: its navigation mesh in 32 layers of tiles, its links and the
// registry of its obstacles; each step it averages the work it was given over 30 steps.
//
//   bfx::PlannerLayer* layer = planner->GetLayer(0);
//   if (layer != nullptr) ... layer->GetTile(slot) ...
//   planner->GetObstacles().AllocateObstacleNumber();

#include <cstdint>

#include "bfx/planner/obstacles/ObstacleRegistry.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class LinkBase;
class NavTile;
class ObstacleImpl;
class PlannerLayer;
struct Area;
struct ObstacleDat;
struct Quaternion;
struct Vec3;
struct AreaFilter;
struct MeshChunk;
struct Vec3;

class Planner final : public SpaceComponent {
 public:
  static constexpr uint32_t kLayerCount = 32;

  explicit Planner(Space* space);
  /// Leaves the planner instance's list and destroys its obstacles, its links and its layers.
  ~Planner() override;
  Planner(const Planner&) = delete;
  Planner& operator=(const Planner&) = delete;

  Space* GetSpace() const override { return space_; }
  /// Each step: Tick.
  void Update(float dt) override;
  /// Counts a step; every 30th stores the work given since as the average per step.
  void Tick();
  /// Work done for the planner this step, which Tick averages.
  void AddWork(int32_t work) { accumulatedWork_ += work; }
  float GetAverageWork() const { return averageWork_; }
  /// The layer, or null until it receives a tile (or for an index of 32 or more).
  PlannerLayer* GetLayer(uint32_t index) const { return index < kLayerCount ? layers_[index] : nullptr; }
  /// The layer, made when it does not exist yet.
  PlannerLayer* GetOrCreateLayer(uint32_t index);
  /// The tile placed from `chunk`, searched over the layers in order, or null.
  NavTile* FindTileOfChunk(const MeshChunk* chunk) const;
  /// The nearest area of layer `index` to the point that the request may use, at any
  /// distance; null for a layer index of 32 or more or a layer that does not exist.
  Area* FindClosestArea(const Vec3& point, uint32_t index, const AreaFilter& filter) const;
  /// The nearest area of the reference area's layer that its island reaches, or null.
  Area* FindClosestAreaInIsland(const Vec3& point, const Area* reference, const AreaFilter& filter) const;
  /// Every link of the space, point links and strips.
  Array<LinkBase*>& GetLinks() { return links_; }
  ObstacleRegistry& GetObstacles() { return obstacles_; }

  /// A box obstacle of full extents `size` cut into the layers its parameters name (space
  /// coordinates), retried from nudged positions while a layer refuses the cut; null when
  /// the parameters, the numbers or every placement fail.
  ObstacleImpl* InsertObstacle(const Vec3& position, const Quaternion& orientation, const Vec3& size,
                               const ObstacleDat& params, int32_t serial);
  /// Takes the obstacle out of its layers and destroys it; where a layer's uncut fails it
  /// stays in place.
  void RemoveObstacle(ObstacleImpl* obstacle);
  /// Cuts the obstacle into layer `index`, or takes it out, over the areas it can touch (a
  /// tile being added left out): 0 done, 1 refused by the geometry, 2 failed; the layer is
  /// unchanged unless 0.
  int32_t CutObstacleIntoLayer(ObstacleImpl* obstacle, uint32_t index, bool removing, const NavTile* tile);
  /// Obstacles of this planner that exist, and all it has made.
  int32_t GetLiveObstacleCount() const { return liveObstacles_; }
  int32_t GetCreatedObstacleCount() const { return createdObstacles_; }
  /// An obstacle was made, or went.
  void CountObstacleMade() {
    ++liveObstacles_;
    ++createdObstacles_;
  }
  void CountObstacleGone() { --liveObstacles_; }
  /// Polyline paths made on this planner that still exist.
  int32_t GetPolylinePathCount() const { return polylinePaths_; }
  /// Adds `change` to that count (a path's creation and destruction).
  void CountPolylinePath(int32_t change) { polylinePaths_ += change; }

 private:
  static constexpr int32_t kTicksPerAverage = 30;

  Space* space_;
  PlannerLayer* layers_[kLayerCount] = {};
  Array<LinkBase*> links_;
  // Before the registry, whose obstacles leave the live count as it destroys them.
  int32_t liveObstacles_ = 0;
  int32_t createdObstacles_ = 0;
  ObstacleRegistry obstacles_;
  int32_t tickCount_ = 0;
  int32_t accumulatedWork_ = 0;
  float averageWork_ = 0.0f;
  int32_t polylinePaths_ = 0;
};

}  // namespace bfx
