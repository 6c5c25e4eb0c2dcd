// Choosing spawner markups: the spawn distance, the three distance windows, the ray budget,
// reuse times, free slots, excluded keys and the search over the loaded units.
#include "game/npc/population/SpawnMarkups.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/statics/Service.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/markers/UnitMarkers.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/population/PopulationFakes.h"
#include "tests/support/SettableShell.h"

namespace {

// Markup 0 stands 1000 east of the anchor, markup 1 below it, markup 2 with two slots 500 east.
constexpr const char* kYard =
    "use-record 1000 0 0 2 0\n"
    "use-record 0 0 -300 0 0\n"
    "use-record 500 0 0 0 3\n"
    "spot 0 0 0\nspot 10 0 0\n";

// Windows that each take a markup 1000 away in one case only.
constexpr SpawnProximity kOnlySeen = {0.0f, 1100.0f, 0.0f, 800.0f, 1200.0f, 2000.0f};
// The pairs are minimum and maximum for seen, hidden and offscreen, in that order. At 1000 the
// seen pair ends too early (800), the hidden pair 900 to 1100 fits, and the offscreen pair starts
// too late (1200).
constexpr SpawnProximity kOnlyHidden = {0.0f, 800.0f, 900.0f, 1100.0f, 1200.0f, 2000.0f};
// At 1000 both the seen and the hidden pair end at 800, and only the offscreen pair 900 to 1100
// fits.
constexpr SpawnProximity kOnlyOffscreen = {0.0f, 800.0f, 0.0f, 800.0f, 900.0f, 1100.0f};
constexpr SpawnProximity kAnyWindow = {0.0f, 2000.0f, 0.0f, 2000.0f, 0.0f, 2000.0f};

class SpawnMarkupsTest : public ::testing::Test {
 protected:
  SpawnMarkupsTest() {
    unit.Load(3);
    zyn::BindUseRecords(unit.Ai(), *unit.slot);
    BattleConductor::Get().Reset();
  }
  SpawnMarkup& Markup(int32_t i) { return *zyn::GetUnitUseRecord(i, 12); }
  // A fresh game-clock millisecond: the ray budget starts over.
  void NextMs() { ++clock.now; }
  // The slot is dropped here, so tests that care about it call SpawnMarkupAccepts directly. The
  // default key of -1 means no key, and excluded keys are then not consulted.
  bool Accepts(SpawnMarkup& markup, const SpawnProximity& proximity, int32_t key = -1, bool requireWord = false) {
    SpawnSlot* slot = nullptr;
    return SpawnMarkupAccepts(&markup, origin, proximity, key, requireWord, &slot);
  }

