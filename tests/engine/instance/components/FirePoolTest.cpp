// The fire pool: sphere life, touching spheres of other fire states, the spread filter, and
// sweeps and probes through the fire.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/damage/FirePool.h"
#include "engine/instance/damage/FireSphereIndex.h"
#include "tests/engine/instance/components/FakeFlammableState.h"

namespace zyn {
namespace {

// A state counts as burning for words 2 to 4, so 3 lies inside that range and 1 below it.
constexpr uint32_t kBurning = 3;
constexpr uint32_t kNotBurning = 1;

// An empty pool for the test's length.
class FirePoolTest : public ::testing::Test {
 protected:
  FirePoolTest() { FirePool::Create(); }
  ~FirePoolTest() override { FirePool::Destroy(); }

  // Returns null when the pool has no sphere left. The position is set in a second step because
  // creation takes only a radius and a state.
  static FireSphere* At(float x, float y, float z, float radius, FlammableState* state) {
    FireSphere* sphere = FireSphere::Create(nullptr, radius, state);
    if (sphere != nullptr) FireSphere::SetPosition(sphere, {x, y, z, 0.0f});
    return sphere;
  }
};

TEST_F(FirePoolTest, SpheresTouchUpToTheSumOfTheirRadii) {
  ::test::FakeFlammableState mine, theirs;
  FireSphere* s = At(0, 0, 0, 1.0f, &mine);
  struct Case {
    float distance;
    uint32_t touching;
  };
  // Both radii are 1, so the limit is 2: a distance of exactly 2 still touches, 2.01 does not, and
  // spheres with the same centre do.
  for (const Case& c : {Case{2.0f, 1}, Case{2.01f, 0}, Case{0.0f, 1}}) {
    FireSphere* other = At(c.distance, 0, 0, 1.0f, &theirs);
    FireSphere* out[4] = {};
    EXPECT_EQ(FireSphere::FindTouching(s, 4, out), c.touching) << c.distance;
    if (c.touching == 1) {
      EXPECT_EQ(out[0], other);
    }
    // Removed each round, or the sphere of an earlier distance would be found again and spoil the
    // next count.
    FireSphere::Destroy(other);
  }
}

TEST_F(FirePoolTest, SpheresOfTheSameStateOrWithoutACellNeverTouch) {
  ::test::FakeFlammableState mine, theirs;
  FireSphere* s = At(0, 0, 0, 1.0f, &mine);
  At(0.5f, 0, 0, 1.0f, &mine);
  FireSphere* cellless = At(0.2f, 0, 0, 1.0f, &theirs);
  // The fire state is reached through the user cell, so without it this sphere has no state to
  // compare, though at 0.2 it is well within reach.
  delete cellless->userCell;
  cellless->userCell = nullptr;
  FireSphere* other = At(-0.5f, 0, 0, 1.0f, &theirs);
  FireSphere* out[4] = {};
  // Three spheres overlap this one; the one of the same state and the one without a cell drop out,
  // which leaves the one at -0.5.
  EXPECT_EQ(FireSphere::FindTouching(s, 4, out), 1u);
  EXPECT_EQ(out[0], other);
  EXPECT_EQ(FireSphere::FindTouching(s, 0, out), 0u);
  EXPECT_EQ(FireSphere::FindTouching(cellless, 4, out), 0u) << "a sphere without a cell asks nothing";
}

TEST_F(FirePoolTest, OnlyTheFirstEightSpheresFoundAreConsidered) {
  ::test::FakeFlammableState mine, theirs;
  // The centres run from 0 to 1.1, all within the reach of 2, so distance rules out none of the
  // twelve.
  for (int i = 0; i < 12; ++i) At(0.1f * static_cast<float>(i), 0, 0, 1.0f, &theirs);
  FireSphere* s = At(0, 0, 0, 1.0f, &mine);
  FireSphere* out[20] = {};
  // The output has room for 20, so the limit seen here comes from the candidates and not from n.
  EXPECT_EQ(FireSphere::FindTouching(s, 20, out), FireSphere::kTouchingCandidates);
  EXPECT_EQ(FireSphere::FindTouching(s, 3, out), 3u) << "n caps the answer";
}

TEST_F(FirePoolTest, ThePoolHoldsFiveHundredAndReusesFreedSpheres) {
  ::test::FakeFlammableState state;
  std::vector<FireSphere*> spheres;
  for (uint32_t i = 0; i < FireSphere::kPoolCapacity; ++i) {
    FireSphere* sphere = FireSphere::Create(nullptr, 1.0f, &state);
    ASSERT_NE(sphere, nullptr) << i;
    spheres.push_back(sphere);
  }
  EXPECT_EQ(FireSphere::Create(nullptr, 1.0f, &state), nullptr);
  EXPECT_EQ(FirePool::Count(), FireSphere::kPoolCapacity);
  // With the pool full, this is the one free place, so the next creation has to return the same
  // address.
  FireSphere::Destroy(spheres[17]);
  FireSphere* again = FireSphere::Create(nullptr, 2.0f, &state);
  EXPECT_EQ(again, spheres[17]);
  // The reused sphere must carry a cell for its new state, not what its former use left.
  EXPECT_EQ(again->userCell->state, &state);
  FireSphere::SetFlag4(again, true);
  EXPECT_EQ(again->flags, FireSphere::kFlag4);
  FireSphere::SetFlag4(again, false);
  // A null sphere is accepted and changes nothing.
  FireSphere::SetFlag4(nullptr, true);
  EXPECT_EQ(again->flags, 0);
}

TEST_F(FirePoolTest, SweepsPassFireStatesTheirFlagsLeaveOut) {
  ::test::FakeFlammableState cold(kNotBurning), hot(kBurning);
  // The near surfaces lie at x = 1.5, 5.5 and 8.5, so a sweep along x meets the cold sphere first
  // unless its flags leave that state out.
  FireSphere* coldSphere = At(2, 0, 0, 0.5f, &cold);
  FireSphere* hotSphere = At(6, 0, 0, 0.5f, &hot);
  FireSphere* stateless = At(9, 0, 0, 0.5f, nullptr);
  struct Case {
    uint32_t flags;
    FireSphere* expected;
  };
  // With both bits set the nearest sphere wins. The flag 0x1 holds neither state bit, so both
  // spheres with a state are passed over and the one without a state is hit.
  for (const Case& c : {Case{kFireSweepBurning, hotSphere}, Case{kFireSweepNotBurning, coldSphere},
                        Case{kFireSweepBurning | kFireSweepNotBurning, coldSphere}, Case{0x1, stateless}}) {
    FireHitRecord hit{};
    EXPECT_TRUE(FirePool::Sweep(c.flags, {0, 0, 0, 0}, {10, 0, 0, 0}, hit)) << c.flags;
    EXPECT_EQ(hit.sphere, c.expected) << c.flags;
    EXPECT_EQ(hit.kind, kFireHit);
    // The sweep runs towards +x, so it lands one radius before the centre, with the normal
    // pointing back at the start.
    EXPECT_FLOAT_EQ(hit.position.x, c.expected->position.x - 0.5f);
    EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
  }
}

TEST_F(FirePoolTest, AMissLeavesTheHitRecordButItsKind) {
  ::test::FakeFlammableState hot(kBurning);
  At(5, 5, 0, 1.0f, &hot);
  FireHitRecord hit;
  // The fill pattern makes a write to any other field visible. The kind is put back from the copy
  // before the bytes are compared, since it alone may change.
  std::memset(&hit, 0xAB, sizeof hit);
  FireHitRecord before = hit;
  EXPECT_FALSE(FirePool::Sweep(kFireSweepBurning, {0, 0, 0, 0}, {10, 0, 0, 0}, hit));
  EXPECT_EQ(hit.kind, kFireNoHit);
  hit.kind = before.kind;
  EXPECT_EQ(std::memcmp(&hit, &before, sizeof hit), 0);
}

TEST_F(FirePoolTest, ProbesReportTheHitOrClearTheirAnswer) {
  ::test::FakeFlammableState hot(kBurning, 77);
  FireSphere* sphere = At(4, 0, 0, 1.0f, &hot);
  FireProbe probe{};
  probe.start = {0, 0, 0, 0};
  probe.end = {10, 0, 0, 0};
  // Preset to a value other than 0, so that the 0 read later proves the probe wrote it.
  probe.clearedWord = 5;
  FirePool::Probe(kFireSweepBurning, probe);
  EXPECT_EQ(probe.result, 1u);
  EXPECT_EQ(probe.sphere, sphere);
  EXPECT_EQ(probe.ownerSlot, 77u);
  // On a hit the end point is replaced by the point of contact, 4 - 1 = 3, and the direction
  // receives the surface normal.
  EXPECT_FLOAT_EQ(probe.end.x, 3.0f);
  EXPECT_FLOAT_EQ(probe.direction.x, -1.0f);
  EXPECT_EQ(probe.hitMarker, -1);
  EXPECT_EQ(probe.clearedWord, 0u);
  // The same probe is used again, still holding the answer of the hit, so a miss has to clear it.
  // The end is set anew because the hit moved it. At y = 5 the line passes the sphere of radius 1.
  probe.start = {0, 5, 0, 0};
  probe.end = {10, 5, 0, 0};
  probe.ownerSlot = 9;
  probe.clearedWord = 5;
  FirePool::Probe(kFireSweepBurning, probe);
  EXPECT_EQ(probe.result, 0u);
  EXPECT_EQ(probe.sphere, nullptr);
  EXPECT_EQ(probe.ownerSlot, 0u);
  EXPECT_EQ(probe.clearedWord, 0u);
  EXPECT_TRUE(probe.direction.IsZero());
}

TEST(FireSpreadFilterTest, StatesCountByTheSweepsBits) {
  ::test::FakeFlammableState cold(kNotBurning), hot(kBurning);
  // The filter reads just the sphere, its cell and the state, so plain local objects are enough
  // and no pool is needed.
  FireUserCell coldCell{&cold}, hotCell{&hot}, emptyCell{nullptr};
  FireSphere sphere;
  const FireSweepContext burningOnly{kFireSweepBurning}, coldOnly{kFireSweepNotBurning};
  sphere.userCell = &coldCell;
  EXPECT_FALSE(FireSpreadFilter(&sphere, &burningOnly));
  EXPECT_TRUE(FireSpreadFilter(&sphere, &coldOnly));
  EXPECT_TRUE(FireSpreadFilter(&sphere, nullptr));
  sphere.userCell = &hotCell;
  EXPECT_TRUE(FireSpreadFilter(&sphere, &burningOnly));
  EXPECT_FALSE(FireSpreadFilter(&sphere, &coldOnly));
  // A sphere with an empty cell, or with no cell, has no state to be filtered by and passes.
  sphere.userCell = &emptyCell;
  EXPECT_TRUE(FireSpreadFilter(&sphere, &coldOnly));
  sphere.userCell = nullptr;
  EXPECT_TRUE(FireSpreadFilter(&sphere, &coldOnly));
}

TEST(FireSpreadFilterTest, AStateBurnsInStatesTwoToFour) {
  EXPECT_FALSE(FlammableState::IsActive(nullptr));
  // Words 0 to 6 reach past both ends of the burning range.
  for (uint32_t word = 0; word < 7; ++word) {
    const ::test::FakeFlammableState state(word);
    EXPECT_EQ(FlammableState::IsActive(&state), word >= 2 && word <= 4) << word;
  }
}

}  // namespace
}  // namespace zyn
