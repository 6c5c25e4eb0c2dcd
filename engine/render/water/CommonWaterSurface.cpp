#include "engine/render/water/CommonWaterSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/render/water/WaterRowKernels.h"

namespace zyn {

uint64_t CommonWaterSurface::stepsTaken_ = 0;

namespace {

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

// Parameters: the record copy; the band's first and last rows; the time step and the kind.
void RunWaterSurfaceJob(Job* job) {
  const auto* record = ParamPointer<WaterSimulationRecord>(job->GetParam(0));
  const uint64_t rows = job->GetParam(1);
  const auto firstRow = static_cast<int32_t>(static_cast<uint32_t>(rows));
  const auto lastRow = static_cast<int32_t>(static_cast<uint32_t>(rows >> 32));
  const uint64_t stepAndKind = job->GetParam(2);
  float step = 0.0f;
  const auto stepBits = static_cast<uint32_t>(stepAndKind);
  std::memcpy(&step, &stepBits, sizeof step);
  if (static_cast<WaterStepKind>(stepAndKind >> 32) == WaterStepKind::kSimulate) {
    GetWaterSurfaceJobs().Simulate(*record, firstRow, lastRow, step);
  } else {
    GetWaterSurfaceJobs().FillTexture(*record, firstRow, lastRow);
  }
}

void QueueBandJobs(JobChain& chain, const WaterSimulationRecord* copy, float step, WaterStepKind kind) {
  uint32_t stepBits = 0;
  std::memcpy(&stepBits, &step, sizeof stepBits);
  const int32_t bands = WaterBandCount(*copy);
  for (int32_t i = 0; i < bands; ++i) {
    const WaterRowBand band = GetWaterRowBand(*copy, i);
    Job job;
    job.Reset();
    job.PushParam(PointerParam(copy));
    job.PushParam(static_cast<uint32_t>(band.firstRow), static_cast<uint32_t>(band.lastRow));
    job.PushParam(stepBits, static_cast<uint32_t>(kind));
    job.run = &RunWaterSurfaceJob;
    chain.AddJob(job);
  }
}

}  // namespace

CommonWaterSurface::CommonWaterSurface(uint32_t kind, float minStep, float maxStep, float sizeX, float sizeY,
                                       const float values[4], float cellsPerUnit, int32_t minCells, int32_t maxCells)
    : kind_(kind), minStep_(minStep), maxStep_(maxStep) {
  simulation_.width = GridCells(sizeX, cellsPerUnit, minCells, maxCells, kWidthMultiple);
  simulation_.height = GridCells(sizeY, cellsPerUnit, minCells, maxCells, kHeightMultiple);
  const size_t cells = static_cast<size_t>(simulation_.width) * static_cast<size_t>(simulation_.height);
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

void CommonWaterSurface::QueueSimulationJobs(JobChain& chain, const WaterSimulationRecord* copy, float step) {
  QueueBandJobs(chain, copy, step, WaterStepKind::kSimulate);
}

void CommonWaterSurface::QueueTextureFillJobs(JobChain& chain, const WaterSimulationRecord* copy) {
  QueueBandJobs(chain, copy, 0.0f, WaterStepKind::kSlopes);
}

float CommonWaterSurface::TakeTimeStep(float frameSeconds) {
  if (kind_ == 0) return minStep_;
  const float time = std::clamp(frameSeconds + accumulated_, 0.0f, maxStep_);
  // Not a number (a broken frame time) keeps nothing and takes no step.
  if (!(time >= minStep_)) {
    accumulated_ = time == time ? time : 0.0f;
    return 0.0f;
  }
  accumulated_ = 0.0f;
  return time;
}

void CommonWaterSurface::AddToCell(int32_t x, int32_t y, float amount) {
  if (x <= 0 || y <= 0 || x >= simulation_.width - 1 || y >= simulation_.height - 1) return;
  int16_t& cell = simulation_.current[static_cast<size_t>(y) * static_cast<size_t>(simulation_.width) +
                                      static_cast<size_t>(x)];
  cell = static_cast<int16_t>(std::clamp(std::nearbyint(static_cast<float>(cell) + amount), kLowestHeight, kFullHeight));
}

void CommonWaterSurface::AddRipple(float x, float y, float amplitude, const Vector4& centre) {
  const float gridX = (x - (centre.x - simulation_.sizeX * 0.5f)) * (static_cast<float>(simulation_.width) / simulation_.sizeX);
  const float gridY =
      (y - (centre.y - simulation_.sizeY * 0.5f)) * (static_cast<float>(simulation_.height) / simulation_.sizeY);
  // Beyond the grid (or not a number) no cell is touched; the test also keeps the casts in range.
  if (!(gridX > -1.0f && gridX < static_cast<float>(simulation_.width)) ||
      !(gridY > -1.0f && gridY < static_cast<float>(simulation_.height)) || !std::isfinite(amplitude)) {
    return;
  }
  const float cellX = std::floor(gridX);
  const float cellY = std::floor(gridY);
  const float fx = gridX - cellX;
  const float fy = gridY - cellY;
  const auto ix = static_cast<int32_t>(cellX);
  const auto iy = static_cast<int32_t>(cellY);
  AddToCell(ix, iy, amplitude * (1.0f - fx) * (1.0f - fy));
  AddToCell(ix + 1, iy, amplitude * fx * (1.0f - fy));
  AddToCell(ix, iy + 1, amplitude * (1.0f - fx) * fy);
  AddToCell(ix + 1, iy + 1, amplitude * fx * fy);
}

void CommonWaterSurface::Update(const Vector4* points, uint32_t pointCount, const WaterRippleSegment* segments,
                                uint32_t segmentCount, const Vector4& centre, float extraDamping) {
  const WaterFrame frame = GetCurrentFrame();
  if (updated_ && frame.index == lastFrame_) return;
  updated_ = true;
  lastFrame_ = frame.index;
  const float step = TakeTimeStep(frame.seconds);
  WaitForJobs();
  const float amplitude = kFullHeight / simulation_.slopeStrength * (1.0f - extraDamping) * simulation_.rippleScale;
  for (uint32_t i = 0; i < pointCount; ++i) AddRipple(points[i].x, points[i].y, amplitude * points[i].w, centre);
  for (uint32_t i = 0; i < segmentCount; ++i) {
    const Vector4& from = segments[i].from;
    const Vector4& to = segments[i].to;
    if ((from.z < centre.z) == (to.z < centre.z)) continue;
    const float t = (centre.z - from.z) / (to.z - from.z);
    AddRipple(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, amplitude * (from.w + (to.w - from.w) * t),
              centre);
  }
  if (Simulate(step, extraDamping)) {
    std::swap(simulation_.current, simulation_.previous);
    ++stepsTaken_;
  }
}

}  // namespace zyn
