// The world map's settings in the global UI information: what the packer writes the game
// reads (numbers, image, traits, collectible groups and their rows), a record whose groups or
// rows lie outside or whose zoom is not a number is refused, and the source lines are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "game/ui/GlobalUiInfo.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace ui_map_settings {

// Offset of the map block within the whole record. The damage cases add field offsets of
// WorldMapSettingsRecord, the stored form, and not of WorldMapSettings, the form the game reads.
constexpr uint32_t kSettings = kGlobalUiInfoMapSettings;

// kRelics gets no group at all and kSecondRelics one group without rows. The two must stay
// distinct after reading: a list of size 0 against a list of size 1 whose group counts 0.
packer::GlobalUiInfoSource Sample() {
  packer::GlobalUiInfoSource info;
  packer::UiMapSettingsSource& map = info.mapSettings;
  for (int32_t i = 0; i < 6; ++i) map.zoomIntegers[i] = i + 1;
  map.zoomFloats[1] = 0.25f;
  map.targetingIntegers[2] = 120;
  map.targetingFloats[0] = 1.5f;
  map.defaultImage = "map_harbour";
  map.drelmHintTrait = 61;
  map.mapRevealTrait = 62;
  // Two groups, the first with one row and the second with two. Only the first row of the second
  // group is required, with the numbers 3 and 4, so the read test can compare a row with a
  // requirement to its neighbour without one.
  map.collectibles[WorldMapSettings::kDocuments] = {{{10, 601, 0.4f, 0.6f, false, {}}},
                                                     {{11, 602, 0.1f, 0.2f, true, {3, 4}}, {12, 603, 0.5f, 0.5f, false, {}}}};
  map.collectibles[WorldMapSettings::kSecondRelics] = {{}};
  map.collectibleScope = 5;
  map.specialRegions[1] = 9;
  map.travelGateScope = 2;
  map.travelGateSymbol = 77;
  map.scrollSoundId = 400;
  return info;
}

// Takes a byte offset from the start of the record. Table words read this way are absolute
// addresses, so callers subtract the record's address to get an offset again.
uint32_t Word(const ::test::PlacedLayout& placed, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, placed.At(offset), sizeof word);
  return word;
}
void PutWord(::test::PlacedLayout& placed, uint32_t offset, uint32_t word) { std::memcpy(placed.At(offset), &word, sizeof word); }
// Each list has an address word followed by a count word, and the pairs stand one after another.
// The result points at the address; adding 4 gives the count.
uint32_t GroupTablePair(uint32_t list) {
  return kSettings + offsetof(WorldMapSettingsRecord, collectibles) + list * sizeof(WorldMapSettingsRecord::GroupTable);
}

TEST(GlobalUiMapSettingsTest, ReadsWhatThePackerWrote) {
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(Sample()));
  const GlobalUiInfo info(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(info.IsValid());
  const WorldMapSettings& map = info.MapSettings();
  EXPECT_EQ(map.zoomIntegers[5], 6);
  EXPECT_FLOAT_EQ(map.zoomFloats[1], 0.25f);
  EXPECT_EQ(map.targetingIntegers[2], 120);
  EXPECT_FLOAT_EQ(map.targetingFloats[0], 1.5f);
  // Stops the test here if the image is missing, before its text is compared.
  ASSERT_NE(info.DefaultMapImage(), nullptr);
  EXPECT_STREQ(info.DefaultMapImage(), "map_harbour");
  EXPECT_EQ(map.drelmHintTrait, 61u);
  EXPECT_EQ(map.mapRevealTrait, 62u);
  EXPECT_EQ(map.collectibleScope, 5u);
  EXPECT_EQ(map.specialRegions[1], 9u);
  EXPECT_EQ(map.travelGate.scope, 2u);
  EXPECT_EQ(map.travelGate.symbol, 77u);
  EXPECT_EQ(map.scrollSoundId, 400u);
  EXPECT_TRUE(map.collectibles[WorldMapSettings::kRelics].empty());
  const auto documents = map.collectibles[WorldMapSettings::kDocuments];
  ASSERT_EQ(documents.size(), 2u);
  ASSERT_EQ(documents[1].count, 2u);
  // Index 0 of the second group is the row for unit 11, the one with the requirement. Its flag
  // reads 1 and that of the next row 0.
  const MapCollectibleRow& required = documents[1].rows.Get()[0];
  EXPECT_EQ(required.unitId, 11);
  EXPECT_EQ(required.symbolId, 602);
  EXPECT_FLOAT_EQ(required.y, 0.2f);
  EXPECT_EQ(required.requirementFlag, 1);
  EXPECT_EQ(required.requirement[1], 4u);
  EXPECT_EQ(documents[1].rows.Get()[1].requirementFlag, 0);
  ASSERT_EQ(map.collectibles[WorldMapSettings::kSecondRelics].size(), 1u);
  EXPECT_EQ(map.collectibles[WorldMapSettings::kSecondRelics][0].count, 0u) << "an empty group";

  // A record packed from an empty source is still valid, unlike a view without a record. Both must
  // give usable map settings, with no image in the first and empty lists in the second.
  const ::test::PlacedLayout plain(packer::GlobalUiInfoRecord({}));
  const GlobalUiInfo none(plain.data(), static_cast<uint32_t>(plain.size()));
  ASSERT_TRUE(none.IsValid());
  EXPECT_EQ(none.DefaultMapImage(), nullptr) << "no image named";
  EXPECT_TRUE(GlobalUiInfo().MapSettings().collectibles[WorldMapSettings::kDocuments].empty()) << "no record";
}