  ::test::AiUnit unit{12, kYard};
  ::test::SettableShell clock{10000};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  ::test::ScriptedSpawnViews views;
  zyn::Vector3 origin = {0.0f, 0.0f, 0.0f, 0.0f};
};

// At 250 the square is 250 x 250 = 62500. At -300 the difference becomes 3000 and the square
// 9000000; the sign does not matter, and horizontal differences are never scaled.
TEST(SpawnDistanceTest, AVerticalDifferenceBeyond250CountsTenTimesOver) {
  const struct {
    zyn::Vector3 point;
    float expected;
  } cases[] = {
      {{300.0f, 0.0f, 0.0f, 0.0f}, 90000.0f},
      {{30.0f, 40.0f, 0.0f, 0.0f}, 2500.0f},
      {{0.0f, 0.0f, 250.0f, 0.0f}, 62500.0f},     // at the limit: counted once
      {{0.0f, 0.0f, -300.0f, 0.0f}, 9000000.0f},  // 300 below: 3000 away
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(SpawnDistanceSquared({0.0f, 0.0f, 0.0f, 0.0f}, c.point), c.expected) << c.point.z;
}

TEST_F(SpawnMarkupsTest, TheWindowFollowsTheViewsCamerasAndSightRays) {
  const struct {
    bool inView, camera, rayReaches, hiddenFlag;
    const SpawnProximity* window;  // the one window that takes the markup
    const char* what;
  } cases[] = {
      {false, true, true, false, &kOnlyOffscreen, "outside every view"},
      {true, false, false, false, &kOnlyHidden, "in view with no players"},
      {true, true, false, false, &kOnlyHidden, "in view, every ray blocked"},
      {true, true, true, false, &kOnlySeen, "in view, a ray reaches it"},
      {true, true, true, true, &kOnlyHidden, "in view, flagged hidden in view"},
  };
  const SpawnProximity* windows[] = {&kOnlySeen, &kOnlyHidden, &kOnlyOffscreen};
  for (const auto& c : cases) {
    views.inView = c.inView;
    views.cameras.assign(c.camera ? 1 : 0, zyn::Vector3{0.0f, 0.0f, 500.0f, 0.0f});
    views.raysReach = c.rayReaches;
    Markup(0).flags = c.hiddenFlag ? SpawnMarkup::kHiddenInView : 0;
    for (const SpawnProximity* window : windows) {
      // The cases and windows make 15 checks. Without a fresh millisecond for each, the ray budget
      // would run out and later checks would count as seen whatever the rays answer.
      NextMs();
      EXPECT_EQ(Accepts(Markup(0), *window), window == c.window) << c.what;
    }
  }
  // The views keep the values of the last ray cast. Markup 0 stands at height 0, so the height
  // aimed at is the raise alone.
  EXPECT_EQ(views.lastMask, kSpawnSightMask);
  EXPECT_FLOAT_EQ(views.lastAim.z, kSpawnSightRaise) << "the rays aim 150 above the markup";
}

TEST_F(SpawnMarkupsTest, TheSixthMarkupTestedInOneMillisecondCountsAsSeenWithoutRays) {
  views.inView = true;
  views.cameras = {{0.0f, 0.0f, 500.0f, 0.0f}};
  views.raysReach = false;
  // Blocked rays make the markup hidden, and the hidden pair of this window ends at 800, so it is
  // refused at 1000. One camera means one ray per check, which is why the ray count equals the
  // budget.
  for (uint32_t i = 0; i < kSpawnRayTestsPerMs; ++i) EXPECT_FALSE(Accepts(Markup(0), kOnlySeen)) << i;
  EXPECT_EQ(views.rays, kSpawnRayTestsPerMs);
  // With the budget spent the markup counts as seen, and 1000 lies within the seen pair of 0 to
  // 1100, so the same markup is now accepted.
  EXPECT_TRUE(Accepts(Markup(0), kOnlySeen));
  EXPECT_EQ(views.rays, kSpawnRayTestsPerMs) << "no ray for the sixth";
  NextMs();
  EXPECT_FALSE(Accepts(Markup(0), kOnlySeen)) << "a new millisecond tests with rays again";
}

TEST_F(SpawnMarkupsTest, AMarkupBeyondEveryWindowOrDisabledOrWithoutItsWordIsRefused) {
  EXPECT_FALSE(Accepts(Markup(1), kAnyWindow)) << "300 below counts as 3000 away";
  Markup(0).flags = SpawnMarkup::kDisabled;
  EXPECT_FALSE(Accepts(Markup(0), kAnyWindow));
  Markup(0).flags = 0;
  // The word is demanded only when the caller asks for it: the same markup with word 0 passes
  // other checks, and any nonzero value, such as the 7 below, satisfies this one.
  EXPECT_FALSE(Accepts(Markup(0), kAnyWindow, -1, true)) << "its required word is 0";
  Markup(0).requiredWord = 7;
  EXPECT_TRUE(Accepts(Markup(0), kAnyWindow, -1, true));
  // The distance is exactly 1000 and so is each maximum; the comparison is strict, so a markup on
  // the limit is refused.
  const SpawnProximity exactly = {0.0f, 1000.0f, 0.0f, 1000.0f, 0.0f, 1000.0f};
  EXPECT_FALSE(Accepts(Markup(0), exactly)) << "it must lie below the largest maximum";
  SpawnSlot* slot = nullptr;
  EXPECT_FALSE(SpawnMarkupAccepts(nullptr, origin, kAnyWindow, -1, false, &slot));
}

TEST_F(SpawnMarkupsTest, ReuseTimesAndBusySlotsRefuseAndAFreeSlotIsHandedOut) {
  SpawnMarkup& slotted = Markup(2);
  SpawnSlot* slot = nullptr;
  ASSERT_TRUE(SpawnMarkupAccepts(&slotted, origin, kAnyWindow, -1, false, &slot));
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->owner.Get(), &slotted);
  // All slots must be busy for a refusal, as one free slot is enough to accept the markup.
  for (uint32_t i = 0; i < slotted.spotCount; ++i) slotted.spots.Get()[i].freeFrom = clock.now + 1000;
  EXPECT_FALSE(SpawnMarkupAccepts(&slotted, origin, kAnyWindow, -1, false, &slot)) << "every slot waits";
  // The clock now equals freeFrom, and a slot is free from that very millisecond on.
  clock.now += 1000;
  EXPECT_TRUE(SpawnMarkupAccepts(&slotted, origin, kAnyWindow, -1, false, &slot));

  // The fourth number of markup 0 in kYard, 2, is its reuse delay in seconds, so the next use lies
  // 2000 ms ahead and the check that follows is refused.
  MarkSpawnMarkupUsed(Markup(0), nullptr);
  EXPECT_EQ(Markup(0).nextUse, clock.now + 2000) << "now + 1000 x its reuse delay";
  EXPECT_FALSE(Accepts(Markup(0), kAnyWindow));
}

TEST_F(SpawnMarkupsTest, AnExcludedKeyRefusesAMarkupThatPassesEverythingElse) {
  auto* excluded = static_cast<int32_t*>(zyn::GameHeap().Alloc(sizeof(int32_t), zyn::kMemMisc));
  *excluded = 42;
  Markup(0).excluded = excluded;
  Markup(0).excludedCount = 1;
  EXPECT_FALSE(Accepts(Markup(0), kAnyWindow, 42));
  EXPECT_TRUE(Accepts(Markup(0), kAnyWindow, 41));
  EXPECT_TRUE(Accepts(Markup(0), kAnyWindow, -1)) << "no key: nothing excluded";
  // The count and pointer are cleared before the array is freed, so the markup does not refer to
  // freed memory while the fixture tears the unit down.
  Markup(0).excludedCount = 0;
  Markup(0).excluded = nullptr;
  zyn::GameHeap().Free(excluded);
}

TEST_F(SpawnMarkupsTest, TheSearchFindsTheOneMarkupThatPassesOrNoneAfterAFullRound) {
  // Markup 2 is 500 away and passes; markup 0 at 1000 and markup 1, counted as 3000, do not.
  const SpawnProximity nearOnly = {0.0f, 600.0f, 0.0f, 600.0f, 0.0f, 600.0f};
  SpawnSlot* slot = nullptr;
  // Every call must give the same answer, whatever the search keeps between calls. Finding a slot
  // does not occupy it: markup 2 has two, yet eight searches succeed without the clock moving.
  for (int round = 0; round < 8; ++round) {
    EXPECT_EQ(FindSpawnMarkup(origin, nearOnly, -1, false, &slot), &Markup(2));
    EXPECT_NE(slot, nullptr);
  }
  const SpawnProximity tooNear = {0.0f, 100.0f, 0.0f, 100.0f, 0.0f, 100.0f};
  EXPECT_EQ(FindSpawnMarkup(origin, tooNear, -1, false, &slot), nullptr);
  // The slot was set by the rounds above, so this shows that a failed search clears it instead of
  // leaving the old one.
  EXPECT_EQ(slot, nullptr);
}

}  // namespace
