// The ripple simulation's band jobs on one job chain, inline and on one and four workers:
// the heights and slope texels are those of the kernels run over the whole grid in place,
// and a frame without a record for every band queues none of them.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/jobs/JobChain.h"
#include "engine/render/water/CommonWaterSurface.h"
#include "engine/render/water/WaterRowKernels.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/render/water/WaterJobRecordPool.h"
#include "tests/engine/render/water/WaterReference.h"

namespace zyn {
namespace {

// Large enough to be cut into more than one band, which both tests assert; with a single band they
// would prove nothing about splitting.
constexpr int32_t kSide = 512;
constexpr int kSteps = 4;
constexpr float kStep = 1.0f / 30.0f;

// The fixed seed gives two grids the same heights, so their results can be compared exactly.
// Heights span the whole 16-bit range, which also brings large sums into the step. The previous
// heights stay zero.
void Seed(::test::WaterGrid& grid) {
  grid.record.speed = 12.0f;
  grid.record.damping = 0.02f;
  grid.record.slopeStrength = 2.0f;
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> value(-32768, 32767);
  for (int16_t& cell : grid.current) cell = static_cast<int16_t>(value(random));
}

// The parameter is the number of workers. The job system is made anew for each test and torn down
// after it.
class WaterBandJobsTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  void SetUp() override { jobs_ = std::make_unique<jobtest::ScopedJobSystem>(jobtest::LogicalForWorkers(GetParam())); }
  void TearDown() override { jobs_.reset(); }

 private:
  std::unique_ptr<jobtest::ScopedJobSystem> jobs_;
};

TEST_P(WaterBandJobsTest, BandsOnTheChainGiveTheSameFieldAsOnePass) {
  ::test::WaterGrid banded(kSide, kSide, 1024.0f, 1024.0f);
  ::test::WaterGrid whole(kSide, kSide, 1024.0f, 1024.0f);
  Seed(banded);
  Seed(whole);
  ASSERT_GT(WaterBandCount(banded.record), 1);
  JobChain chain(JobChainOptions{0, 1});
  const auto bands = static_cast<size_t>(WaterBandCount(banded.record));
  ::test::WaterJobRecordPool pool(2 * bands);
  // Several steps are run because an error at a band's edge in one step spreads through the
  // neighbour reads of the next.
  for (int i = 0; i < kSteps; ++i) {
    // The jobs read a copy, as a surface's frame-memory copy.
    const WaterSimulationRecord copy = banded.record;
    ASSERT_TRUE(CommonWaterSurface::QueueSimulationJobs(chain, &copy, pool.Records(), kStep));
    // The slope jobs read heights the wave jobs write, also from rows of neighbouring bands, so
    // every wave band has to finish first.
    chain.Sync();
    WaterSimulationRecord swapped = copy;
    // The step writes its result over the previous heights, so the slope pass needs the two
    // pointers exchanged. Only the copy changes here; the grid itself follows in Swap.
    std::swap(swapped.current, swapped.previous);
    ASSERT_TRUE(CommonWaterSurface::QueueTextureFillJobs(chain, &swapped, pool.Records()));
    chain.WaitAll();
    EXPECT_EQ(pool.Taken(), 2 * bands) << "one record per band and step";
    // Records may be reused only after WaitAll, since queued jobs still work from them.
    pool.Rewind();
    banded.Swap();

    WaterWaveStep(whole.record, 0, kSide - 1, kStep);
    whole.Swap();
    WaterSlopeStep(whole.record, 0, kSide - 1);
    ASSERT_EQ(banded.current, whole.current) << "step " << i;
    ASSERT_EQ(banded.texels, whole.texels) << "step " << i;
  }
}

TEST_P(WaterBandJobsTest, AFrameWithoutARecordForEveryBandQueuesNoneAndTheHeightsStay) {
  ::test::WaterGrid grid(kSide, kSide, 1024.0f, 1024.0f);
  Seed(grid);
  const std::vector<int16_t> seeded = grid.current;
  const std::vector<int16_t> before = grid.previous;
  const auto bands = static_cast<size_t>(WaterBandCount(grid.record));
  ASSERT_GT(bands, 1u);
  ::test::WaterJobRecordPool pool(bands - 1);
  JobChain chain(JobChainOptions{0, 1});
  const WaterSimulationRecord copy = grid.record;
  EXPECT_FALSE(CommonWaterSurface::QueueSimulationJobs(chain, &copy, pool.Records(), kStep));
  EXPECT_FALSE(CommonWaterSurface::QueueTextureFillJobs(chain, &copy, pool.Records()));
  chain.WaitAll();
  EXPECT_EQ(grid.current, seeded);
  EXPECT_EQ(grid.previous, before) << "no band stepped: the step is not taken in part";
  EXPECT_EQ(grid.texels, std::vector<uint32_t>(grid.texels.size(), 0u));
}

// Zero workers runs the jobs inline.
INSTANTIATE_TEST_SUITE_P(Workers, WaterBandJobsTest, ::testing::Values(0u, 1u, 4u));

}  // namespace
}  // namespace zyn
