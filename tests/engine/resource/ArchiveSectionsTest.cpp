// Archive mode: section files hold only their headers and the sections come from archive
// extents, read once per key and in batches of neighbours.
#include <cstring>

#include "engine/core/Ptr32.h"
#include "tests/engine/resource/ArchiveSectionTestSupport.h"

namespace zyn::test {
namespace {

// Runs section files through packing, loading and releasing, and checks what the section handler
// heard, which bytes arrived and how many direct reads they cost. The first tests pack files into
// memory, load them by name and step the layer with Update or Sync, since reads and callbacks
// happen only as it is stepped. The scheduler tests further down skip the files: they register
// sections directly over a part filled with a computable pattern, with listeners in place of
// files. Sections are found by key in one table, so a test releases what it loaded before it ends.
TEST_F(ArchiveSectionTest, LoadsAFileWhoseSectionsLieInTheArchive) {
  packer::SectionFileSection primary;
  primary.type = 0;
  primary.data = TestBytes(300, 1);
  // The word at byte 8 is to become the address of byte 296, the last whole word of the 300-byte
  // section.
  primary.relocations.internalPointers = {{.offset = 8, .target = 296}};
  // Positions here count words, not bytes: word 4 is byte 16. It is to point 100 bytes into
  // section 1 of this file, the one with resource id 7.
  primary.relocations.crossSection = {{.section = 1, .wordIndex = 4, .targetOffset = 100}};
  packer::SectionFileSection empty;
  empty.type = 1;
  // Places pair up with sections by position. Key 0x12 goes to part 1 and so cannot share a read
  // with the others, while the section without a body gets an empty place.
  packer::ArchiveSectionFile main =
      File("main", {primary, RenderSection(7, TestBytes(200000, 2)), RenderSection(8, TestBytes(5000, 3)), empty},
           {{.key = 0x10}, {.key = 0x11}, {.key = 0x12, .part = 1}, {}});
  main.contents.primary = 0;
  // Only main is loaded by name below, so resource 9 can come in only through this dependency.
  main.contents.dependencies = {"dep"};
  Pack({main, File("dep", {RenderSection(9, TestBytes(64, 4))}, {{.key = 0x13}})});

  void* data = nullptr;
  ResolveObject* object = Load("main", 3, &data);
  layer.Sync();

  ASSERT_TRUE(IsResolveLoadedWithDependencies(object));
  ASSERT_NE(data, nullptr);
  // The expected block is the packed bytes with just the two relocated words replaced, so a
  // relocation that wrote anywhere else would show up as a difference.
  std::vector<uint8_t> expected = TestBytes(300, 1);
  const uint32_t internal = Ptr32<uint8_t>(static_cast<uint8_t*>(data) + 296).Word();
  // The target address is known only after loading, because it lies in the block the handler
  // allocated for resource 7.
  const uint32_t cross = Ptr32<uint8_t>(resources.resources.at(7).block + 100).Word();
  memcpy(expected.data() + 8, &internal, 4);
  memcpy(expected.data() + 16, &cross, 4);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<uint8_t*>(data)));
  EXPECT_EQ(resources.BytesOf(7), TestBytes(200000, 2));
  EXPECT_EQ(resources.BytesOf(8), TestBytes(5000, 3));
  EXPECT_EQ(resources.BytesOf(9), TestBytes(64, 4));
  // Every section of both files was registered before any was read: one read per part.
  EXPECT_EQ(memory.directReads.size(), 2u);
  EXPECT_EQ(std::vector<std::string>({"Allocate 8", "Loaded 8", "Construct 8", "OnConstructed 8"}),
            [&] {
              std::vector<std::string> calls;
              // Keeps calls that end in 8 and have a single space, such as "Loaded 8", and drops
              // those that carry further arguments. This works because the resource ids here are
              // the single digits 7, 8 and 9.
              for (const std::string& call : resources.calls)
                if (call.back() == '8' && call.find(' ') == call.rfind(' ')) calls.push_back(call);
              return calls;
            }());

