// A family object's timed steps: the fade of its effects component after the countdown (a
// whole fade takes 32 frames and its message is sent once), and a character record's
// randomised next time.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random/RuntimeRand.h"
#include "game/components/families/FamilyTiming.h"
#include "game/components/neighbours/RenderNeighbour.h"
#include "tests/game/components/families/FamilyFixtures.h"

namespace zyn {
namespace family_timing_test {

// Global because the message handler is a plain function. SetUp empties it for each test.
std::vector<uint32_t> g_messages;
void RecordMessage(Instance*, uint32_t id, const void*) { g_messages.push_back(id); }

// One effects component (when `present`) whose fade value the test reads.
class FadeEffects final : public RenderNeighbour {
 public:
  SkinOverlay* CreateSkinOverlay(Instance&, uint32_t, const uint8_t[4]) override { return nullptr; }
  void DestroySkinOverlay(SkinOverlay*) override {}
  void SetSkinOverlayChannel(SkinOverlay&, uint32_t, int32_t, float) override {}
  void StopEffects(Instance&, int32_t) override {}
  // The value is written even when the component is absent, so only the return value tells whether
  // there is one to fade.
  bool FindEffectFade(Instance&, float& value) override {
    value = fade;
    return present;
  }
  void SetEffectFade(Instance&, float value) override { fade = value; }
  bool present = true;
  float fade = 0.0f;
};

class FamilyTimingTest : public testing::Test {
 protected:
  void SetUp() override { g_messages.clear(); }
  ::test::FamilyScene scene_;
  FadeEffects effects_;
  ScopedService<RenderNeighbour> useEffects_{RenderNeighbourSlot(), effects_};
  Instance& crate_ = scene_.AddFamilyInstance(100, &RecordMessage);
  FamilyState& state_ = ::test::FamilyScene::State(crate_);
};

TEST_F(FamilyTimingTest, TheFadeStartsAfterTheCountdownAndTakes32FramesSendingItsMessageOnce) {
  // The first tick takes the countdown from 2 to 1 and leaves the fade alone. The second reaches 0
  // and takes the first fade step in the same call.
  state_.countdown = 2.0f;
  TickFadeIn(crate_);
  EXPECT_EQ(effects_.fade, 0.0f) << "the countdown still runs";
  TickFadeIn(crate_);
  // A step is 128/4096 = 1/32, which a float holds exactly. Thirty-two steps therefore add up to
  // exactly 1, and the equality checks need no tolerance.
  EXPECT_EQ(effects_.fade, 128.0f / 4096.0f) << "at 0 the fade takes its first step";
  // Thirty more steps, 31 in all, bring the fade to 31/32 = 0.96875.
  for (int frame = 2; frame < 32; ++frame) TickFadeIn(crate_);
  EXPECT_LT(effects_.fade, 1.0f) << "31 steps: not yet faded";
  EXPECT_TRUE(g_messages.empty());
  TickFadeIn(crate_);
  EXPECT_EQ(effects_.fade, 1.0f);
  EXPECT_EQ(g_messages, (std::vector<uint32_t>{kEventObjectFadeover}));
  // With the fade already at 1 these ticks must neither raise it nor send the message again.
  TickFadeIn(crate_);
  TickFadeIn(crate_);
  EXPECT_EQ(effects_.fade, 1.0f) << "held at the end";
  EXPECT_EQ(g_messages.size(), 1u) << "the message is sent by the step that ends the fade";
}

TEST_F(FamilyTimingTest, ALongFrameIsAStepInProportionAndNothingFadesWithoutAComponentOrState) {
  // A frame of 2 makes the step 2/32 = 0.0625. From 0.96875 that would reach 1.03125, so the
  // result has to be cut to 1, and the message must still be sent although the end was overshot.
  scene_.shell.frameTime = 2.0f;
  effects_.fade = 0.96875f;  // one step short
  TickFadeIn(crate_);
  EXPECT_EQ(effects_.fade, 1.0f) << "clamped at the end";
  EXPECT_EQ(g_messages.size(), 1u);
  effects_.present = false;
  effects_.fade = 0.0f;
  TickFadeIn(crate_);
  EXPECT_EQ(effects_.fade, 0.0f);
  // This instance has a message handler but no family state, and the component is present again,
  // so the missing state is what stops the fade.
  Instance& stateless = scene_.world.Add(101, &RecordMessage);
  effects_.present = true;
  TickFadeIn(stateless);
  EXPECT_EQ(effects_.fade, 0.0f);
  EXPECT_EQ(g_messages.size(), 1u);
}

TEST_F(FamilyTimingTest, ACharactersRecordTakesANextTime75To124AfterItsTimeOnceItIsDue) {
  struct Case {
    uint32_t flags;
    uint32_t time;
    uint32_t next;
    bool moves;
  };
  // Bit 0x1 or 0x800 is needed, and the given time must have reached the next time; equal counts
  // as due, as in the first row. The third row has both bits but 90 is before 100, and the last
  // two are long due but have neither bit.
  const Case cases[] = {
      {0x1, 500, 500, true},   {0x800, 600, 100, true}, {0x801, 90, 100, false},
      {0x400, 900, 100, false}, {0x0, 900, 100, false},
  };
  // A fixed seed makes the run repeatable. The checks still use bounds, so they do not depend on
  // the exact numbers drawn.
  RuntimeSeedRand(7);
  for (const Case& c : cases) {
    state_.nextTime = c.next;
    EXPECT_EQ(RandomizeNextTime(crate_, c.flags, c.time), c.moves) << c.flags << " at " << c.time;
    if (c.moves) {
      // The new time is counted from the time passed in, not from the old next time. For 600 it
      // lies between 675 and 724, whereas counting from the old 100 would give at most 224.
      EXPECT_GE(state_.nextTime, c.time + 75) << c.flags;
      EXPECT_LE(state_.nextTime, c.time + 124) << c.flags;
    } else {
      EXPECT_EQ(state_.nextTime, c.next) << c.flags;
    }
  }
  Instance& stateless = scene_.world.Add(102);
  EXPECT_FALSE(RandomizeNextTime(stateless, 0x1, 1000));
}

}  // namespace family_timing_test
}  // namespace zyn
