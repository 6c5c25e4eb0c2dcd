// The sense memory's index of entries by instance handle, against a plain map of the same
// operations: growth, moves and the backward shifts of erasing from crowded probe runs.
#include "game/npc/senses/SenseEntryIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

namespace {

using Key = std::pair<uint32_t, uint32_t>;

TEST(SenseEntryIndexTest, AgreesWithAMapThroughInsertsMovesAndErases) {
  SenSys::SenseEntryIndex index;
  std::map<Key, size_t> expected;
  uint32_t state = 7;
  const auto next = [&state]() { return state = state * 1103515245u + 12345u; };
  for (uint32_t step = 0; step < 4000; ++step) {
    // Few slots and ids, so handles collide, repeat and crowd the table.
    const zyn::InstanceHandle handle = {next() % 40, next() % 6};
    const Key key = {handle.slotIndex, handle.uniqueId};
    const uint32_t what = next() % 3;
    const bool filed = expected.count(key) != 0;
    if (what == 0 && !filed) {
      index.Insert(handle, step);
      if (handle.IsSet()) expected[key] = step;
    } else if (what == 1) {
      index.Move(handle, step);
      if (filed) expected[key] = step;
    } else {
      index.Erase(handle);
      expected.erase(key);
    }
    for (uint32_t slot = 0; slot < 40; ++slot) {
      for (uint32_t id = 0; id < 6; ++id) {
        const auto found = expected.find({slot, id});
        const size_t want = found != expected.end() ? found->second : SenSys::SenseEntryIndex::kNotFound;
        ASSERT_EQ(index.Find({slot, id}), want) << "step " << step << " handle " << slot << "/" << id;
      }
    }
  }
  index.Clear();
  EXPECT_EQ(index.Find({1, 1}), SenSys::SenseEntryIndex::kNotFound);
  EXPECT_EQ(index.Find({0, 0}), SenSys::SenseEntryIndex::kNotFound) << "the empty handle is never filed";
}

}  // namespace