  // Releasing main must let go of its dependency too: resource 9 and key 0x13 are checked below
  // along with main's own.
  ResolveRelease(&object);
  layer.Sync();
  EXPECT_TRUE(resources.resources.empty());
  for (uint32_t key : {0x10u, 0x11u, 0x12u, 0x13u}) EXPECT_EQ(FindArchiveSection(key), nullptr) << key;
}

TEST_F(ArchiveSectionTest, CrossSectionWordToASectionWithoutBodyBecomesNull) {
  packer::SectionFileSection primary;
  primary.type = 0;
  primary.data = TestBytes(64, 1);
  // Word 2 is byte 8, which is read back below. The target has no block to point into, so the word
  // must end up 0 rather than keep its packed value.
  primary.relocations.crossSection = {{.section = 1, .wordIndex = 2, .targetOffset = 0}};
  packer::SectionFileSection empty;
  empty.type = 1;  // never stored, never in the archive section table
  packer::ArchiveSectionFile file = File("nowhere", {primary, empty});
  file.contents.primary = 0;
  Pack({file});
  void* data = nullptr;
  ResolveObject* object = Load("nowhere", 3, &data);
  layer.Sync();
  ASSERT_NE(data, nullptr);
  uint32_t word;
  memcpy(&word, static_cast<uint8_t*>(data) + 8, 4);
  EXPECT_EQ(word, 0u);
  ResolveRelease(&object);
}

TEST_F(ArchiveSectionTest, NeighboursShareOneReadUpToTheGapLimit) {
  struct Case {
    const char* name;
    uint32_t secondPart;
    uint32_t gapBefore;
    size_t reads;
  };
  // 131072 is exactly 128 KiB and still gives one read; 133120 is one 2048-byte step more and
  // gives two. A different part splits the read even with no gap.
  const Case cases[] = {
      {"neighbours", 0, 0, 1},
      {"gap of 128 KiB", 0, 131072, 1},
      {"gap over 128 KiB", 0, 133120, 2},
      {"other part", 1, 0, 2},
  };
  std::vector<packer::ArchiveSectionFile> files;
  // Keys double as resource ids and advance by two per case, 0x100 and 0x101 up to 0x106 and
  // 0x107, so no case finds a section of another. The loading loop has to count the same way.
  uint32_t key = 0x100;
  for (const Case& c : cases) {
    // 2048-byte extents: the gap between them is exactly the space left before the second.
    files.push_back(File(c.name, {RenderSection(key, TestBytes(2048, 1)), RenderSection(key + 1, TestBytes(2048, 2))},
                         {{.key = key}, {.key = key + 1, .part = c.secondPart, .gapBefore = c.gapBefore}}));
    key += 2;
  }
  Pack(files);
  key = 0x100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the reads of the cases before, so that the count below belongs to this case alone.
    memory.directReads.clear();
    ResolveObject* object = Load(c.name);
    layer.Sync();
    EXPECT_EQ(memory.directReads.size(), c.reads);
    EXPECT_EQ(resources.BytesOf(key), TestBytes(2048, 1));
    EXPECT_EQ(resources.BytesOf(key + 1), TestBytes(2048, 2));
    ResolveRelease(&object);
    key += 2;
  }
}

TEST_F(ArchiveSectionTest, SectionNamedByTwoFilesIsReadOnce) {
  // Both files name section 5 with key 0x50, which is what makes it shared; 6 and 7 belong to one
  // file each.
  Pack({File("a", {RenderSection(5, TestBytes(3000, 1)), RenderSection(6, TestBytes(10, 2))}, {{.key = 0x50}, {}}),
        File("b", {RenderSection(5, TestBytes(3000, 1)), RenderSection(7, TestBytes(20, 3))}, {{.key = 0x50}, {}})});
  ResolveObject* a = Load("a");
  layer.Sync();
  // Taken as a baseline, so the test does not depend on how many reads the first file needs.
  const size_t readsOfA = memory.directReads.size();

  // The second file is told at once that the shared section is in: only its own is read.
  ResolveObject* b = Load("b");
  layer.Sync();
  ASSERT_TRUE(IsResolveLoaded(b));
  EXPECT_EQ(memory.directReads.size(), readsOfA + 1);
  EXPECT_EQ(Count("Loaded 5"), 1);
  EXPECT_EQ(resources.BytesOf(7), TestBytes(20, 3));

  // The second file still uses the shared section, so its bytes must outlive the first file; only
  // the second release may free it.
  ResolveRelease(&a);
  layer.Sync();
  EXPECT_EQ(resources.BytesOf(5), TestBytes(3000, 1));
  ResolveRelease(&b);
  layer.Sync();
  EXPECT_TRUE(resources.resources.empty());
  EXPECT_EQ(FindArchiveSection(0x50), nullptr);
}

