// The emitter passes give the same particles and vertex bytes whatever the number of job
// workers: every batch draws from its own seed, drawn in batch order on the main thread.
// Wandering emitters are left out: their definitions share one wander speed that their jobs
// write, so their drift depends on the order the jobs run in.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/jobs/JobSystem.h"
#include "engine/fx/process/EmitterPasses.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/fx/process/EmitterFixture.h"

namespace zyn {
namespace {

class EmitterPassThreadsTest : public test::EmitterFixture {
 protected:
  /// The particles' positions and the vertex bytes after a few frames of many emitters.
  std::vector<uint8_t> Run(uint32_t workers) {
    const jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers), workers == 0 ? "0" : nullptr);
    Clean();
    RandomLcgSeed() = 1234;
    definition->params[27] = 0.5f;  // turbulence: draws in every particle step
    definition->params[4] = 0.5f;
    for (int i = 0; i < 40; ++i) Emitter({static_cast<float>(i * 10 - 200), 600.0f, 0.0f, 0.0f});
    for (int frame = 0; frame < 12; ++frame) {
      LookDownY(0);
      LookDownY(1);
      StartEmitterPass0(0, 1.0f, nullptr, 0);
      StartEmitterPass1();
      FinishEmitterProcess();
      ClearEffectsViews();
    }
    std::vector<uint8_t> bytes;
    EmitterSystem& system = GetEmitterSystem();
    for (int32_t i = 0; i < kEmitterPoolSize; ++i) {
      EmitterInstance& e = system.pool.Record(i);
      if (!e.IsAllocated()) continue;
      const uint32_t used = e.usedVertices.load();
      const auto* vertices = reinterpret_cast<const uint8_t*>(e.vertices.Vertices());
      bytes.insert(bytes.end(), vertices, vertices + used * sizeof(EmitterBatchVertex));
      for (int32_t k = 0; k < e.particles.Capacity(); ++k) {
        const Particle& p = *e.particles.GetRecord(k);
        if (!p.IsAlive()) continue;
        const auto* at = reinterpret_cast<const uint8_t*>(&p.position);
        bytes.insert(bytes.end(), at, at + 3 * sizeof(float));
      }
    }
    Clean();
    return bytes;
  }
};

TEST_F(EmitterPassThreadsTest, ParticlesAndVertexBytesAreTheSameAtAnyWorkerCount) {
  const std::vector<uint8_t> alone = Run(0);
  ASSERT_GT(alone.size(), 1000u);
  for (uint32_t workers : {1u, 4u}) EXPECT_TRUE(Run(workers) == alone) << workers << " workers";
}

}  // namespace
}  // namespace zyn
