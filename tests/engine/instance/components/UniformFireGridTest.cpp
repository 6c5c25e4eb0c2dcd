// The uniform grid behind the fire pool: it answers what the least index answers (as sets),
// each sphere once, within the capacity, for moved, removed, huge and broken spheres.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/collision/broadphase/UniformFireGrid.h"
#include "engine/core/random/Random.h"
#include "engine/instance/damage/FirePool.h"
#include "tests/engine/instance/components/FakeFlammableState.h"

namespace zyn {
namespace {

// Each case fills a grid with spheres by id, asks for those near a box, and compares the ids as
// sorted sets. The first case runs the same inserts, moves and removals through a second index and
// expects equal answers. The last one installs the grid in the service slot, so that the pool's
// touch and sweep calls run through it. The least index is shared state, so the case that uses it
// clears it before and after.
std::vector<uint32_t> Query(FireSphereIndex& index, const Vector3& low, const Vector3& high, uint32_t capacity) {
  std::vector<uint32_t> ids(capacity);
  ids.resize(index.QueryBox(low, high, ids.data(), capacity));
  return ids;
}

std::vector<uint32_t> Sorted(std::vector<uint32_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The least index as a reference: the slot's default while nothing is installed.
FireSphereIndex& Reference() { return FireSphereIndexSlot().Get(); }

TEST(UniformFireGridTest, AnswersTheSameSpheresAsAFullScan) {
  UniformFireGrid grid;
  FireSphereIndex& reference = Reference();
  reference.Clear();
  Random random;
  for (uint32_t id = 0; id < 300; ++id) {
    const Vector3 centre = {random.NextFloatInRange(-400, 400), random.NextFloatInRange(-400, 400),
                            random.NextFloatInRange(-50, 50), 0.0f};
    const float radius = random.NextFloatInRange(0.5f, 60.0f);
    grid.Insert(id, centre, radius);
    reference.Insert(id, centre, radius);
  }
  // This removes 0, 7, 14 and so on. Id 56 is also in the next loop (1 + 5 * 11), so an id is
  // inserted again after its removal too.
  for (uint32_t id = 0; id < 300; id += 7) {
    grid.Remove(id);
    reference.Remove(id);
  }
  for (uint32_t id = 1; id < 300; id += 11) {  // moved
    grid.Insert(id, {0, 0, 0, 0}, 5.0f);
    reference.Insert(id, {0, 0, 0, 0}, 5.0f);
  }
  for (int q = 0; q < 200; ++q) {
    const Vector3 c = {random.NextFloatInRange(-450, 450), random.NextFloatInRange(-450, 450),
                       random.NextFloatInRange(-60, 60), 0.0f};
    const float r = random.NextFloatInRange(0.0f, 150.0f);
    const Vector3 low = {c.x - r, c.y - r, c.z - r, 0}, high = {c.x + r, c.y + r, c.z + r, 0};
    // The full capacity keeps truncation out of the comparison, as two indexes may fill a short
    // list with different spheres.
    const std::vector<uint32_t> got = Sorted(Query(grid, low, high, FireSphereIndex::kMaxSpheres));
    EXPECT_EQ(got, Sorted(Query(reference, low, high, FireSphereIndex::kMaxSpheres))) << q;
    EXPECT_EQ(std::adjacent_find(got.begin(), got.end()), got.end()) << "each once";
    // Query sizes its result by the returned count, so a count above the capacity would show here.
    EXPECT_LE(Query(grid, low, high, 8).size(), 8u);
  }
  reference.Clear();
}

TEST(UniformFireGridTest, HugeAndBrokenSpheresAreStillFoundAndHarmless) {
  UniformFireGrid grid;
  grid.Insert(3, {0, 0, 0, 0}, 1.0e5f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The NaN centre must turn up in no answer, not even in the widest box below.
  grid.Insert(4, {nan, 0, 0, 0}, 1.0f);
  grid.Insert(5, {1.0e30f, 0, 0, 0}, 1.0f);
  grid.Insert(FireSphereIndex::kMaxSpheres, {0, 0, 0, 0}, 1.0f);  // out of range: ignored
  EXPECT_EQ(Query(grid, {10, 10, 10, 0}, {11, 11, 11, 0}, 8), std::vector<uint32_t>{3});
  EXPECT_EQ(Sorted(Query(grid, {-1e31f, -1, -1, 0}, {1e31f, 1, 1, 0}, 8)), (std::vector<uint32_t>{3, 5}));
  grid.Remove(3);
  // Removing an id that is already gone must change nothing.
  grid.Remove(3);
  EXPECT_TRUE(Query(grid, {10, 10, 10, 0}, {11, 11, 11, 0}, 8).empty());
  grid.Clear();
  EXPECT_TRUE(Query(grid, {-1e31f, -1e31f, -1e31f, 0}, {1e31f, 1e31f, 1e31f, 0}, 8).empty());
}

TEST(UniformFireGridTest, TheFirePoolTouchesAndSweepsThroughTheGrid) {
  UniformFireGrid grid;
  ScopedService<FireSphereIndex> use(FireSphereIndexSlot(), grid);
  FirePool::Create();
  ::test::FakeFlammableState mine, theirs(3);
  FireSphere* s = FireSphere::Create(nullptr, 1.0f, &mine);
  FireSphere* near = FireSphere::Create(nullptr, 1.0f, &theirs);
  FireSphere* far = FireSphere::Create(nullptr, 1.0f, &theirs);
  // With radius 1 this reaches x = 100.5 and the next one starts at 100, so they touch across the
  // cell border. The third, from 299 to 301, is reached only by the sweep.
  FireSphere::SetPosition(s, {99.5f, 0, 0, 0});
  FireSphere::SetPosition(near, {101.0f, 0, 0, 0});  // the next cell
  FireSphere::SetPosition(far, {300.0f, 0, 0, 0});
  FireSphere* out[4] = {};
  ASSERT_EQ(FireSphere::FindTouching(s, 4, out), 1u);
  EXPECT_EQ(out[0], near);
  FireHitRecord hit{};
  EXPECT_TRUE(FirePool::Sweep(kFireSweepBurning, {250, 0, 0, 0}, {350, 0, 0, 0}, hit));
  EXPECT_EQ(hit.sphere, far);
  FirePool::Destroy();
}

}  // namespace
}  // namespace zyn
