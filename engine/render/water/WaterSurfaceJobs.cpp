/*
 * Routes the two water steps through one replaceable interface pointer, falling back to a
 * process-wide object that forwards to the row kernels.
 */
#include "engine/render/water/WaterSurfaceJobs.h"

#include "engine/render/water/WaterRowKernels.h"

namespace zyn {

namespace {

class RowKernelWaterSurfaceJobs final : public IWaterSurfaceJobs {
 public:
  void Simulate(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow, float step) override {
    WaterWaveStep(record, firstRow, lastRow, step);
  }
  void FillTexture(const WaterSimulationRecord& record, int32_t firstRow, int32_t lastRow) override {
    WaterSlopeStep(record, firstRow, lastRow);
  }
};

IWaterSurfaceJobs* RowKernelJobs() {
  // Lives as long as the process: it holds nothing.
  static auto* jobs = new RowKernelWaterSurfaceJobs;
  return jobs;
}

// Null selects the row kernels. The pointer is a plain global without a lock, so it must not
// change while workers fetch it.
IWaterSurfaceJobs* g_jobs = nullptr;

}  // namespace

IWaterSurfaceJobs& GetWaterSurfaceJobs() { return g_jobs != nullptr ? *g_jobs : *RowKernelJobs(); }

ScopedWaterSurfaceJobs::ScopedWaterSurfaceJobs(IWaterSurfaceJobs* jobs) : previous_(g_jobs) { g_jobs = jobs; }

// Nested scopes must end in reverse order, as each puts back the pointer it found.
ScopedWaterSurfaceJobs::~ScopedWaterSurfaceJobs() { g_jobs = previous_; }

}  // namespace zyn
