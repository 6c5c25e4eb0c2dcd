#pragma once
// The common part of a water surface: the height-field grid over the surface's rectangle,
// its two 16-bit height buffers (zeroed), the simulation values and the two jobs every back
// end queues on its job chain with a copy of the simulation record, one per band of rows: the
// wave step and the fill of the locked slope texture level. The steps themselves are the
// installed WaterSurfaceJobs.
//
//   zyn::CommonWaterSurface surface(1, 0.01f, 1.0f / 30, 400, 200, values, 0.5f, 16, 512);
//   zyn::WaterSimulationRecord* copy = ...frame memory... = surface.GetSimulation();
//   zyn::CommonWaterSurface::QueueSimulationJobs(chain, copy, step);
//   chain.Sync();                                                   // the fill reads the step's heights
//   zyn::CommonWaterSurface::QueueTextureFillJobs(chain, copy);     // after copy->bits is set

#include <cstdint>
#include <memory>

#include "engine/render/water/WaterSurfaceJobs.h"

namespace zyn {

class JobChain;

class CommonWaterSurface {
 public:
  /// What the caller's four simulation values are scaled by: damping, wave speed, slope
  /// strength, ripple scale.
  static constexpr float kValueScales[4] = {0.001f, 5.0f, 0.5f, 1.0f};
  static constexpr int32_t kWidthMultiple = 8;
  static constexpr int32_t kHeightMultiple = 4;

  /// The grid: size x cells per unit, clamped to [minCells, maxCells], the width rounded up
  /// to a multiple of 8 and the height to a multiple of 4.
  CommonWaterSurface(uint32_t kind, float minStep, float maxStep, float sizeX, float sizeY, const float values[4],
                     float cellsPerUnit, int32_t minCells, int32_t maxCells);
  virtual ~CommonWaterSurface();
  CommonWaterSurface(const CommonWaterSurface&) = delete;
  CommonWaterSurface& operator=(const CommonWaterSurface&) = delete;

  uint32_t GetKind() const { return kind_; }
  float GetMinStep() const { return minStep_; }
  float GetMaxStep() const { return maxStep_; }
  int32_t GetGridWidth() const { return simulation_.width; }
  int32_t GetGridHeight() const { return simulation_.height; }
  const WaterSimulationRecord& GetSimulation() const { return simulation_; }

  /// Queues the wave step's band jobs over `copy` (kept alive by the caller until the chain
  /// is waited for).
  static void QueueSimulationJobs(JobChain& chain, const WaterSimulationRecord* copy, float step);
  /// Queues the band jobs that fill copy->bits from the heights.
  static void QueueTextureFillJobs(JobChain& chain, const WaterSimulationRecord* copy);

 private:
  uint32_t kind_;
  float minStep_;
  float maxStep_;
  std::unique_ptr<int16_t[]> heights_;  // both buffers
  WaterSimulationRecord simulation_;
};

}  // namespace zyn
