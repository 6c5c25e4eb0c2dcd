// A family object's markup state: setting its entry's values, and the full and light resets.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/markup/Markup.h"
#include "game/components/families/FamilyMarkup.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "game/physics/families/LightFade.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_markup_test {

// AnswerFade hands out this record's address, so the reset writes straight into it and the tests
// read the result here. SetUp restores it because it is shared by all tests of the file.
LightFade g_fade = {0.5f, 0.1f};
uintptr_t AnswerFade(Instance*, uint32_t id) { return id == kQueryLightFade ? reinterpret_cast<uintptr_t>(&g_fade) : 0; }

class StopLog final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t effectId) override { stopped.push_back(effectId); }
  bool FindEffectFade(Instance&, float&) override { return false; }
  void SetEffectFade(Instance&, float) override {}
  std::vector<int32_t> stopped;
};

// Starts with both markup bits set next to bits that must survive, so a reset that clears too much
// or too little shows in one comparison of the flags.
class FamilyMarkupTest : public testing::Test {
 protected:
  void SetUp() override {
    g_fade = {0.5f, 0.1f};
    state_.stateFlags = kKept | FamilyState::kMarkupHeld | FamilyState::kMarkupState;
  }
  // Must not overlap the two markup bits, or the comparisons after a reset would fail.
  static constexpr uint32_t kKept = 0x1001 | FamilyState::kDisabled;

  ::test::FamilyScene scene_;
  StopLog effects_;
  ScopedService<RenderNeighbour> useEffects_{RenderNeighbourSlot(), effects_};
  // Added through the world and not through AddFamilyInstance, which takes a message handler but
  // has no parameter for the query handler needed here.
  Instance& anchor_ = scene_.world.Add(100, nullptr, &AnswerFade);
  // A reference must be bound when the fixture is built, so the lambda first pushes the family
  // state and then returns it. It needs anchor_ to be declared above.
  FamilyState& state_ = *[this] {
    GetOrCreateUserDataComponent(anchor_).Push(new FamilyState());
    return &::test::FamilyScene::State(anchor_);
  }();
  Markup entry_;
};

TEST_F(FamilyMarkupTest, SetsTheEntrysValuesAndAnswersFalseWithoutOne) {
  EXPECT_TRUE(SetMarkupValue(anchor_, &entry_, 7, 3));
  EXPECT_EQ(entry_.userValue, 7u);
  EXPECT_EQ(entry_.userState, 3u);
  EXPECT_FALSE(SetMarkupValue(anchor_, nullptr, 9, 9));
}

TEST_F(FamilyMarkupTest, TheResetStopsEffectsClearsTheMarkupBitsAndTheLightFade) {
  entry_.SetUserValues(7, 3);
  ResetMarkupState(anchor_, &entry_);
  EXPECT_EQ(effects_.stopped, (std::vector<int32_t>{-1}));
  EXPECT_EQ(entry_.userValue, kResetMarkupValue);
  EXPECT_EQ(entry_.userState, kResetMarkupState);
  EXPECT_EQ(state_.stateFlags, kKept) << "only the two markup bits go";
  EXPECT_EQ(g_fade.value, 0.0f);
  EXPECT_EQ(g_fade.rate, 0.1f) << "only the record's first word is cleared";

  // Called by hand to set the flags and the fade again for the second half. It does not clear
  // effects_, so the stops keep adding up.
  SetUp();
  Markup untouched;
  untouched.SetUserValues(7, 3);
  ResetMarkupState(anchor_, nullptr);
  EXPECT_EQ(untouched.userValue, 7u) << "without an entry none is changed";
  EXPECT_EQ(state_.stateFlags, kKept);
  Instance& plain = scene_.world.Add(101);
  ResetMarkupState(plain, nullptr);  // no family state, no fade record: only the effects stop
  // One stop from each of the three resets in this test: with an entry, without one, and on the
  // plain instance.
  EXPECT_EQ(effects_.stopped.size(), 3u);
}

// The lighter reset writes the entry's value and clears kMarkupHeld only; kMarkupState stays set
// and the fade keeps its 0.5.
TEST_F(FamilyMarkupTest, TheLightResetLeavesEffectsTheLowMarkupBitAndTheFade) {
  entry_.SetUserValues(7, 3);
  ResetMarkupValue(anchor_, &entry_);
  EXPECT_TRUE(effects_.stopped.empty());
  EXPECT_EQ(entry_.userValue, kResetMarkupValue);
  EXPECT_EQ(state_.stateFlags, kKept | FamilyState::kMarkupState);
  EXPECT_EQ(g_fade.value, 0.5f);
}

}  // namespace family_markup_test
}  // namespace zyn
