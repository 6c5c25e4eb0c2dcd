// Avoidance sectors: the tangent points and ray parameters they are made from, a still
// mover, a neighbour whose inflated circle holds the mover, neighbours past the horizon,
// coincident positions, a neighbour ahead and one rushing at the mover, sector insertion
// and merging across the back, the heading test past pi, and the direct 5-degree check.
#include "bfx/navigator/avoidance/AvoidanceSectors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <random>

#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/navigator/avoidance/SectorGeometry.h"
#include "bfx/navigator/avoidance/SectorList.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace {

using bfx::AvoidanceSector;
using bfx::Vec3;

const Vec3 kUp{0, 0, 1};
const Vec3 kForward{1, 0, 0};

class AvoidanceSectorsTest : public test::MiddlewareSystemFixture {
 protected:
  /// A sector list made by insertion.
  struct List {
    explicit List(std::initializer_list<AvoidanceSector> given) {
      for (const AvoidanceSector& s : given) bfx::InsertSector(&sectors, s);
    }
    bfx::Array<AvoidanceSector> sectors{bfx::kCategoryNavigator};
  };
  static bfx::AvoidanceNeighbour Neighbour(const Vec3& p, const Vec3& v, float radius, int32_t id = 1) {
    return {{p, v, radius}, id};
  }
};

TEST_F(AvoidanceSectorsTest, TangentPointsFromInsideOnAndOutsideTheCircle) {
  Vec3 t1{9, 9, 9}, t2{9, 9, 9};
  EXPECT_EQ(bfx::TangentPointsToCircle({0, 0, 0}, {1, 0, 0}, 2.0f, kUp, &t1, &t2), 0);
  EXPECT_EQ(bfx::TangentPointsToCircle({0, 0, 5}, {2, 0, 0}, 2.0f, kUp, &t1, &t2), 1);
  EXPECT_EQ(t1, (Vec3{0, 0, 5}));
  // The centre's height does not count: it is taken into the mover's plane.
  ASSERT_EQ(bfx::TangentPointsToCircle({0, 0, 0}, {5, 0, 3}, 3.0f, kUp, &t1, &t2), 2);
  for (const Vec3& t : {t1, t2}) {
    EXPECT_NEAR(bfx::Vec3Length(t - Vec3{5, 0, 0}), 3.0f, 1e-5f);
    EXPECT_NEAR(bfx::Dot(t, t - Vec3{5, 0, 0}), 0.0f, 1e-4f);
    EXPECT_EQ(t.z, 0.0f);
  }
  // t1 lies on the side of up × (c - a), where headings count positive.
  EXPECT_GT(t1.y, 0.0f);
  EXPECT_LT(t2.y, 0.0f);

  float far = 0, near = 0;
  EXPECT_FALSE(bfx::RaySphereParams({0, 0, 0}, {1, 0, 0}, {5, 3, 0}, 2.0f, &far, &near));
  EXPECT_EQ(far, FLT_MAX);
  EXPECT_EQ(near, FLT_MAX);
  EXPECT_TRUE(bfx::RaySphereParams({0, 0, 0}, {1, 0, 0}, {5, 0, 0}, 2.0f, &far, &near));
  EXPECT_EQ(far, 7.0f);
  EXPECT_EQ(near, 3.0f);
}

