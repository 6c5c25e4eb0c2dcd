// Long random sequences of allocations, frees and partial compactions: every live entry
// keeps its bytes, the free list stays whole, and an index that follows the move
// notifications always points at the right entries.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/random/Random.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/save/SavedStateCheck.h"

namespace {

using namespace zyn;

// Tracks instance records by id at their record offsets, as the instance system would.
class OffsetIndex : public InstanceRecordIndex {
 public:
  std::map<uint32_t, uint32_t> offsets;  // instance id -> record offset
  void OnInstanceRecordFreed(uint32_t id) override { offsets.erase(id); }
  void OnEntriesMoved(uint32_t begin, uint32_t end, uint32_t delta) override {
    for (auto& [id, offset] : offsets) {
      if (offset >= begin && offset < end) offset -= delta;
    }
  }
};

TEST(SavedStateChurnTest, EntriesKeepTheirBytesThroughFreesCompactionsAndEvictions) {
  auto record = std::make_unique<SavedState>();
  record->Reset();
  OffsetIndex index;
  record->SetInstanceRecordIndex(&index);
  StoreSaveU16(record->Alloc(kSaveEntryGameInfo, kSaveGameInfoSize), kGameInfoVersion, kSaveGameInfoVersion);

  Random random;
  struct Live {
    uint32_t bytes;
    bool evictable;
  };
  std::map<uint32_t, Live> live;  // instance id -> entry (every word after the head holds the id)
  uint32_t nextId = 1;
  uint64_t keptBytes = 0;  // bytes of entries that cannot be evicted
  uint32_t evictions = 0;
  auto forget = [&](std::map<uint32_t, Live>::iterator it) {
    if (!it->second.evictable) keptBytes -= it->second.bytes;
    return live.erase(it);
  };
  for (int step = 0; step < 20000; ++step) {
    uint32_t action = random.Next() % 10;
    // Evictions must always find enough room, else running out is fatal.
    if (keptBytes > 1100000) action = 8;
    if (action < 6) {
      const uint32_t bytes = 64 + (random.Next() % 64) * 4 + (action == 0 ? 60000 : 0);
      uint8_t* entry = record->Alloc(kSaveEntryMovedInstance, bytes);  // may compact and evict
      const uint32_t id = nextId++;
      const bool evictable = random.Next() % 2 == 0;
      StoreSaveU32(entry, 16, id);
      entry[32] = evictable ? 1 : 0;
      for (uint32_t offset = 60; offset < bytes; offset += 4) StoreSaveU32(entry, offset, id);
      // Evictions freed records: forget what the index forgot.
      for (auto it = live.begin(); it != live.end();) {
        if (index.offsets.count(it->first) != 0) {
          ++it;
        } else {
          ASSERT_TRUE(it->second.evictable);
          ++evictions;
          it = forget(it);
        }
      }
      live[id] = {GetSaveEntryBytes(entry), evictable};
      if (!evictable) keptBytes += GetSaveEntryBytes(entry);
      index.offsets[id] = record->OffsetOf(entry);
    } else if (action < 9 && !live.empty()) {
      auto it = live.begin();
      std::advance(it, random.Next() % live.size());
      if (keptBytes > 1100000) {
        while (it->second.evictable) it = std::next(it) == live.end() ? live.begin() : std::next(it);
      }
      record->Free(record->EntryAt(index.offsets.at(it->first)));
      forget(it);
    } else {
      for (uint32_t i = random.Next() % 4; i > 0 && record->CompactStep(); --i) {
      }
    }
    ASSERT_EQ(index.offsets.size(), live.size()) << "step " << step;
  }
  EXPECT_GT(evictions, 0u);
  for (const auto& [id, entryInfo] : live) {
    const uint32_t bytes = entryInfo.bytes;
    const uint8_t* entry = record->EntryAt(index.offsets.at(id));
    ASSERT_EQ(GetSaveEntryType(entry), kSaveEntryMovedInstance);
    ASSERT_EQ(GetSaveEntryBytes(entry), bytes);
    ASSERT_EQ(LoadSaveU32(entry, 16), id);
    for (uint32_t offset = 60; offset < bytes; offset += 4) ASSERT_EQ(LoadSaveU32(entry, offset), id);
  }
  EXPECT_EQ(CheckStoredRecord(reinterpret_cast<const uint8_t*>(&record->stored), kSavedStateStoredSize),
            SavedStateCheck::Ok);
  record->Compact(0);
  EXPECT_EQ(record->stored.firstFree, 0u);
  EXPECT_EQ(CheckStoredRecord(reinterpret_cast<const uint8_t*>(&record->stored), kSavedStateStoredSize),
            SavedStateCheck::Ok);
}

}  // namespace
