/*
 * Checks the single instance that effects can hang on when they have no owner of their own:
 * GetEffectAnchor creates it at a given place, returns the same one while it lives, and gives null
 * when it has neither a live anchor nor what it needs to make one. BeginEffectsFrame then moves it
 * to the instance it is given. The object must be listed and loaded before the anchor can be born,
 * which ListAnchor does.
 */
#include "engine/fx/process/EffectAnchor.h"

#include <gtest/gtest.h>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/FXView.h"
#include "engine/fx/process/EffectsFrame.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr uint32_t kAnchorId = 101;
constexpr const char* kAnchorSource = "id 101\n";

class EffectAnchorTest : public test::ObjectTest {
 protected:
  // The anchor is held outside the fixture, so one left by an earlier test is removed before the
  // test starts.
  EffectAnchorTest() { DestroyEffectAnchor(); }
  ~EffectAnchorTest() override {
    DestroyEffectAnchor();
    ReleaseObjectByPath(kAnchorId);  // the next test loads its own
    EraseObjectRecord(kAnchorId);
  }
  /// The object list names the anchor object; `resident` loads it too.
  void ListAnchor(bool resident) {
    // The id here, the id in kAnchorSource and kAnchorId have to agree, or the lookup would not
    // find the loaded object.
    AddObjectList("1\n101,fxanchor\n");
    ReadObjectList();
    if (resident) {
      ASSERT_NE(LoadObjectSource(kAnchorSource, "fxanchor"), nullptr);
    }
  }
  ::test::InstanceWorld world;
};

TEST_F(EffectAnchorTest, AMissingAnchorIsBornAtThePlaceAndKeptWhileItLives) {
  ListAnchor(true);
  const EffectAnchorPlace place = {0, {10.0f, 20.0f, 30.0f, 0.0f}};
  Instance* anchor = GetEffectAnchor(&place);
  ASSERT_NE(anchor, nullptr);
  EXPECT_FLOAT_EQ(anchor->position.y, 20.0f);
  const EffectAnchorPlace elsewhere = {0, {-5.0f, 0.0f, 0.0f, 0.0f}};
  EXPECT_EQ(GetEffectAnchor(&elsewhere), anchor) << "a live anchor is kept, wherever asked";
  EXPECT_EQ(GetEffectAnchor(nullptr), anchor);
}

TEST_F(EffectAnchorTest, WithoutAPlaceOrAResidentAnchorObjectThereIsNone) {
  ListAnchor(false);
  const EffectAnchorPlace place = {0, {}};
  EXPECT_EQ(GetEffectAnchor(&place), nullptr) << "listed but not resident";
  EXPECT_EQ(GetEffectAnchor(nullptr), nullptr);
}

TEST_F(EffectAnchorTest, AStaleAnchorIsForgottenOrBornAgain) {
  ListAnchor(true);
  const EffectAnchorPlace place = {0, {1.0f, 2.0f, 3.0f, 0.0f}};
  Instance* first = GetEffectAnchor(&place);
  ASSERT_NE(first, nullptr);
  // Copied before the anchor is destroyed, since first must not be read afterwards. The handle can
  // still be looked up and then gives null.
  const InstanceHandle old = first->handle;
  DestroyEffectAnchor();
  EXPECT_EQ(GetInstance(old), nullptr) << "the anchor instance is removed";
  EXPECT_EQ(GetEffectAnchor(nullptr), nullptr) << "no place: nothing born";
  Instance* again = GetEffectAnchor(&place);
  ASSERT_NE(again, nullptr);
  // A new unique id keeps handles to the old anchor from resolving to the new one.
  EXPECT_NE(again->handle.uniqueId, old.uniqueId);
}

TEST_F(EffectAnchorTest, TheFrameBeginMovesTheAnchorFoldsTheInstanceCountsAndEmptiesTheQueue) {
  ListAnchor(true);
  const EffectAnchorPlace place = {0, {}};
  Instance* anchor = GetEffectAnchor(&place);
  ASSERT_NE(anchor, nullptr);
  Instance& player = world.Add(7, nullptr);
  player.position = {100.0f, 200.0f, 5.0f, 0.0f};
  // The command and the count below give the frame begin something to empty; otherwise the zeros
  // checked later would prove nothing.
  PostEmitterCommand(kEmitterCommandSleep, 3);
  CountInstanceEffect(InstanceEffectCount::kKillRequests);
  // The totals run on across frames, so the test looks for a growth of one.
  const uint64_t frames = GetInstanceEffectsFrameTotals().frames;
  BeginEffectsFrame(&player);
  EXPECT_EQ(GetInstanceEffectsFrame()[InstanceEffectCount::kKillRequests], 0u);
  EXPECT_EQ(GetInstanceEffectsFrameTotals().frames, frames + 1) << "the frame's counts are folded";
  EXPECT_FLOAT_EQ(anchor->position.x, 100.0f);
  EXPECT_FLOAT_EQ(anchor->position.z, 5.0f);
  EXPECT_EQ(GetEmitterCommandQueue().Count(), 0u);
  EXPECT_EQ(GetEffectsViewCount(0), 0);
  BeginEffectsFrame(nullptr);
  EXPECT_FLOAT_EQ(anchor->position.x, 100.0f) << "nothing to follow: it stays";
}

}  // namespace
}  // namespace zyn
