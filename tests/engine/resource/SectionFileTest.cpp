// Section files read in pieces of every size: layout, alignment, language filtering and the
// five relocation kinds.
#include <tuple>

#include "engine/core/Ptr32.h"
#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

struct LoadedFile {
  void* primary = nullptr;
  int calls = 0;
};

// The user word carries the address of a LoadedFile, which therefore has to outlive the Sync in
// which the callback runs. The counter lets a test show that the callback ran exactly once.
void RememberPrimary(void* primary, uintptr_t user, uintptr_t, ResolveObject*) {
  auto* loaded = reinterpret_cast<LoadedFile*>(user);
  loaded->primary = primary;
  ++loaded->calls;
}

// Section 0 (generic, primary) carries one relocation of every kind into section 1 (id 7),
// a section absent in the language, and section 3 (id 8).
packer::SectionFileContents RelocatedFile(bool aligned) {
  packer::SectionFileContents file;
  file.primary = 0;
  file.aligned = aligned;
  file.dependencies = {};
  file.skippedSize = 5;
  packer::SectionFileSection& main = file.sections.emplace_back();
  main.type = 0;
  main.id = 100;
  main.data.assign(64, 0);
  // Words 2, 3, 5 and 6 hold ids to be looked up, 99 being an id no section has. Word 4 keeps 0xAB
  // in its top byte and word 5 has its top bit set, to show how much of a word counts as the id.
  // Word 7 has no relocation, so 0x11 must survive; the 0x22 in word 15 is replaced by the pointer
  // at byte 60.
  const uint32_t words[16] = {0, 0, 7, 99, 0xAB000007u, 0x80000007u, 99, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x22};
  memcpy(main.data.data(), words, sizeof(words));
  main.relocations.internalPointers = {{.offset = 0, .target = 16}, {.offset = 60, .target = 64}};
  // The section is named by its index in the file, not by its id: index 1 is the section with id
  // 7. Word 1 is byte 4, and it receives that section's address plus 8.
  main.relocations.crossSection = {{.section = 1, .wordIndex = 1, .targetOffset = 8}};
  main.relocations.resourceIds = {{.wordIndex = 2, .sectionType = 12}, {.wordIndex = 3, .sectionType = 12}};
  // This kind counts in bytes, not words: offset 16 is word 4. With highHalf 0 the id sits in the
  // low 16 bits, so 0xAB000007 keeps its upper half.
  main.relocations.shortResourceIds = {{.sectionType = 12, .highHalf = 0, .offset = 16}};
  main.relocations.resourcePointers = {{.wordIndex = 5, .sectionType = 12}, {.wordIndex = 6, .sectionType = 12}};
  file.sections.push_back(RenderSection(7, TestBytes(33, 1)));
  file.sections.push_back(RenderSection(9, TestBytes(40, 2), 2));  // absent in language 0
  file.sections.push_back(RenderSection(8, TestBytes(17, 3)));
  return file;
}

class SectionFilePieces : public ResolveTest, public ::testing::WithParamInterface<std::tuple<uint32_t, bool>> {};

TEST_P(SectionFilePieces, LoadsRelocatesAndConstructsInOrder) {
  const auto [piece, aligned] = GetParam();
  files.pieceSize = piece;
  Add("main", RelocatedFile(aligned));
  LoadedFile loaded;
  ResolveObject* object = Load("main", &RememberPrimary, reinterpret_cast<uintptr_t>(&loaded));
  files.Sync();

  ASSERT_EQ(loaded.calls, 1);
  ASSERT_NE(loaded.primary, nullptr);
  uint8_t* base = static_cast<uint8_t*>(loaded.primary);
  uint8_t* section1 = renderResources.resources.at(7).block;
  EXPECT_EQ(Word(base, 0), Ptr32<uint8_t>(base + 16).Word());
  EXPECT_EQ(Word(base, 60), Ptr32<uint8_t>(base + 64).Word());   // a pointer to the end is in range
  EXPECT_EQ(Word(base, 4), Ptr32<uint8_t>(section1 + 8).Word());
  EXPECT_EQ(Word(base, 8), 7u);                                   // kind 3: the handle
  EXPECT_EQ(Word(base, 12), 0xFFFFFFFFu);                         // kind 3, absent: -1 unchanged
  EXPECT_EQ(Word(base, 16), 0xAB000007u);                         // kind 4: low half cleared, handle OR-ed
  EXPECT_EQ(Word(base, 20), Ptr32<uint8_t>(section1).Word());     // kind 5: the data address
  EXPECT_EQ(Word(base, 24), 0u);                                  // kind 5, absent: 0
  EXPECT_EQ(Word(base, 28), 0x11u);
  EXPECT_EQ(renderResources.BytesOf(7), TestBytes(33, 1));
  EXPECT_EQ(renderResources.BytesOf(8), TestBytes(17, 3));
  EXPECT_EQ(renderResources.resources.count(9), 0u);              // absent sections are not allocated
  // The log fixes the phases: both present sections are allocated before either is reported
  // loaded, both are loaded before either is constructed, and OnConstructed comes when both are
  // built.
  EXPECT_EQ(renderResources.calls,
            (std::vector<std::string>{"Allocate 7", "Allocate 8", "Loaded 7", "Loaded 8", "Construct 7", "Construct 8",
                                      "OnConstructed 7", "OnConstructed 8"}));
  EXPECT_TRUE(IsResolveLoaded(object));
  EXPECT_EQ(ResolveRelease(&object), nullptr);
  EXPECT_TRUE(renderResources.resources.empty());
  EXPECT_EQ(FindResolveObject("data\\main.drm"), nullptr);
}

