// The level's adaptation table read in place: entries by index, none past the count, none in
// an empty table or without one, and the least adaptation manager answering from the table
// it was set up with.

#include "game/net/rules/AdaptationTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Ptr32.h"
#include "game/net/rules/GameRulesManager.h"

namespace zyn {
namespace {

/// Three entries whose first byte is their index.
struct ThreeEntries {
  ThreeEntries() {
    for (uint32_t i = 0; i < 3; ++i) bytes[i * AdaptationTable::kEntryBytes] = static_cast<uint8_t>(i);
    table.count = 3;
    table.entries = Ptr32<const uint8_t>(bytes.data()).Word();
  }
  std::vector<uint8_t> bytes = std::vector<uint8_t>(3 * AdaptationTable::kEntryBytes);
  AdaptationTable table;
};

TEST(AdaptationTableTest, EntriesAreFoundByIndexBelowTheCountOnly) {
  ThreeEntries three;
  struct Case {
    uint8_t index;
    int first;  ///< -1: none
  } cases[] = {{0, 0}, {2, 2}, {3, -1}, {255, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.index));
    const uint8_t* entry = FindAdaptationEntry(&three.table, c.index);
    if (c.first < 0) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry[0], c.first);
    }
  }
  const AdaptationTable empty;
  EXPECT_EQ(FindAdaptationEntry(&empty, 0), nullptr);
  EXPECT_EQ(FindAdaptationEntry(nullptr, 0), nullptr);
}

TEST(AdaptationTableTest, TheAdaptationManagerAnswersFromTheTableItWasSetUpWith) {
  MultiplayerAdaptationManager& manager = MultiplayerAdaptationManager::GetInstance();
  manager.SetupTable(nullptr);
  EXPECT_EQ(manager.GetAdaptation(0), nullptr) << "no table";
  ThreeEntries three;
  manager.SetupTable(&three.table);
  EXPECT_EQ(manager.GetAdaptation(1), three.bytes.data() + AdaptationTable::kEntryBytes);
  EXPECT_EQ(manager.GetAdaptation(3), nullptr);
  manager.SetupTable(nullptr);
  EXPECT_EQ(manager.GetAdaptation(1), nullptr);
}

}  // namespace
}  // namespace zyn
