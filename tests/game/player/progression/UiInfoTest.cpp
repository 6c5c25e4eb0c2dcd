// The collectible catalogue queries over a global UI information record built in a low block.
#include "game/player/progression/UiInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/file/LocalizedText.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace ui_info_test {

using zyn::UiInfo;

// The record: kind 0 single-player has two categories (2 and 3 items), kind 2 single-player
// one category (1 item), kind 0 multiplayer one category (1 item); keyed list 0 has two
// entries of key 5 and keyed list 3 one of key 9.
struct Catalogue {
  // Has to come first: Put counts its offsets from the start of the struct, and the table heads
  // lie in these bytes. The arrays after it are part of the same record, since View passes the
  // size of the whole struct.
  uint8_t head[zyn::kUiInfoRecordSize] = {};
  zyn::UiCategory spKind0[2] = {};
  zyn::UiCategory spKind2[1] = {};
  zyn::UiCategory mpKind0[1] = {};
  zyn::UiCollectible items[7] = {};
  // Entries of the two keyed lists differ in size and layout: list 0 has 20 bytes with the key at
  // 4, a pointer at 12 and the value at 16; list 3 has 24 bytes with the key at 8 and the value at
  // 20.
  uint8_t keyed0[2][20] = {};
  uint8_t keyed3[1][24] = {};
  char names[7][8] = {"a", "b", "c", "d", "e", "f", "g"};

  template <class T>
  void Put(uint32_t offset, T value) {
    std::memcpy(reinterpret_cast<uint8_t*>(this) + offset, &value, sizeof value);
  }
  // The record stores 32-bit addresses, so the catalogue has to lie in the low 4 GiB.
  uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }
  void Table(uint32_t offset, const void* entries, uint32_t count) {
    Put(offset, Address(entries));
    Put(offset + 4, count);
  }

  Catalogue() {
    for (uint32_t i = 0; i < 7; ++i) items[i].name = names[i];
    // The categories split the seven items into runs without gaps: 0-1, 2-4, 5 and 6. The first
    // number is the text id of the name, which is why category 1 of kind 0 is named by text 101.
    spKind0[0] = {100, 1, {}, &items[0], 2};
    spKind0[1] = {101, 2, {}, &items[2], 3};
    spKind2[0] = {102, 3, {}, &items[5], 1};
    mpKind0[0] = {103, 4, {}, &items[6], 1};
    Table(zyn::kUiInfoKind0, spKind0, 2);
    Table(zyn::kUiInfoKind2, spKind2, 1);
    Table(zyn::kUiInfoKind0 + zyn::kUiInfoSetStride, mpKind0, 1);
    // Both entries get key 5 but different values, 10 and 11, and different names, so a lookup
    // shows which of them it took.
    for (uint32_t e = 0; e < 2; ++e) {
      std::memcpy(&keyed0[e][4], &kKey5, 4);
      const int32_t value = 10 + static_cast<int32_t>(e);
      std::memcpy(&keyed0[e][16], &value, 4);
      const uint32_t pointer = Address(names[e]);
      std::memcpy(&keyed0[e][12], &pointer, 4);
    }
    const int32_t key9 = 9, value = 77;
    std::memcpy(&keyed3[0][8], &key9, 4);
    std::memcpy(&keyed3[0][20], &value, 4);
    Table(zyn::kUiInfoKeyed0, keyed0, 2);
    Table(zyn::kUiInfoKeyed0 + 3 * zyn::kUiInfoKeyedStride, keyed3, 1);
  }
  static constexpr int32_t kKey5 = 5;
  // The view reads the catalogue in place, so a test can alter a field afterwards and the same
  // view sees it.
  UiInfo View() { return UiInfo(this, sizeof *this); }
};

class Online final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return offline; }
  bool IsHost() override { return false; }
  bool offline = true;
};

class UiInfoTest : public testing::Test {
 protected:
  std::unique_ptr<Catalogue> catalogue = std::make_unique<Catalogue>();
  Online session;
  zyn::ScopedService<zyn::PlayerNetwork> useSession{zyn::PlayerNetworkSlot(), session};
};

TEST_F(UiInfoTest, CategoriesItemsAndFlatIndexes) {
  const UiInfo info = catalogue->View();
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.GetCategoryCount(0, UiInfo::kSinglePlayer), 2u);
  EXPECT_EQ(info.GetCategoryItemCount(0, 1, UiInfo::kSinglePlayer), 3u);
  // The category comes before the kind in this call. Category 2 is one past the two of kind 0;
  // read the other way round, kind 2 would have a category 0.
  EXPECT_EQ(info.GetCategory(-1, 0, UiInfo::kSinglePlayer), nullptr);
  EXPECT_EQ(info.GetCategory(2, 0, UiInfo::kSinglePlayer), nullptr);
  EXPECT_EQ(info.GetCategoryWord(1, UiInfo::kSinglePlayer), &catalogue->spKind0[1].word);
  EXPECT_EQ(info.GetTotalItemCount(0, UiInfo::kSinglePlayer), 5u);
  EXPECT_EQ(info.GetItem(0, 0, 1, UiInfo::kSinglePlayer), &catalogue->items[1]);
  EXPECT_EQ(info.GetItem(0, 0, 2, UiInfo::kSinglePlayer), nullptr) << "at the category's count";
  EXPECT_EQ(info.GetItemByFlatIndex(0, 3, UiInfo::kSinglePlayer), &catalogue->items[3]) << "second category, 3 - 2";
  EXPECT_EQ(info.GetItemByFlatIndex(0, 5, UiInfo::kSinglePlayer), nullptr) << "a flat index at the total";
  EXPECT_EQ(info.GetCategoryCount(0, 3), 0u) << "no such set";
  EXPECT_EQ(info.GetCategoryCount(3, 0), 0u) << "no such kind";

  // The set is looked up on each call, so the same view switches from the 2 + 3 single-player
  // items to the one multiplayer item.
  EXPECT_EQ(info.GetTotalItemCount(0, UiInfo::kCurrentSet), 5u) << "selector 2 offline: single player";
  session.offline = false;
  EXPECT_EQ(info.GetTotalItemCount(0, UiInfo::kCurrentSet), 1u) << "online: multiplayer";
  EXPECT_EQ(UiInfo().GetTotalItemCount(0, UiInfo::kSinglePlayer), 0u) << "no record";
}

