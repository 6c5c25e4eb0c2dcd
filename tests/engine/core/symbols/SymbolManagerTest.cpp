// The symbol table: the chain hash, counts and their saturation, stored texts, the free
// list, growth, and symbol-id files entered under their exact ids with spares after them.
#include "engine/core/symbols/SymbolManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/core/symbols/Symbol.h"

namespace zyn {
namespace {

// A symbol-id file in memory: ids without an entry have no name.
class FakeFile final : public SymbolNameSource {
 public:
  // The largest id is given apart from the names, so a file can span ids that have no name, or end
  // on one.
  FakeFile(uint32_t largest, std::map<uint32_t, std::string> names) : largest_(largest), names_(std::move(names)) {}
  uint32_t LargestId() override { return largest_; }
  // The returned text belongs to the map, which does not change after construction, so it stays
  // valid as long as the file object.
  const char* NameOf(uint32_t id) override {
    auto it = names_.find(id);
    return it == names_.end() ? "" : it->second.c_str();
  }

 private:
  uint32_t largest_;
  std::map<uint32_t, std::string> names_;
};

TEST(SymbolHashTest, GroupsOfFourBytesFoldIntoTheChains) {
  struct Case {
    const char* name;
    uint32_t chain;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 97},
      {"abcd", 1429},   // one group, 1,684,234,849
      {"abcde", 1456},  // (1429 * 64 + 101) mod 8191
      {"ABCD", 0x44434241u % 8191},
  };
  for (const Case& c : cases) EXPECT_EQ(HashSymbolName(c.name), c.chain) << c.name;
  static_assert(HashSymbolName("abcde") == 1456);

