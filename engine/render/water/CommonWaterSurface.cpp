#include "engine/render/water/CommonWaterSurface.h"

#include <cstring>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"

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

void RunSimulationJob(Job* job) {
  auto* record = ParamPointer<WaterSimulationRecord>(job->GetParam(0));
  float step = 0.0f;
  const auto bits = static_cast<uint32_t>(job->GetParam(1));
  std::memcpy(&step, &bits, sizeof step);
  GetWaterSurfaceJobs().Simulate(*record, step);
}

void RunTextureFillJob(Job* job) {
  GetWaterSurfaceJobs().FillTexture(*ParamPointer<WaterSimulationRecord>(job->GetParam(0)));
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

void CommonWaterSurface::QueueSimulationJob(JobChain& chain, WaterSimulationRecord* copy, float step) {
  Job job;
  job.Reset();
  job.PushParam(PointerParam(copy));
  uint32_t bits = 0;
  std::memcpy(&bits, &step, sizeof bits);
  job.PushParam(bits, 0);
  job.run = &RunSimulationJob;
  chain.AddJob(job);
}

void CommonWaterSurface::QueueTextureFillJob(JobChain& chain, WaterSimulationRecord* copy) {
  Job job;
  job.Reset();
  job.PushParam(PointerParam(copy));
  job.run = &RunTextureFillJob;
  chain.AddJob(job);
}

}  // namespace zyn
