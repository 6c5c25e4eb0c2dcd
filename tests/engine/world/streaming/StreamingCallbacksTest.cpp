/*
 * Covers the streaming callback registry, the linking of a loaded group's data tables to its
 * objects, the request and release of a group's section, and the pool of tree links. The recorders
 * of a test append to one shared log, so a single comparison checks which calls came and in what
 * order across objects. The registry, the data-table section and the link pool are global. The
 * fixtures therefore empty the registry and the pool around a test, and a test that swaps the
 * section puts the previous one back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/ResolveSection.h"
#include "engine/world/imf/ImfTreeLinks.h"
#include "engine/world/streaming/StreamGroups.h"
#include "engine/world/streaming/StreamingCallbacks.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tools/packer/units/RunnableWriter.h"

namespace {

class RecordingStreamingCallback final : public zyn::StreamingCallback {
 public:
  RecordingStreamingCallback(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void OnUnitLoaded(zyn::StreamUnit& unit) override { log_.push_back(name_ + " loaded " + std::to_string(unit.unitId)); }
  void OnUnitUnloading(zyn::StreamUnit& unit) override {
    log_.push_back(name_ + " unloading " + std::to_string(unit.unitId));
  }
  void OnResourcesLoaded(zyn::StreamGroupEntry&) override { log_.push_back(name_ + " resources loaded"); }
  void OnResourcesReleased(zyn::StreamGroupEntry&) override { log_.push_back(name_ + " resources released"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Each test starts with an empty registry; what was registered before comes back after.
class StreamingCallbacksTest : public ::testing::Test {
 protected:
  StreamingCallbacksTest() {
    // Unregistering moves the last callback into the freed place, so index 0 holds a callback
    // until the count reaches zero.
    while (zyn::StreamingCallbackCount() != 0) {
      kept.push_back(zyn::GetStreamingCallback(0));
      zyn::UnregisterStreamingCallback(kept.back());
    }
  }
  ~StreamingCallbacksTest() override {
    while (zyn::StreamingCallbackCount() != 0) zyn::UnregisterStreamingCallback(zyn::GetStreamingCallback(0));
    // The loop before this one has to finish first: a, b and c are members and die right after
    // this body, so the registry must have let go of them.
    for (zyn::StreamingCallback* callback : kept) zyn::RegisterStreamingCallback(callback);
  }

  std::vector<zyn::StreamingCallback*> kept;

  std::vector<std::string> log;
  // The recorders keep a reference to log, which is why log is declared before them.
  RecordingStreamingCallback a{"a", log}, b{"b", log}, c{"c", log};
};

TEST_F(StreamingCallbacksTest, ASeventhRegistrationIsIgnoredAndUnregisteringSwapsTheLastIn) {
  std::vector<std::unique_ptr<RecordingStreamingCallback>> more;
  zyn::RegisterStreamingCallback(&a);
  zyn::RegisterStreamingCallback(&b);
  zyn::RegisterStreamingCallback(&c);
  // A null registration takes no place. Had it been stored last, the removal of a would have moved
  // it to index 0, where c is expected.
  zyn::RegisterStreamingCallback(nullptr);
  // The result is the index the callback held. The last one, c, fills that place and b stays at 1.
  EXPECT_EQ(zyn::UnregisterStreamingCallback(&a), 0);
  EXPECT_EQ(zyn::GetStreamingCallback(0), &c);
  EXPECT_EQ(zyn::GetStreamingCallback(1), &b);
  EXPECT_EQ(zyn::UnregisterStreamingCallback(&a), 2);  // absent: the count

  zyn::StreamUnit unit;
  unit.unitId = 12;
  zyn::AnnounceUnitLoaded(unit);
  zyn::AnnounceUnitUnloading(unit);
  // Callbacks hear in registry order, so c comes before b after the swap although it was
  // registered later.
  EXPECT_EQ(log, (std::vector<std::string>{"c loaded 12", "b loaded 12", "c unloading 12", "b unloading 12"}));

  // Two callbacks are left, so the first four extras take places 2 to 5 and fill the registry.
  for (int i = 0; i < 5; ++i) {
    more.push_back(std::make_unique<RecordingStreamingCallback>("m", log));
    zyn::RegisterStreamingCallback(more.back().get());
  }
  EXPECT_EQ(zyn::StreamingCallbackCount(), zyn::kMaxStreamingCallbacks);
  EXPECT_EQ(zyn::GetStreamingCallback(5), more[3].get());  // the fifth extra was the seventh
}

// A data-table section whose tables are kept by id.
class DataTables final : public zyn::ResolveSection {
 public:
  uint32_t Fill(zyn::ResolveHandle, const uint8_t*, uint32_t count, uint32_t) override { return count; }
  void Loaded(zyn::ResolveHandle, const zyn::ResolveSectionRecord&) override {}
  // Returns the vector's own storage, so links are written in place and a test can read them back
  // from tables.
  void* GetData(zyn::ResolveHandle handle) override { return tables[handle].data(); }
  // The size of the whole block in bytes, which can be more than GetRecordSize gives for the same
  // table.
  uint32_t GetSize(zyn::ResolveHandle handle) override {
    return static_cast<uint32_t>(tables[handle].size() * sizeof(zyn::StreamGroupTableEntry));
  }
  // A table's record may hold fewer entries than its block (the allocator's spare bytes).
  uint32_t GetRecordSize(zyn::ResolveHandle handle) override {
    // A table without a number in recordEntries counts in full. With recordEntries {2} and a table
    // of three entries, the block holds three and the record two.
    const size_t entries = handle < static_cast<int32_t>(recordEntries.size()) ? recordEntries[handle] : tables[handle].size();
    return static_cast<uint32_t>(entries * sizeof(zyn::StreamGroupTableEntry));
  }
  int32_t GetUseCount(zyn::ResolveHandle) override { return 1; }
  int32_t GetUseCountOrZero(zyn::ResolveHandle) override { return 1; }
  // The id doubles as the handle and as the index into tables; -1 stands for an id that has no
  // table.
  zyn::ResolveHandle Find(uint32_t id) override { return id < tables.size() ? static_cast<int32_t>(id) : -1; }

  std::vector<std::vector<zyn::StreamGroupTableEntry>> tables;
  std::vector<size_t> recordEntries;  // by table; none: the whole table
};

class RecordingGroupItem final : public zyn::StreamGroupItem {
 public:
  RecordingGroupItem(uint32_t id, zyn::StreamGroupObjectTable objects, std::vector<std::string>& log)
      : id_(id), objects_(objects), log_(log) {}
  uint32_t SectionId() const override { return id_; }
  zyn::StreamGroupObjectTable ObjectTable() const override { return objects_; }
  void TakeDataTable(zyn::StreamGroupTableEntry* entries, uint32_t count) override {
    // Keeps the pointer as it was handed over and copies no entries, so it is valid only while the
    // owner of the table keeps them.
    taken = entries;
    takenCount = count;
    log_.push_back("item " + std::to_string(id_) + " takes " + std::to_string(count));
  }
  void Unload() override { log_.push_back("item " + std::to_string(id_) + " unloads"); }

  zyn::StreamGroupTableEntry* taken = nullptr;
  uint32_t takenCount = 0;

 private:
  uint32_t id_;
  zyn::StreamGroupObjectTable objects_;
  std::vector<std::string>& log_;
};

TEST_F(StreamingCallbacksTest, ALoadedGroupLinksItsItemsTablesThenTellsTheCallbacks) {
  zyn::RegisterStreamingCallback(&a);
  // Objects and records live on the low heap: their addresses go into 32-bit words.
  auto* flagged = new uint32_t(0x4);
  // 0x1 lacks the bit 0x4 that the flagged record has, so this one must not earn an entry the
  // flag.
  auto* plain = new uint32_t(0x1);
  auto* objects = new zyn::StreamGroupObject[3];
  objects[0].record = flagged;
  objects[1].record = plain;
  // An object may have no record at all, so linking has to cope with null before it looks at the
  // record's flags.
  objects[2].record = nullptr;
  auto* table = new zyn::Ptr32<zyn::StreamGroupObject>[3]{&objects[0], &objects[1], &objects[2]};
  DataTables tables;
  tables.tables = {{{2, 0, {}}, {0, 8, {}}}, {{1, 0, {}}, {7, 0, {}}}};  // index 7 lies beyond the table
  zyn::ResolveSection* previous = zyn::GetResolveSection(zyn::kDataTableSectionType);
  // The section is a local of this test, so the previous one goes back as soon as the group has
  // loaded.
  zyn::SetResolveSection(zyn::kDataTableSectionType, &tables);

  RecordingGroupItem first(0, {table, 3}, log), second(1, {}, log);
  zyn::StreamGroupItem* items[] = {&first, &second};
  zyn::StreamGroupEntry entry{2, items, "cave", nullptr};
  zyn::OnStreamGroupLoaded(entry);
  zyn::SetResolveSection(zyn::kDataTableSectionType, previous);

  EXPECT_EQ(log, (std::vector<std::string>{"item 0 takes 2", "item 1 takes 2", "a resources loaded"}));
  // Before linking, the word holds an index into the item's object table; afterwards it holds the
  // object's address in 32 bits. Index 2 becomes the address of objects[2], whose missing record
  // leaves the flags at 0.
  EXPECT_EQ(tables.tables[0][0].object, zyn::Ptr32<zyn::StreamGroupObject>(&objects[2]).Word());
  EXPECT_EQ(tables.tables[0][0].flags, 0u);
  EXPECT_EQ(tables.tables[0][1].object, zyn::Ptr32<zyn::StreamGroupObject>(&objects[0]).Word());
  // The 8 that the entry came with is kept, and the flag is added to it because the record of
  // objects[0] holds 0x4.
  EXPECT_EQ(tables.tables[0][1].flags, 8u | zyn::StreamGroupTableEntry::kHasFlaggedRecord);
  EXPECT_EQ(tables.tables[1][0].flags, 0u);  // its record lacks flag 4
  // An index that leads to no object stays in the word as it was.
  EXPECT_EQ(tables.tables[1][1].object, 7u);
  delete[] table;
  delete[] objects;
  delete plain;
  delete flagged;
}

TEST_F(StreamingCallbacksTest, AnItemTakesTheEntriesItsTablesRecordHoldsNotTheBlocksSpareBytes) {
  auto* objects = new zyn::StreamGroupObject[1];
  objects[0].record = nullptr;
  auto* table = new zyn::Ptr32<zyn::StreamGroupObject>[1]{&objects[0]};
  DataTables tables;
  // All three entries start with index 0, so an entry that was linked shows a nonzero address and
  // one that was passed over still shows 0.
  tables.tables = {{{0, 0, {}}, {0, 0, {}}, {0, 0, {}}}};
  tables.recordEntries = {2};  // the third entry lies in the block's spare bytes
  zyn::ResolveSection* previous = zyn::GetResolveSection(zyn::kDataTableSectionType);
  zyn::SetResolveSection(zyn::kDataTableSectionType, &tables);
  RecordingGroupItem item(0, {table, 1}, log);
  zyn::StreamGroupItem* items[] = {&item};
  zyn::StreamGroupEntry entry{1, items, "cave", nullptr};
  zyn::OnStreamGroupLoaded(entry);
  zyn::SetResolveSection(zyn::kDataTableSectionType, previous);

  EXPECT_EQ(item.takenCount, 2u);
  EXPECT_EQ(tables.tables[0][1].object, zyn::Ptr32<zyn::StreamGroupObject>(&objects[0]).Word());
  EXPECT_EQ(tables.tables[0][2].object, 0u) << "the spare entry is neither linked nor taken";
  delete[] table;
  delete[] objects;
}

TEST_F(StreamingCallbacksTest, RequestAndReleaseOfAGroupSection) {
  // The section's path is made of this prefix, the group folder and the entry's name, which is why
  // the file is added under that full path below.
  zyn::InitResolve("data\\");
  zyn::test::MemoryFileSystem files;
  zyn::test::ScopedTopFileSystem top{&files};
  files.Add("data\\StreamGroups\\cave.drm", packer::WriteRunnableFile({.unitId = 1, .unitName = "cave"}));
  zyn::RegisterStreamingCallback(&a);

  RecordingGroupItem item(0, {}, log);
  zyn::StreamGroupItem* items[] = {&item};
  // Without a name there is no section to ask for, so the request stays null, and the release
  // after it has to accept that.
  zyn::StreamGroupEntry nameless{1, items, nullptr, nullptr};
  zyn::RequestStreamGroupSection(nameless);
  EXPECT_EQ(nameless.request, nullptr);
  zyn::ReleaseStreamGroupSection(nameless);  // never requested: nothing

  zyn::StreamGroupEntry entry{1, items, "cave", nullptr};
  zyn::RequestStreamGroupSection(entry);
  ASSERT_NE(entry.request, nullptr);
  EXPECT_EQ(entry.request, zyn::FindResolveObject("data\\StreamGroups\\cave.drm"));
  zyn::ResolveObject* first = entry.request;
  zyn::RequestStreamGroupSection(entry);  // already requested
  // A repeated request adds no use. With a count of 2, the one release that follows would leave
  // the object alive.
  EXPECT_EQ(zyn::GetResolveUseCount(first), 1);

  // The file system delivers nothing before Sync, so this release falls within the load. Neither
  // the item nor the callback hears of it, since neither was told of a load.
  zyn::ReleaseStreamGroupSection(entry);  // still loading: nobody is told
  EXPECT_EQ(entry.request, nullptr);
  EXPECT_TRUE(log.empty());

  zyn::RequestStreamGroupSection(entry);
  // Completes the pending read, and the callback is told from within it.
  files.Sync();
  EXPECT_EQ(log, (std::vector<std::string>{"a resources loaded"}));
  zyn::ReleaseStreamGroupSection(entry);
  // The items unload first, so they are already done when the callbacks hear of the release.
  EXPECT_EQ(log, (std::vector<std::string>{"a resources loaded", "item 0 unloads", "a resources released"}));
  // The only use is gone, so the path finds no object any more.
  EXPECT_EQ(zyn::FindResolveObject("data\\StreamGroups\\cave.drm"), nullptr);
}

class RecordingLinkReceiver final : public zyn::ImfTreeLinkReceiver {
 public:
  RecordingLinkReceiver(int id, std::vector<std::string>& log) : id_(id), log_(log) {}
  // Logging the destruction shows when a link lets go of the receiver it owns.
  ~RecordingLinkReceiver() override { log_.push_back("receiver " + std::to_string(id_) + " destroyed"); }
  void SetValue(uint32_t value) override {
    log_.push_back("receiver " + std::to_string(id_) + " value " + std::to_string(value));
  }

 private:
  int id_;
  std::vector<std::string>& log_;
};

class RecordingLinkListener final : public zyn::ImfTreeLinkListener {
 public:
  explicit RecordingLinkListener(std::vector<std::string>& log) : log_(log) {}
  void Detach(zyn::ImfTreeLinkReceiver&) override { log_.push_back("detach"); }

 private:
  std::vector<std::string>& log_;
};

class ImfTreeLinksTest : public ::testing::Test {
 protected:
  ImfTreeLinksTest() {
    units[0].unitId = 1;
    units[1].unitId = 2;
    units[2].unitId = 3;
  }
  ~ImfTreeLinksTest() override {
    // Block failure is a global switch, so it is turned off for the tests that follow.
    zyn::FailImfTreeLinkBlocks(false);
    // Removing a link destroys its receiver, which writes to log, and calls its listener. Both are
    // members here, so the links must go before the members do.
    for (zyn::StreamUnit& unit : units) zyn::RemoveTreeLinksOfUnit(unit);
  }

  // A negative other stands for no second unit. The receiver is created here and belongs to the
  // call from then on, even when the link is refused, so a test never deletes it.
  bool Add(int unit, uint32_t key, int other, zyn::ImfTreeLinkListener* listener, int receiver) {
    return zyn::GetImfTreeProcessListener()->AddTreeLink(&units[unit], key, other < 0 ? nullptr : &units[other],
                                                         listener, new RecordingLinkReceiver(receiver, log), 0);
  }

  std::vector<std::string> log;
  zyn::StreamUnit units[3];
  RecordingLinkListener listener{log}, other{log};
};

TEST_F(ImfTreeLinksTest, ValuesAndRemovalsByKeyUnitAndListener) {
  ASSERT_TRUE(Add(0, 5, -1, &listener, 1));
  ASSERT_TRUE(Add(0, 6, -1, &listener, 2));
  ASSERT_TRUE(Add(1, 5, 0, &other, 3));
  ASSERT_TRUE(Add(2, 5, -1, &other, 4));
  EXPECT_EQ(zyn::ImfTreeLinkCount(), 4u);

  // Receiver 3 has key 5 as well, but its link belongs to unit 1 and merely names unit 0 as the
  // other unit, so it gets no value.
  zyn::SetTreeLinkValue(units[0], 5, 1);
  EXPECT_EQ(log, std::vector<std::string>{"receiver 1 value 1"});
  log.clear();
  zyn::RemoveTreeLinksOfKey(units[0], 6);
  // The listener is told before the receiver is destroyed, so the reference it gets is still
  // alive.
  EXPECT_EQ(log, (std::vector<std::string>{"detach", "receiver 2 destroyed"}));
  log.clear();
  zyn::RemoveTreeLinksOfUnit(units[0]);  // its own link and the one naming it as other unit
  EXPECT_EQ(log, (std::vector<std::string>{"detach", "receiver 1 destroyed", "detach", "receiver 3 destroyed"}));
  EXPECT_EQ(zyn::ImfTreeLinkCount(), 1u);
  log.clear();
  // Receivers 3 and 4 were both added with this listener, but 3 went with unit 0, so one link is
  // left to remove.
  zyn::RemoveTreeLinksOfListener(&other);
  EXPECT_EQ(log, (std::vector<std::string>{"detach", "receiver 4 destroyed"}));
  EXPECT_EQ(zyn::ImfTreeLinkCount(), 0u);
  EXPECT_EQ(zyn::ImfTreeLinkBlockCount(), 0u);  // every link gone: the pool is freed
}

TEST_F(ImfTreeLinksTest, ThePoolGrowsByBlocksAndAFailedBlockRefusesTheLink) {
  // One link more than a block holds, which forces a second block.
  for (uint32_t i = 0; i < zyn::kImfTreeLinkBlock + 1; ++i) ASSERT_TRUE(Add(0, i, -1, &listener, 0));
  EXPECT_EQ(zyn::ImfTreeLinkBlockCount(), 2u);
  zyn::RemoveTreeLinksOfUnit(units[0]);
  EXPECT_EQ(zyn::ImfTreeLinkBlockCount(), 0u);

  log.clear();
  // The pool is empty after the removal above, so the next link needs a new block and runs into
  // the failure.
  zyn::FailImfTreeLinkBlocks(true);
  EXPECT_FALSE(Add(1, 1, -1, &listener, 9));
  // The refused link still destroys its receiver, but the listener gets no detach because it was
  // never attached.
  EXPECT_EQ(log, std::vector<std::string>{"receiver 9 destroyed"});
  EXPECT_EQ(zyn::ImfTreeLinkCount(), 0u);
}

}  // namespace
