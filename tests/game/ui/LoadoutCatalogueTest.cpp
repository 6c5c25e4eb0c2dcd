/*
 * Runs the loadout catalogue's lookups, listings, name summary, seen marks and two validations
 * over a small item catalogue written as source text. The packer parses the text, the packed
 * record holds its bytes, the item data reads them and the catalogue answers from that data. The
 * tests fill a loadout block by hand, then compare what a query returns or what a validation
 * changed in the block. Whether a content pack is there hangs on one flag of the fixture, which a
 * test may turn between two calls. Catalogues over default-built item data cover the case of no
 * record at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/profile/PlayerProfile.h"
#include "game/player/profile/PlayerProfileData.h"
#include "game/player/progression/MultiplayerItemData.h"
#include "game/ui/LoadoutCatalogue.h"
#include "platform/flash/KitValue.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

// Side 0's loadouts default to 1/10/20, side 1's to 2/10/20; slot 4 needs prestige 1. Item 3
// comes with pack 0x4 (features 2), item 11 needs level 5; item 1 has upgrades 50 and 51.
constexpr const char* kCatalogueSource =
    "id 63\nrecord mp-items\n"
    "default-loadout 0 0 1 10 20 30 40\ndefault-loadout 0 1 1 10 20 30 40\ndefault-loadout 0 2 1 10 20 30 40\n"
    "default-loadout 0 3 1 10 20 30 40\ndefault-loadout 0 4 1 10 20 30 40\n"
    "default-loadout 1 0 2 10 20 none none\ndefault-loadout 1 1 2 10 20 none none\n"
    "default-loadout 1 2 2 10 20 none none\ndefault-loadout 1 3 2 10 20 none none\n"
    "default-loadout 1 4 2 10 20 none none\n"
    "slot-requirement 0 none\nslot-requirement 1 none\nslot-requirement 2 none\nslot-requirement 3 level:4\n"
    "slot-requirement 4 prestige:1\n"
    "category 4\n"
    "mp-item 1 0 none free none\nupgrades 50 51\n"
    "mp-item 2 0 none free none\n"
    "mp-item 3 0 none 2500 0\ncontent-pack 4 2\n"
    "mp-item 10 1 none free none\nstats 1.5 2 3 4 5 6 hidden:-7\n"
    "mp-item 11 1 level:5 1200 1\n"
    "mp-item 20 2 none free none\n"
    "mp-item 30 3 none free none\nmp-item 31 3 none free none\n"
    "mp-item 40 4 none free none\n"
    "mp-item 50 5 none free none\nmp-item 51 5 none free none\n";

// A parse error is reported with the parser's own text, which fails the test but lets it run on
// with whatever was read. ASSERT_TRUE would not compile here, since it returns nothing from a
// function that must return a value.
packer::ObjectContents Parse(const char* source) {
  packer::ObjectContents object;
  std::string error;
  EXPECT_TRUE(packer::ParseObjectSource(source, "globalmultiplayerloadout.object.txt", &object, &error)) << error;
  return object;
}

class LoadoutCatalogueTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so record_ must stay ahead of data_, which
  // is given its bytes, and data_ ahead of catalogue_. The summary test relies on Reset leaving a
  // loadout with nothing chosen.
  LoadoutCatalogueTest() : record_(Parse(kCatalogueSource)), data_(record_.Bytes(), record_.Size()) { block_.Reset(); }
  // Keeps the order of the listing, so a comparison with the ids checks the order as well as the
  // content.
  std::vector<int> Ids(const std::vector<const MpItemRecord*>& items) {
    std::vector<int> ids;
    for (const MpItemRecord* item : items) ids.push_back(item->id);
    return ids;
  }

  ::test::PackedRecord record_;
  MultiplayerItemData data_;
  LoadoutCatalogue catalogue_{data_};
  LoadoutBlock block_;
  bool packInstalled_ = false;
  // Pack 0 stands for an item without a pack line and always counts as installed. The flag is read
  // through `this` at each call, so a test can turn it after the fixture is built; the second
  // argument plays no part.
  LoadoutCatalogue::ContentTest installed_ = [this](uint32_t pack, uint32_t) { return pack == 0 || packInstalled_; };
};

TEST_F(LoadoutCatalogueTest, WithoutACatalogueEveryQueryAnswersNothing) {
  const MultiplayerItemData none;
  const LoadoutCatalogue empty(none);
  std::vector<const MpItemRecord*> out;
  EXPECT_EQ(empty.GetLoadoutsPerGroup(), 5u);
  EXPECT_EQ(empty.FindLoadoutItemById(4, 1), nullptr);
  EXPECT_EQ(empty.FindLoadoutItemByNumber(5, 1), nullptr);
  EXPECT_EQ(empty.GetLoadoutItemNameByNumber(1), 0);
  empty.ListLoadoutItems(4, 0, installed_, &out);
  empty.ListLoadoutAttachments(4, 1, 1, &out);
  empty.ListLoadoutExtraRecordsA(&out);
  empty.ListLoadoutExtraRecordsB(&out);
  EXPECT_TRUE(out.empty());
  int32_t names[LoadoutCatalogue::kResolvedNames];
  empty.ResolveLoadoutNames(4, 1, 10, 20, {0, 0, 0, 0}, 0, 0, names);
  for (int32_t name : names) EXPECT_EQ(name, LoadoutCatalogue::kNoName);
  EXPECT_FALSE(empty.ValidateLoadoutContent(&block_, installed_));
  // This test meets no requirement, so every locked thing would have to be reset. The answer is
  // still false, as without a catalogue there are no defaults to go back to.
  EXPECT_FALSE(empty.ValidateLoadoutUnlocks(&block_, [](const MpRequirementRecord&) { return false; }));
}

TEST_F(LoadoutCatalogueTest, ItemsAreFoundInBothGroupsAndListedByCategoryWhenInstalled) {
  ASSERT_TRUE(data_.IsValid());
  EXPECT_EQ(catalogue_.FindLoadoutItemById(4, 11)->price, 1200);
  EXPECT_EQ(catalogue_.FindLoadoutItemByNumber(5, 11)->id, 11);
  EXPECT_EQ(catalogue_.FindLoadoutItemById(6, 11), nullptr) << "no such group";
  EXPECT_EQ(catalogue_.FindLoadoutItemById(4, 99), nullptr);
  EXPECT_EQ(catalogue_.FindLoadoutItemById(4, -1), nullptr);
  // An item's name comes out as its own id in this catalogue, so the expected names in the tests
  // below can be read as item ids.
  EXPECT_EQ(catalogue_.GetLoadoutItemNameByNumber(20), 20);
  struct Case {
    int32_t category;
    bool packInstalled;
    std::vector<int> ids;
  };
  // Item 3 carries pack mask 4, so category 0 gives {1, 2} until that pack is installed and {1, 2,
  // 3} afterwards. Item 11 is listed although it needs level 5: a listing looks at packs, not at
  // unlocks. Categories 7 and -1 give an empty list.
  for (const Case& c : {Case{0, false, {1, 2}}, Case{0, true, {1, 2, 3}}, Case{1, false, {10, 11}},
                        Case{4, false, {40}}, Case{7, false, {}}, Case{-1, false, {}}}) {
    packInstalled_ = c.packInstalled;
    std::vector<const MpItemRecord*> out;
    catalogue_.ListLoadoutItems(4, c.category, installed_, &out);
    EXPECT_EQ(Ids(out), c.ids) << c.category;
  }
  std::vector<const MpItemRecord*> out;
  catalogue_.ListLoadoutAttachments(4, 1, 2, &out);
  EXPECT_EQ(Ids(out), (std::vector<int>{50, 51}));
  out.clear();
  catalogue_.ListLoadoutAttachments(4, 1, 3, &out);
  EXPECT_TRUE(out.empty()) << "only lists 1 and 2";
  // `out` is still empty from the check above, so it holds just what this call adds: the two items
  // of category 3.
  catalogue_.ListLoadoutExtraRecordsA(&out);
  EXPECT_EQ(Ids(out), (std::vector<int>{30, 31}));
}

TEST_F(LoadoutCatalogueTest, AFirearmsStatsAreFoundByItsIdAndKind) {
  const MpItemRecord* secondary = catalogue_.FindWeaponRecord(LoadoutCatalogue::kSideOneGroup, 10, LoadoutCatalogue::kSecondary);
  ASSERT_NE(secondary, nullptr);
  const float stats[MpItemRecord::kStatCount] = {1.5f, 2, 3, 4, 5, 6, -7};
  for (uint32_t s = 0; s < MpItemRecord::kStatCount; ++s) {
    EXPECT_EQ(secondary->stats[s], stats[s]) << s;
    // The last stat is written as "hidden:-7" in the source. Its value is kept like the others and
    // just its shown mark is 0.
    EXPECT_EQ(secondary->statShown[s], s + 1 < MpItemRecord::kStatCount ? 1 : 0) << s;
  }
  // Each row: group, id and kind asked for; whether a firearm answers.
  struct Case {
    // The kind has to fit the item: 10 exists but is a secondary, so asking for it as a primary
    // finds nothing. Item 20 exists too, but a thrown item is no firearm, even when it is asked
    // for by its own kind.
    int32_t group, id, kind;
    bool found;
  } const cases[] = {{4, 1, LoadoutCatalogue::kPrimary, true},   {4, 10, LoadoutCatalogue::kPrimary, false},
                     {4, 20, LoadoutCatalogue::kThrown, false},  {4, 99, LoadoutCatalogue::kPrimary, false},
                     {6, 1, LoadoutCatalogue::kPrimary, false},  {4, -1, LoadoutCatalogue::kPrimary, false}};
  for (const Case& c : cases)
    EXPECT_EQ(catalogue_.FindWeaponRecord(c.group, c.id, c.kind) != nullptr, c.found) << c.group << " " << c.id;
  const MultiplayerItemData none;
  EXPECT_EQ(LoadoutCatalogue(none).FindWeaponRecord(4, 1, LoadoutCatalogue::kPrimary), nullptr);
}

TEST_F(LoadoutCatalogueTest, NamesResolveByPositionAndANegativePositionLeavesNone) {
  int32_t names[LoadoutCatalogue::kResolvedNames];
  catalogue_.ResolveLoadoutNames(4, 1, 10, 20, {1, -1, 0, 0}, 1, 5, names);
  // The items are given by id, the upgrades, booster and relic by position. Position 1 in item 1's
  // upgrades {50, 51} gives 51, and -1 gives none. Item 10 has no upgrades, so its two zeros find
  // nothing. Booster position 1 of {30, 31} gives 31, and relic position 5 is past the single
  // relic 40.
  EXPECT_EQ(std::vector<int32_t>(names, names + 9), (std::vector<int32_t>{1, 51, -1, 10, -1, -1, 20, 31, -1}));
  catalogue_.ResolveLoadoutNames(4, 99, 2, 98, {0, 0, 0, 0}, -3, 0, names);
  // An unknown primary, 99, takes its upgrade names with it. Item 2 is found in the secondary's
  // place although it belongs to category 0, so the lookup does not check the category.
  EXPECT_EQ(std::vector<int32_t>(names, names + 9), (std::vector<int32_t>{-1, -1, -1, 2, -1, -1, -1, -1, 40}));
}

TEST_F(LoadoutCatalogueTest, TheSummaryListsTheGroupsFiveLoadoutsWithTheirNames) {
  constexpr uint32_t kSideOneFirst = kLoadoutsPerSide;
  // The block's arrays run through side 0's five loadouts and then side 1's, so index 1 is side
  // 0's second loadout and kSideOneFirst is side 1's first.
  block_.primary[1] = 1;
  block_.primaryUpgrades[1][1] = 1;  // the first list's second upgrade
  block_.secondary[1] = 10;
  block_.thrown[1] = 20;
  block_.boosters[1] = 1;
  block_.relics[1] = 0;
  block_.primary[kSideOneFirst] = 2;
  std::vector<flashkit::Value> summary(3);
  catalogue_.BuildLoadoutSummary(4, "Survivors", block_, &summary);
  ASSERT_EQ(summary.size(), 2u + 5u * 10u) << "emptied first, then five rows of ten";
  EXPECT_EQ(summary[0].GetNumber(), 5);
  EXPECT_EQ(summary[1].GetNumber(), 10);
  const auto row = [&summary](uint32_t n) {
    std::vector<int32_t> names;
    // Two leading values give the row and column counts, then each row has a title and nine names.
    // Row 1 therefore starts at 2 + 10 = 12 with its title, and its names are values 13 to 21.
    for (uint32_t i = 0; i < 9; ++i) names.push_back(static_cast<int32_t>(summary[2 + n * 10 + 1 + i].GetNumber()));
    return names;
  };
  for (uint32_t n = 0; n < 5; ++n)
    EXPECT_STREQ(summary[2 + n * 10].GetString(), ("Survivors " + std::to_string(n + 1)).c_str());
  EXPECT_EQ(row(1), (std::vector<int32_t>{1, 51, -1, 10, -1, -1, 20, 31, 40}));
  EXPECT_EQ(row(0), (std::vector<int32_t>(9, -1))) << "nothing chosen";

  catalogue_.BuildLoadoutSummary(5, "A side name longer than the thirty-two characters", block_, &summary);
  // The 31 characters left and the closing zero fill 32, so the loadout number after the name is
  // lost too.
  EXPECT_EQ(std::string(summary[2].GetString()), "A side name longer than the thi") << "cut to its room, the zero included";
  EXPECT_EQ(row(0)[0], 2) << "group 5 reads side 1's loadouts";

  const MultiplayerItemData none;
  LoadoutCatalogue(none).BuildLoadoutSummary(4, "Survivors", block_, &summary);
  ASSERT_EQ(summary.size(), 52u) << "without a catalogue the rows stay, every name none";
  // The block still holds the choices made above, so the row of -1 comes from the lack of a
  // catalogue and not from an empty loadout.
  EXPECT_EQ(row(1), (std::vector<int32_t>(9, -1)));
}

TEST_F(LoadoutCatalogueTest, UpgradesAndBoostersAreMarkedSeenButNotTheOtherItems) {
  PlayerProfile profile(-1);
  catalogue_.MarkLoadoutItemsSeen(&profile);
  for (uint16_t id : {50, 51, 30, 31}) EXPECT_TRUE(profile.IsItemSeen(id, LoadoutCatalogue::kLoadoutItemCategory)) << id;
  for (uint16_t id : {1, 10, 20, 40}) EXPECT_FALSE(profile.IsItemSeen(id, LoadoutCatalogue::kLoadoutItemCategory)) << id;
  catalogue_.MarkLoadoutItemsSeen(nullptr);  // no profile: nothing to mark

  // A fresh profile is needed, because the first one already has item 50 marked.
  PlayerProfile untouched(-1);
  const MultiplayerItemData none;
  LoadoutCatalogue(none).MarkLoadoutItemsSeen(&untouched);
  EXPECT_FALSE(untouched.IsItemSeen(50, LoadoutCatalogue::kLoadoutItemCategory)) << "no catalogue, no marks";
}

TEST_F(LoadoutCatalogueTest, AnItemOfAPackNotInstalledIsResetToTheDefault) {
  block_.primary[2] = 3;  // side 0, loadout 2: the pack's item
  block_.primaryUpgrades[2][0] = 1;
  block_.primary[7] = 3;     // side 1, loadout 2
  block_.secondary[7] = 77;  // not in the catalogue: kept
  block_.secondaryUpgrades[7][0] = 0;
  // True means that something was reset. Index 7 is side 1's loadout 2 (5 + 2), so its primary
  // goes back to 2, while side 0's goes back to 1. Item 77 has no record that could name a pack,
  // so it stays along with its upgrade.
  EXPECT_TRUE(catalogue_.ValidateLoadoutContent(&block_, installed_));
  EXPECT_EQ(block_.primary[2], 1);
  EXPECT_EQ(block_.primaryUpgrades[2][0], kNoUpgrade);
  EXPECT_EQ(block_.primary[7], 2);
  EXPECT_EQ(block_.secondary[7], 77);
  EXPECT_EQ(block_.secondaryUpgrades[7][0], 0);
  EXPECT_FALSE(catalogue_.ValidateLoadoutContent(&block_, installed_)) << "nothing more to reset";
  block_.primary[2] = 3;
  packInstalled_ = true;
  EXPECT_FALSE(catalogue_.ValidateLoadoutContent(&block_, installed_));
}

TEST_F(LoadoutCatalogueTest, UnmetUnlocksAndLockedLoadoutsReturnToTheDefaults) {
  // A level-3 profile without prestige: item 11 (level 5) and slots 3 and 4 are locked.
  auto meets = [](const MpRequirementRecord& requirement) {
    // Kind 1 is a level, so 4 and 5 both fail against 3. Kind 2, prestige, fails at any value, and
    // every other kind is met.
    return requirement.kind == 1 ? requirement.value <= 3 : requirement.kind == 2 ? false : true;
  };
  block_.secondary[0] = 11;
  block_.primary[1] = 2;  // unlocked: kept
  block_.primary[3] = 2;  // in locked loadout 3: replaced
  block_.primaryUpgrades[1][1] = 0;
  block_.selectedLoadout[0] = 4;
  block_.selectedLoadout[1] = 2;
  EXPECT_TRUE(catalogue_.ValidateLoadoutUnlocks(&block_, meets));
  EXPECT_EQ(block_.secondary[0], 10);
  EXPECT_EQ(block_.primary[1], 2);
  // Item 2 has no requirement of its own, as loadout 1 shows by keeping it. Here it goes because
  // loadout 3 asks for level 4, and a locked loadout is taken back whatever it holds.
  EXPECT_EQ(block_.primary[3], 1);
  EXPECT_EQ(block_.primaryUpgrades[1][1], kNoUpgrade);
  EXPECT_EQ(block_.selectedLoadout[0], 0) << "a locked selection returns to 0";
  EXPECT_EQ(block_.selectedLoadout[1], 2);
  EXPECT_EQ(block_.boosters[0], 30);
  EXPECT_EQ(block_.relics[5], -1);
}

TEST_F(LoadoutCatalogueTest, APackLineNeedsASingleBitMaskAfterAnItem) {
  // In turn: 3 has two bits set, 0 has none, "zz" is no number, and the last line lacks its second
  // number. The item before them is well formed, so a pack line does have something to belong to.
  for (const char* line : {"content-pack 3 0\n", "content-pack 0 0\n", "content-pack zz 1\n", "content-pack 4\n"}) {
    const std::string source = std::string("id 63\nrecord mp-items\ncategory 4\nmp-item 1 0 none free none\n") + line;
    packer::ObjectContents object;
    std::string error;
    EXPECT_FALSE(packer::ParseObjectSource(source, "globalmultiplayerloadout.object.txt", &object, &error)) << line;
  }
  packer::ObjectContents object;
  std::string error;
  // The same "4" mask is accepted after item 3 in the catalogue above; here no item comes before
  // the line.
  EXPECT_FALSE(packer::ParseObjectSource("id 63\nrecord mp-items\ncategory 4\ncontent-pack 4 0\n",
                                         "globalmultiplayerloadout.object.txt", &object, &error));
}

}  // namespace
}  // namespace zyn::test
