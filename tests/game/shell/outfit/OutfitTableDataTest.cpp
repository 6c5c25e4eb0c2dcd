// Outfit tables written by the packer's "record outfits" lines and read back in place: every
// object, index, variant and alternate where the look-up finds it, the game's own table, lines
// the packer refuses, and a content change that lets the manager's table go.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/shell/data/ProgressionIndex.h"
#include "game/shell/outfit/OutfitManager.h"
#include "game/shell/outfit/OutfitTable.h"
#include "online/DLCManager.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn::test {
namespace {

// Parses source text into the record bytes and the list of pointers in them, ready to be placed. A
// constructor can't hold a fatal assertion, so a failed parse is noted here and the tests must
// check parsed before they use the layout.
struct PackedTable {
  explicit PackedTable(const std::string& text) {
    packer::ObjectContents object;
    std::string error;
    parsed = packer::ParseObjectSource(text, "outfits", &object, &error);
    EXPECT_TRUE(parsed) << error;
    layout.bytes = object.record;
    layout.pointers = object.recordPointers;
  }
  bool parsed = false;
  packer::ByteLayout layout;
};

TEST(OutfitTableDataTest, WrittenTableFindsEveryObjectIndexAndVariant) {
  const PackedTable packed(
      "id 121\nrecord outfits\noutfit 12 0 501 502/503\noutfit 12 1 504\noutfit 30 0 505/506\n");
  ASSERT_TRUE(packed.parsed);
  // The table reads these bytes in place, so the placed layout must outlive it; declaring it first
  // sees to that.
  const ::test::LowPlacedLayout placed(packed.layout);
  const OutfitTable table(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(table.IsValid());
  struct Case {
    uint32_t object;
    int32_t index, variant;
    uint16_t outfit, alternate;  // outfit 0: none found
  };
  const Case cases[] = {
      {12, 0, 0, 501, 0}, {12, 0, 1, 502, 503}, {12, 0, 2, 501, 0}, {12, 0, -1, 501, 0},
      {12, 1, 0, 504, 0}, {12, 2, 0, 0, 0},     {30, 0, 0, 505, 506}, {31, 0, 0, 0, 0},
  };
  // Object 12 has two variants at index 0, so variant 2 falls back to 501 as -1 does. Its index 2
  // and the whole object 31 are missing and give nothing.
  for (const Case& c : cases) {
    const OutfitVariant* found = table.Find(c.object, c.index, c.variant);
    SCOPED_TRACE(::testing::Message() << c.object << " " << c.index << " " << c.variant);
    if (c.outfit == 0) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->outfitObject, c.outfit);
    EXPECT_EQ(found->alternateObject, c.alternate);
  }
}

TEST(OutfitTableDataTest, AnEmptyTableIsValidAndFindsNothing) {
  const PackedTable packed("id 121\nrecord outfits\n");
  ASSERT_TRUE(packed.parsed);
  const ::test::LowPlacedLayout placed(packed.layout);
  const OutfitTable table(placed.data(), static_cast<uint32_t>(placed.size()));
  // A refused table would find nothing either, so validity is checked separately: no entries is a
  // proper table.
  EXPECT_TRUE(table.IsValid());
  EXPECT_EQ(table.Find(12, 0, 0), nullptr);
}

TEST(OutfitTableDataTest, TheGamesOutfitDataGivesThePlayerHerOutfit) {
  // Reads the source text of the real data, so the 122 expected below has to follow when object
  // 12's first variant at index 0 changes in that file.
  std::ifstream file(std::string(VALLORN_SOURCE_DATA_PATH) + "/objects/globaloutfits.object.txt");
  ASSERT_TRUE(file.good());
  std::ostringstream text;
  text << file.rdbuf();
  const PackedTable packed(text.str());
  ASSERT_TRUE(packed.parsed);
  const ::test::LowPlacedLayout placed(packed.layout);
  const OutfitTable table(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(table.IsValid());
  const OutfitVariant* hunter = table.Find(12, 0, 0);
  ASSERT_NE(hunter, nullptr);
  EXPECT_EQ(hunter->outfitObject, 122);
}

TEST(OutfitTableDataTest, MalformedOutfitLinesAreRefused) {
  const char* const bad[] = {
      "outfit 12 1 501\n",                         // index 1 before index 0
      "outfit 12 0 501\noutfit 12 0 502\n",        // index 0 twice
      "outfit 12 0 501\noutfit 30 0 502\noutfit 12 1 503\n",  // an object's lines apart
      "outfit 12 0\n",                             // no variant
      "outfit 0 0 501\n",                          // no object
      "outfit 12 0 0\n",                           // no outfit object
      "outfit 12 0 501/\n",                        // an empty alternate
      "outfit 12 0 70000\n",                       // past 16 bits
      "outfit 12 -1 501\n",                        // a negative index
      "outfits 12 0 501\n",                        // unknown statement
  };
  for (const char* line : bad) {
    packer::ObjectContents object;
    std::string error;
    // The header is the one the empty table parses with, so a refusal can come only from the line
    // added to it.
    EXPECT_FALSE(packer::ParseObjectSource(std::string("id 121\nrecord outfits\n") + line, "outfits", &object, &error))
        << line;
    // A refusal without a message would leave whoever edits the data with no hint, so the text is
    // required as well.
    EXPECT_FALSE(error.empty()) << line;
  }
}

// The reload hook is a plain function without a context argument, so its count has to be a global.
// The test sets it to 0 before use.
int g_reloads = 0;
void CountReload() { ++g_reloads; }

TEST(OutfitTableDataTest, AMountPassEndsWithTheInstalledReloadAndAContentChangeDropsTheTable) {
  DLCManager& content = GetDLCManager();
  // The content manager is shared by the whole program, so the earlier hook is kept and put back
  // before the second half of the test.
  const DLCManager::ContentDataReload previous = content.SetContentDataReload(&CountReload);
  g_reloads = 0;
  content.FinishMountPass();
  EXPECT_EQ(g_reloads, 1);
  content.SetContentDataReload(previous);

  const PackedTable packed("id 121\nrecord outfits\noutfit 12 0 501\n");
  ASSERT_TRUE(packed.parsed);
  const ::test::LowPlacedLayout placed(packed.layout);
  OutfitManager outfits;
  outfits.SetTable(OutfitTable(placed.data(), static_cast<uint32_t>(placed.size())));
  // Shows that the look-up works first; otherwise the null after the unload would prove nothing.
  ASSERT_NE(outfits.FindOutfit(12, 0, 0), nullptr);
  outfits.UnloadContentData();
  EXPECT_EQ(outfits.FindOutfit(12, 0, 0), nullptr);
  EXPECT_EQ(outfits.GetData(), nullptr);
  EXPECT_EQ(GetProgressionData().object, nullptr);
}

}  // namespace
}  // namespace zyn::test