TEST_F(UiInfoTest, ItemsAreFoundByTheirNamePointerAndKeyedListsByTheLastKey) {
  const UiInfo info = catalogue->View();
  // The sixth name is in kind 2, so the search has to go on past kind 0.
  EXPECT_EQ(info.FindItem(catalogue->names[5], UiInfo::kSinglePlayer), &catalogue->items[5]) << "kind 2";
  EXPECT_EQ(info.FindCategoryIndexOfItem(catalogue->names[3], UiInfo::kSinglePlayer), 1);
  EXPECT_EQ(info.FindCategoryOfItem(catalogue->names[3], UiInfo::kSinglePlayer), &catalogue->spKind0[1]);
  const char other[8] = "d";
  EXPECT_EQ(info.FindItem(other, UiInfo::kSinglePlayer), nullptr) << "equal text, another pointer";
  EXPECT_EQ(info.FindCategoryIndexOfItem(other, UiInfo::kSinglePlayer), -1);
  EXPECT_EQ(info.FindItem(nullptr, UiInfo::kSinglePlayer), nullptr);

  EXPECT_EQ(info.FindKeyedValue(0, 5, UiInfo::kSinglePlayer), 11) << "the last entry with the key";
  EXPECT_EQ(info.FindKeyed(0, 5, UiInfo::kSinglePlayer), catalogue->names[1]);
  EXPECT_EQ(info.FindKeyedValue(3, 9, UiInfo::kSinglePlayer), 77);
  EXPECT_EQ(info.FindKeyedValue(0, -1, UiInfo::kSinglePlayer), 0);
  EXPECT_EQ(info.FindKeyed(1, 5, UiInfo::kSinglePlayer), nullptr);
}

TEST_F(UiInfoTest, CategoryNamesAndRegionNamesComeFromTheTextsAndTheRegions) {
  const UiInfo info = catalogue->View();
  EXPECT_STREQ(info.GetCategoryName(0, 1, UiInfo::kSinglePlayer), zyn::GetLocalizedString(101));
  EXPECT_STREQ(info.GetCategoryName(0, 2, UiInfo::kSinglePlayer), "") << "no such category";
  EXPECT_STREQ(UiInfo().GetCategoryName(0, 0, UiInfo::kSinglePlayer), "") << "no record";

  zyn::RegionDataRecord region = {};
  region.key = 0x4444;
  region.nameTextId = 55;
  // Ties the chain together: the category's first item names the region key, and the region names
  // text 55.
  catalogue->items[2].region = region.key;
  zyn::RegionManager::Create();
  EXPECT_STREQ(info.GetCategoryRegionName(0, 1, UiInfo::kSinglePlayer), "") << "no regions";
  zyn::RegionManager::GetInstance().InitFromGameFlow(&region, 1);
  EXPECT_STREQ(info.GetCategoryRegionName(0, 1, UiInfo::kSinglePlayer), zyn::GetLocalizedString(55))
      << "the region of the category's first collectible";
  // The item pointer is still set, so the count has to be checked before the first item is read.
  catalogue->spKind0[1].itemCount = 0;
  EXPECT_STREQ(info.GetCategoryRegionName(0, 1, UiInfo::kSinglePlayer), "") << "a category without collectibles";
  // The manager is global and the region above is a local, so the manager is emptied before the
  // local goes.
  zyn::RegionManager::Create();
}

TEST_F(UiInfoTest, TablesOutsideTheRecordAreRefused) {
  catalogue->spKind0[1].itemCount = 1000;
  EXPECT_FALSE(catalogue->View().IsValid()) << "items past the record";
  // Put back so that the next refusal comes from the negative count alone.
  catalogue->spKind0[1].itemCount = 3;
  catalogue->Put(zyn::kUiInfoKind1 + 4, -1);
  EXPECT_FALSE(catalogue->View().IsValid()) << "a negative count";
  catalogue->Put(zyn::kUiInfoKind1 + 4, 0);
  catalogue->Put(zyn::kUiInfoKeyed0 + 4, 400u);
  EXPECT_FALSE(catalogue->View().IsValid()) << "a keyed list past the record";
  EXPECT_FALSE(UiInfo(catalogue.get(), zyn::kUiInfoRecordSize - 1).IsValid()) << "too short";
}

}  // namespace ui_info_test
