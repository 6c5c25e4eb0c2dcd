#pragma once
// The common part of a water surface: the height-field grid over the surface's rectangle,
// its two 16-bit height buffers (zeroed), the simulation values and the two jobs every back
// end queues on its job chain with a copy of the simulation record, one per band of rows: the
// wave step and the fill of the locked slope texture level. The steps themselves are the
// installed WaterSurfaceJobs. Update, once a device frame, takes the time step, waits for the
// chain, adds the frame's ripples to the heights and has the back end simulate.
//
//   surface->Update(points, pointCount, segments, segmentCount, centre, extraDamping);
//   zyn::WaterSimulationRecord* copy = ...frame memory... = surface.GetSimulation();
//   const zyn::WaterJobRecords records{&TakeDeviceFrameRecord, device};   // the band jobs' parameters
//   zyn::CommonWaterSurface::QueueSimulationJobs(chain, copy, records, step);
//   chain.Sync();                                                   // the fill reads the step's heights
//   zyn::CommonWaterSurface::QueueTextureFillJobs(chain, copy, records);   // after copy->bits is set

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"
#include "engine/render/water/WaterSurfaceJobs.h"

namespace zyn {

class JobChain;

/// A segment an object moved along this frame (ends x, y, z; w the ripple strength there).
struct WaterRippleSegment {
  Vector4 from;
  Vector4 to;
};

/// Where the band jobs' parameters live: `take(owner)` hands out one record of
/// kWaterJobRecordBytes bytes of the device's frame memory (16-byte aligned, kept until the
/// chain was waited for), or null when the frame has no room.
struct WaterJobRecords {
  void* (*take)(void* owner);
  void* owner;
};
inline constexpr uint32_t kWaterJobRecordBytes = 36;

/// What Update needs of the device's frame.
struct WaterFrame {
  uint32_t index = 0;
  float seconds = 0.0f;
};

class CommonWaterSurface {
 public:
  /// What the caller's four simulation values are scaled by: damping, wave speed, slope
  /// strength, ripple scale.
  static constexpr float kValueScales[4] = {0.001f, 5.0f, 0.5f, 1.0f};
  static constexpr int32_t kWidthMultiple = 8;
  static constexpr int32_t kHeightMultiple = 4;

  /// The grid: size x cells per unit, clamped to [minCells, maxCells], the width rounded up
  /// to a multiple of 8 and the height to a multiple of 4. A non-zero kind accumulates frame
  /// time until a step of at least minStep can be taken; kind 0 always steps minStep.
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
  float GetAccumulatedTime() const { return accumulated_; }

  /// Once a device frame (a second call in the same frame does nothing): takes the time
  /// step, waits for the jobs, adds the point ripples (x, y, z, strength) and the ripples
  /// where segments cross the surface's height (centre.z), then simulates; the heights'
  /// buffers swap when a step was taken.
  void Update(const Vector4* points, uint32_t pointCount, const WaterRippleSegment* segments, uint32_t segmentCount,
              const Vector4& centre, float extraDamping);

  /// Adds a ripple of `amplitude` at surface position (x, y), split bilinearly over the
  /// four cells around it; border cells and cells outside the grid take none.
  void AddRipple(float x, float y, float amplitude, const Vector4& centre);

  /// The time step for a frame of `frameSeconds`, taken off the accumulated time.
  float TakeTimeStep(float frameSeconds);

  /// Queues the wave step's band jobs over `copy` (kept alive by the caller until the chain
  /// is waited for), each with its parameters in a record of `records`. False, with no band
  /// queued, when a record could not be had: the step is not taken rather than taken in part.
  static bool QueueSimulationJobs(JobChain& chain, const WaterSimulationRecord* copy, const WaterJobRecords& records,
                                  float step);
  /// Queues the band jobs that fill copy->bits from the heights; false, with none queued,
  /// as above.
  static bool QueueTextureFillJobs(JobChain& chain, const WaterSimulationRecord* copy, const WaterJobRecords& records);

 protected:
  /// The device frame Update runs in.
  virtual WaterFrame GetCurrentFrame() const = 0;
  /// Waits for the shared job chain.
  virtual void WaitForJobs() = 0;
  /// Runs the steps on a copy of the simulation; true when a wave step was taken.
  virtual bool Simulate(float step, float extraDamping) = 0;

 public:
  /// Wave steps every surface took since the program started.
  static uint64_t StepsTaken() { return stepsTaken_; }

 private:
  static uint64_t stepsTaken_;

  void AddToCell(int32_t x, int32_t y, float amount);

  uint32_t kind_;
  float minStep_;
  float maxStep_;
  std::unique_ptr<int16_t[]> heights_;  // both buffers
  WaterSimulationRecord simulation_;
  float accumulated_ = 0.0f;
  uint32_t lastFrame_ = 0;
  bool updated_ = false;
};

}  // namespace zyn