// Pieces of 1 and 3 bytes split the file's words, 20 is the size of a section record, 33 that of
// section 1, and 1 << 20 hands over the whole file at once. With both layouts this makes 6 * 2 =
// 12 runs.
INSTANTIATE_TEST_SUITE_P(PiecesAndAlignment, SectionFilePieces,
                         ::testing::Combine(::testing::Values(1u, 3u, 20u, 33u, 1000u, 1u << 20),
                                            ::testing::Bool()));

TEST_F(ResolveTest, PresenceNeedsEveryBitOfTheCurrentMask) {
  // A section is present when its mask & 0x3 equals 0x3. 0x1 gives 0x1 and is dropped; 0x7,
  // 0xFFFFFFFF and 0x3 give 0x3 and stay.
  files.SetLanguageMask(0x3);
  packer::SectionFileContents file;
  file.primary = 3;
  file.sections = {RenderSection(1, TestBytes(4, 0), 0x1), RenderSection(2, TestBytes(4, 0), 0x7),
                   RenderSection(3, TestBytes(4, 0), 0xFFFFFFFFu), RenderSection(4, TestBytes(8, 9), 0x3)};
  Add("langs", file);
  LoadedFile loaded;
  ResolveObject* object = Load("langs", &RememberPrimary, reinterpret_cast<uintptr_t>(&loaded));
  files.Sync();
  EXPECT_EQ(renderResources.resources.count(1), 0u);
  EXPECT_EQ(renderResources.resources.count(2), 1u);
  EXPECT_EQ(renderResources.resources.count(3), 1u);
  // The primary section sits behind an absent one: a repeated request still gets its data.
  EXPECT_EQ(loaded.primary, renderResources.resources.at(4).block);
  void* again = nullptr;
  // The file is already loaded, so the primary address is there when ResolveLoad returns, without
  // a Sync. The object is shared, yet this load needs a release of its own.
  ResolveRequest repeat{.path = "data\\langs.drm", .primaryOut = &again};
  ResolveObject* second = ResolveLoad(repeat);
  EXPECT_EQ(second, object);
  EXPECT_EQ(again, loaded.primary);
  ResolveRelease(&second);
  ResolveRelease(&object);
}

TEST_F(ResolveTest, NoPrimaryAndEmptyFiles) {
  Add("empty", packer::SectionFileContents{});
  packer::SectionFileContents absentPrimary;
  absentPrimary.primary = 0;
  absentPrimary.sections = {RenderSection(5, TestBytes(4, 0), 0x2)};
  Add("absent", absentPrimary);
  for (const char* name : {"empty", "absent"}) {
    // Starting from a non-null address proves that the callback itself wrote the null.
    LoadedFile loaded{.primary = &loaded};
    ResolveObject* object = Load(name, &RememberPrimary, reinterpret_cast<uintptr_t>(&loaded));
    files.Sync();
    EXPECT_EQ(loaded.calls, 1) << name;
    EXPECT_EQ(loaded.primary, nullptr) << name;
    ResolveRelease(&object);
  }
}

TEST_F(ResolveTest, HandlerThatTakesPartOfAPieceGetsTheRestAgain) {
  // The handler takes at most five bytes at a time, so 64 bytes of section data need 13 turns:
  // twelve of five bytes and one of four. What it leaves has to be offered again from where it
  // stopped, or bytes would be lost or doubled.
  renderResources.fillLimit = 5;
  files.pieceSize = 64;
  packer::SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  file.sections = {RenderSection(1, TestBytes(300, 4)), RenderSection(2, TestBytes(7, 5))};
  Add("slow", file);
  ResolveObject* object = Load("slow");
  files.Sync();
  EXPECT_EQ(renderResources.BytesOf(1), TestBytes(300, 4));
  EXPECT_EQ(renderResources.BytesOf(2), TestBytes(7, 5));
  ResolveRelease(&object);
}

TEST_F(ResolveTest, RefusedAllocationIsEnteredButNeitherReadNorReleased) {
  // The section with id 2 is also the primary, so the callback gets null. Its 8 bytes still lie in
  // the file and must be passed over for section 3 to load. The log below has its Allocate but no
  // Loaded, Construct or Release.
  renderResources.refuseId = 2;
  packer::SectionFileContents file;
  file.primary = 1;
  file.sections = {RenderSection(1, TestBytes(4, 0)), RenderSection(2, TestBytes(8, 0)), RenderSection(3, TestBytes(4, 0))};
  Add("refused", file);
  LoadedFile loaded{.primary = &loaded};
  ResolveObject* object = Load("refused", &RememberPrimary, reinterpret_cast<uintptr_t>(&loaded));
  files.Sync();
  EXPECT_EQ(loaded.primary, nullptr);
  ResolveRelease(&object);
  EXPECT_EQ(renderResources.calls,
            (std::vector<std::string>{"Allocate 1", "Allocate 2", "Allocate 3", "Loaded 1", "Loaded 3", "Construct 1",
                                      "Construct 3", "OnConstructed 1", "OnConstructed 3", "Release 1", "Release 3"}));
}

}  // namespace
}  // namespace zyn::test
