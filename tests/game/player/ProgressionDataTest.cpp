/*
 * Checks the views over progression and multiplayer records, the trait achievements computed from
 * them, and the packer that writes progression records. The views get two kinds of input: byte
 * blocks laid out by hand, where one word can be damaged to see the record refused, and packed
 * records built from a source description, whose values are then read back. A view points into the
 * block it is given, so the fixture that owns the bytes has to outlive it. Two tests also change
 * process-wide state, the current progression view and the multiplayer name, and leave it empty so
 * that later tests start without data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/core/hash/NameHash.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/ProgressionMpData.h"
#include "game/player/progression/TraitAchievements.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tools/packer/archives/BankWriters.h"
#include "tools/packer/archives/ByteLayout.h"

namespace progression_data_test {

using zyn::ProgressionData;
using zyn::ProgressionLevel;
using zyn::ProgressionTrait;

// A record with two award levels in table 0 and one in table 1, three traits (category 2
// tiers 0 and 1 chained, category 5 tier 0), one 56-byte record and an upgrade list of kind 0,
// laid out as loaded: its address words point into the block (a low address in tests).
class Record {
 public:
  // The tables lie back to back, so each offset follows from the sizes before it: two levels of 76
  // bytes take 148 to 300, a third ends at 376, three traits of 144 bytes end at 808, and one
  // 56-byte record ends at 864. Changing a count here means moving every later offset.
  static constexpr uint32_t kLevels0 = 148, kLevels1 = 300, kTraits = 376, kRecords = 808, kUpgrades = 864;
  static constexpr uint32_t kSize = 872;

  // The block starts zeroed, so a table that is not filled in below reads as a count of 0. The
  // tests rely on that for level table 2 and the upgrade list of kind 14.
  Record() : bytes_(new uint8_t[kSize]()) {
    PutPair(0, 2, kLevels0);
    PutPair(8, 1, kLevels1);
    PutPair(16, 3, kTraits);
    PutPair(24, 1, kRecords);
    // An upgrade list header takes 8 bytes from offset 60, an address word followed by a count
    // byte at +4, so the third header sits at 76 and its count at 80.
    Put32(60 + 2 * 8, Address(kUpgrades));  // kind 0 is the third list
    bytes_[60 + 2 * 8 + 4] = 3;
    const uint16_t ids[3] = {40, 41, 42};
    std::memcpy(bytes_.get() + kUpgrades, ids, sizeof ids);
    Put16(46, 131);
    Put16(52, 89);
    Put16(50, 86);
    bytes_[48] = 64;
    Put16(146, 7);
    // An entry of the empty kind counts as set only through its values. This one keeps zeros and
    // stays unset, while the entry of table 1 gets the same kind and a 1 in values[2], which makes
    // it set.
    Level(kLevels0, 0)->kind = ProgressionData::kEmptyKind;
    Level(kLevels0, 1)->kind = 4;
    Level(kLevels1, 0)->kind = ProgressionData::kEmptyKind;
    Level(kLevels1, 0)->values[2] = 1;
    *Trait(0) = Make(2, 0, -1);
    *Trait(1) = Make(2, 1, 0);
    *Trait(2) = Make(5, 0, -1);
  }
  uint8_t* Bytes() const { return bytes_.get(); }
  // Turns an offset into the 32-bit address word the record stores. The upper half of a 64-bit
  // pointer is dropped, so the word leads back to the block only when the block lies below 4 GB.
  uint32_t Address(uint32_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_.get()) + offset);
  }
  void Put32(uint32_t at, uint32_t word) { std::memcpy(bytes_.get() + at, &word, sizeof word); }
  void Put16(uint32_t at, uint16_t half) { std::memcpy(bytes_.get() + at, &half, sizeof half); }
  // Points into the block itself, so a test can compare it with what the view returns, or change a
  // trait underneath an existing view.
  ProgressionTrait* Trait(uint32_t i) const { return reinterpret_cast<ProgressionTrait*>(bytes_.get() + kTraits) + i; }

 private:
  // A table header is a count word followed by the address word of its first entry.
  void PutPair(uint32_t at, uint32_t count, uint32_t offset) {
    Put32(at, count);
    Put32(at + 4, Address(offset));
  }
  ProgressionLevel* Level(uint32_t table, uint32_t i) const {
    return reinterpret_cast<ProgressionLevel*>(bytes_.get() + table) + i;
  }
  static ProgressionTrait Make(int32_t category, int32_t tier, int32_t prerequisite) {
    ProgressionTrait trait{};
    trait.category = category;
    // Deriving the type from the category keeps the two distinguishable: category 5 has type 50,
    // so a query that mixed up the fields would find nothing.
    trait.type = category * 10;
    trait.tier = tier;
    trait.prerequisite = prerequisite;
    return trait;
  }
  std::unique_ptr<uint8_t[]> bytes_;
};

TEST(ProgressionDataTest, QueriesOverAFullSmallRecord) {
  Record record;
  const ProgressionData data(record.Bytes(), Record::kSize);
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.GetLevelCount(0), 2u);
  EXPECT_EQ(data.GetLevelCount(1), 1u);
  EXPECT_EQ(data.GetLevelCount(2), 0u);
  EXPECT_EQ(data.CountActiveLevels(), 1u);
  // The entry index comes first and the table second, so (1, 0) is the second entry of table 0 and
  // (0, 1) the first entry of table 1.
  EXPECT_FALSE(data.IsLevelEntrySet(0, 0)) << "empty kind, no values";
  EXPECT_TRUE(data.IsLevelEntrySet(1, 0));
  EXPECT_TRUE(data.IsLevelEntrySet(0, 1)) << "empty kind with a value";
  EXPECT_FALSE(data.IsLevelEntrySet(-1, 0));
  EXPECT_EQ(data.GetLevelEntry(2, 0), nullptr);

  EXPECT_EQ(data.GetItemCount(), 3u);
  EXPECT_EQ(data.GetItem(3), nullptr);
  // 99 is no valid index here, so it shows whether FindItem wrote its output: a hit replaces it
  // with 1, a miss leaves it alone.
  uint32_t index = 99;
  EXPECT_EQ(data.FindItem(2, 1, &index), record.Trait(1));
  EXPECT_EQ(index, 1u);
  index = 99;
  EXPECT_EQ(data.FindItem(4, 0, &index), nullptr) << "no trait of the category";
  EXPECT_EQ(index, 99u);
  EXPECT_EQ(data.FindItemIndex(*record.Trait(2)), 2u);
  EXPECT_EQ(data.CountItemsInCategory(2), 2u);
  EXPECT_EQ(data.CountItemsOfType(50), 1u);
  EXPECT_TRUE(data.ItemHasType(2, 50));
  // Trait 0 has tier 0 and trait 1 has tier 1 in the same category, which gives 2. Trait 2 is
  // alone in category 5 and counts only itself.
  EXPECT_EQ(data.CountTiersFrom(0), 2u);
  EXPECT_EQ(data.CountTiersFrom(2), 1u);
  // The view reads the block live, so it sees this write. Looking for tier + 1 would overflow a
  // signed integer at this value, and the count has to stop at the trait itself.
  record.Trait(1)->tier = INT32_MAX;
  EXPECT_EQ(data.CountTiersFrom(1), 1u) << "the largest tier has no next";

  EXPECT_EQ(data.GetRecord56Count(), 1u);
  EXPECT_EQ(data.GetRecord56(0), record.Bytes() + Record::kRecords);
  EXPECT_EQ(data.GetRecord56(1), nullptr);
  EXPECT_EQ(data.GetSpecialTrait1(), 131u);
  EXPECT_EQ(data.GetSpecialTrait2(), 89u);
  EXPECT_EQ(data.GetTraitValue50(), 86u);
  EXPECT_EQ(data.GetSetting48(), 64u);
  EXPECT_EQ(data.GetAchievementTrait(), 7u);
  EXPECT_EQ(data.GetUpgradeCount(0), 3u);
  EXPECT_EQ(data.GetUpgradeId(0, 2), 42u);
  // Three ids make 0 to 2 the valid positions. Position 3 and a kind without a list both give
  // kNone, whereas the count of an empty list is plain 0.
  EXPECT_EQ(data.GetUpgradeId(0, 3), ProgressionData::kNone);
  EXPECT_EQ(data.GetUpgradeId(5, 0), ProgressionData::kNone) << "no such kind";
  EXPECT_EQ(data.GetUpgradeCount(14), 0u);
}

// A default view has no block behind it, so each query has to answer without reading: null for
// pointers, 0 for counts and fixed fields, kNone for upgrade ids.
TEST(ProgressionDataTest, NoDataAnswersNothing) {
  const ProgressionData data;
  uint32_t index = 0;
  EXPECT_EQ(data.FindItem(0, 0, &index), nullptr) << "not the first trait of an empty table";
  EXPECT_EQ(data.GetItemCount(), 0u);
  EXPECT_EQ(data.CountActiveLevels(), 0u);
  EXPECT_EQ(data.GetSpecialTrait1(), 0u);
  EXPECT_EQ(data.GetUpgradeId(0, 0), ProgressionData::kNone);
}

// Counts and addresses come from the file: a table reaching past the record, starting
// outside it, misaligned or with a negative count makes the whole record refused.
TEST(ProgressionDataTest, TablesOutsideTheRecordAreRefused) {
  struct Case {
    const char* what;
    uint32_t at;
    int64_t word;  // >= 0: the word; < 0: an offset (negated) turned into an address
  };
  // The counts are chosen against the 872-byte block: 4 traits would end at 376 + 4 * 144 = 952,
  // and 2 records at 808 + 2 * 56 = 920. A count of 0xffffffff is -1 when read as signed.
  const Case cases[] = {
      {"level count past the end", 0, 200},
      {"negative level count", 8, 0xffffffff},
      {"trait count past the end", 16, 4},
      {"trait table misaligned", 20, -(Record::kTraits + 2)},
      {"trait table before the record", 20, 16},
      {"records past the end", 24, 2},
      {"upgrade list past the end", 60 + 2 * 8, -(Record::kSize - 4)},
      {"achievement table without its entries", 112, 1},
      {"negative achievement count", 112, 0xffffffff},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps the damage to one word, so a refusal cannot come from an
    // earlier case.
    Record record;
    record.Put32(c.at, c.word >= 0 ? static_cast<uint32_t>(c.word) : record.Address(static_cast<uint32_t>(-c.word)));
    EXPECT_FALSE(ProgressionData(record.Bytes(), Record::kSize).IsValid()) << c.what;
  }
  Record record;
  EXPECT_FALSE(ProgressionData(record.Bytes(), ProgressionData::kMinimumSize - 1).IsValid());
  // Three 16-bit ids from 864 end at 870. A size of 869 cuts the last id in half and is refused,
  // while 870 just holds it, even though the block is 872 bytes long.
  EXPECT_FALSE(ProgressionData(record.Bytes(), Record::kUpgrades + 5).IsValid()) << "the upgrade list's last id";
  EXPECT_TRUE(ProgressionData(record.Bytes(), Record::kUpgrades + 6).IsValid());
}

// Traits 0..6 of categories 1..7 and trait 7 of category 2, in a record of no other tables.
class TraitRecord {
 public:
  static constexpr uint32_t kTraits = 148, kCount = 8;
  static constexpr uint32_t kSize = kTraits + kCount * sizeof(ProgressionTrait);
  // Only the trait header at 16 and 20 is written. The other tables keep a count of 0, which a
  // valid record may have.
  TraitRecord() : bytes_(new uint8_t[kSize]()) {
    const uint32_t count = kCount;
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_.get()) + kTraits);
    std::memcpy(bytes_.get() + 16, &count, sizeof count);
    std::memcpy(bytes_.get() + 20, &address, sizeof address);
    auto* traits = reinterpret_cast<ProgressionTrait*>(bytes_.get() + kTraits);
    // Category 2 ends up with traits 1 and 7 and each other category with a single trait, so
    // category 2 is the one that can be held in part.
    for (uint32_t i = 0; i < 7; ++i) traits[i].category = static_cast<int32_t>(i) + 1;
    traits[7].category = 2;
  }
  // The view borrows the bytes, so it must not be used after this record is destroyed.
  ProgressionData View() const { return ProgressionData(bytes_.get(), kSize); }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

TEST(ProgressionDataTest, TraitAchievementsFollowTheCompletedCategories) {
  using zyn::TraitAchievements;
  const TraitRecord record;
  const ProgressionData data = record.View();
  ASSERT_TRUE(data.IsValid());
  struct Case {
    const char* what;
    // The array behind each list lives as long as the cases array that it initializes. A Case
    // copied out of this function would be left with a dangling list.
    std::initializer_list<uint32_t> held;
    int32_t bought;
    // A bit mask: one purchase can earn several achievements, and the comparison also fails on an
    // extra bit.
    uint32_t awards;
  };
  // The awards follow the category of the bought trait, not just what is held. With {0, 1, 2}
  // held, categories 1 and 3 are complete, yet buying trait 1 earns nothing because category 2
  // still lacks trait 7. Categories 4 to 7, traits 3 to 6, are the gear: completing one gives
  // kGettingSerious, and having all four complete adds kProfessional.
  const Case cases[] = {
      {"last of category 2 with 1 and 3 complete", {0, 1, 2, 7}, 7, TraitAchievements::kIngenious | TraitAchievements::kLethal},
      {"category 2 not yet whole", {0, 1, 2}, 1, 0},
      {"category 1 alone", {0}, 0, TraitAchievements::kIngenious},
      {"category 1 with the gear all complete", {0, 3, 4, 5, 6}, 0,
       TraitAchievements::kIngenious | TraitAchievements::kProfessional},
      {"last gear category", {3, 4, 5, 6}, 5, TraitAchievements::kGettingSerious | TraitAchievements::kProfessional},
      {"one gear category", {6}, 6, TraitAchievements::kGettingSerious},
      {"a trait the data lacks", {0, 1, 2, 3, 4, 5, 6, 7}, 8, 0},
  };
  for (const Case& c : cases) {
    zyn::PlayerTraitSet traits;
    for (const uint32_t t : c.held) traits.Gain(t);
    EXPECT_EQ(TraitAchievements::OnTraitBought(data, c.bought, traits), c.awards) << c.what;
  }
  // With no trait to be missing, the category counts as complete even for an empty set, so a
  // caller cannot read true as proof that a trait is held.
  EXPECT_TRUE(TraitAchievements::IsCategoryComplete(data, 9, zyn::PlayerTraitSet())) << "a category without traits";
}

using PackedRecord = ::test::PackedProgressionRecord;

// Describes a small record for the packer. The prerequisites are indices into the trait table, not
// ids: -1 starts a chain, and the last trait's 2 points at "Bow_Upgrade_1".
packer::ProgressionSource SmallSource() {
  packer::ProgressionSource source;
  source.levels[0] = {{1, {1, 0, 0}, "Ingenious"}, {131, {0, 0, 0}, ""}, {2, {0, 0, 0}, "Lethal"}};
  source.levels[1] = {{2, {10, 0, 0}, "Shopaholic"}};
  source.traits = {{200, 1, 3, 0, -1, false, "Aim_Steady"}, {201, 1, 3, 1, 0, true, "Aim_Focus"},
                   {210, 8, 1, 0, -1, false, "Bow_Upgrade_1"}, {211, 8, 1, 1, 2, false, "Bow_Upgrade_2"}};
  // The array position is the list's place in the record, not the object kind. Each list holds the
  // text id of its name, then its traits in level order.
  source.upgrades[2] = {220, {2, 3}};  // kind 0
  source.upgrades[0] = {224, {1}};     // kind 14
  source.record56Count = 2;
  source.mpDataId = 77;
  source.specialTrait1 = 131;
  source.setting48 = 64;
  source.traitValue50 = 86;
  source.specialTrait2 = 89;
  source.setting54 = 10;
  source.defaultOutfit = 3;
  source.achievementTrait = 9;
  return source;
}

TEST(ProgressionDataTest, ThePackersRecordReadsBackWhole) {
  const PackedRecord record(SmallSource());
  const ProgressionData data = record.View();
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.GetLevelCount(0), 3u);
  EXPECT_EQ(data.CountActiveLevels(), 3u);
  EXPECT_EQ(data.GetLevelEntry(0, 1)->values[0], 10);
  // The key is the hash of the lower-case name, though the source spells it "Lethal". That is why
  // the search for "LETHAL" below finds the same entry.
  EXPECT_EQ(data.GetLevelEntry(2, 0)->awardKey, zyn::NameHash("achievement", "lethal").Value());
  EXPECT_EQ(data.FindLevelEntryByAward("LETHAL", 0), 2u) << "keys ignore letter case";
  EXPECT_EQ(data.FindLevelEntryByAward("Shopaholic", 1), 0u);
  // A result of 0 can mean the first entry or no match, so a caller that must tell them apart
  // needs FindAwardByName, which gives -1 for none.
  EXPECT_EQ(data.FindLevelEntryByAward("Shopaholic", 0), 0u) << "none matches: 0";
  EXPECT_EQ(data.FindAwardByName("Lethal", 0), 2);
  EXPECT_EQ(data.FindAwardByName("Shopaholic", 0), -1) << "the profile's lookup tells none from the first";
  EXPECT_EQ(ProgressionData().FindAwardByName("Lethal", 0), -1) << "no data";
  ASSERT_EQ(data.GetItemCount(), 4u);
  EXPECT_STREQ(data.GetItem(3)->nameText.Get(), "Bow_Upgrade_2");
  EXPECT_EQ(data.GetItem(1)->doNotRecord, 1u);
  EXPECT_EQ(data.GetItem(0)->doNotRecord, 0u);
  EXPECT_EQ(data.CountTiersFrom(2), 2u);
  EXPECT_EQ(data.GetRecord56Count(), 2u);
  EXPECT_EQ(data.GetMpDataId(), 77u);
  // The special ids of the record's fixed fields.
  EXPECT_EQ(data.GetSpecialTrait1(), 131u);
  EXPECT_EQ(data.GetSpecialTrait2(), 89u);
  EXPECT_EQ(data.GetTraitValue50(), 86u);
  EXPECT_EQ(data.GetSetting48(), 64u);
  EXPECT_EQ(data.GetSetting54(), 10u);
  EXPECT_EQ(data.GetDefaultOutfit(), 3u);
  EXPECT_EQ(data.GetAchievementTrait(), 9u);
  EXPECT_EQ(data.GetUpgradeCount(0), 2u);
  EXPECT_EQ(data.GetUpgradeId(0, 1), 3u);
  EXPECT_EQ(data.GetUpgradeCount(14), 1u);
  EXPECT_EQ(data.GetUpgradeNameId(0), 220u);
  EXPECT_EQ(data.GetUpgradeNameId(14), 224u);
  EXPECT_EQ(data.GetUpgradeNameId(5), 0u);
}

TEST(ProgressionDataTest, ATraitsPresentationPicturesReadBackAndOnesOutsideTheRecordAreRefused) {
  packer::ProgressionSource source = SmallSource();
  packer::ProgressionTraitSource& shown = source.traits[1];
  shown.titleText = 300;
  shown.descriptionText = 301;
  shown.pictureInterval = 2.5f;
  shown.pictures = {{2, "skill_focus_1"}, {2, "skill_focus_2"}};
  PackedRecord record(source);
  // The trait lies in the record's own bytes, so the pointer stays usable after the temporary view
  // is gone.
  const ProgressionTrait* trait = record.View().GetItem(1);
  ASSERT_NE(trait, nullptr);
  EXPECT_EQ(trait->titleText, 300);
  EXPECT_EQ(trait->descriptionText, 301);
  EXPECT_FLOAT_EQ(trait->pictureInterval, 2.5f);
  // An assertion rather than an expectation, because the next line reads pictures[1] and must not
  // run with fewer than two.
  ASSERT_EQ(trait->pictureCount, 2u);
  EXPECT_STREQ(trait->pictures.Get()[1].image.Get(), "skill_focus_2");
  EXPECT_EQ(trait->pictures.Get()[0].kind, 2);
  EXPECT_EQ(record.View().GetItem(0)->pictureCount, 0u) << "a trait without a presentation";

  // A picture count running past the record's end refuses the whole record.
  auto* words = reinterpret_cast<ProgressionTrait*>(const_cast<ProgressionTrait*>(trait));
  // The write goes into the packed bytes, and the view taken afterwards sees a count of 1048576,
  // far more pictures than the record can hold.
  words->pictureCount = 1u << 20;
  EXPECT_FALSE(record.View().IsValid());
}

TEST(ProgressionDataTest, UpgradeLevelsNamesAndSpecialTraits) {
  const PackedRecord record(SmallSource());
  const ProgressionData data = record.View();
  // The level is the one-based place in the list of the furthest trait held. Against {2, 3}, trait
  // 3 gives level 2, although trait 2 comes after it here and 7 is not in the list.
  const uint16_t bowUpgrades[] = {7, 3, 2};
  const uint16_t firstOnly[] = {131};
  const uint16_t bothSpecial[] = {131, 89};
  // Object kind 5 reads the list of kind 0 ({2, 3}); kind 4 reads kind 14 ({1}).
  EXPECT_EQ(data.HighestUpgradeLevel(5, bowUpgrades, 3), 2u);
  EXPECT_EQ(data.HighestUpgradeLevel(5, bowUpgrades, 1), 0u) << "a trait the list lacks";
  EXPECT_EQ(data.HighestUpgradeLevel(4, bowUpgrades, 3), 0u);
  EXPECT_EQ(data.HighestUpgradeLevel(9, bowUpgrades, 3), 0u) << "no list for kind 9";
  EXPECT_EQ(data.HighestUpgradeLevel(3, bowUpgrades, 3), 0u);
  // The result names the special trait found: 1 for 131, 2 for 89 and 0 for neither.
  EXPECT_EQ(data.RequiresSpecialTrait(firstOnly, 1), 1u);
  EXPECT_EQ(data.RequiresSpecialTrait(bothSpecial, 2), 1u) << "the first listed wins";
  EXPECT_EQ(data.RequiresSpecialTrait(bothSpecial + 1, 1), 2u);
  EXPECT_EQ(data.RequiresSpecialTrait(bowUpgrades, 3), 0u);
  const char* const error = ProgressionData::kNoUpgradeName;
  // Names are indexed by level, from 0 up to the list's count. The list of kind 0 has two traits,
  // so index 2 still has a name and 3 is the first without one.
  EXPECT_STRNE(data.GetUpgradeName(0, 0), error);
  EXPECT_STRNE(data.GetUpgradeName(0, 2), error);
  EXPECT_STREQ(data.GetUpgradeName(0, 3), error) << "past the list";
  EXPECT_STREQ(data.GetUpgradeName(0, -1), error);
  EXPECT_STREQ(data.GetUpgradeName(6, 0), error) << "no such kind";
  EXPECT_STREQ(ProgressionData().GetUpgradeName(0, 0), error) << "no data";
}

TEST(ProgressionDataTest, TheCurrentViewIsTheOneHandedDown) {
  const PackedRecord record(SmallSource());
  EXPECT_FALSE(ProgressionData::Current().IsValid());
  ProgressionData::SetCurrent(record.View());
  EXPECT_EQ(ProgressionData::Current().GetItemCount(), 4u);
  // The current view points into this test's record, so it is replaced before the record is
  // destroyed, which also restores the empty state that the first expectation needs.
  ProgressionData::SetCurrent(ProgressionData());
  EXPECT_EQ(ProgressionData::Current().GetItemCount(), 0u);
}

TEST(ProgressionDataTest, AnUpgradeListPastAByteIsRefusedByThePacker) {
  packer::ProgressionSource source;
  // The record stores the count in one byte, so 255 traits are the most a list can have. 256 would
  // wrap to 0, and the packer refuses it instead.
  source.upgrades[1].traits.assign(256, 1);
  packer::ObjectContents object;
  EXPECT_FALSE(packer::WriteProgressionRecord(source, &object));
  source.upgrades[1].traits.resize(255);
  EXPECT_TRUE(packer::WriteProgressionRecord(source, &object));
}

// A multiplayer record: two 16-byte entries, counts at 24, 32 and 48, and one map entry whose
// path text follows it.
class MpRecord {
 public:
  // Two 16-byte entries fill 56 to 88 and the map entry 88 to 144. The path takes 14 bytes with
  // its terminator and ends at 158, inside the 160.
  static constexpr uint32_t kEntries = 56, kMaps = 88, kPath = 144, kSize = 160;
  MpRecord() : bytes_(new uint8_t[kSize]()) {
    PutPair(0, 2, kEntries);
    // The counts at 24, 32 and 48 get no address beside them, and the record is still expected to
    // be valid.
    Put32(24, 5);
    Put32(32, 6);
    PutPair(40, 1, kMaps);
    Put32(48, 7);
    Put32(kMaps + 12, Address(kPath));
    std::memcpy(bytes_.get() + kPath, "maps\\den.unit", 14);
    bytes_[kEntries + 16] = 9;
  }
  uint32_t Address(uint32_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_.get()) + offset);
  }
  void Put32(uint32_t at, uint32_t word) { std::memcpy(bytes_.get() + at, &word, sizeof word); }
  void PutPair(uint32_t at, uint32_t count, uint32_t offset) {
    Put32(at, count);
    Put32(at + 4, Address(offset));
  }
  // A smaller size makes the same bytes look like a truncated record.
  zyn::ProgressionMpData View(uint32_t size = kSize) const { return zyn::ProgressionMpData(bytes_.get(), size); }

 private:
  std::unique_ptr<uint8_t[]> bytes_;
};

TEST(ProgressionMpDataTest, ListsAndPathsAreCheckedAndServed) {
  using zyn::ProgressionMpData;
  MpRecord record;
  const ProgressionMpData data = record.View();
  ASSERT_TRUE(data.IsValid());
  EXPECT_EQ(data.GetCount(ProgressionMpData::kEntries), 2u);
  EXPECT_EQ(data.GetCount(ProgressionMpData::kCount24), 5u);
  EXPECT_EQ(data.GetCount(ProgressionMpData::kList48), 7u);
  EXPECT_EQ(data.GetEntry(1)[0], 9u);
  EXPECT_EQ(data.GetEntry(2), nullptr);
  EXPECT_STREQ(data.GetMapPath(0), "maps\\den.unit");
  EXPECT_EQ(data.GetMapPath(1), nullptr);
  // At 148 bytes only "maps" is left of the path, without a terminator, so reading it as a string
  // would leave the record.
  EXPECT_FALSE(record.View(MpRecord::kPath + 4).IsValid()) << "the path runs past the record";
  // Seven entries would end at 56 + 7 * 16 = 168, past 160. Six would still fit, at 152.
  record.Put32(0, 7);
  EXPECT_FALSE(record.View().IsValid()) << "entries past the record";
  EXPECT_EQ(ProgressionMpData().GetCount(ProgressionMpData::kMaps), 0u);
  EXPECT_FALSE(ProgressionMpData::Current().IsValid()) << "no progression record names one";
}

TEST(ProgressionMpDataTest, TheNameIsStoredOnceAndForgottenWithTheRecord) {
  using zyn::ProgressionMpData;
  // Clears a name that an earlier test may have stored, since SetName refuses to replace one.
  ProgressionMpData::Forget();
  EXPECT_FALSE(ProgressionMpData::SetName(std::string(128, 'a').c_str())) << "128 characters do not fit";
  // 127 characters and the terminator make 128 bytes, the largest name accepted.
  EXPECT_TRUE(ProgressionMpData::SetName(std::string(127, 'a').c_str()));
  EXPECT_FALSE(ProgressionMpData::SetName("den")) << "stored already";
  EXPECT_EQ(std::string(ProgressionMpData::GetName()).size(), 127u);
  // Replacing the progression record also drops the name, so a new record can store its own.
  ProgressionData::SetCurrent(ProgressionData());
  EXPECT_STREQ(ProgressionMpData::GetName(), "");
}

}  // namespace progression_data_test
