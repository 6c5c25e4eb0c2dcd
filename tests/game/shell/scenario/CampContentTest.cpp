/*
 * Checks what a camp entry takes from its table record, and when a camp tied to a content pack
 * counts as available. The second test creates, updates and destroys the global content manager,
 * because availability depends on the mounted packs as well as on the record.
 */
#include "game/shell/scenario/CampContent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "online/DLCManager.h"

namespace zyn {
namespace {

// A camp table as the game-flow data holds it: records of 88 bytes, names resolved.
std::unique_ptr<CampRecord[]> MakeCampTable() {
  // Static, because the record keeps a pointer to the name and outlives this function.
  static const char kPackName[] = "4";
  auto table = std::make_unique<CampRecord[]>(2);
  std::memset(table.get(), 0, sizeof(CampRecord) * 2);
  table[0].campId = 0x1111;
  table[0].mapX = 12.5f;
  table[0].mapY = -3.0f;
  table[0].initialState = 2;
  table[0].contentName = nullptr;
  table[1].campId = 0x2222;
  table[1].initialState = 1;
  table[1].contentName = kPackName;
  table[1].contentFlag = 4;
  return table;
}

TEST(BaseCampEntryTest, InitTakesRecordWordsAndClearZeroesThem) {
  auto table = MakeCampTable();
  BaseCampEntry entry;
  entry.Init(&table[0], 0);
  EXPECT_EQ(entry.campId, 0x1111u);
  // The entry points into the table, so the table must outlive it.
  EXPECT_EQ(entry.campRecord, &table[0]);
  EXPECT_EQ(entry.index, 0);
  EXPECT_TRUE(entry.IsStateTwo());
  float x = 0, y = 0;
  entry.GetMapPosition(&x, &y);
  EXPECT_EQ(x, 12.5f);
  EXPECT_EQ(y, -3.0f);

  entry.Init(&table[1], 1);
  EXPECT_FALSE(entry.IsStateTwo());
  EXPECT_EQ(entry.index, 1);

  entry.Clear();
  EXPECT_EQ(entry.campId, 0u);
  EXPECT_EQ(entry.campRecord, nullptr);
  EXPECT_EQ(entry.state, 0);
  EXPECT_EQ(entry.index, 0);
}

TEST(BaseCampEntryTest, ContentCampListedOnlyOnceItsPackIsMounted) {
  auto table = MakeCampTable();
  BaseCampEntry own, packed;
  own.Init(&table[0], 0);
  packed.Init(&table[1], 1);

  EXPECT_TRUE(IsCampContentAvailable(own));
  // Asked before the manager exists; the answer must simply be no.
  EXPECT_FALSE(IsCampContentAvailable(packed));
  CreateDLCManager();
  GetDLCManager().Update();  // the mount pass: the feature packs 1 to 3
  EXPECT_TRUE(IsCampContentAvailable(packed));
  // Removes the global manager so that later tests start without one.
  DestroyDLCManager();
}

}  // namespace
}  // namespace zyn
