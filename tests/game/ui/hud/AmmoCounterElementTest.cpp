/*
 * Drives an ammunition counter against a scripted movie and checks the frames, alphas, texts and
 * colours it leaves there. The tests pass a value set and a set of facts to Update, then read the
 * movie back by path or look at the list of writes it recorded. The element remembers what it last
 * showed, so where a test updates more than once, the order of the calls is part of what it
 * checks. Update reaches a movie only after Bind, and the weapon's name, picture and icon follow
 * only while ammoShown is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/hud/AmmoCounterElement.h"
#include "game/ui/hud/HudAimCounters.h"
#include "tests/game/ui/hud/HudKitMovie.h"

namespace {

using zyn::AmmoCounterElement;
using zyn::AmmoCounterFacts;
using zyn::AmmoCounterValues;

// The clip lines are the display objects the movie has, and the label lines give frame numbers to
// names. The labels start at 20, so a picture frame reached by label cannot be mistaken for the
// small numbers used as icon frames: "shotgun" must land on 21, while its icon goes to frame 1.
constexpr const char* kCounterBody =
    "clip _root.ac_mc\n"
    "clip _root.ac_mc.weapon_info_mc\n"
    "clip _root.ac_mc.weapon_info_mc.ammo_icons_mc\n"
    "clip _root.ac_mc.weapon_info_mc.ammo_total\n"
    "clip _root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_empty_mc\n"
    "clip _root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_full_mc\n"
    "clip _root.ac_mc.grenade_icon_mc\n"
    "clip _root.ac_mc.flashbang_icon_mc\n"
    "clip _root.ac_mc.alt_fire_ammo_count_mc\n"
    "clip _root.ac_mc.alt_fire_ammo_count_mc.secondary_ammo_count\n"
    "clip _root.ac_mc.alt_fire_icon_mg_mc\n"
    "clip _root.ac_mc.alt_fire_icon_hg_mc\n"
    "clip _root.ac_mc.alt_fire_icon_sg_mc\n"
    "clip _root.ac_mc.alt_fire_icon_bow_mc\n"
    "clip _root.ac_mc.health_warning_mc\n"
    "label bow 20\n"
    "label shotgun 21\n"
    "label machinegun 22\n"
    "label machine_ext_mag 23\n"
    "label grenade_launcher 24\n"
    "label flashbang 25\n"
    "label handgun 26\n"
    "label handgun_burst 27\n"
    "label mp_explosives 28\n"
    "label rested 29\n";
// Has to stay above the highest label frame, 29, or a jump to that label would have no frame to
// land on.
constexpr uint16_t kCounterFrames = 40;

constexpr const char* kPicture = "_root.ac_mc.weapon_info_mc";
constexpr const char* kIcon = "_root.ac_mc.weapon_info_mc.ammo_icons_mc";
constexpr const char* kTotal = "_root.ac_mc.weapon_info_mc.ammo_total";
constexpr const char* kHealth = "_root.ac_mc.health_warning_mc";
// The order matters: Case::shownIcon indexes the first four as bow, shotgun, machine gun and
// handgun. The fifth is the alternate ammunition count, which is checked on its own because it
// follows the machine gun's icon.
constexpr const char* kAltIcons[] = {"_root.ac_mc.alt_fire_icon_bow_mc", "_root.ac_mc.alt_fire_icon_sg_mc",
                                     "_root.ac_mc.alt_fire_icon_mg_mc", "_root.ac_mc.alt_fire_icon_hg_mc",
                                     "_root.ac_mc.alt_fire_ammo_count_mc"};

// The defaults describe a weapon with nothing to warn of: 4 rounds in a clip of 6, 12 held, and no
// alternate ammunition, which is written as -1 for both kind and count.
AmmoCounterValues Values(const char* name, int32_t rounds = 4, int32_t ammo = 12, int32_t secondaryKind = -1,
                         int32_t secondaryCount = -1) {
  return {name, rounds, ammo, 1, 3, 6, secondaryKind, secondaryCount};
}

class AmmoCounterElementTest : public ::testing::Test {
 protected:
  // Without ammoShown, which starts out false, the name, picture and icon checks of most tests
  // would find nothing written.
  AmmoCounterElementTest() {
    counter_.Bind(&movie_);
    counter_.ammoShown = true;
  }
  // Reads the movie's own variable, not the element's memory of it, so a value that was remembered
  // but never written is noticed. 100 is opaque and 0 hidden.
  double Alpha(const char* clip) { return movie_.Number((std::string(clip) + "._alpha").c_str()); }
  std::string Text(const char* clip) {
    flashkit::Value out;
    movie_.View().GetVariable(&out, (std::string(clip) + ".text").c_str());
    return out.GetString();
  }

  // Declared before counter_, so it outlives the element that is bound to its address.
  zyntest::HudKitMovie movie_{kCounterBody, kCounterFrames};
  AmmoCounterElement counter_;
  AmmoCounterFacts facts_;
};

TEST_F(AmmoCounterElementTest, ResetValuesMakeTheFirstUpdateWriteEverythingAndTheSecondNothing) {
  AmmoCounterElement fresh;
  EXPECT_EQ(fresh.keepShown, 255);
  EXPECT_FALSE(fresh.ammoShown);
  EXPECT_STREQ(fresh.AmmoName(), "");

  counter_.Update(Values("shotgun"), facts_);
  // Taking the writes also empties the list. The check after the second update depends on that, as
  // it would otherwise still see the writes of the first.
  EXPECT_FALSE(movie_.TakeWrites().empty());
  EXPECT_EQ(Text(kTotal), "12");
  // Both counters stand one frame past their number, because frames count from 1: a clip size of 6
  // gives frame 7, and 4 rounds give frame 5.
  EXPECT_EQ(movie_.View().ClipFrame("_root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_empty_mc"), 7u);
  EXPECT_EQ(movie_.View().ClipFrame("_root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_full_mc"), 5u);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.ac_mc.weapon_info_mc.ammo_total.textColor"), 0xFFFFFF);
  EXPECT_DOUBLE_EQ(Alpha(kIcon), 100.0);
  EXPECT_STREQ(counter_.AmmoName(), "shotgun");

  // The counters are global and other tests add to them, so only the difference is compared. An
  // update that writes nothing still counts as one.
  const uint64_t updatesBefore = zyn::GetHudAimCounters().ammoUpdates;
  counter_.Update(Values("shotgun"), facts_);
  EXPECT_TRUE(movie_.TakeWrites().empty());
  EXPECT_EQ(zyn::GetHudAimCounters().ammoUpdates - updatesBefore, 1u);

  // After a reset and a new bind every value goes again.
  counter_.Reset();
  EXPECT_STREQ(counter_.AmmoName(), "");
  // This update must not mark the values as shown: the one after the new bind passes the same
  // values and is expected to write them.
  counter_.Update(Values("shotgun"), facts_);
  EXPECT_TRUE(movie_.TakeWrites().empty()) << "unbound after a reset";
  counter_.Bind(&movie_);
  counter_.ammoShown = true;
  counter_.Update(Values("shotgun"), facts_);
  const std::vector<std::string> again = movie_.TakeWrites();
  // The clip colour goes out as a call into the movie and is listed by its function name, while
  // variables are listed by their full path.
  EXPECT_NE(std::find(again.begin(), again.end(), "SetClipColor"), again.end());
  EXPECT_NE(std::find(again.begin(), again.end(), std::string(kTotal) + ".text"), again.end());
}

TEST_F(AmmoCounterElementTest, WeaponTableSetsPictureIconAndAlternateFireIcon) {
  struct Case {
    const char* name;
    bool online;
    bool trait;  ///< the weapon's alternate-fire upgrade
    int32_t secondaryCount;
    uint32_t pictureFrame, iconFrame;
    int shownIcon;  ///< index into kAltIcons, -1 for none
  };
  // Bow, shotgun and plain handgun icons need the upgrade and an offline game. The machine gun
  // ignores the upgrade and asks for alternate ammunition instead: offline with a count of 5 it
  // shows icon 2, with -1 or online none. The burst handgun shows its icon online without the
  // upgrade, and the silenced one online with it.
  const Case cases[] = {
      {"arrow_normal", false, true, -1, 20, 1, 0},       {"arrow_normal", true, true, -1, 20, 1, -1},
      {"arrow_fire", false, false, -1, 20, 2, -1},       {"arrow_rope", false, true, -1, 20, 3, -1},
      {"arrow_explosive", false, true, -1, 20, 4, 0},    {"arrow_napalm", false, true, -1, 20, 5, 0},
      {"shotgun", false, true, -1, 21, 1, 1},            {"shotgun_choke", true, true, -1, 21, 2, -1},
      {"shotgun_incendiary", false, true, -1, 21, 3, 1}, {"machinegun", false, false, 5, 22, 1, 2},
      {"machinegun", false, true, -1, 22, 1, -1},        {"machinegun", true, true, 5, 22, 1, -1},
      {"machinegun_ext_mag", false, false, 5, 23, 1, 2}, {"machinegun_grenade", false, true, 5, 24, 2, -1},
      {"machinegun_flashbang", false, true, 5, 25, 3, -1}, {"machinegun_silenced", false, false, 5, 22, 4, 2},
      {"handgun", false, true, -1, 26, 1, 3},            {"handgun", true, true, -1, 26, 1, -1},
      {"handgun_burst", true, false, -1, 27, 2, 3},      {"handgun_silenced", true, true, -1, 26, 3, 3},
      {"handgun_silenced", false, false, -1, 26, 3, -1}, {"grenade_frag", false, true, -1, 28, 1, -1},
      {"grenade_flash", false, true, -1, 28, 2, -1},     {"grenade_smoke", false, true, -1, 28, 3, -1},
      {"grenade_fire", false, true, -1, 28, 4, -1},      {"fake_ammo", false, true, -1, 28, 5, -1},
      {"landmine", false, true, -1, 28, 6, -1},          {"dynamite", false, true, -1, 28, 7, -1},
      {"flare", false, true, -1, 21, 3, -1},
  };
  for (const Case& c : cases) {
    facts_.online = c.online;
    // All three upgrades follow the one column, so a row need not say which weapon its upgrade
    // belongs to.
    facts_.bowAltFire = facts_.shotgunAltFire = facts_.handgunAltFire = c.trait;
    counter_.Update(Values(c.name, 4, 12, 1, c.secondaryCount), facts_);
    const std::string what = std::string(c.name) + (c.online ? " online" : " offline");
    EXPECT_EQ(movie_.View().ClipFrame(kPicture), c.pictureFrame) << what;
    EXPECT_EQ(movie_.View().ClipFrame(kIcon), c.iconFrame) << what;
    // One element runs through all rows, so the icons expected to be hidden are checked too: one
    // left on by the row before would fail here.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(Alpha(kAltIcons[i]), i == c.shownIcon ? 100.0 : 0.0) << what << i;
    // The machine gun's icon brings its alternate ammunition count along.
    EXPECT_DOUBLE_EQ(Alpha(kAltIcons[4]), c.shownIcon == 2 ? 100.0 : 0.0) << what;
    counter_.ammoDirty = true;  // the next row redraws even for the same name
  }
}

TEST_F(AmmoCounterElementTest, AnUnknownNamePutsThePictureOnFrameOneAndLeavesTheIcon) {
  // Puts the icon on frame 5 first. On a new movie, an icon left alone could not be told from one
  // sent back to frame 1.
  counter_.Update(Values("arrow_napalm"), facts_);
  counter_.Update(Values("rocket"), facts_);
  EXPECT_EQ(movie_.View().ClipFrame(kPicture), 1u);
  EXPECT_EQ(movie_.View().ClipFrame(kIcon), 5u);
  EXPECT_STREQ(counter_.AmmoName(), "rocket");
}

TEST_F(AmmoCounterElementTest, LowAndEmptyAmmunitionColoursAndDims) {
  counter_.Update(Values("shotgun", 1, 0), facts_);  // clip at its low mark, no ammunition
  EXPECT_DOUBLE_EQ(Alpha(kIcon), 35.0);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.ac_mc.weapon_info_mc.ammo_total.textColor"), 0xEE0000);
  const std::vector<flashkit::CallRecord> log = movie_.View().GetCallLog();
  // The loop keeps the argument of the last SetClipColor call. If there was none, the starting 0
  // fails the comparison.
  double clipColour = 0.0;
  for (const flashkit::CallRecord& record : log)
    if (std::string(record.path) == "SetClipColor") clipColour = record.args[0].number;
  EXPECT_DOUBLE_EQ(clipColour, 0xFF1010);
  // Zero ammunition with a threshold of zero is still red.
  AmmoCounterValues values = Values("shotgun", 5, 0);
  values.lowAmmo = 0;
  counter_.Update(values, facts_);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.ac_mc.weapon_info_mc.ammo_total.textColor"), 0xEE0000);
  // 8 held is above the low mark, so the white text and the full icon must come back after the red
  // and dimmed state.
  counter_.Update(Values("shotgun", 5, 8), facts_);
  EXPECT_DOUBLE_EQ(movie_.Number("_root.ac_mc.weapon_info_mc.ammo_total.textColor"), 0xFFFFFF);
  EXPECT_DOUBLE_EQ(Alpha(kIcon), 100.0);
}

TEST_F(AmmoCounterElementTest, RopeArrowsHideTheTotalAndSecondaryAmmunitionFollowsTheMachineGun) {
  flashkit::Value visible;
  counter_.Update(Values("arrow_rope"), facts_);
  movie_.View().GetVariable(&visible, "_root.ac_mc.weapon_info_mc.ammo_total._visible");
  EXPECT_FALSE(visible.GetBool());
  // Kind 1 lights the grenade icon and kind 2, further down, the flashbang icon. The change of
  // weapon must also bring back the total that the rope arrows hid.
  counter_.Update(Values("machinegun", 4, 12, 1, 3), facts_);
  movie_.View().GetVariable(&visible, "_root.ac_mc.weapon_info_mc.ammo_total._visible");
  EXPECT_TRUE(visible.GetBool());
  EXPECT_EQ(Text("_root.ac_mc.alt_fire_ammo_count_mc.secondary_ammo_count"), "3");
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.grenade_icon_mc"), 100.0);
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.flashbang_icon_mc"), 0.0);
  counter_.Update(Values("machinegun_silenced", 4, 12, 2, 7), facts_);
  EXPECT_EQ(Text("_root.ac_mc.alt_fire_ammo_count_mc.secondary_ammo_count"), "7");
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.grenade_icon_mc"), 0.0);
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.flashbang_icon_mc"), 100.0);
  // Without alternate ammunition: count 0, both icons hidden.
  counter_.Update(Values("machinegun", 4, 12, 1, -1), facts_);
  // The kind is still 1 here, so the count of -1 alone hides the icons, and it is shown as 0 and
  // not as a negative number.
  EXPECT_EQ(Text("_root.ac_mc.alt_fire_ammo_count_mc.secondary_ammo_count"), "0");
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.grenade_icon_mc"), 0.0);
  EXPECT_DOUBLE_EQ(Alpha("_root.ac_mc.flashbang_icon_mc"), 0.0);
}

TEST_F(AmmoCounterElementTest, HiddenAmmunitionPartKeepsOnlyTheCounters) {
  counter_.ammoShown = false;
  // No ammunition would dim the icon to 35 if the weapon part were drawn, so the missing alpha
  // write shows that the part was skipped.
  counter_.Update(Values("shotgun", 2, 0), facts_);
  const std::vector<std::string> writes = movie_.TakeWrites();
  EXPECT_STREQ(counter_.AmmoName(), "");
  EXPECT_EQ(std::find(writes.begin(), writes.end(), std::string(kIcon) + "._alpha"), writes.end());
  EXPECT_EQ(Text(kTotal), "0");
  EXPECT_EQ(movie_.View().ClipFrame("_root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_full_mc"), 3u);
}

TEST_F(AmmoCounterElementTest, HealthWarningWaitsForTheFlashTimer) {
  facts_.healthWarning = false;
  counter_.Update(Values("shotgun"), facts_);
  EXPECT_EQ(movie_.View().ClipFrame(kHealth), 29u);  // "rested"
  facts_.healthWarning = true;
  // While the timer runs, the warning is held back and the clip stays on its "rested" frame. The
  // fact stays true, so the first update with the timer at 0 starts the warning on frame 1.
  counter_.flashTimer = 0.5f;
  counter_.Update(Values("shotgun"), facts_);
  EXPECT_EQ(movie_.View().ClipFrame(kHealth), 29u);
  counter_.flashTimer = 0.0f;
  counter_.Update(Values("shotgun"), facts_);
  EXPECT_EQ(movie_.View().ClipFrame(kHealth), 1u);
}

TEST_F(AmmoCounterElementTest, MissingDisplayObjectsAreSkipped) {
  zyntest::HudKitMovie bare{"clip _root.ac_mc\n", kCounterFrames};
  AmmoCounterElement counter;
  counter.Bind(&bare);
  counter.ammoShown = true;
  facts_.healthWarning = true;
  counter.Update(Values("machinegun", 4, 0, 1, 3), facts_);
  // The values would give total, icons and health warning something to write, yet their clips are
  // missing. Only the colour call remains, as it names no clip path.
  EXPECT_EQ(bare.TakeWrites(), std::vector<std::string>{"SetClipColor"});
}

}  // namespace