TEST_F(ArchiveSectionTest, FilesLoadedTogetherReadTheirSharedSectionOnce) {
  Pack({File("a", {RenderSection(5, TestBytes(3000, 1))}, {{.key = 0x60}}),
        File("b", {RenderSection(5, TestBytes(3000, 1))}, {{.key = 0x60}})});
  // Both loads are requested before the layer is stepped, so neither can find the section already
  // loaded. The second has to join the read of the first.
  ResolveObject* a = Load("a");
  ResolveObject* b = Load("b");
  layer.Sync();
  EXPECT_TRUE(IsResolveLoaded(a) && IsResolveLoaded(b));
  EXPECT_EQ(memory.directReads.size(), 1u);
  EXPECT_EQ(Count("Loaded 5"), 1);
  ResolveRelease(&b);
  ResolveRelease(&a);
  layer.Sync();
  EXPECT_TRUE(resources.resources.empty());
}

TEST_F(ArchiveSectionTest, AKeyNamingAnotherSectionInASecondFileIsFatal) {
  // Archives mounted together that reuse each other's keys: the second file's section would
  // take the first's handle, of another resource.
  Pack({File("game", {RenderSection(5, TestBytes(16, 1))}, {{.key = 0x70}}),
        File("pack", {RenderSection(8, TestBytes(16, 2))}, {{.key = 0x70}})});
  // The first file has to stay loaded, since the clash arises only while its section holds the
  // key.
  ResolveObject* game = Load("game");
  layer.Sync();
  ASSERT_TRUE(IsResolveLoaded(game));
  // The exit happens in a child process, so here the first file is still loaded afterwards and
  // must be released as usual.
  EXPECT_EXIT(
      {
        Load("pack");
        layer.Sync();
      },
      ::testing::ExitedWithCode(1), "Archive section 0x00000070 is broken: two files name it as different sections");
  ResolveRelease(&game);
  layer.Sync();
}

TEST_F(ArchiveSectionTest, ReleasedFileKeepsItsSectionsForALoadInFlight) {
  Pack({File("a", {RenderSection(5, TestBytes(3000, 1))}, {{.key = 0x70}}),
        File("b", {RenderSection(5, TestBytes(3000, 1))}, {{.key = 0x70}})});
  ResolveObject* a = Load("a");
  layer.Sync();
  const size_t reads = memory.directReads.size();
  // b's header is still on its way when a lets go of the section b names too.
  ResolveObject* b = Load("b");
  // The release comes before any step of the layer, so the section has to be kept for the pending
  // load. If it were dropped, the read count and "Loaded 5" below would both go up.
  ResolveRelease(&a);
  layer.Sync();
  ASSERT_TRUE(IsResolveLoaded(b));
  EXPECT_EQ(memory.directReads.size(), reads);
  EXPECT_EQ(Count("Loaded 5"), 1);
  ResolveRelease(&b);
  layer.Sync();
  EXPECT_TRUE(resources.resources.empty());
  EXPECT_EQ(FindArchiveSection(0x70), nullptr);
}

TEST_F(ArchiveSectionTest, FileReleasedBeforeItsSectionsArriveLeavesNothing) {
  Pack({File("a", {RenderSection(5, TestBytes(3000, 1)), RenderSection(6, TestBytes(3000, 2))}, {{.key = 0x80}, {}})});
  // Zero to five steps let the release fall at different points of the load, zero being before
  // anything was stepped. Whatever the load had got to, neither a resource nor a table entry may
  // remain.
  for (int updates = 0; updates < 6; ++updates) {
    SCOPED_TRACE(updates);
    ResolveObject* a = Load("a");
    for (int i = 0; i < updates; ++i) layer.Update();
    ResolveRelease(&a);
    layer.Sync();
    EXPECT_TRUE(resources.resources.empty());
    EXPECT_EQ(FindArchiveSection(0x80), nullptr);
  }
}

