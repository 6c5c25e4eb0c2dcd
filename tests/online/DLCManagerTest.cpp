#include "online/DLCManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "online/DlcContentTable.h"
#include "online/DlcSystem.h"
#include "platform/store/StoreClient.h"
#include "tools/packer/objects/ObjectSources.h"

namespace zyn {
namespace {

/// A manager made and run through its first update (the mount pass); gone after the test.
struct MountedManager : testing::Test {
  void SetUp() override {
    platform::StoreClient::Init();
    CreateDLCManager();
  }
  void TearDown() override {
    DestroyDLCManager();
    platform::StoreClient::Shutdown();
  }
  DLCManager& manager = GetDLCManager();
};

/// A pack data block of 52 bytes naming tables (0: none) and its game mode.
std::vector<uint8_t> PackBlock(uint16_t loadouts, uint16_t achievements, uint16_t outfits, int32_t mode) {
  std::vector<uint8_t> block(GlobalDLCData::kMinimumSize, 0);
  std::memcpy(&block[GlobalDLCData::kLoadoutTableOffset], &loadouts, 2);
  std::memcpy(&block[GlobalDLCData::kAchievementTableOffset], &achievements, 2);
  std::memcpy(&block[GlobalDLCData::kOutfitTableOffset], &outfits, 2);
  std::memcpy(&block[GlobalDLCData::kGameModeOffset], &mode, 4);
  return block;
}

TEST(DLCContentTest, HexMasksParseStrictlyAndPackMasksNameOnePack) {
  struct Case {
    const char* text = "";
    bool parses = false;
    uint32_t value = 0;
  };
  const Case cases[] = {{"0", true, 0},       {"", true, 0},        {"  0x20000", true, 0x20000}, {"8", true, 8},
                        {"+1f", true, 0x1f},   {"1g", false, 0},     {"0x", false, 0},             {"ffffffff", true, 0xffffffff},
                        {"100000000", false, 0}, {"-1", true, 0xffffffff}, {"3 ", false, 0}};
  for (const Case& c : cases) {
    uint32_t value = 0;
    EXPECT_EQ(DLCManager::ParseHexMask(c.text, &value), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_FALSE(DLCManager::ParseHexMask(nullptr, nullptr));
  EXPECT_EQ(DLCManager::PackIndexFromMask(0), 0);
  EXPECT_EQ(DLCManager::PackIndexFromMask(1), 1);
  EXPECT_EQ(DLCManager::PackIndexFromMask(0x80000000u), 32);
  EXPECT_EQ(DLCManager::PackIndexFromMask(3), -1);
  EXPECT_TRUE(DLCManager::IsNonZeroHexMask("0x8"));
  EXPECT_FALSE(DLCManager::IsNonZeroHexMask("0"));
  EXPECT_FALSE(DLCManager::IsNonZeroHexMask("zz"));
}

TEST(DLCContentTest, TheTableHasItsRowsInOrderAndPacksOrTheirFeatures) {
  ASSERT_EQ(DLCContentRows().size(), kDlcContentRowCount);
  EXPECT_EQ(GetPackFeatures(1), 0x1Fu | 0x70000u | 0x700000u);
  EXPECT_EQ(GetPackFeatures(2), 0x7C00u | 0x700000u | 0x10000000u);
  EXPECT_EQ(GetPackFeatures(3), 0x7u);
  EXPECT_EQ(GetPackFeatures(9), 0u);
  const uint32_t archivePacks[] = {4, 5, 8, 7, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(DLCContentRows()[23 + i].packId, archivePacks[i]);
  for (size_t i = 0; i < kDlcContentRowCount; ++i) EXPECT_EQ(DLCContentRows()[i].storeAppId, 900001u + i);
}

TEST(DLCContentTest, MountOrderIsAscendingKeysAndEqualKeysKeepTableOrder) {
  const DLCContentEntry* rows[kDlcContentRowCount];
  size_t count = 0;
  for (const DLCContentEntry& row : DLCContentRows()) rows[count++] = &row;
  SortByMountOrder(rows, count);
  for (size_t i = 1; i < count; ++i) {
    ASSERT_LE(rows[i - 1]->mountOrderKey, rows[i]->mountOrderKey);
    if (rows[i - 1]->mountOrderKey == rows[i]->mountOrderKey) {
      EXPECT_LT(rows[i - 1], rows[i]) << "table order";
    }
  }
  const DLCContentEntry* archives[] = {&DLCContentRows()[23], &DLCContentRows()[25]};  // packs 4 and 8
  SortByMountOrder(archives, 2);
  EXPECT_EQ(archives[0]->packId, 8u) << "key 3000 before 4000";
}

TEST_F(MountedManager, WithoutArchivesThePassMountsTheFeaturePacksAndReloadsAtOnce) {
  int reloads = 0;
  static int* counter = nullptr;
  counter = &reloads;
  const DLCManager::ContentDataReload previous = manager.SetContentDataReload([] { ++*counter; });
  EXPECT_FALSE(manager.IsContentAvailable("1", "0")) << "before the first update nothing is mounted";
  platform::StoreClient::QueueContentInstalled(900001);
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(manager.GetMountedMask(), 0u) << "a notification before the first pass is ignored";
  manager.Update();
  EXPECT_EQ(manager.GetMountedMask(), 0x7u);
  EXPECT_EQ(reloads, 1) << "no archive: the tables reload at once";
  manager.Update();
  EXPECT_EQ(reloads, 1);
  platform::StoreClient::QueueContentInstalled(900021);
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(manager.GetMountedMask(), 0x7u) << "an already mounted row changes nothing";
  manager.SetContentDataReload(previous);
}

TEST_F(MountedManager, AvailabilityFollowsPackTextsFeaturesAndTheMountedPacks) {
  manager.Update();
  struct Case {
    const char* pack = nullptr;
    const char* features = nullptr;
    bool available = false;
    const char* why = "";
  };
  const Case cases[] = {
      {"0", "0", true, "no pack, no features"},
      {"", "", true, "two empty texts"},
      {"3", "0", false, "two packs"},
      {"8", "0", false, "pack 4 is not mounted"},
      {"1", "20000", true, "pack 1 brings feature 0x20000"},
      {"4", "20000", false, "pack 3's features are 0x7"},
      {"4", "2", true, "pack 3 with one of its features"},
      {"1g", "0", false, "a trailing character"},
      {"0", nullptr, false, "no feature text"},
      {nullptr, "0", false, "no pack text"},
      {"0", "1", false, "features without a pack"},
  };
  for (const Case& c : cases) EXPECT_EQ(manager.IsContentAvailable(c.pack, c.features), c.available) << c.why;
  EXPECT_TRUE(manager.IsContentAvailable(nullptr, 0u)) << "a record without a pack text is the game's own";
  EXPECT_TRUE(manager.IsContentAvailable("2", 0x400u));
}

TEST_F(MountedManager, TheHighestPackNamingATableWinsAndShortBlocksAreLeftOut) {
  const std::vector<uint8_t> four = PackBlock(0, 401, 0, GlobalDLCData::kEveryMode);
  const std::vector<uint8_t> six = PackBlock(0, 601, 0, 2);
  const std::vector<uint8_t> sixAgain = PackBlock(0, 602, 0, 2);
  manager.AddPackData(6, six.data(), static_cast<uint32_t>(six.size()));
  manager.AddPackData(4, four.data(), static_cast<uint32_t>(four.size()));
  manager.AddPackData(6, sixAgain.data(), static_cast<uint32_t>(sixAgain.size()));
  manager.AddPackData(7, four.data(), GlobalDLCData::kMinimumSize - 1);
  EXPECT_EQ(manager.GetPacks().size(), 3u) << "the 51-byte block is ignored";
  EXPECT_EQ(manager.GetTableObject(kContentDataProgression), 601u) << "pack 6 over 4; the first of equal packs stays";
  EXPECT_EQ(manager.GetTableObject(kContentDataOutfits), 0u) << "no pack names one and the list has no default";
  EXPECT_EQ(manager.GetTableObject(3), 0u);
  manager.ClearPacks();  // the blocks go with this test
}

TEST_F(MountedManager, PacksForAModeLeaveOutThoseOfOtherModes) {
  manager.Update();
  const std::vector<uint8_t> every = PackBlock(0, 0, 0, GlobalDLCData::kEveryMode);
  const std::vector<uint8_t> modeTwo = PackBlock(0, 0, 0, 2);
  manager.AddPackData(1, every.data(), static_cast<uint32_t>(every.size()));
  manager.AddPackData(2, modeTwo.data(), static_cast<uint32_t>(modeTwo.size()));
  EXPECT_EQ(manager.GetAvailablePacksForMode(2), 0x7u);
  EXPECT_EQ(manager.GetAvailablePacksForMode(5), 0x5u) << "pack 2's data is for mode 2 only";
  manager.ClearPacks();
}

TEST_F(MountedManager, APackedContentRecordNamesItsTablesAndMode) {
  packer::ObjectContents object;
  std::string error;
  ASSERT_TRUE(packer::ParseObjectSource("id 114\nrecord dlc-data\ntables 63 8 121\nmode 2\n", "pack", &object, &error))
      << error;
  ASSERT_EQ(object.record.size(), GlobalDLCData::kMinimumSize);
  manager.Update();
  manager.AddPackData(4, object.record.data(), static_cast<uint32_t>(object.record.size()));
  EXPECT_EQ(manager.GetTableObject(kContentDataMultiplayerLoadout), 63u);
  EXPECT_EQ(manager.GetTableObject(kContentDataProgression), 8u);
  EXPECT_EQ(manager.GetTableObject(kContentDataOutfits), 121u);
  EXPECT_EQ(manager.GetAvailablePacksForMode(2), 0x7u) << "pack 4 is not mounted";
  manager.ClearPacks();
  for (const char* bad : {"tables 63 8\n", "tables 70000 0 0\n", "mode -1\n", "colour 3\n"}) {
    packer::ObjectContents broken;
    EXPECT_FALSE(packer::ParseObjectSource(std::string("id 114\nrecord dlc-data\n") + bad, "pack", &broken, &error)) << bad;
  }
}

TEST_F(MountedManager, TheStorePageIsTheRunningGames) {
  manager.GetSystem()->OpenStorePage();
  EXPECT_STREQ(platform::StoreClient::GetLastOverlayDialog(), "store");
  EXPECT_EQ(platform::StoreClient::GetLastOverlayUser(), platform::StoreClient::GetAppId());
  EXPECT_STREQ(DLCSystemW32::GetPackName(4), "PACK4");
}

}  // namespace
}  // namespace zyn