TEST(GlobalUiMapSettingsTest, RefusesGroupsRowsOrImagesOutsideAndZoomThatIsNoNumber) {
  const packer::ByteLayout layout = packer::GlobalUiInfoRecord(Sample());
  const auto size = static_cast<uint32_t>(layout.bytes.size());
  struct Case {
    const char* what;
    void (*damage)(::test::PlacedLayout& placed, uint32_t size);
  };
  // Each entry breaks one level of the nesting: the list's groups, a group's rows, a text, or a
  // number in the block itself.
  const Case cases[] = {
      {"groups past the end",
       [](::test::PlacedLayout& p, uint32_t) { PutWord(p, GroupTablePair(WorldMapSettings::kDocuments) + 4, 1u << 29); }},
      {"groups before the record",
       [](::test::PlacedLayout& p, uint32_t) {
         // 4096 is a multiple of 4, so the address stays as aligned as it was and only its place
         // before the record is wrong.
         PutWord(p, GroupTablePair(WorldMapSettings::kDocuments), Word(p, GroupTablePair(WorldMapSettings::kDocuments)) - 4096);
       }},
      {"rows past the end",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t groups = Word(p, GroupTablePair(WorldMapSettings::kDocuments)) -
                                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // Skips the first group and enlarges the count of the second, so both the groups after
         // the first and their rows have to be checked.
         PutWord(p, groups + sizeof(MapCollectibleGroup) + offsetof(MapCollectibleGroup, count), 1u << 28);
       }},
      {"an empty group's rows counted",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t groups = Word(p, GroupTablePair(WorldMapSettings::kSecondRelics)) -
                                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // The packer wrote this group without rows. A count of 3 then claims rows that have no
         // place in the record, which must be refused even though the number is small.
         PutWord(p, groups + offsetof(MapCollectibleGroup, count), 3);
       }},
      {"default image outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         PutWord(p, kSettings + offsetof(WorldMapSettingsRecord, defaultMapImage),
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"zoom not a number",
       [](::test::PlacedLayout& p, uint32_t) {
         const float nan = std::nanf("");
         // Eight bytes in is the third zoom float, which the sample never sets, so the check has
         // to cover the whole array.
         std::memcpy(p.At(kSettings + offsetof(WorldMapSettingsRecord, zoomFloats) + 8), &nan, sizeof nan);
       }},
      {"infinite targeting",
       [](::test::PlacedLayout& p, uint32_t) {
         const float infinite = INFINITY;
         std::memcpy(p.At(kSettings + offsetof(WorldMapSettingsRecord, targetingFloats)), &infinite, sizeof infinite);
       }},
  };
  for (const Case& c : cases) {
    ::test::PlacedLayout placed(layout);
    c.damage(placed, size);
    EXPECT_FALSE(GlobalUiInfo(placed.data(), size).IsValid()) << c.what;
    // Callers may ask for the map settings without testing IsValid first. A refused record must
    // then look like no record, although its bytes still hold two document groups.
    EXPECT_TRUE(GlobalUiInfo(placed.data(), size).MapSettings().collectibles[WorldMapSettings::kDocuments].empty())
        << c.what << ": a refused record lists nothing";
  }
}

TEST(GlobalUiMapSettingsTest, WriterReadsItsMapLines) {
  struct Line {
    const char* text;
    bool good;
  };
  // The order matters, as all lines go into one source. A collectible needs a group opened earlier
  // by map-group, so the documents rows pass after their group line while the relics row fails. A
  // requirement is a pair: both numbers or neither, so a lone 3 is refused.
  const Line lines[] = {
      {"map-zoom 1 2 3 4 5 6 0.5 0.25 2", true},   {"map-zoom 1 2 3 4 5 6 0.5 0.25", false},
      {"map-zoom 1 2 3 4 5 6 0.5 0.25 2 9", false}, {"map-zoom 1 2 3 4 5 6 0.5 nan 2", false},
      {"map-targeting 40 80 120 0.5 1.5", true},    {"map-targeting 40 80 0.5 1.5", false},
      {"map-default-image map_harbour", true},      {"map-default-image", false},
      {"map-traits 61 62", true},                   {"map-traits 61", false},
      {"map-group documents", true},                {"map-group letters", false},
      {"map-collectible documents 10 601 0.4 0.6", true},
      {"map-collectible documents 10 601 0.4 0.6 3 4", true},
      {"map-collectible documents 10 601 0.4 0.6 3", false},
      {"map-collectible documents 70000 601 0.4 0.6", false},
      {"map-collectible relics 10 601 0.4 0.6", false},  // no relic group yet
      {"map-collectible-scope 5", true},            {"map-collectible-scope -1", false},
      {"map-special-regions 4 9", true},            {"map-special-regions 4", false},
      {"map-travel-gate 2 77", true},               {"map-travel-gate 2", false},
      {"map-scroll-sound 400", true},               {"map-scroll-sound", false},
  };
  // Declared outside the loop so that groups stay open from line to line and the rows can be
  // counted at the end.
  packer::GlobalUiInfoSource info;
  for (const Line& line : lines) {
    std::istringstream in(line.text);
    std::string keyword, problem;
    in >> keyword;
    EXPECT_EQ(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem), line.good) << line.text << ": " << problem;
  }
  ASSERT_EQ(info.mapSettings.collectibles[WorldMapSettings::kDocuments].size(), 1u);
  // Five collectible lines were read and two accepted, so refused lines must leave no row behind.
  // The second accepted one ended in 3 4, which is what marks it as required.
  EXPECT_EQ(info.mapSettings.collectibles[WorldMapSettings::kDocuments][0].size(), 2u);
  EXPECT_TRUE(info.mapSettings.collectibles[WorldMapSettings::kDocuments][0][1].required);
}

}  // namespace ui_map_settings
}  // namespace zyn::test
