// The collectible catalogue in the global UI information: what the packer's "collectible"
// lines write the game's catalogue view (UiInfo) reads, set by set and record by record, and
// the lines are checked.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/player/progression/UiInfo.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace ui_collectibles {

// Feeds the lines in order into one source, because a collectible line depends on the set line
// before it. The reader takes the keyword apart from the rest of the stream.
packer::GlobalUiInfoSource Read(const std::vector<std::string>& lines) {
  packer::GlobalUiInfoSource info;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string keyword, problem;
    in >> keyword;
    EXPECT_TRUE(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem)) << line << ": " << problem;
  }
  return info;
}

TEST(GlobalUiCollectiblesTest, TheCatalogueReadsTheSetsAndRecordsThePackerWrote) {
  const packer::GlobalUiInfoSource info = Read({
      "collectible-set single relic 1910",
      "collectible single relic 7 1911 1912 1913 55 0x51",
      "collectible single relic 8 1914 1912 0 0 0",
      "collectible-set multi relic 1930",
      "collectible multi relic 31 1 2 0 0 0",
  });
  // The catalogue is given the address and size of the placed bytes, so they must outlive it.
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(info));
  const UiInfo catalogue(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(catalogue.IsValid());
  // The multiplayer set is not counted here; the two modes keep separate tables.
  EXPECT_EQ(catalogue.GetCategoryCount(0, UiInfo::kSinglePlayer), 1u);
  EXPECT_EQ(catalogue.GetCategoryItemCount(0, 0, UiInfo::kSinglePlayer), 2u);
  EXPECT_EQ(catalogue.GetCategory(0, 0, UiInfo::kSinglePlayer)->nameId, 1910);
  int32_t set = -1;
  // The lookup returns the record and writes the index of its set through the last argument.
  const UiCollectible* tideCoin = catalogue.FindItemById(7, UiInfo::kSinglePlayer, &set);
  ASSERT_NE(tideCoin, nullptr);
  EXPECT_EQ(set, 0);
  EXPECT_EQ(tideCoin->kind, 0);
  // After the id 7, the line's numbers land in order: name 1911, description 1912, extra text
  // 1913, sound 55, region 0x51.
  EXPECT_EQ(tideCoin->nameId, 1911);
  EXPECT_EQ(tideCoin->descriptionId, 1912);
  EXPECT_EQ(tideCoin->extraInfoId, 1913);
  EXPECT_EQ(tideCoin->soundId, 55u);
  EXPECT_EQ(tideCoin->region, 0x51u);
  EXPECT_EQ(catalogue.GetItem(0, 0, 1, UiInfo::kSinglePlayer)->Id(), 8u);
  EXPECT_EQ(catalogue.FindItemById(31, UiInfo::kSinglePlayer, &set), nullptr) << "the multiplayer table's";
  EXPECT_NE(catalogue.FindItemById(31, UiInfo::kMultiplayer, &set), nullptr);
  EXPECT_EQ(catalogue.FindItemById(0, UiInfo::kSinglePlayer, &set), nullptr) << "id 0 names none";
  // A miss writes -1 over the index that the multiplayer hit before it left there.
  EXPECT_EQ(set, -1);
}

TEST(GlobalUiCollectiblesTest, WriterChecksItsCollectibleLines) {
  struct Line {
    const char* text;
    bool good;
  };
  // The lines share one source, so their order matters: the first is refused for want of a set,
  // and the same text passes once the second line has made one. The 70000 is more than 16 bits can
  // hold. The others fail on an unknown mode or kind, or on too few or too many values.
  const Line lines[] = {
      {"collectible single relic 7 1 2 0 0 0", false},  // before its set
      {"collectible-set single relic 1910", true},
      {"collectible-set both relic 1910", false},
      {"collectible-set single coin 1910", false},
      {"collectible-set single relic", false},
      {"collectible single relic 7 1 2 0 0 0", true},
      {"collectible single relic 0 1 2 0 0 0", false},  // id 0 names none
      {"collectible single relic 7 70000 2 0 0 0", false},
      {"collectible single relic 7 1 2 0 0", false},
      {"collectible single relic 7 1 2 0 0 0 9", false},
      {"collectible multi relic 7 1 2 0 0 0", false},  // no multiplayer relic set
  };
  packer::GlobalUiInfoSource info;
  for (const Line& line : lines) {
    std::istringstream in(line.text);
    std::string keyword, problem;
    in >> keyword;
    EXPECT_EQ(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem), line.good) << line.text << ": " << problem;
  }
  // One good set line and one good item line went in, so counts of 1 show that the refused lines
  // left nothing behind.
  ASSERT_EQ(info.collectibles.sets[0][0].size(), 1u);
  EXPECT_EQ(info.collectibles.sets[0][0][0].items.size(), 1u);
}

}  // namespace ui_collectibles
}  // namespace zyn::test