TEST_F(ArchiveSectionTest, LanguageChangeThatWouldReplaceSectionsIsFatal) {
  // The last argument is the language mask: section 30 belongs to language 0x1 and section 31 to
  // 0x2. Switching from one to the other would therefore have to swap sections in a loaded file.
  Pack({File("speech", {RenderSection(30, TestBytes(16, 1), 0x1), RenderSection(31, TestBytes(16, 2), 0x2)})});
  memory.SetLanguageMask(0x1);
  ResolveObject* object = Load("speech");
  layer.Sync();
  ASSERT_TRUE(IsResolveLoaded(object));
  SetResolveLanguage(0x1, 0x1);  // nothing changes: nothing to read again
  EXPECT_EXIT(SetResolveLanguage(0x2, 0x2), ::testing::ExitedWithCode(1),
              "We don't support dynamically refreshing sections at this point");
  EXPECT_FALSE(RefreshResolveSections(object, 12));  // a header-only file has no bytes to read again
  ResolveRelease(&object);
}

// Sections registered directly, with listeners standing in for files.
class ArchiveSchedulerTest : public ArchiveSectionTest {
 protected:
  // Byte i of part 0 holds i * 7 cut to eight bits, so byte 37 holds 259 - 256 = 3. The part is
  // 0x20000 bytes long, and the sections the tests register have to lie inside it.
  void SetUp() override {
    std::vector<uint8_t> part(0x20000);
    for (uint32_t i = 0; i < part.size(); ++i) part[i] = static_cast<uint8_t>(i * 7);
    memory.AddPart(kTestArchiveId, 0, part);
  }
  // Type 12 is the one the fixture's recording handler is registered for, and the full language
  // mask keeps the section wanted in any language.
  static ResolveSectionRecord Record(uint32_t id, uint32_t size) {
    ResolveSectionRecord record{};
    record.dataSize = size;
    record.sectionType = 12;
    record.resourceId = id;
    record.languageMask = 0xFFFFFFFF;
    return record;
  }
  // The offset goes in twice, alone and inside the location word. That word carries archive and
  // part in its low bits, so offsets need those bits clear: 0x2000 becomes 0x2030.
  static ArchiveTableEntry Table(uint32_t key, uint32_t offset, uint32_t size) {
    return {key, TestLocation(0, offset), size, offset};
  }
  // The key is also used as the resource id, so the handler's "Loaded 2" and the listener's
  // "Loaded 2" speak of the same section.
  bool Add(uint32_t key, uint32_t offset, uint32_t size, IVerodSectionLoadListener* listener, bool urgent = false) {
    ResolveHandle handle;
    return AddArchiveSection(Record(key, size), Table(key, offset, size), listener, &handle, urgent);
  }
  // Computes the same pattern as SetUp from the absolute offset in the part, so the expected bytes
  // need no copy of it.
  static std::vector<uint8_t> PartBytes(uint32_t offset, uint32_t size) {
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((offset + i) * 7);
    return bytes;
  }
};

TEST_F(ArchiveSchedulerTest, SectionsHeldBackAreAllocatedOnTheThirdStepAfterTheHold) {
  RecordingListener listener;
  // The hold must be on before the section is added, or the first step could already allocate it.
  SetArchiveHold(true);
  EXPECT_TRUE(Add(1, 0, 100, &listener));
  layer.Update();
  EXPECT_EQ(Count("Allocate 1"), 0);
  SetArchiveHold(false);
  // Two steps after the hold must still allocate nothing; the third does, and only then does the
  // listener hear its key and handle.
  layer.Update();
  layer.Update();
  EXPECT_EQ(Count("Allocate 1"), 0);
  layer.Update();
  EXPECT_EQ(Count("Allocate 1"), 1);
  EXPECT_EQ(listener.heard, std::vector<std::string>{"Allocated 1 1"});
  layer.Sync();
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"Allocated 1 1", "Loaded 1", "Constructed 1"}));
  EXPECT_EQ(resources.BytesOf(1), PartBytes(0, 100));
  // A use is given back with the same listener that registered it.
  ReleaseArchiveSection(1, &listener);
}

