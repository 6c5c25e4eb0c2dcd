#include "engine/render/water/CommonWaterSurface.h"

#include <cstring>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/render/water/WaterRowKernels.h"

namespace zyn {

namespace {

int32_t GridCells(float size, float cellsPerUnit, int32_t minCells, int32_t maxCells, int32_t multiple) {
  const float wanted = size * cellsPerUnit;
  // Sizes that are not numbers take the smallest grid.
  const int32_t cells = wanted >= static_cast<float>(maxCells)  ? maxCells
                        : wanted > static_cast<float>(minCells) ? static_cast<int32_t>(wanted)
                                                                : minCells;
  return (cells + multiple - 1) / multiple * multiple;
}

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

}  // namespace zyn
