/*
 * Drives a ReticleElement against a small test movie and checks which variables and clips each
 * update touches. A test sends a ReticleFrame through Update, then drains the movie's list of
 * writes or reads a value back. The element remembers what it last sent, so most tests send one
 * frame to settle it, drain the writes and look only at what the next frame adds. The
 * shoot-through clip is the exception, as it is rewritten on each update until a shot is charged.
 * Charge, overcharge, hit feedback and the alternate-fire state have calls of their own beside
 * Update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/ReticleElement.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace {

using zyn::AltFireTraits;
using zyn::ReticleElement;
using zyn::ReticleFrame;
using zyn::ReticleShootThrough;

// The clips the element addresses by path. The movie is built from this list, so a clip the
// element starts to use has to be added here as well.
constexpr const char* kReticleBody =
    "clip _root.r_mc\n"
    "clip _root.r_mc.alt_fire_mc\n"
    "clip _root.r_mc.alt_fire_2_mc\n"
    "clip _root.r_mc.headshot_mc\n"
    "clip _root.r_mc.reticule_surround\n"
    "clip _root.r_mc.reticule_surround_bg\n"
    "clip _root.r_mc.shoot_thru_mc\n"
    "clip _global\n";
// Leaves room above the highest frame the tests reach, which is 5 for a spread of 27.
constexpr uint16_t kReticleFrames = 40;
// One spread value moves all four clips to the same frame, so the tests check them as a group.
constexpr const char* kSpreadClips[] = {"_root.r_mc.alt_fire_mc", "_root.r_mc.alt_fire_2_mc",
                                        "_root.r_mc.reticule_surround", "_root.r_mc.reticule_surround_bg"};

class ReticleElementTest : public ::testing::Test {
 protected:
  // Binding comes first because an unbound element sends nothing to the movie.
  ReticleElementTest() { reticle_.Bind(&movie_); }

  // Passes the fixture's traits_ along, so a test changes the upgrades by setting that member
  // before the call.
  void Update(const ReticleFrame& frame, bool online = false) { reticle_.Update(frame, online, traits_); }
  // Looks for a path anywhere in the list, for updates that write several values. Tests that
  // expect an exact set compare the whole vector instead.
  bool Wrote(const std::vector<std::string>& writes, const char* path) {
    for (const std::string& w : writes)
      if (w == path) return true;
    return false;
  }

  zyntest::HudKitMovie movie_{kReticleBody, kReticleFrames};
  ReticleElement reticle_;
  ReticleShootThrough traits_;
};

TEST_F(ReticleElementTest, ResetValuesAreWhatNothingSentLooksLike) {
  ReticleElement fresh;
  EXPECT_STREQ(fresh.Type(), "");
  // The reset values lie outside what a frame normally carries: -1 for spread, hover and head
  // shot. The first real value therefore differs from them and gets sent.
  EXPECT_FLOAT_EQ(fresh.LastSpread(), -1.0f);
  EXPECT_EQ(fresh.LastHover(), -1);
  EXPECT_EQ(fresh.LastHeadShot(), -1);
  EXPECT_FLOAT_EQ(fresh.LastOpacity(), 1.0f);
  EXPECT_FALSE(fresh.charged);
  EXPECT_EQ(fresh.Movie(), nullptr);

  // Gives every remembered value something other than its reset value, so that Reset has something
  // to undo. The initialisers are type, spread, hover, opacity and head shot.
  Update({"bow", 30.0f, 2, 0.5f, true});
  reticle_.charged = true;
  reticle_.overchargeStart = 1.5f;
  reticle_.chargeState[2] = 0.7f;
  reticle_.Reset();
  EXPECT_EQ(reticle_.Movie(), nullptr);
  EXPECT_STREQ(reticle_.Type(), "");
  EXPECT_FLOAT_EQ(reticle_.LastSpread(), -1.0f);
  EXPECT_FALSE(reticle_.charged);
  EXPECT_FLOAT_EQ(reticle_.overchargeStart, 0.0f);
  EXPECT_FLOAT_EQ(reticle_.chargeState[2], 0.0f);
  // Drains what the bound update wrote, so that the final check sees only the calls made after
  // Reset dropped the movie.
  movie_.TakeWrites();
  // Unbound, nothing reaches the movie.
  Update({"handgun", 10.0f, 1, 1.0f, false});
  reticle_.SetCharge(0.5f);
  reticle_.ShowHitFeedback();
  reticle_.UpdateAltFireState(ReticleElement::kBow, AltFireTraits{});
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

TEST_F(ReticleElementTest, FirstUpdateWritesEverythingAndASteadyReticleOnlyItsShootThrough) {
  traits_.bow = true;
  // The counters are shared by the whole process and other tests raise them too, so only
  // differences from a starting value mean anything.
  const uint64_t framesBefore = zyn::GetHudAimCounters().reticleFrames;
  Update({"bow", 27.0f, 3, 0.5f, true});
  const std::vector<std::string> first = movie_.TakeWrites();
  EXPECT_TRUE(Wrote(first, "_root.ReticleType"));
  EXPECT_TRUE(Wrote(first, "_root.ReticleHover"));
  // 27 x 0.2 is 5.4, and the clips stand on frame 5.
  for (const char* clip : kSpreadClips) EXPECT_EQ(movie_.View().ClipFrame(clip), 5u) << clip;  // 27 x 0.2
  // A head shot shows as alpha 100, and the frame's opacity of 0.5 as alpha 50, since the movie
  // counts alpha in percent.
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc.headshot_mc._alpha"), 100.0);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc._alpha"), 50.0);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc.shoot_thru_mc._alpha"), 100.0);
  EXPECT_STREQ(reticle_.Type(), "bow");

  // Unchanged values cost nothing; the shoot-through clip is kept as the upgrades say while
  // no shot is charged.
  const uint64_t skippedBefore = zyn::GetHudAimCounters().writesSkipped;
  Update({"bow", 27.0f, 3, 0.5f, true});
  // The comparison is with the complete list, so one more write of any kind would fail it.
  EXPECT_EQ(movie_.TakeWrites(), std::vector<std::string>{"_root.r_mc.shoot_thru_mc._alpha"});
  reticle_.charged = true;
  Update({"bow", 27.0f, 3, 0.5f, true});
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // An update handles six values: type, spread, hover, head shot, opacity and shoot-through. The
  // uncharged repeat skips five and writes the shoot-through clip; the charged one skips all six,
  // which makes 11.
  EXPECT_EQ(zyn::GetHudAimCounters().writesSkipped - skippedBefore, 5u + 6u);
  EXPECT_EQ(zyn::GetHudAimCounters().reticleFrames - framesBefore, 3u);
}

TEST_F(ReticleElementTest, NegativeSpreadIsStoredButLeavesTheSpreadClips) {
  Update({"shotgun", 20.0f, 0, 1.0f, false});
  Update({"shotgun", -3.0f, 0, 1.0f, false});
  EXPECT_FLOAT_EQ(reticle_.LastSpread(), -3.0f);
  // Still the frame from the first update, 20 x 0.2 = 4; the negative spread moved nothing.
  for (const char* clip : kSpreadClips) EXPECT_EQ(movie_.View().ClipFrame(clip), 4u) << clip;
  Update({"shotgun", 12.0f, 0, 1.0f, false});
  // 12 x 0.2 is 2.4, so frame 2: the clips follow again as soon as the spread is no longer
  // negative.
  for (const char* clip : kSpreadClips) EXPECT_EQ(movie_.View().ClipFrame(clip), 2u) << clip;
}

TEST_F(ReticleElementTest, ANewTypeResendsEveryValueEvenUnchanged) {
  // Charged, the element leaves out its steady shoot-through write, so an unchanged update can be
  // expected to write nothing at all.
  reticle_.charged = true;
  Update({"bow", 10.0f, 1, 0.8f, false});
  movie_.TakeWrites();
  Update({"bow", 10.0f, 1, 0.8f, false});
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // Only the type differs from the frame before. The shoot-through clip is among the writes even
  // though a shot is charged.
  Update({"handgun", 10.0f, 1, 0.8f, false});
  const std::vector<std::string> writes = movie_.TakeWrites();
  for (const char* path : {"_root.ReticleType", "_root.ReticleHover", "_root.r_mc.headshot_mc._alpha",
                           "_root.r_mc._alpha", "_root.r_mc.shoot_thru_mc._alpha"})
    EXPECT_TRUE(Wrote(writes, path)) << path;
  // The same type by bytes sends nothing, even from another buffer.
  const std::string same = "handgun";
  // The string has its own storage, so comparing pointers instead of characters would see a new
  // type here and send everything again.
  Update({same.c_str(), 10.0f, 1, 0.8f, false});
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

TEST_F(ReticleElementTest, OpacityAloneIsDrawnOnlyOnline) {
  Update({"bow", 10.0f, 1, 1.0f, false});
  movie_.TakeWrites();
  reticle_.charged = true;  // keeps the shoot-through write out of the way
  Update({"bow", 10.0f, 1, 0.25f, false});
  EXPECT_TRUE(movie_.TakeWrites().empty());
  // The offline update did not store 0.25 either. Had it done so, the online update below would
  // find the value unchanged and never draw it.
  EXPECT_FLOAT_EQ(reticle_.LastOpacity(), 1.0f);
  Update({"bow", 10.0f, 1, 0.25f, false}, true);
  EXPECT_EQ(movie_.TakeWrites(), std::vector<std::string>{"_root.r_mc._alpha"});
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc._alpha"), 25.0);
}

TEST_F(ReticleElementTest, ShootThroughFollowsTypeAndUpgradeAndWaitsWhileCharged) {
  struct Case {
    const char* type;
    bool bow, handgun;
    double alpha;
  };
  // Each upgrade counts only for its own type: the handgun's does nothing for the bow, and the
  // shotgun shows no shoot-through even with both.
  const Case cases[] = {{"bow", true, false, 100.0},    {"bow", false, true, 0.0},
                        {"handgun", false, true, 100.0}, {"handgun", true, false, 0.0},
                        {"shotgun", true, true, 0.0}};
  for (const Case& c : cases) {
    reticle_.Reset();
    // Reset drops the movie, so Bind has to follow it, or the case would write nothing and read
    // back the alpha of the one before.
    reticle_.Bind(&movie_);
    traits_ = {c.bow, c.handgun};
    Update({c.type, 0.0f, 0, 1.0f, false});
    EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc.shoot_thru_mc._alpha"), c.alpha) << c.type;
  }
  // While charged the clip keeps what it had until the type changes.
  traits_ = {true, false};
  Update({"bow", 0.0f, 0, 1.0f, false});
  reticle_.charged = true;
  // The upgrade is gone, yet the clip stays at 100 because the charged shot holds it.
  traits_ = {false, false};
  Update({"bow", 0.0f, 0, 1.0f, false});
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc.shoot_thru_mc._alpha"), 100.0);
  traits_ = {false, true};
  Update({"handgun", 0.0f, 0, 1.0f, false});
  EXPECT_DOUBLE_EQ(movie_.Number("_root.r_mc.shoot_thru_mc._alpha"), 100.0);
}

TEST_F(ReticleElementTest, ChargeOverchargeAndHitFeedbackPassThrough) {
  reticle_.SetCharge(0.75f);
  reticle_.SetOvercharge(1.0f, 2.5f);
  reticle_.ShowHitFeedback();
  // The log keeps the calls in the order they were made, so each index below belongs to one of the
  // three calls above.
  const std::vector<flashkit::CallRecord> log = movie_.View().GetCallLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_STREQ(log[0].path, "_root.ReticuleCharge");
  ASSERT_EQ(log[0].argCount, 1u);
  EXPECT_DOUBLE_EQ(log[0].args[0].number, 0.75);
  EXPECT_STREQ(log[1].path, "_root.ReticuleOvercharge");
  ASSERT_EQ(log[1].argCount, 2u);
  EXPECT_DOUBLE_EQ(log[1].args[0].number, 1.0);
  EXPECT_DOUBLE_EQ(log[1].args[1].number, 2.5);
  EXPECT_STREQ(log[2].path, "_root.ReticuleHitFeedback");
  EXPECT_EQ(log[2].argCount, 0u);
}

TEST_F(ReticleElementTest, AltFireStatesByWeaponAndUpgradeLevel) {
  // One weapon type, the upgrades held, the one _global member that should be written and its
  // value.
  struct Case {
    int32_t itemType;
    AltFireTraits traits;
    const char* member;
    double state;
  };
  AltFireTraits none, sg1, sg2, sgBoth, mg1, mg2, mgBoth, hg, bow;
  sg1.shotgun1 = true;
  sg2.shotgun2 = true;
  sgBoth.shotgun1 = sgBoth.shotgun2 = true;
  mg1.machinegun1 = true;
  mg2.machinegun2 = true;
  mgBoth.machinegun1 = mgBoth.machinegun2 = true;
  hg.handgun = true;
  bow.bow = true;
  // With both levels held the two weapons differ: the shotgun takes its first level, state 1, and
  // the machine gun its second, state 2.
  const Case cases[] = {
      {ReticleElement::kShotgun, none, "shotgun_alt_fire_state", 0},
      {ReticleElement::kShotgun, sg1, "shotgun_alt_fire_state", 1},
      {ReticleElement::kShotgun, sg2, "shotgun_alt_fire_state", 2},
      {ReticleElement::kShotgun, sgBoth, "shotgun_alt_fire_state", 1},
      {ReticleElement::kMachinegun, none, "machinegun_alt_fire_state", 0},
      {ReticleElement::kMachinegun, mg1, "machinegun_alt_fire_state", 1},
      {ReticleElement::kMachinegun, mg2, "machinegun_alt_fire_state", 2},
      {ReticleElement::kMachinegun, mgBoth, "machinegun_alt_fire_state", 2},
      {ReticleElement::kHandgun, none, "handgun_alt_fire_state", 0},
      {ReticleElement::kHandgun, hg, "handgun_alt_fire_state", 1},
      {ReticleElement::kBow, none, "bow_alt_fire_state", 0},
      {ReticleElement::kBow, bow, "bow_alt_fire_state", 1},
  };
  for (const Case& c : cases) {
    reticle_.UpdateAltFireState(c.itemType, c.traits);
    const std::string path = std::string("_global.") + c.member;
    // Exactly one write is expected each time, even where the value repeats: mg2 and mgBoth follow
    // each other with state 2 and both write. These states are not filtered by what was sent last.
    EXPECT_EQ(movie_.TakeWrites(), std::vector<std::string>{path}) << c.member;
    EXPECT_DOUBLE_EQ(movie_.Number(path.c_str()), c.state) << c.member << " " << c.itemType;
  }
  AltFireTraits all = mgBoth;
  all.bow = all.handgun = all.shotgun1 = true;
  // Nearly every upgrade is held, so it is the item type alone that keeps these calls from
  // writing.
  for (int32_t other : {3, 13, 15, -1}) reticle_.UpdateAltFireState(other, all);
  EXPECT_TRUE(movie_.TakeWrites().empty());
}

}  // namespace
