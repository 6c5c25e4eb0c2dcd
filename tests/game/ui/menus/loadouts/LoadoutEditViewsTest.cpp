/*
 * Drives the weapon and accessory edit views over a small packed item catalogue and a fake game.
 * Each test opens a view from the overview screen, works it with keys, mouse calls or dialog
 * answers, and checks the calls its movie received, the view's edited values or the stored
 * profile. The catalogue and the profile are shared state, so the fixture sets both before a
 * screen opens and puts the earlier catalogue back afterwards. Edits reach the loadout block when
 * a view is left, so tests of stored values first press Back or a page key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewAccessories.h"
#include "game/ui/menus/loadouts/UiMenuStateLoadoutsEditViewWeapon.h"
#include "game/ui/menus/loadouts/UiMenuStateWeaponLoadoutsOverview.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tests/game/player/profile/ProfileFakes.h"
#include "tests/game/ui/menus/multiplayer/MultiplayerScreensFixture.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

// Side 1's firearms: primaries 1 and 2 and 3 (level 5), secondaries 10 and 11 (900 salvage);
// firearm 1's upgrades are 50, 51 (200 salvage) and 52 (level 3), firearm 2's only 50. Thrown
// 20 and 21, boosters 30 and 32 (300 salvage), relics 40 and 41.
constexpr const char* kCatalogueSource =
    "id 63\nrecord mp-items\n"
    "category 4\n"
    "mp-item 1 0 none free none\nupgrades 50 51 52\nstats 10 20 30 40 50 60 hidden:70\n"
    "mp-item 2 0 none free none\nupgrades 50\nstats 5 5 5 5 5 5 5\n"
    "mp-item 3 0 level:5 free none\n"
    "mp-item 10 1 none free none\nstats 1 2 3 4 5 6 7\n"
    "mp-item 11 1 none 900 7\n"
    "mp-item 20 2 none free none\nmp-item 21 2 none free none\n"
    "mp-item 30 3 none free none\nmp-item 32 3 none 300 8\n"
    "mp-item 40 4 none free none\nmp-item 41 4 none free none\n"
    "mp-item 50 5 none free none\nstats 1 1 1 1 1 1 1\n"
    "mp-item 51 5 none 200 9\nstats 2 0 0 0 0 0 -3\n"
    "mp-item 52 5 level:3 free none\n";

constexpr int32_t kTeam = 5;  // side 1
constexpr int32_t kLoadout = 2;
// The block's arrays hold the loadouts of side 0 first and those of side 1 after them, so this is
// side 1's start plus loadout 2.
constexpr uint32_t kSlot = 1 * kLoadoutsPerSide + kLoadout;
// The view ids follow the category order, and OpenCategory relies on it: category 2, the thrown
// items, must open view 67 + 2 = 69.
constexpr int32_t kWeaponView = 67;
constexpr int32_t kSecondaryView = 68;
constexpr int32_t kThrownView = 69;
constexpr int32_t kBoosterView = 70;
constexpr int32_t kRelicView = 71;

packer::ObjectContents Parse(const char* source) {
  packer::ObjectContents object;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns an object. A source that fails to parse is reported with the parser's own
  // message.
  EXPECT_TRUE(packer::ParseObjectSource(source, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
  return object;
}

// The edit views over movie 73, opened from the overview of team 5's loadout 2, whose primary
// is firearm 1 without upgrades, secondary 10, thrown 20, booster 0 and relic 1.
class LoadoutEditViewsTest : public MultiplayerScreensFixture {
 protected:
  LoadoutEditViewsTest() {
    MultiplayerItemData::SetCurrent(MultiplayerItemData(record_.Bytes(), record_.Size()));
    // Edits a copy and hands it back whole, so the fields not named here keep the profile's
    // values.
    LoadoutBlock block = *Profile().GetLoadoutData();
    block.primary[kSlot] = 1;
    block.secondary[kSlot] = 10;
    block.thrown[kSlot] = 20;
    // Boosters and relics are stored by position in their list, while the fields above hold item
    // ids: 0 stands for booster 30 and relic 1 for item 41.
    block.boosters[kSlot] = 0;
    block.relics[kSlot] = 1;
    // Makes loadout 2 the selected one of side 1, which is the loadout the edit views then open
    // on.
    block.selectedLoadout[1] = kLoadout;
    Profile().SetLoadoutBlock(block, false);
    // Set back to zero so that storing the block here cannot count as a store made by a test.
    profileGame_.loadoutsApplied = 0;
  }
  // The states exit before the catalogue they show is replaced, and the record holding its bytes
  // is destroyed only after this body.
  ~LoadoutEditViewsTest() override {
    states_.ExitAllStates();
    MultiplayerItemData::SetCurrent(previousItems_);
  }
  PlayerProfile& Profile() { return PlayerProfileManager::GetCurrentProfile(); }
  UiMenuStateWeaponLoadoutsOverview& Overview() {
    return static_cast<UiMenuStateWeaponLoadoutsOverview&>(State(kMenuStateWeaponLoadoutsOverview));
  }
  // One class serves both the primary view 67 and the secondary view 68. The cast is unchecked, so
  // the id must be one of these two.
  UiMenuStateLoadoutsEditViewWeapon& Weapon(int32_t id = kWeaponView) {
    return static_cast<UiMenuStateLoadoutsEditViewWeapon&>(State(id));
  }
  // The same holds for this class and the thrown, booster and relic views, 69 to 71.
  UiMenuStateLoadoutsEditViewAccessories& Accessory(int32_t id) {
    return static_cast<UiMenuStateLoadoutsEditViewAccessories&>(State(id));
  }
  /// Opens the edit view of the category from the overview of the team's side.
  void OpenCategory(int32_t category) {
    Show(kMenuStateMpCharacterProfile);
    // The team is set on the profile screen before the overview opens; the edit view later reports
    // it as its side.
    State(kMenuStateMpCharacterProfile).team = kTeam;
    Show(kMenuStateWeaponLoadoutsOverview);
    Overview().selectedIndex = category;
    Press(kMenuCodeSelect);
    RunFor(0.5f);
    // A failed ASSERT ends only this helper, and the calling test still runs on.
    ASSERT_EQ(states_.CurrentId(), kWeaponView + category);
    // What the screens before stored is not the edit view's.
    profileGame_.loadoutsApplied = 0;
    // Only the profile game's records are emptied. The save noted in game_.profileSaves while
    // opening stays, because the first test checks it.
    profileGame_.saves.clear();
  }
  /// Every argument of each call of `name` on the current state's panel, written out.
  std::vector<std::vector<std::string>> Args(const char* name) {
    std::vector<std::vector<std::string>> calls;
    UiMenuStateBase& shown = State(states_.CurrentId());
    // The path is built from the state shown now, so calls made on another screen's panel are left
    // out. A test that needs an earlier view's calls must read them before switching.
    const std::string path = std::string("_root.") + shown.panelClip + "." + name;
    for (const flashkit::CallRecord& call : Full(shown.ActiveMovie())->View()->GetCallLog()) {
      if (path != call.path) continue;
      // The list is added before any argument is read, so a call without arguments still counts,
      // as an empty list.
      std::vector<std::string>& args = calls.emplace_back();
      for (uint32_t i = 0; i < call.argCount; ++i) {
        const flashkit::CallRecord::Arg& arg = call.args[i];
        if (arg.kind == flashkit::Value::kNumber)
          args.push_back(std::to_string(static_cast<int>(arg.number)));
        else if (arg.kind == flashkit::Value::kBoolean)
          args.push_back(arg.boolean ? "true" : "false");
        else if (arg.kind == flashkit::Value::kUndefined)
          args.push_back("undefined");
        else
          args.push_back(arg.text);
      }
    }
    return calls;
  }
  // One line for each call, in the order made. Comparing the whole result also checks how many
  // calls there were, while back() looks at the latest one only.
  std::vector<std::string> Joined(const char* name) {
    std::vector<std::string> joined;
    for (const std::vector<std::string>& args : Args(name)) {
      std::string line;
      for (const std::string& arg : args) line += (line.empty() ? "" : " ") + arg;
      joined.push_back(line);
    }
    return joined;
  }
  /// The "AddSectionData" of a section last sent: its head, then one line per item.
  std::vector<std::string> SectionData(int32_t section) {
    std::vector<std::string> lines;
    for (const std::vector<std::string>& args : Args("AddSectionData")) {
      if (args.empty() || args[0] != std::to_string(section)) continue;
      // Each matching call replaces the lines gathered so far, so the last one sent remains. The
      // head is the section, its title, the item count and the number of values per item, as in "0
      // $WeaponLoadouts_Weapons 3 9".
      lines.assign(1, args[0] + " " + args[1] + " " + args[2] + " " + args[3]);
      // The items follow the four head values in groups of nine. Three items start at 4, 13 and 22
      // and end with the 31st argument; an incomplete last group is not taken.
      for (size_t at = 4; at + 9 <= args.size(); at += 9) {
        std::string item;
        // The bar depends on the position and not on the text so far, so empty values keep their
        // place, as in "0|0|0||1||0||true".
        for (size_t v = at; v < at + 9; ++v) item += (v == at ? "" : "|") + args[v];
        lines.push_back(item);
      }
    }
    return lines;
  }
  // The nav index runs on through all sections. For firearm 1 the firearms are 0 to 2, the first
  // upgrade list 3 to 5 and the second 6 to 8; the upgrade ranges change with the firearm edited.
  void AcceptIndex(int32_t navIndex) {
    State(states_.CurrentId()).SetSelectedIndex(navIndex);
    Press(kMenuCodeSelect);
  }

  profile_test::FakeGame profileGame_;
  ScopedService<ProfileServices> profileGameInForce_{ProfileServicesSlot(), profileGame_};
  // Members are initialised before the constructor's body runs, so this holds the catalogue that
  // was in force before the test's own.
  MultiplayerItemData previousItems_ = MultiplayerItemData::Current();
  ::test::PackedRecord record_{Parse(kCatalogueSource)};
};

TEST_F(LoadoutEditViewsTest, TheWeaponViewListsTheSidesFirearmsAndTheEditedOnesUpgrades) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  const UiMenuStateLoadoutsEditViewWeapon& view = Weapon();
  EXPECT_EQ(view.side, kTeam);
  EXPECT_EQ(view.loadout, kLoadout);
  // The firearms and two upgrade lists, which both offer the edited firearm's upgrades.
  EXPECT_EQ(view.sectionCount, 3);
  // Each item: nav index, section, nav index, name, id, description, price, level text, new.
  EXPECT_EQ(SectionData(0), (std::vector<std::string>{"0 $WeaponLoadouts_Weapons 3 9", "0|0|0||1||0||true",
                                                       "1|0|1||2||0||true",
                                                       "2|0|2||3||0|LoadoutItemHasLevelRequirement_Short|false"}));
  EXPECT_EQ(SectionData(1),
            (std::vector<std::string>{"1 $WeaponLoadouts_Upgrades_Barrel 3 9", "3|1|3||50||0||true",
                                      "4|1|4||51||200||true", "5|1|5||52||0|LoadoutItemHasLevelRequirement_Short|false"}));
  EXPECT_EQ(SectionData(2).front(), "2 $WeaponLoadouts_Upgrades_Grip 3 9");
  EXPECT_EQ(SectionData(2)[1], "6|2|6||50||0||false") << "shown as new once, in the first list";
  // The edited firearm is at position 0 of its list; -1 tells the panel that no upgrade is chosen
  // in a list.
  EXPECT_EQ(Joined("SetSectionSelectionIndex"), (std::vector<std::string>{"0 0", "1 -1", "2 -1"}));
  EXPECT_EQ(Joined("SetSectionHeader"), std::vector<std::string>{"WeaponLoadouts_PrimaryWeapon"});
  EXPECT_EQ(Joined("SelectSubNav"), std::vector<std::string>{"0"});
  // The labels belong to the categories before and after this one, wrapping round at the ends.
  EXPECT_EQ(Joined("SetSubNavLabels"),
            std::vector<std::string>{"WeaponLoadouts_SurvivalSkill WeaponLoadouts_SecondaryWeapon"});
  EXPECT_EQ(Joined("SetMainSection"), std::vector<std::string>{"0"});
  EXPECT_EQ(Joined("SetSelectionStats"), std::vector<std::string>{"10 20 30 40 50 60 70"});
  // The catalogue marks firearm 1's seventh value as hidden: the 70 is still sent above, but its
  // flag here is false.
  EXPECT_EQ(Joined("SetStatsVisibility"), std::vector<std::string>{"true true true true true true false"});
  EXPECT_EQ(Joined("SetPreviewedUpgradesStats"), std::vector<std::string>{"0 0 0 0 0 0 0"});
  EXPECT_EQ(view.selectedIndex, 0) << "the edited firearm is highlighted";
  EXPECT_EQ(game_.profileSaves, std::vector<bool>{true}) << "the built sections are saved at once";
  EXPECT_TRUE(Profile().IsItemSeen(1, LoadoutCatalogue::kLoadoutItemCategory));
}

TEST_F(LoadoutEditViewsTest, AnUnlockedUnseenItemIsSentAsNewExactlyOnce) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  Press(kMenuCodeBack);
  RunFor(0.5f);
  Overview().selectedIndex = LoadoutCatalogue::kPrimary;
  Press(kMenuCodeSelect);
  RunFor(0.5f);
  ASSERT_EQ(states_.CurrentId(), kWeaponView);
  // The first opening marked the items as seen. SectionData keeps the last data sent, so this
  // reads the second opening's.
  const std::vector<std::string> weapons = SectionData(0);
  // The head and three items; the indexing below needs all four lines.
  ASSERT_EQ(weapons.size(), 4u);
  EXPECT_EQ(weapons[1], "0|0|0||1||0||false");
  EXPECT_EQ(weapons[3], "2|0|2||3||0|LoadoutItemHasLevelRequirement_Short|false") << "a locked item is never new";
}

TEST_F(LoadoutEditViewsTest, ChoosingAnotherFirearmClearsBothUpgradesAndTheChosenUpgradeAgainClearsIt) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  UiMenuStateLoadoutsEditViewWeapon& view = Weapon();
  AcceptIndex(3);  // upgrade 50 in the first list
  // An upgrade is kept by its position in the firearm's list, so upgrade 50 is 0 here.
  EXPECT_EQ(view.editedUpgrades[0], 0);
  // Upgrade 50 adds 1 to each of firearm 1's seven stats, the hidden one included: 10 becomes 11
  // and 70 becomes 71.
  EXPECT_EQ(Joined("SetSelectionStats").back(), "11 21 31 41 51 61 71");
  EXPECT_EQ(view.selectedIndex, 6) << "the highlight moves on to the next section";
  AcceptIndex(6);  // upgrade 50 in the second list
  EXPECT_EQ(view.editedUpgrades[1], 0);
  // The same upgrade may be chosen in both lists and then counts twice: 10 + 1 + 1 = 12.
  EXPECT_EQ(Joined("SetSelectionStats").back(), "12 22 32 42 52 62 72");
  AcceptIndex(3);
  EXPECT_EQ(view.editedUpgrades[0], kNoUpgrade) << "the chosen upgrade again clears it";
  // The second list still holds upgrade 50 at this point, so the checks below show that a new
  // firearm clears it.
  AcceptIndex(1);  // firearm 2
  EXPECT_EQ(view.editedItem, 2);
  EXPECT_EQ(view.editedUpgrades[0], kNoUpgrade);
  EXPECT_EQ(view.editedUpgrades[1], kNoUpgrade);
  EXPECT_EQ(SectionData(1).front(), "1 $WeaponLoadouts_Upgrades_Barrel 1 9") << "firearm 2's upgrades";
  EXPECT_EQ(view.sectionRanges.size(), 3u);
  // Firearm 2 has one upgrade, so the firearms keep 0 to 2, the first list is only 3 and the
  // second starts at 4.
  EXPECT_EQ(view.SectionOfIndex(4), 2) << "the second list follows the first's one upgrade";
  // Back to firearm 1 and upgrade 50 in the first list only, so the two stored bytes differ and
  // their order can be told.
  AcceptIndex(0);
  AcceptIndex(3);
  Press(kMenuCodeBack);
  RunFor(0.5f);
  const LoadoutBlock& stored = *Profile().GetLoadoutData();
  EXPECT_EQ(stored.primary[kSlot], 1);
  EXPECT_EQ(stored.primaryUpgrades[kSlot][1], 0) << "the first list's choice is the block's second byte";
  EXPECT_EQ(stored.primaryUpgrades[kSlot][0], kNoUpgrade);
}

TEST_F(LoadoutEditViewsTest, ASecondaryEditWritesOnlyTheSecondaryFieldsOfItsLoadoutAndSide) {
  OpenCategory(LoadoutCatalogue::kSecondary);
  // Copied after the view has opened, so that a difference found later comes from the edit itself.
  const LoadoutBlock before = *Profile().GetLoadoutData();
  EXPECT_EQ(Joined("SetSubNavLabels"),
            std::vector<std::string>{"WeaponLoadouts_PrimaryWeapon WeaponLoadouts_Thrown"});
  EXPECT_EQ(SectionData(1).front(), "1 $WeaponLoadouts_Upgrades_Barrel 0 9") << "firearm 10 has no upgrades";
  // Enough for firearm 11 at 900, which leaves the 100 checked at the end.
  Profile().SetMpSalvage(1000);
  AcceptIndex(1);
  // Answer 1 confirms the purchase that accepting the unowned firearm asked about; 0 declines.
  messages_.Answer(1);
  Press(kMenuCodeBack);
  RunFor(0.5f);
  LoadoutBlock expected = before;
  // The one field expected to change. Comparing whole blocks catches a write to another side,
  // loadout or category.
  expected.secondary[kSlot] = 11;
  EXPECT_TRUE(Profile().GetLoadoutData()->SameAs(expected));
  EXPECT_EQ(profileGame_.loadoutsApplied, 1) << "the stored loadout is applied to the character";
  EXPECT_EQ(Profile().GetMpSalvage(), 100);
}

TEST_F(LoadoutEditViewsTest, LeavingWithoutAChangeStoresNothing) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  // The edited values still equal the stored ones after this, so leaving neither applies nor saves
  // a loadout.
  AcceptIndex(0);  // the edited firearm again
  Press(kMenuCodeBack);
  RunFor(0.5f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateWeaponLoadoutsOverview);
  EXPECT_EQ(profileGame_.loadoutsApplied, 0);
  EXPECT_TRUE(profileGame_.saves.empty());
}

TEST_F(LoadoutEditViewsTest, TheCategoryKeysWrapAndValuesOutsideTheCategoriesOpenTheFirstEditView) {
  // -1 and 5 lie just outside the categories 0 to 4, and 72 just past the last view id; all of
  // them fall back to the first view.
  const std::pair<int32_t, int32_t> states[] = {{-1, 67}, {0, 67}, {1, 68}, {2, 69}, {4, 71}, {5, 67}, {72, 67}};
  for (const auto& [category, state] : states)
    EXPECT_EQ(UiMenuStateLoadoutsEditViewBase::EditStateOf(category), state) << category;
  EXPECT_STREQ(UiMenuStateLoadoutsEditViewBase::CategoryLabel(5), "Unknown");
  OpenCategory(LoadoutCatalogue::kPrimary);
  Press(kMpCodePreviousPage);
  EXPECT_EQ(states_.CurrentId(), kRelicView) << "before the primary comes the relic";
  // The overview follows the switch, so its selection matches the view now shown.
  EXPECT_EQ(Overview().selectedIndex, LoadoutCatalogue::kRelic);
  EXPECT_EQ(Joined("SetSubNavLabels"),
            std::vector<std::string>{"WeaponLoadouts_OffensiveSkill WeaponLoadouts_PrimaryWeapon"});
  Press(kMpCodeNextPage);
  EXPECT_EQ(states_.CurrentId(), kWeaponView) << "after the relic comes the primary";
  // The index of the mouse call is the category wanted: 3 opens view 70, and below, 1 opens view
  // 68 from the other bar.
  MenuScreenFixture::Mouse(MovieOf(kWeaponView), "onmousepress", 0, 3, "SubNav");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kBoosterView);
  MenuScreenFixture::Mouse(MovieOf(kBoosterView), "onmousepress", 0, 1, "SubNavigationBar");
  states_.Update();
  EXPECT_EQ(states_.CurrentId(), kSecondaryView);
  MenuScreenFixture::Mouse(MovieOf(kSecondaryView), "onmousepress", 0, 0, "ButtonGrid");
  RunFor(0.5f);
  EXPECT_EQ(states_.CurrentId(), kMenuStateWeaponLoadoutsOverview) << "the grid goes back";
}

TEST_F(LoadoutEditViewsTest, AnUnmetUnlockOrMissingSalvageShowsADialogAndChangesNothing) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  AcceptIndex(2);  // firearm 3 needs level 5
  EXPECT_EQ(Notices(), std::vector<std::string>{"LoadoutItemHasLevelRequirement_Long"});
  // Takes the first notice away, so the next check sees only the salvage one.
  messages_.Clear(true);
  Profile().SetMpSalvage(150);
  // Nav index 4 is the second entry of the first upgrade list, which starts at 3.
  AcceptIndex(4);  // upgrade 51 costs 200
  EXPECT_EQ(Notices(), std::vector<std::string>{"WeaponLoadouts_NotEnoughSalvage_Title"});
  EXPECT_EQ(Weapon().editedItem, 1);
  EXPECT_EQ(Weapon().editedUpgrades[0], kNoUpgrade);
  EXPECT_EQ(Profile().GetMpSalvage(), 150);
  // A plain notice is not kept in dialogId; only a purchase that waits for an answer is.
  EXPECT_EQ(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
}

TEST_F(LoadoutEditViewsTest, AConfirmedBuySpendsTheSalvageAndTakesTheItem) {
  Profile().SetMpSalvage(500);
  OpenCategory(LoadoutCatalogue::kPrimary);
  AcceptIndex(4);
  ASSERT_EQ(Notices(), std::vector<std::string>{"WeaponLoadouts_BuyUpgradeDialog_Title"});
  EXPECT_NE(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
  messages_.Answer(1);
  EXPECT_EQ(Profile().GetMpSalvage(), 300);
  // The value is upgrade 51's position in the list, not its id.
  EXPECT_EQ(Weapon().editedUpgrades[0], 1) << "the bought upgrade is taken";
  EXPECT_EQ(SectionData(1)[2], "4|1|4||51||0||false") << "a bought item has no price";
  EXPECT_EQ(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
  // Upgrade 51 adds 2 to the first stat and takes 3 from the last: 10 + 2 = 12 and 70 - 3 = 67,
  // with the others unchanged.
  EXPECT_EQ(Joined("SetSelectionStats").back(), "12 20 30 40 50 60 67");
}

TEST_F(LoadoutEditViewsTest, AFailedOrDeclinedBuyLeavesTheItemUnboughtAndClosesTheDialog) {
  Profile().SetMpSalvage(500);
  OpenCategory(LoadoutCatalogue::kPrimary);
  AcceptIndex(4);
  messages_.Answer(0);
  EXPECT_EQ(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
  EXPECT_EQ(Profile().GetMpSalvage(), 500);
  AcceptIndex(4);
  // The salvage covered the price of 200 when the dialog opened but no longer does, so the
  // purchase has to fail at the answer and spend nothing.
  Profile().SetMpSalvage(100);  // spent before the answer
  messages_.Answer(1);
  EXPECT_EQ(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
  EXPECT_EQ(Profile().GetMpSalvage(), 100);
  EXPECT_EQ(Weapon().editedUpgrades[0], kNoUpgrade);
  // 9 is the number that ends upgrade 51's catalogue line, the content a purchase unlocks.
  EXPECT_FALSE(Profile().IsContentUnlocked(9));
}

TEST_F(LoadoutEditViewsTest, LeavingTakesAnOpenPurchaseDialogAway) {
  Profile().SetMpSalvage(500);
  OpenCategory(LoadoutCatalogue::kPrimary);
  AcceptIndex(4);
  ASSERT_EQ(Notices().size(), 1u);
  // Back is pressed with the question still unanswered; leaving has to remove the dialog from the
  // screen and also forget its id.
  Press(kMenuCodeBack);
  RunFor(0.5f);
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Weapon().dialogId, UiMenuStateLoadoutsEditViewBase::kNoDialog);
}

TEST_F(LoadoutEditViewsTest, LeftAndRightWrapWithinTheHighlightedSectionAndPreviewTheEntry) {
  OpenCategory(LoadoutCatalogue::kPrimary);
  UiMenuStateLoadoutsEditViewWeapon& view = Weapon();
  // Drops the calls made on opening, so the first preview check can compare the complete list.
  ClearCalls(kWeaponView);
  Press(kMenuCodeLeft);
  EXPECT_EQ(view.selectedIndex, 2) << "left from the first firearm wraps to the last";
  // Firearm 3 has no stats line in the catalogue, so its values are all zero and none of them is
  // shown.
  EXPECT_EQ(Joined("SetPreviewedWeaponStats"), std::vector<std::string>{"0 0 0 0 0 0 0"}) << "firearm 3's stats";
  EXPECT_EQ(Joined("SetStatsVisibility").back(), "false false false false false false false");
  Press(kMenuCodeRight);
  EXPECT_EQ(view.selectedIndex, 0);
  EXPECT_EQ(Joined("SetPreviewedWeaponStats").back(), "10 20 30 40 50 60 70");
  view.OnButtonRepeat(kMenuCodeRightRepeat, 0);
  EXPECT_EQ(view.selectedIndex, 1);
  EXPECT_EQ(Joined("SetPreviewedWeaponStats").back(), "5 5 5 5 5 5 5");
  EXPECT_EQ(Joined("SetPreviewedUpgradesStats").back(), "0 0 0 0 0 0 0") << "another firearm: no upgrades";
  AcceptIndex(0);
  AcceptIndex(3);  // the first list's upgrade 50; the highlight moves to the second list
  // Accepting the upgrade moved the highlight to 6, so it is put back on the first list before
  // stepping right.
  view.SetSelectedIndex(3);
  view.OnButtonDown(kMenuCodeRight, 0);
  EXPECT_EQ(view.selectedIndex, 4);
  // The preview shows the upgrades as they would be with 51 in place of the chosen 50, not the
  // change from it, which would begin with 2 - 1 = 1. The empty second list adds nothing.
  EXPECT_EQ(Joined("SetPreviewedUpgradesStats").back(), "2 0 0 0 0 0 -3") << "upgrade 51 over no second choice";
  MenuScreenFixture::Mouse(MovieOf(kWeaponView), "onmousepress", 4, 2, "Direction");
  // Both numbers of the mouse call are passed on in the same order.
  EXPECT_EQ(Joined("ScrollItemList"), std::vector<std::string>{"4 2"});
}

TEST_F(LoadoutEditViewsTest, RollOverHighlightsTheSubNavigationAndRollOutClearsIt) {
  OpenCategory(LoadoutCatalogue::kThrown);
  // A roll over sends either the index it was given or a fixed number that depends on the target:
  // the grid sends 0 for index 2, and the previous and next buttons send 0 and 1 for the same
  // index 0.
  struct Case {
    const char* target;
    int32_t index;
    const char* call;
    const char* over;
  } const cases[] = {{"SubNav", 3, "HighlightSubNav", "3"},
                     {"ButtonGrid", 2, "SetLegendSelection", "0"},
                     {"SubNavigationBarPrevious", 0, "HighlightNavButton", "0"},
                     {"SubNavigationBarNext", 0, "HighlightNavButton", "1"},
                     {"SubNavigationBar", 4, "SetHighlighedPage", "4"}};
  for (const Case& c : cases) {
    // Needed for each case, because two of them use HighlightNavButton and the whole list of calls
    // is compared.
    ClearCalls(kThrownView);
    MenuScreenFixture::Mouse(MovieOf(kThrownView), "onmouserollover", 0, c.index, c.target);
    MenuScreenFixture::Mouse(MovieOf(kThrownView), "onmouserollout", 0, c.index, c.target);
    EXPECT_EQ(Joined(c.call), (std::vector<std::string>{c.over, "-1"})) << c.target;
  }
}

TEST_F(LoadoutEditViewsTest, TheThrownItemIsKeptByIdAndTheSkillsByTheirPosition) {
  OpenCategory(LoadoutCatalogue::kThrown);
  // This view has a single section and sends no title for it, which Args writes as "undefined".
  EXPECT_EQ(SectionData(0), (std::vector<std::string>{"0 undefined 2 9", "0|0|0||20||0||true", "1|0|1||21||0||true"}));
  EXPECT_EQ(Joined("SetSectionSelectionIndex"), std::vector<std::string>{"0 0"});
  AcceptIndex(1);
  EXPECT_EQ(Accessory(kThrownView).editedItem, 21);
  EXPECT_EQ(Joined("SetSectionSelectionIndex").back(), "0 1");
  // A page key leaves the thrown view for the next category, and that stores the edit just as Back
  // does.
  Press(kMpCodeNextPage);
  ASSERT_EQ(states_.CurrentId(), kBoosterView);
  EXPECT_EQ(Profile().GetLoadoutData()->thrown[kSlot], 21) << "stored on leaving";
  EXPECT_EQ(SectionData(0)[2], "1|0|1||32||300||true") << "a booster's price";
  // Exactly the price of booster 32: an equal amount is enough to buy.
  Profile().SetMpSalvage(300);
  AcceptIndex(1);
  EXPECT_EQ(Notices(), std::vector<std::string>{"WeaponLoadouts_BuySurvivalSkillDialog_Title"});
  messages_.Answer(1);
  // Position 1 is booster 32, whereas the thrown view above kept the id 21.
  EXPECT_EQ(Accessory(kBoosterView).editedItem, 1) << "a booster is kept by its position";
  Press(kMpCodeNextPage);
  ASSERT_EQ(states_.CurrentId(), kRelicView);
  EXPECT_EQ(Profile().GetLoadoutData()->boosters[kSlot], 1);
  EXPECT_EQ(Joined("SetSectionSelectionIndex").back(), "0 1") << "relic 1 is the chosen one";
}

TEST_F(LoadoutEditViewsTest, WithoutACatalogueTheListsAreEmptyAndNothingChanges) {
  // Must come before the view opens, as the lists are built on entering. The fixture's destructor
  // still restores the earlier catalogue.
  MultiplayerItemData::SetCurrent(MultiplayerItemData());
  OpenCategory(LoadoutCatalogue::kPrimary);
  // The section is still sent, with a count of 0 and no items after the head.
  EXPECT_EQ(SectionData(0).front(), "0 $WeaponLoadouts_Weapons 0 9");
  EXPECT_TRUE(Weapon().entryMap.empty());
  EXPECT_TRUE(Joined("SetSelectionStats").empty());
  // No entry belongs to index 0 now, so accepting it must neither open a dialog nor change the
  // loadout.
  AcceptIndex(0);
  EXPECT_TRUE(Notices().empty());
  Press(kMenuCodeBack);
  RunFor(0.5f);
  EXPECT_EQ(profileGame_.loadoutsApplied, 0);
}

}  // namespace
}  // namespace zyn::test