TEST_F(ArchiveSchedulerTest, UrgentUseTakesASectionOutOfABatchThatHasNotStarted) {
  RecordingListener first, second;
  Add(2, 0x2000, 500, &first);
  layer.Update();  // allocated and batched; the read has not begun
  ASSERT_EQ(memory.directReads.size(), 1u);
  EXPECT_EQ(memory.directReads[0].priority, 4);
  // The section is already in a batch at priority 4. The urgent use must get a read of its own at
  // priority 2, and the batch must then not deliver the section again, hence a single "Loaded 2".
  Add(2, 0x2000, 500, &second, true);
  layer.Sync();
  ASSERT_EQ(memory.directReads.size(), 2u);
  EXPECT_EQ(memory.directReads[1].priority, 2);
  EXPECT_EQ(Count("Loaded 2"), 1);
  EXPECT_EQ(resources.BytesOf(2), PartBytes(0x2000, 500));
  EXPECT_EQ(second.heard, (std::vector<std::string>{"Loaded 2", "Constructed 2"}));
  // Two uses were registered, so the resource goes only after both are released.
  ReleaseArchiveSection(2, &first);
  ReleaseArchiveSection(2, &second);
  EXPECT_TRUE(resources.resources.empty());
}

TEST_F(ArchiveSchedulerTest, ReleasingASectionOfABatchSkipsItsBytes) {
  struct Case {
    const char* name;
    uint32_t released;  // key released once the first section is being read
    std::vector<uint32_t> loaded;
  };
  const Case cases[] = {
      {"the section being read", 10, {11, 12}},
      {"a section not reached", 11, {10, 12}},
      {"the last section", 12, {10, 11}},
  };
  uint32_t base = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingListener listener;
    // Three sections of 3000 bytes start 0x1000 apart, leaving gaps of 1096 bytes, well within
    // what one read may span. Later cases move on by base: the second uses keys 13 to 15 from
    // offset 0x6000.
    for (uint32_t key = 10; key < 13; ++key) Add(key + base, (key - 10) * 0x1000 + base * 0x2000, 3000, &listener);
    // A section now takes three pieces to arrive, so the loop below can stop while the first one
    // is only partly read.
    memory.pieceSize = 1000;
    while (FindArchiveSection(10 + base)->state != ArchiveSectionState::BeingRead) layer.Update();
    ReleaseArchiveSection(c.released + base, &listener);
    layer.Sync();
    // The released section never became complete, so the handler must be told through
    // ReleaseIncomplete, and once only.
    EXPECT_EQ(Count("ReleaseIncomplete " + std::to_string(c.released + base)), 1);
    // The other two must still get their own bytes: the released section's share of the stream has
    // to be passed over, not handed to its neighbour.
    for (uint32_t key : c.loaded) {
      const uint32_t offset = (key - 10) * 0x1000 + base * 0x2000;
      EXPECT_EQ(resources.BytesOf(key + base), PartBytes(offset, 3000)) << key;
      ReleaseArchiveSection(key + base, &listener);
    }
    EXPECT_TRUE(resources.resources.empty());
    base += 3;
  }
}

TEST_F(ArchiveSchedulerTest, EveryListenerIsToldHoweverManyWait) {
  // The vector gets its full size at once because the sections keep pointers to its elements,
  // which growing it would move.
  std::vector<RecordingListener> listeners(300);
  for (RecordingListener& listener : listeners) Add(20, 0x4000, 64, &listener);
  layer.Sync();
  // No "Allocated" is expected here, unlike for the section that was held back: these listeners
  // hear only of loading and construction.
  for (RecordingListener& listener : listeners)
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Loaded 20", "Constructed 20"}));
  for (RecordingListener& listener : listeners) ReleaseArchiveSection(20, &listener);
  EXPECT_TRUE(resources.resources.empty());
}

}  // namespace
}  // namespace zyn::test
