/*
 * Drives a profile's options from both ends: through the profile's getters, setters and numbered
 * option dispatch, and through the stored fields that Local() exposes. A test usually changes one
 * side and then checks the other, together with what reached the fake game object, such as the
 * mouse rate, bus gains or rumbles. Where loading matters, the stored block is written to a byte
 * image and loaded back, so repairs made during load show up in both the block and the game.
 * Values are often put straight into the stored block, because the setters would clamp them first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/player/records/PlayerTraitSet.h"
#include "game/player/progression/PlayerInfo.h"
#include "tests/game/player/profile/ProfileFakes.h"

namespace profile_options_test {

using namespace zyn;
using profile_test::ProfileTest;

// The saved image of the current profile after a change, loaded back.
void ReloadWith(LocalPlayerProfileData& local, void (*change)(LocalPlayerProfileData&)) {
  // The change goes into the live data first, so the image carries it and the load has to deal
  // with it. ASSERT_TRUE returns only from this helper; after a failed write or load the calling
  // test still goes on to its own checks.
  change(local);
  std::vector<uint8_t> bytes(sizeof local);
  ASSERT_TRUE(local.WriteImage(bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_TRUE(PlayerProfileManager::LoadFromSaveRecord(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// Three places must agree after the load: the getter, the stored field and the running game.
// Checking the stored field shows that the bad 3 is replaced, not merely hidden by the getter.
TEST_F(ProfileTest, ADifficultyOutOfRangeReadsBackAsOneAndIsRewritten) {
  ReloadWith(Local(), [](LocalPlayerProfileData& local) { local.options.difficulty = 3; });
  EXPECT_EQ(Current().GetDifficulty(), 1);
  EXPECT_EQ(Local().options.difficulty, 1);
  EXPECT_EQ(game.difficulty, 1);
}

TEST_F(ProfileTest, OldWholeNumberMouseSensitivitiesAreConvertedOnLoad) {
  ReloadWith(Local(), [](LocalPlayerProfileData& local) {
    const uint32_t seven = 7;
    // Copies the bits of the integer. A plain assignment would convert 7 to 7.0f and leave nothing
    // for the load to convert. Read as a float, these bits are a tiny number near 1e-44.
    memcpy(&local.options.mouseSensitivity, &seven, sizeof seven);
    local.options.mouseAimSensitivity = 3.5f;
  });
  EXPECT_FLOAT_EQ(Local().options.mouseSensitivity, 7.0f);
  EXPECT_FLOAT_EQ(Current().GetOption(kProfileOptionMouseSensitivity), 7.0f);
  // For a setting of 7 the rate is (7 + 1) * 0.0001 = 0.0008, so the converted value must also
  // have reached the game.
  EXPECT_FLOAT_EQ(game.mouseRate, 8.0f * 0.0001f);
  EXPECT_FLOAT_EQ(Local().options.mouseAimSensitivity, 3.5f) << "a float stays";
}

// The stored value is one minus the clamped setting, and reading inverts it again. Setting 1.5 is
// clamped to 1.0, stored as 0.0 and read back as 1.0.
TEST_F(ProfileTest, VoiceChatVolumeIsStoredInvertedAndClamped) {
  PlayerProfile& profile = Current();
  struct Case {
    float set, stored, read;
  } cases[] = {{0.25f, 0.75f, 0.25f}, {1.5f, 0.0f, 1.0f}, {-1.0f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    profile.SetOption(kProfileOptionVoiceVolume, c.set);
    EXPECT_FLOAT_EQ(Local().options.voiceChatVolume, c.stored) << c.set;
    EXPECT_FLOAT_EQ(profile.GetOption(kProfileOptionVoiceVolume), c.read) << c.set;
  }
}

TEST_F(ProfileTest, OptionBitsThroughTheDispatch) {
  PlayerProfile& profile = Current();
  struct Case {
    uint32_t option;
    // A pointer to member lets one table cover options that live in different bytes of the block.
    // For an inverse option a set bit means off, so the stored bit is the opposite of what
    // GetOption answers.
    uint8_t ProfileOptions::*field;
    uint8_t mask;
    bool inverse;
  } cases[] = {{kProfileOptionSubtitles, &ProfileOptions::bits1, 1u << 4, false},
               {kProfileOptionVoiceAlwaysSend, &ProfileOptions::bits3, 1u << 6, true},
               {kProfileOptionMouseInvertAimX, &ProfileOptions::bits3, 1u << 5, false},
               {kProfileOptionAimMode, &ProfileOptions::bits1, 1u << 7, false},
               {kProfileOptionPadInvertAimY, &ProfileOptions::bits3, 1u << 1, false},
               {kProfileOptionVibration, &ProfileOptions::bits1, 1u << 1, false}};
  for (const Case& c : cases) {
    profile.SetOption(c.option, 1.0f);
    EXPECT_EQ((Local().options.*c.field & c.mask) != 0, !c.inverse) << c.option;
    EXPECT_EQ(profile.GetOption(c.option), 1.0f) << c.option;
    profile.SetOption(c.option, 0.0f);
    EXPECT_EQ((Local().options.*c.field & c.mask) != 0, c.inverse) << c.option;
  }
}

// The count goes up only when the value really changes and the top state is not 3. In state 3 the
// new difficulty still reaches the game; only the count is held back.
TEST_F(ProfileTest, DifficultyChangesAreCountedOutsideStateThree) {
  PlayerProfile& profile = Current();
  profile.SetDifficulty(2);
  EXPECT_EQ(Local().base.set2.values[kBzDiff], 1);
  profile.SetDifficulty(2);
  EXPECT_EQ(Local().base.set2.values[kBzDiff], 1) << "no change, no count";
  game.topState = 3;
  profile.SetDifficulty(0);
  EXPECT_EQ(Local().base.set2.values[kBzDiff], 1);
  EXPECT_EQ(game.difficulty, 0);
}

TEST_F(ProfileTest, VibrationPreviewRumblesOnlyWhenSwitchedOn) {
  PlayerProfile& profile = Current();
  profile.SetVibration(true, true);
  EXPECT_TRUE(game.rumbles.empty()) << "already on";
  // Switching off first creates the off-to-on change that the preview needs. This call asks for a
  // preview too but adds no rumble, so exactly one is expected at the end.
  profile.SetVibration(false, true);
  profile.SetVibration(true, true);
  EXPECT_EQ(game.rumbles, (std::vector<std::vector<uint32_t>>{{0, 180, 15}}));
}

// A profile made with -1 has no stored block here. Getters answer fixed defaults, the brightness
// setter has no visible effect, and the volume and aim setters still act on the game.
TEST_F(ProfileTest, WithoutLocalDataGettersAnswerDefaultsAndSomeSettersStillApply) {
  PlayerProfile other(-1);
  EXPECT_TRUE(other.GetVibration());
  EXPECT_TRUE(other.IsContentAnnounced(3));
  other.SetBrightness(0.2f);
  EXPECT_EQ(other.GetBrightness(), 1.0f);
  EXPECT_TRUE(other.GetDisplayOption());
  EXPECT_EQ(other.GetOption(kProfileOptionShowButtonHints), 1.0f);
  EXPECT_EQ(other.GetOption(kProfileOptionVoiceAlwaysSend), 1.0f);
  EXPECT_EQ(other.GetOption(kProfileOptionMouseSmoothing), 0.0f);
  EXPECT_EQ(other.GetOption(kProfileOptionSfxVolume), 128.0f);
  other.SetOption(kProfileOptionMusicVolume, 64.0f);
  // Volumes run up to 128, so 64 gives a gain of 64 / 128 = 0.5.
  EXPECT_FLOAT_EQ(game.busGains[0], 0.5f);
  other.SetGamepadAimSensitivity(7);
  // Aim level 5 is the neutral point. Each level above adds 0.3 and each level below takes off
  // 0.125: level 7 gives 1 + 2 * 0.3 = 1.6, and level 1 gives 1 - 4 * 0.125 = 0.5.
  EXPECT_FLOAT_EQ(game.aimScale, 1.6f);
  other.SetGamepadAimSensitivity(1);
  EXPECT_FLOAT_EQ(game.aimScale, 0.5f);
  other.SetGamepadAimSensitivity(-2147483647 - 1);  // as a broken save might hold
  EXPECT_FLOAT_EQ(game.aimScale, 1.0f - 5 * 0.125f) << "kept to level 0";
  // Converting a float this large to an int is undefined in C++, so the value has to be limited
  // before it becomes a level.
  other.SetOption(kProfileOptionPadAimSensitivity, 1e30f);
  EXPECT_FLOAT_EQ(game.aimScale, 1.0f + 5 * 0.3f) << "kept to level 10";
  game.smoothing = true;
  other.SetMouseSmoothing(false);
  EXPECT_TRUE(game.smoothing) << "smoothing is not applied without data";
}

TEST_F(ProfileTest, TheDisplayValuesLiveInTheOptionsBlock) {
  EXPECT_EQ(Current().GetBrightness(), 1.0f);  // a new profile's
  EXPECT_TRUE(Current().GetDisplayOption());
  Current().SetBrightness(1.2f);
  EXPECT_EQ(Local().options.brightness, 1.2f);
  // Bit 0x08 of bits1 holds the display option. Clearing it in the saved image must turn the
  // getter to false while the brightness beside it survives.
  ReloadWith(Local(), [](LocalPlayerProfileData& local) { local.options.bits1 &= static_cast<uint8_t>(~0x08u); });
  EXPECT_EQ(Current().GetBrightness(), 1.2f);  // saved and loaded with the options
  EXPECT_FALSE(Current().GetDisplayOption());
}

TEST_F(ProfileTest, WeaponChainsRaiseAndTheStoredIndexIsClamped) {
  PlayerProfile& profile = Current();
  // Chains are indexed by item kind minus one, so kind 2 uses slot 1 both here and in weaponChain.
  // The stored number is a position in the chain: 1 stands for item 41.
  game.chains[1] = {40, 41, 42};  // item kind 2
  profile.RaiseWeaponChain(2, 41);
  EXPECT_EQ(Local().options.weaponChain[1], 1);
  profile.RaiseWeaponChain(2, 40);
  EXPECT_EQ(Local().options.weaponChain[1], 1) << "the higher index stays";
  EXPECT_EQ(profile.GetChainItem(40), 41);
  EXPECT_EQ(profile.GetChainItem(99), 99) << "not in a chain";
  Local().options.weaponChain[1] = 1000;  // as a broken save might hold
  // An index past the end picks the last item of the chain and a negative one the first, so no
  // stored number reads outside the three items.
  EXPECT_EQ(profile.GetChainItem(40), 42);
  Local().options.weaponChain[1] = -5;
  EXPECT_EQ(profile.GetChainItem(40), 40);
}

TEST_F(ProfileTest, ProgressFields) {
  PlayerProfile& profile = Current();
  // Drops earlier saves, so the count below covers only the two SetGameComplete calls. The second
  // changes nothing, returns false and must not save.
  game.saves.clear();
  EXPECT_TRUE(profile.SetGameComplete(true));
  EXPECT_FALSE(profile.SetGameComplete(true));
  EXPECT_EQ(game.saves.size(), 1u);
  EXPECT_EQ(Local().options.gameComplete, 1);
  profile.SetContentFlag(33, true);
  EXPECT_TRUE(profile.TestContentFlag(1)) << "pack number mod 32";
  // Pack 33 maps to bit 33 mod 32 = 1, which is the value 2.
  EXPECT_EQ(Local().options.contentPackFlags, 2u);
  game.noSave = true;
  profile.SetHighestChapter(4);
  // While saving is off the chapter is not recorded, and the field keeps its starting -1.
  EXPECT_EQ(Local().options.highestChapter, -1);
  game.noSave = false;
  profile.SetHighestChapter(4);
  EXPECT_EQ(Local().options.highestChapter, 4);
  EXPECT_EQ(profile.CountIntro(), 1u);
  profile.MarkTraitGained(9);
  profile.MarkTraitGained(300);
  PlayerInfo info;
  profile.ReapplyTraits(info);
  EXPECT_EQ(info.traits.HasTrait(9), 1);
  // Trait 8 is the neighbour of the marked 9 and shows that reapplying does not spill into other
  // traits.
  EXPECT_EQ(info.traits.HasTrait(8), 0);
}

TEST(ProfileResetTest, TelemetrySamplingFollowsTheDraw) {
  LocalPlayerProfileData data;
  data.Reset(24);
  EXPECT_EQ(data.options.bits2, 0x32);
  // 101 + 25 leaves 25 when divided by 101, one above the 24 drawn before. The two results, 0x32
  // and 0x22, differ only in bit 0x10.
  data.Reset(101 + 25);
  EXPECT_EQ(data.options.bits2, 0x22);
  EXPECT_EQ(data.options.bits1, 0x02);
  EXPECT_FLOAT_EQ(data.options.brightness, 0.5f);
  EXPECT_FLOAT_EQ(data.options.screenSize, 0.85f);
  EXPECT_EQ(data.options.displayChoice1, -1);
}

}  // namespace profile_options_test