TEST_F(AvoidanceSectorsTest, EachNeighbourCaseGivesItsSectors) {
  const float wholeUpper = bfx::kHalfTurn;
  struct Case {
    const char* name;
    Vec3 moverVelocity;
    bfx::AvoidanceNeighbour neighbour;
    float horizon;
    // Expected single sector, or none when count is 0.
    int32_t count;
    AvoidanceSector sector;
  };
  const float side = std::asin(1.0f / 5.0f);
  const Case cases[] = {
      {"a still mover", {0.0009f, 0, 0}, Neighbour({5, 0, 0}, {0, 0, 0}, 0.5f), 100.0f, 0, {}},
      {"past the horizon", {1, 0, 0}, Neighbour({10, 0, 0}, {0, 0, 0}, 1.0f), 10.5f, 0, {}},
      {"just within the horizon", {1, 0, 0}, Neighbour({10, 0, 0}, {0, 0, 0}, 1.0f), 11.0f, 1, {0.2f, -0.2f}},
      {"the inflated circle holds the mover", {1, 0, 0}, Neighbour({1, 0, 0}, {0, 0, 0}, 1.5f), 100.0f, 1,
       {bfx::kHalfTurn / 2, -bfx::kHalfTurn / 2}},
      {"coincident positions", {1, 0, 0}, Neighbour({0, 0, 0}, {0, 0, 0}, 0.5f), 100.0f, 1,
       {wholeUpper, -wholeUpper}},
      {"a still neighbour ahead", {1, 0, 0}, Neighbour({5, 0, 0}, {0, 0, 0}, 0.5f), 100.0f, 1, {side, -side}},
      {"a neighbour rushing at the mover", {1, 0, 0}, Neighbour({5, 0, 0}, {-10, 0, 0}, 0.5f), 100.0f, 1,
       {wholeUpper, -wholeUpper}},
      {"a neighbour running away faster", {1, 0, 0}, Neighbour({5, 0, 0}, {3, 0, 0}, 0.5f), 100.0f, 0, {}},
  };
  const bfx::AgentState moverAt{{0, 0, 0}, {0, 0, 0}, 0.5f};
  for (const Case& c : cases) {
    bfx::AgentState mover = moverAt;
    mover.velocity = c.moverVelocity;
    bfx::Array<AvoidanceSector> sectors(bfx::kCategoryNavigator);
    bfx::Array<bfx::SectorDiagnostic> diagnostics(bfx::kCategoryNavigator);
    bfx::ComputeAvoidanceSectors(mover, kUp, kForward, &c.neighbour, 1, &sectors, &diagnostics, c.horizon);
    EXPECT_GE(sectors.Capacity(), 32) << c.name;
    ASSERT_EQ(sectors.Count(), c.count) << c.name;
    if (c.count == 0) continue;
    const float tolerance = c.sector.upper == 0.2f ? 0.05f : 1e-4f;
    EXPECT_NEAR(sectors[0].upper, c.sector.upper, tolerance) << c.name;
    EXPECT_NEAR(sectors[0].lower, c.sector.lower, tolerance) << c.name;
    ASSERT_EQ(diagnostics.Count(), 1) << c.name;
    EXPECT_EQ(diagnostics[0].id, 1);
  }
}

TEST_F(AvoidanceSectorsTest, HeadingsPastPiAreBlockedThroughTheWrappedBound) {
  const List across({{3.5f, 3.0f}});
  struct Case {
    float heading;
    bool blocked;
  };
  // -3.0 + 2 pi = 3.28 lies inside {3.5, 3.0}.
  const Case cases[] = {{-3.0f, true}, {3.1f, true}, {2.9f, false}, {-2.5f, false}, {-3.0f + 2 * bfx::kHalfTurn, true}};
  for (const Case& c : cases) EXPECT_EQ(bfx::IsHeadingBlocked(c.heading, across.sectors), c.blocked) << c.heading;
  // A sector of no width blocks nothing; an empty list blocks nothing.
  EXPECT_FALSE(bfx::IsHeadingBlocked(1.0f, List({{1.0f, 1.0f}}).sectors));
  EXPECT_FALSE(bfx::IsHeadingBlocked(0.0f, List({}).sectors));
  const float angles[][2] = {{0.0f, 0.0f}, {4.0f, 4.0f - 2 * bfx::kHalfTurn}, {-4.0f, -4.0f + 2 * bfx::kHalfTurn}};
  for (const auto& a : angles) EXPECT_NEAR(bfx::WrapAngle(a[0]), a[1], 1e-6f) << a[0];
  EXPECT_NEAR(bfx::WrapAngle(-bfx::kHalfTurn), bfx::kHalfTurn, 1e-6f);
}

TEST_F(AvoidanceSectorsTest, SectorsInsertInOrderAndMergeAcrossTheBack) {
  // An upper bound below its lower is raised by 2 pi; the list stays sorted by lower bound.
  List inserted({{1.0f, 0.5f}, {-1.0f, -2.0f}, {-3.0f, 3.0f}});
  const bfx::Array<AvoidanceSector>& list = inserted.sectors;
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0].lower, -2.0f);
  EXPECT_EQ(list[1].lower, 0.5f);
  EXPECT_EQ(list[2].lower, 3.0f);
  EXPECT_NEAR(list[2].upper, -3.0f + 2 * bfx::kHalfTurn, 1e-6f);

  struct Case {
    const char* name;
    std::initializer_list<AvoidanceSector> given;
    std::initializer_list<AvoidanceSector> merged;
  };
  const Case cases[] = {
      // The first's lower bound plus 2 pi (3.18) is not above 3.6, and its upper plus 2 pi
      // (3.48) does not raise 3.6.
      {"the example", {{-2.8f, -3.1f}, {3.6f, 3.0f}}, {{3.6f, 3.0f}}},
      {"overlapping", {{0.5f, 0.0f}, {1.0f, 0.4f}, {2.0f, 1.5f}}, {{1.0f, 0.0f}, {2.0f, 1.5f}}},
      {"a fold that raises the back", {{-2.5f, -3.0f}, {0.5f, 0.0f}, {3.5f, 3.2f}},
       {{0.5f, 0.0f}, {-2.5f + 2 * bfx::kHalfTurn, 3.2f}}},
      {"apart, nothing past pi", {{-2.0f, -2.5f}, {2.0f, 1.0f}}, {{-2.0f, -2.5f}, {2.0f, 1.0f}}},
  };
  for (const Case& c : cases) {
    List merged(c.given);
    bfx::Array<AvoidanceSector>& sectors = merged.sectors;
    bfx::MergeSectors(&sectors);
    ASSERT_EQ(sectors.Count(), static_cast<int32_t>(c.merged.size())) << c.name;
    int32_t i = 0;
    for (const AvoidanceSector& expected : c.merged) {
      EXPECT_NEAR(sectors[i].upper, expected.upper, 1e-5f) << c.name << " " << i;
      EXPECT_NEAR(sectors[i].lower, expected.lower, 1e-5f) << c.name << " " << i;
      ++i;
    }
  }
}