  // A name at any address hashes the same.
  char buffer[16] = {};
  // Offsets 0 to 7 cover each alignment within eight bytes. Six bytes are copied so that the
  // terminator moves along with the name.
  for (size_t offset = 0; offset < 8; ++offset) {
    memcpy(buffer + offset, "abcde", 6);
    EXPECT_EQ(HashSymbolName(buffer + offset), 1456u) << offset;
  }
}

TEST(SymbolManagerTest, RunTimeNamesComeAndGoWithTheirReferences) {
  SymbolManager table;
  // Empty and null names both map to id 0, which is also what Find returns for an unknown name.
  EXPECT_EQ(table.FindOrAdd("", true), 0);
  EXPECT_EQ(table.FindOrAdd(nullptr, true), 0);
  EXPECT_STREQ(table.Name(0), "");

  const uint16_t door = table.FindOrAdd("door", true);
  const uint16_t lamp = table.FindOrAdd("lamp", true);
  EXPECT_EQ(door, 1);
  EXPECT_EQ(lamp, 2);
  EXPECT_EQ(table.Count(door), 0) << "the caller takes the reference";
  EXPECT_EQ(table.FindOrAdd("door", true), door);
  EXPECT_EQ(table.Find("Door"), 0) << "names are case-sensitive";
  EXPECT_EQ(table.CountSymbols(), 2u);

  table.AddRef(door);
  table.AddRef(door);
  // The count goes 0, 1, 2 and back to 1 here, so the name stays; the next release reaches 0 and
  // removes it.
  table.Release(door);
  EXPECT_STREQ(table.Name(door), "door");
  table.Release(door);
  EXPECT_EQ(table.Name(door), nullptr);
  EXPECT_EQ(table.Find("door"), 0);
  EXPECT_EQ(table.CountSymbols(), 1u);
  EXPECT_EQ(table.FindOrAdd("window", true), door) << "the freed id is the next one used";

  table.Release(0);
  table.AddRef(0x7777);  // unknown ids are left alone
  table.Release(0x7777);
  // Id 0 keeps its count of 1 even after a release, so the empty name cannot be removed.
  EXPECT_EQ(table.Count(0), 1);
}

TEST(SymbolManagerTest, SaturatedAndFixedCountsKeepTheirNames) {
  SymbolManager table;
  const uint16_t busy = table.FindOrAdd("busy", true);
  for (uint32_t i = 0; i < 0x10000; ++i) table.AddRef(busy);
  EXPECT_EQ(table.Count(busy), SymbolManager::kSaturatedCount);
  // References past the ceiling were not counted, so counting down again could reach 0 while
  // handles are still out. Pinning the count gives up removal to keep the name valid.
  for (uint32_t i = 0; i < 0x10000; ++i) table.Release(busy);
  EXPECT_EQ(table.Count(busy), SymbolManager::kSaturatedCount) << "a saturated count is pinned";
  EXPECT_STREQ(table.Name(busy), "busy");

  const uint16_t fixed = table.AddFixed("fixed");
  table.AddRef(fixed);
  table.AddRef(fixed);
  table.Release(fixed);
  table.Release(fixed);
  // Balanced calls end at 1 and not 0, so the release that would remove a run-time name leaves a
  // fixed one in place.
  EXPECT_EQ(table.Count(fixed), 1);
  EXPECT_STREQ(table.Name(fixed), "fixed");
}

TEST(SymbolManagerTest, AStoredTextIsNeverReplaced) {
  SymbolManager table;
  static const char kKept[] = "kept";
  const uint16_t kept = table.FindOrAdd(kKept, false);
  // Compares addresses, not characters. The stored pointer is the caller's, so such a text must
  // live as long as its entry.
  EXPECT_EQ(table.Name(kept), kKept) << "without a copy the caller's text is stored";

  const uint16_t copied = table.FindOrAdd("copied", true);
  const char* held = table.Name(copied);
  static const char kSameText[] = "copied";
  // The name is found under its existing id, so the new pointer is ignored; swapping it in would
  // leave the pointer held above dangling.
  EXPECT_EQ(table.FindOrAdd(kSameText, false), copied);
  EXPECT_EQ(table.Name(copied), held) << "an earlier caller's text stays valid";
  EXPECT_STREQ(held, "copied");
}

TEST(SymbolManagerTest, TheEntriesGrowByBlocksUpToTheLastId) {
  SymbolManager table;
  EXPECT_EQ(table.Capacity(), SymbolManager::kInitialCapacity);
  // Id 0 is taken by the empty name, so the last of these names needs the id one past the initial
  // entries and forces a single growth.
  for (uint32_t i = 1; i <= SymbolManager::kInitialCapacity; ++i) table.Add(("n" + std::to_string(i)).c_str());
  EXPECT_EQ(table.Capacity(), SymbolManager::kInitialCapacity + SymbolManager::kCapacityGrowth);
  EXPECT_STREQ(table.Name(0x7000), "n28672");
  EXPECT_EQ(table.Find("n1"), 1);

  // A file naming ids past the end fills the table; ids past the last are left out.
  FakeFile huge(0xFFFF, {{SymbolManager::kLastId, "last"}, {0xFFFF, "beyond"}});
  const SymbolFileLoad load = table.LoadNames(huge);
  EXPECT_EQ(load.entered, 1u);
  // Counts ids and not names: two ids lie past the last one, though just one of them has a name.
  EXPECT_EQ(load.outOfRange, 2u);
  EXPECT_EQ(table.Capacity(), SymbolManager::kMaxCapacity);
  EXPECT_EQ(table.Find("last"), SymbolManager::kLastId);
  EXPECT_EQ(table.Find("beyond"), 0);
  // The file's ids without a name are set aside as spares, so no free id is left for a run-time
  // name.
  EXPECT_DEATH(table.Add("one too many"), "Symbol Overflow!");
}

TEST(SymbolManagerTest, IdsSkippedByAFixedIdStayFree) {
  SymbolManager table;
  // Entering id 100 first puts the skipped ids 1 to 99 on the free list, lowest first.
  ASSERT_TRUE(table.AddFixedAt(100, "hundred"));
  EXPECT_EQ(table.Add("first"), 1);
  EXPECT_EQ(table.Add("second"), 2);
  // Takes an id out of the middle of the free list, which must stay linked from 49 to 51.
  ASSERT_TRUE(table.AddFixedAt(50, "fifty"));
  for (uint16_t expected = 3; expected < 50; ++expected) ASSERT_EQ(table.Add(std::to_string(expected).c_str()), expected);
  EXPECT_EQ(table.Add("after"), 51) << "the id taken from the middle of the free list is skipped";
}

TEST(SymbolManagerTest, AFileEntersItsNamesUnderExactIdsWithSparesAfter) {
  SymbolManager table;
  // Id 3 repeats a name that already has id 1, and id 4 has no name. Neither may shift the ids
  // after it, because users of the file refer to names by exact id.
  FakeFile file(5, {{1, "alpha"}, {2, "beta"}, {3, "alpha"}, {5, "gamma"}});
  const SymbolFileLoad load = table.LoadNames(file);
  EXPECT_EQ(load.entered, 3u);
  EXPECT_EQ(load.conflicts, 1u) << "the repeat of alpha";
  EXPECT_EQ(table.Find("alpha"), 1);
  EXPECT_EQ(table.Find("beta"), 2);
  EXPECT_EQ(table.Find("gamma"), 5) << "names after a repeat keep their file ids";
  EXPECT_TRUE(table.IsSpare(3));
  EXPECT_TRUE(table.IsSpare(4)) << "an id without a name";
  EXPECT_EQ(table.Name(4), nullptr);
  EXPECT_EQ(table.LoadedCount(), 5u);
  // The end is exclusive: the last spare is one below it, and the first run-time name gets exactly
  // this id.
  EXPECT_EQ(table.SpareEnd(), 5 + SymbolManager::kSpareIds);
  EXPECT_TRUE(table.IsSpare(6));
  EXPECT_TRUE(table.IsSpare(5 + SymbolManager::kSpareIds - 1));

  for (uint16_t id : {1, 2, 5}) EXPECT_EQ(table.Count(id), 1) << id;
  // The load took one reference on each name, yet releasing it does not remove the name as it
  // would for a run-time one.
  table.Release(1);
  EXPECT_STREQ(table.Name(1), "alpha") << "a file id never goes";

  const uint16_t runtime = table.Add("runtime");
  EXPECT_EQ(runtime, 5 + SymbolManager::kSpareIds) << "run-time names start after the spares";

  // A longer file takes the spare ids for its new names; the spares are not moved again.
  FakeFile longer(8, {{1, "alpha"}, {2, "beta"}, {5, "gamma"}, {6, "delta"}, {8, "epsilon"}});
  const SymbolFileLoad again = table.LoadNames(longer);
  // Names already present under the same id count as entered, so the total is 5 although just
  // "delta" and "epsilon" are new.
  EXPECT_EQ(again.entered, 5u);
  EXPECT_EQ(again.conflicts, 0u);
  EXPECT_EQ(table.Find("delta"), 6);
  EXPECT_EQ(table.Find("epsilon"), 8);
  EXPECT_TRUE(table.IsSpare(7));
  EXPECT_EQ(table.LoadedCount(), 8u);
  // Run-time names already sit from this id on, so the end of the spares cannot move with the
  // longer file.
  EXPECT_EQ(table.SpareEnd(), 5 + SymbolManager::kSpareIds);
  EXPECT_EQ(table.Count(1), 1) << "a reload takes no further reference";
}

TEST(SymbolManagerTest, AFileIdHeldByARunTimeNameKeepsIt) {
  SymbolManager table;
  const uint16_t runtime = table.Add("runtime");  // id 1
  FakeFile file(3, {{1, "other"}, {2, "runtime"}, {3, "fresh"}});
  const SymbolFileLoad load = table.LoadNames(file);
  EXPECT_EQ(load.entered, 1u);
  // One conflict is over the id and one over the name: id 1 is occupied, so "other" is left out,
  // and "runtime" already has id 1, so it does not also get id 2.
  EXPECT_EQ(load.conflicts, 2u);
  EXPECT_STREQ(table.Name(runtime), "runtime");
  EXPECT_EQ(table.Find("other"), 0);
  EXPECT_TRUE(table.IsSpare(2));
  EXPECT_EQ(table.Find("fresh"), 3);
}

TEST(SymbolTest, HandlesReferenceTheGlobalTable) {
  // This table is shared by the whole process, so the test uses names of its own that other tests
  // are unlikely to hold.
  SymbolManager& table = GetSymbolManager();
  Symbol empty;
  Symbol::FromName(empty, "", true);
  EXPECT_EQ(empty.Id(), 0);
  EXPECT_EQ(table.Count(0), 1) << "id 0 takes no reference";

  uint16_t id = 0;
  {
    SymbolPair pair;
    Symbol::FromName(pair.first, "symbol_test_pair", true);
    // Copying a handle takes a reference of its own, so the pair holds two on one id.
    pair.second = pair.first;
    id = pair.first.Id();
    EXPECT_EQ(table.Count(id), 2);
    Symbol missing;
    // With false as the last argument an unknown name is only looked up, not added, and the handle
    // stays at id 0.
    Symbol::FromName(missing, "symbol_test_absent", false);
    EXPECT_EQ(missing.Id(), 0);
  }
  EXPECT_EQ(table.Find("symbol_test_pair"), 0) << "the last release removes a run-time name";

  // At exit, a table still holding names stays for the statics that release into it.
  const uint32_t refs = table.TableRefs();
  Symbol held;
  Symbol::FromName(held, "symbol_test_held", true);
  // With fewer than two references to the table, this release could be the one that frees it. The
  // name still held must prevent that, because its handle releases into the table when the test
  // ends.
  if (refs < 2) {
    SymbolManager::ReleaseGlobal();
    EXPECT_EQ(FindSymbolManager(), &table);
    EXPECT_EQ(table.TableRefs(), refs);
  }
}

}  // namespace
}  // namespace zyn
