/*
 * Keeps a grid of 16-bit heights and disturbs it with ripples. Update takes the frame's time step,
 * waits for the jobs, writes the ripples into the current heights and lets the back end's Simulate
 * run the step. The static queue functions split a record copy into one job per band of rows, and
 * each job calls the installed kernels. A copied record still points at the surface's own height
 * buffers, which is why the wait has to come before any height is changed.
 */
#include "engine/render/water/CommonWaterSurface.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/render/water/WaterRowKernels.h"

namespace zyn {

uint64_t CommonWaterSurface::stepsTaken_ = 0;

namespace {

// The limits are compared as floats, so the cast only sees values between them. Rounding up comes
// last: size 10 at 3.5 cells per unit wants 35 cells and gets 40 for a multiple of 8, and a
// maximum of 100 can become 104.
int32_t GridCells(float size, float cellsPerUnit, int32_t minCells, int32_t maxCells, int32_t multiple) {
  const float wanted = size * cellsPerUnit;
  // Sizes that are not numbers take the smallest grid.
  const int32_t cells = wanted >= static_cast<float>(maxCells)  ? maxCells
                        : wanted > static_cast<float>(minCells) ? static_cast<int32_t>(wanted)
                                                                : minCells;
  return (cells + multiple - 1) / multiple * multiple;
}

/// Full scale of a 16-bit height.
constexpr float kFullHeight = 32767.0f;
constexpr float kLowestHeight = -32768.0f;

enum class WaterStepKind : uint32_t { kSimulate = 0, kSlopes = 1 };

/// One band job's parameters, in a record the back end's frame memory gives.
struct WaterBandJob {
  const WaterSimulationRecord* record;
  WaterStepKind kind;
  uint32_t reserved[2];
  int32_t firstRow;
  int32_t lastRow;
  float step;
};
// Band jobs are built in raw records of fixed size, so a new field has to fit in there.
static_assert(sizeof(WaterBandJob) <= kWaterJobRecordBytes && alignof(WaterBandJob) <= 16);

// Parameter: the band's record.
void RunWaterSurfaceJob(Job* job) {
  const auto& band = *ParamPointer<WaterBandJob>(job->GetParam(0));
  if (band.kind == WaterStepKind::kSimulate) {
    GetWaterSurfaceJobs().Simulate(*band.record, band.firstRow, band.lastRow, band.step);
  } else {
    GetWaterSurfaceJobs().FillTexture(*band.record, band.firstRow, band.lastRow);
  }
}

bool QueueBandJobs(JobChain& chain, const WaterSimulationRecord* copy, const WaterJobRecords& records, float step,
                   WaterStepKind kind) {
  const int32_t bands = WaterBandCount(*copy);
  // Every band's record first: a frame out of room queues no band at all.
  std::vector<WaterBandJob*> jobs(static_cast<size_t>(bands));
  for (WaterBandJob*& band : jobs) {
    void* memory = records.take(records.owner);
    // Nothing has been added to the chain yet, so the caller can simply skip the step.
    if (memory == nullptr) return false;
    band = static_cast<WaterBandJob*>(memory);
  }
  for (int32_t i = 0; i < bands; ++i) {
    const WaterRowBand rows = GetWaterRowBand(*copy, i);
    WaterBandJob* band = new (jobs[static_cast<size_t>(i)]) WaterBandJob{copy, kind, {0, 0}, rows.firstRow, rows.lastRow, step};
    Job job;
    job.Reset();
    job.PushParam(PointerParam(band));
    job.run = &RunWaterSurfaceJob;
    chain.AddJob(job);
  }
  return true;
}

}  // namespace

CommonWaterSurface::CommonWaterSurface(uint32_t kind, float minStep, float maxStep, float sizeX, float sizeY,
                                       const float values[4], float cellsPerUnit, int32_t minCells, int32_t maxCells)
    : kind_(kind), minStep_(minStep), maxStep_(maxStep) {
  simulation_.width = GridCells(sizeX, cellsPerUnit, minCells, maxCells, kWidthMultiple);
  simulation_.height = GridCells(sizeY, cellsPerUnit, minCells, maxCells, kHeightMultiple);
  const size_t cells = static_cast<size_t>(simulation_.width) * static_cast<size_t>(simulation_.height);
  // One allocation holds both buffers. Swapping exchanges only the record's two pointers, and
  // heights_ goes on owning the memory.
  heights_ = std::make_unique<int16_t[]>(2 * cells);  // zeroed
  simulation_.current = heights_.get();
  simulation_.previous = heights_.get() + cells;
  simulation_.damping = values[0] * kValueScales[0];
  simulation_.speed = values[1] * kValueScales[1];
  simulation_.slopeStrength = values[2] * kValueScales[2];
  simulation_.rippleScale = values[3] * kValueScales[3];
  simulation_.sizeX = sizeX;
  simulation_.sizeY = sizeY;
}

CommonWaterSurface::~CommonWaterSurface() = default;

bool CommonWaterSurface::QueueSimulationJobs(JobChain& chain, const WaterSimulationRecord* copy,
                                             const WaterJobRecords& records, float step) {
  return QueueBandJobs(chain, copy, records, step, WaterStepKind::kSimulate);
}

bool CommonWaterSurface::QueueTextureFillJobs(JobChain& chain, const WaterSimulationRecord* copy,
                                              const WaterJobRecords& records) {
  return QueueBandJobs(chain, copy, records, 0.0f, WaterStepKind::kSlopes);
}

float CommonWaterSurface::TakeTimeStep(float frameSeconds) {
  if (kind_ == 0) return minStep_;
  // Time beyond maxStep_ is discarded, not carried over. With limits 0.02 and 0.05, a frame of
  // 0.012 returns 0 and is kept, a second one returns 0.024, and a frame of 0.1 returns 0.05.
  const float time = std::clamp(frameSeconds + accumulated_, 0.0f, maxStep_);
  // Not a number (a broken frame time) keeps nothing and takes no step.
  if (!(time >= minStep_)) {
    // Only a value that is not a number differs from itself; keeping it would spoil every later
    // sum.
    accumulated_ = time == time ? time : 0.0f;
    return 0.0f;
  }
  accumulated_ = 0.0f;
  return time;
}

void CommonWaterSurface::AddToCell(int32_t x, int32_t y, float amount) {
  // The outermost cells are never written, so a ripple at the edge loses the shares that fall on
  // them.
  if (x <= 0 || y <= 0 || x >= simulation_.width - 1 || y >= simulation_.height - 1) return;
  int16_t& cell = simulation_.current[static_cast<size_t>(y) * static_cast<size_t>(simulation_.width) +
                                      static_cast<size_t>(x)];
  // Rounds to a whole height and stops at the 16-bit limits instead of wrapping. An amount under
  // half a unit changes nothing.
  cell = static_cast<int16_t>(std::clamp(std::nearbyint(static_cast<float>(cell) + amount), kLowestHeight, kFullHeight));
}

void CommonWaterSurface::AddRipple(float x, float y, float amplitude, const Vector4& centre) {
  // Measures from the rectangle's low edge and scales to cells: with size 10, 40 cells and centre
  // 0, x = 1 gives (1 + 5) x 4 = 24.
  const float gridX = (x - (centre.x - simulation_.sizeX * 0.5f)) * (static_cast<float>(simulation_.width) / simulation_.sizeX);
  const float gridY =
      (y - (centre.y - simulation_.sizeY * 0.5f)) * (static_cast<float>(simulation_.height) / simulation_.sizeY);
  // Beyond the grid (or not a number) no cell is touched; the test also keeps the casts in range.
  if (!(gridX > -1.0f && gridX < static_cast<float>(simulation_.width)) ||
      !(gridY > -1.0f && gridY < static_cast<float>(simulation_.height)) || !std::isfinite(amplitude)) {
    return;
  }
  // Rounds down rather than towards zero, so -0.25 belongs to cell -1 with a fraction of 0.75.
  const float cellX = std::floor(gridX);
  const float cellY = std::floor(gridY);
  const float fx = gridX - cellX;
  const float fy = gridY - cellY;
  const auto ix = static_cast<int32_t>(cellX);
  const auto iy = static_cast<int32_t>(cellY);
  // The four shares add up to the amplitude: fractions 0.25 and 0.5 give 0.375, 0.125, 0.375 and
  // 0.125 of it.
  AddToCell(ix, iy, amplitude * (1.0f - fx) * (1.0f - fy));
  AddToCell(ix + 1, iy, amplitude * fx * (1.0f - fy));
  AddToCell(ix, iy + 1, amplitude * (1.0f - fx) * fy);
  AddToCell(ix + 1, iy + 1, amplitude * fx * fy);
}

void CommonWaterSurface::Update(const Vector4* points, uint32_t pointCount, const WaterRippleSegment* segments,
                                uint32_t segmentCount, const Vector4& centre, float extraDamping) {
  const WaterFrame frame = GetCurrentFrame();
  // The flag is needed because lastFrame_ starts at 0, which may also be the first frame's index.
  if (updated_ && frame.index == lastFrame_) return;
  updated_ = true;
  lastFrame_ = frame.index;
  const float step = TakeTimeStep(frame.seconds);
  WaitForJobs();
  // A slope strength of 0 makes this infinite or not a number, and AddRipple then ignores the
  // ripples.
  const float amplitude = kFullHeight / simulation_.slopeStrength * (1.0f - extraDamping) * simulation_.rippleScale;
  for (uint32_t i = 0; i < pointCount; ++i) AddRipple(points[i].x, points[i].y, amplitude * points[i].w, centre);
  for (uint32_t i = 0; i < segmentCount; ++i) {
    const Vector4& from = segments[i].from;
    const Vector4& to = segments[i].to;
    // Both ends on the same side means no crossing. This also rules out equal heights, so the
    // division below never has a zero divisor. From z = 3 to z = -1 with the surface at 0, t is -3
    // / -4 = 0.75.
    if ((from.z < centre.z) == (to.z < centre.z)) continue;
    const float t = (centre.z - from.z) / (to.z - from.z);
    AddRipple(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, amplitude * (from.w + (to.w - from.w) * t),
              centre);
  }
  // Called even when the step is 0. The back end works on a copy of the record, so the surface's
  // own pointers are swapped here, and only after a wave step was taken.
  if (Simulate(step, extraDamping)) {
    std::swap(simulation_.current, simulation_.previous);
    ++stepsTaken_;
  }
}

}  // namespace zyn
