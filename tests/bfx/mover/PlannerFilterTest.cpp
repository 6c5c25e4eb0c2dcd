// The filter a mover's planner queries carry, from its tune: the default one, the tune's with
// path sharing on for a positive penalty, and the standing filter that finds an area the
// mover would not plan through; and the planner layer the tune names, none for an index
// past the layer table on either side.
#include <gtest/gtest.h>

#include <climits>

#include "bfx/mover/tune/MoverTune.h"
#include "bfx/mover/tune/PlannerFilter.h"
#include "bfx/runtime/system/Simulation.h"
#include "tests/bfx/planner/AreaRouteFixture.h"

namespace {

class PlannerFilterTest : public test::AreaRouteFixture {};

void ExpectFilter(const bfx::PlannerFilter& f, int32_t matchAll, int32_t bits, uint32_t areaKinds, uint32_t linkKinds,
                  uint8_t sharing, float penalty, float largest) {
  EXPECT_EQ(f.matchAll, matchAll);
  EXPECT_EQ(f.blockMask, bits);
  EXPECT_EQ(f.allowedFlags, areaKinds);
  EXPECT_EQ(f.linkKinds, linkKinds);
  EXPECT_EQ(f.useOccupancy, sharing);
  EXPECT_EQ(f.occupancyPenalty, penalty);
  EXPECT_EQ(f.occupancyCap, largest);
  EXPECT_EQ(f.lengthLimit, 0.0f) << "no search limit";
}

TEST_F(PlannerFilterTest, TheFilterCarriesTheTunesMasksAndSharesPathsOnlyForAPositivePenalty) {
  ExpectFilter(bfx::DefaultPlannerFilter(), 0, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0);
  bfx::MoverTune tune;
  ExpectFilter(bfx::PlannerFilterOf(tune), 0, 0xFFFF, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0, 0);
  tune.m_filterMatchAll = 1;
  tune.m_filterBits = 0x30;
  tune.m_areaKinds = 0x5;
  tune.m_linkKinds = 0x2;
  tune.m_maxPathSharingPenalty = 4.0f;
  ExpectFilter(bfx::PlannerFilterOf(tune), 1, 0x30, 0x5, 0x2, 0, 0, 4.0f);
  tune.m_pathSharingPenalty = 0.5f;
  ExpectFilter(bfx::PlannerFilterOf(tune), 1, 0x30, 0x5, 0x2, 1, 0.5f, 4.0f);
  ExpectFilter(bfx::StandingFilterOf(tune), 1, 0, 0x5, 0x2, 1, 0.5f, 4.0f);
}

TEST_F(PlannerFilterTest, AMoverFindsTheRestrictedAreaItStandsInThatItWouldNotPlanThrough) {
  const Areas areas = Load("tile layer 0\ngrid 0 0 0 1 1 100\ngrid 100 0 0 1 1 100 restricted owner 0x1\n");
  const bfx::MoverTune tune;
  const bfx::Vec3 inPen{150, 50, 0};
  EXPECT_EQ(DefaultPlanner().FindClosestArea(inPen, 0, bfx::PlannerFilterOf(tune)), areas[0])
      << "the planning filter skips the pen";
  EXPECT_EQ(DefaultPlanner().FindClosestArea(inPen, 0, bfx::StandingFilterOf(tune)), areas[1]);
}

TEST_F(PlannerFilterTest, OnlyALayerIndexInsideTheTableNamesALayer) {
  Load("tile layer 0\ngrid 0 0 0 1 1 100\n");
  bfx::Space& space = *bfx::GetDefaultSpace();
  EXPECT_EQ(bfx::PlannerLayerOf(space, 0), Layer(0));
  for (const int32_t layer : {1, 31, 32, -1, -32, INT_MIN}) {
    EXPECT_EQ(bfx::PlannerLayerOf(space, layer), nullptr) << layer;
  }
}

}  // namespace