TEST_F(AvoidanceSectorsTest, TheDirectCheckAgreesWithComputedSectorsAndCatchesWrongOnes) {
  const bfx::AgentState mover{{0, 0, 0}, {1, 0, 0}, 0.5f};
  const bfx::AvoidanceNeighbour crowd[] = {
      Neighbour({5, 0, 0}, {0, 0, 0}, 0.5f, 1),
      Neighbour({-4, 3, 0}, {0.5f, -0.2f, 0}, 0.7f, 2),
      Neighbour({0, -6, 0}, {0, 0.8f, 0}, 0.4f, 3),
  };
  bfx::Array<AvoidanceSector> sectors(bfx::kCategoryNavigator);
  bfx::ComputeAvoidanceSectors(mover, kUp, kForward, crowd, 3, &sectors, nullptr, 100.0f);
  ASSERT_GT(sectors.Count(), 0);
  bfx::Array<bfx::HeadingSample> samples(bfx::kCategoryNavigator);
  bfx::Array<bfx::HeadingCheck> checks(bfx::kCategoryNavigator);
  EXPECT_FALSE(bfx::CheckAvoidanceSectors(mover, kUp, kForward, crowd, 3, sectors, &samples, &checks));
  ASSERT_EQ(samples.Count(), 72);
  EXPECT_EQ(samples[0].free, 0);  // straight at the first neighbour
  EXPECT_NEAR(samples[36].angle, bfx::kHalfTurn, 1e-4f);
  EXPECT_GT(checks.Count(), 0);

  // A list that says the way ahead is clear disagrees with the direct test.
  const List wrong({{2.0f, 1.0f}});
  samples.Clear();
  EXPECT_TRUE(bfx::CheckAvoidanceSectors(mover, kUp, kForward, crowd, 3, wrong.sectors, &samples, &checks));
  // No neighbours or no sectors: nothing to compare.
  EXPECT_FALSE(bfx::CheckAvoidanceSectors(mover, kUp, kForward, crowd, 0, sectors, &samples, &checks));
  EXPECT_FALSE(bfx::CheckAvoidanceSectors(mover, kUp, kForward, crowd, 3, List({}).sectors, &samples, &checks));
}

TEST_F(AvoidanceSectorsTest, RandomCrowdsGiveSectorsThatTheDirectCheckConfirms) {
  std::mt19937 random(211);
  std::uniform_real_distribution<float> place(-8.0f, 8.0f), speed(-1.5f, 1.5f), radius(0.2f, 0.8f);
  bfx::Array<AvoidanceSector> sectors(bfx::kCategoryNavigator);
  bfx::Array<bfx::HeadingSample> samples(bfx::kCategoryNavigator);
  bfx::Array<bfx::HeadingCheck> checks(bfx::kCategoryNavigator);
  int32_t disagreeing = 0;
  for (int crowd = 0; crowd < 300; ++crowd) {
    const bfx::AgentState mover{{0, 0, 0}, {speed(random), speed(random), 0}, radius(random)};
    bfx::AvoidanceNeighbour neighbours[4];
    // Each outside its inflated circle: one that holds the mover blocks the half circle
    // facing it, which the direct test leaves to the mover.
    for (int32_t i = 0; i < 4;) {
      neighbours[i] = Neighbour({place(random), place(random), 0}, {speed(random), speed(random), 0}, radius(random), i);
      const float reach = mover.radius + neighbours[i].state.radius;
      if (bfx::Dot(neighbours[i].state.position, neighbours[i].state.position) > reach * reach) ++i;
    }
    bfx::ComputeAvoidanceSectors(mover, kUp, kForward, neighbours, 4, &sectors, nullptr, 1000.0f);
    samples.Clear();
    if (bfx::CheckAvoidanceSectors(mover, kUp, kForward, neighbours, 4, sectors, &samples, &checks)) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0);
}

}  // namespace
