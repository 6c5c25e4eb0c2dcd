#include "engine/render/water/WaterSurfaceJobs.h"

#include <cstddef>
#include <cstring>

namespace zyn {

namespace {

/// No wave step yet: the heights stay; the texture shows a flat surface.
class LeastWaterSurfaceJobs final : public IWaterSurfaceJobs {
 public:
  void Simulate(WaterSimulationRecord&, float) override {}
  void FillTexture(const WaterSimulationRecord& record) override {
    if (record.bits == nullptr) return;
    for (int32_t y = 0; y < record.height; ++y) {
      uint8_t* row = record.bits + static_cast<std::ptrdiff_t>(y) * record.pitch;
      for (int32_t x = 0; x < record.width; ++x) {
        std::memcpy(row + x * sizeof(uint32_t), &kWaterFlatTexel, sizeof(uint32_t));
      }
    }
  }
};

IWaterSurfaceJobs* LeastJobs() {
  // Lives as long as the process: it holds nothing.
  static auto* jobs = new LeastWaterSurfaceJobs;
  return jobs;
}

IWaterSurfaceJobs* g_jobs = nullptr;

}  // namespace

IWaterSurfaceJobs& GetWaterSurfaceJobs() { return g_jobs != nullptr ? *g_jobs : *LeastJobs(); }

ScopedWaterSurfaceJobs::ScopedWaterSurfaceJobs(IWaterSurfaceJobs* jobs) : previous_(g_jobs) { g_jobs = jobs; }

ScopedWaterSurfaceJobs::~ScopedWaterSurfaceJobs() { g_jobs = previous_; }

}  // namespace zyn
