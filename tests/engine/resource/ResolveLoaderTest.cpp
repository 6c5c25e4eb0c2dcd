// The loader's objects: use counts, callbacks, dependencies and follow-ups, releases while
// reading, language changes and refreshes.
#include <string>

#include "tests/engine/resource/ResolveTestSupport.h"

namespace zyn::test {
namespace {

// Drives the loader one request at a time and checks its order of work from the outside: the paths
// read, the calls the recording handler saw, and the callbacks that ran. Load only asks for a
// file; files.Update() moves the reading on a step and files.Sync() finishes it, so a test can
// release an object in the middle. The callbacks are plain functions and can only report through
// globals, which the fixture clears before each test.
std::vector<std::string> g_completions;

// The user value carries a text pointer, so each entry reads as label and path, for example
// "first:data\a.drm".
void RecordCompletion(void*, uintptr_t user, uintptr_t, ResolveObject* object) {
  g_completions.push_back(std::string(reinterpret_cast<const char*>(user)) + ":" + GetResolvePath(object));
}

int g_cancels = 0;
void CountCancel(uintptr_t, ResolveObject*) { ++g_cancels; }

class ResolveLoaderTest : public ResolveTest {
 protected:
  ResolveLoaderTest() {
    g_completions.clear();
    g_cancels = 0;
  }
  // The bytes start at the id, so File(1) holds 1 to 16 and a test can tell whose data ended up in
  // a resource.
  packer::SectionFileContents File(uint32_t id, std::vector<std::string> dependencies = {},
                                   std::vector<std::string> followUps = {}) {
    packer::SectionFileContents file;
    file.primary = 0;
    file.sections = {RenderSection(id, TestBytes(16, static_cast<uint8_t>(id)))};
    file.dependencies = std::move(dependencies);
    file.followUps = std::move(followUps);
    return file;
  }
  // The callback runs later, during Sync, so the text must still exist then; the tests pass string
  // literals.
  static uintptr_t Tag(const char* text) { return reinterpret_cast<uintptr_t>(text); }
};

TEST_F(ResolveLoaderTest, RepeatedRequestsShareTheObjectAndItsCallbacks) {
  Add("a", File(1));
  ResolveObject* first = Load("a", &RecordCompletion, Tag("first"));
  // The path differs from the first only in case and still finds the same object. With addCallback
  // set, this request's callback joins the first one.
  ResolveRequest added{.path = "data\\A.DRM", .callback = &RecordCompletion, .user1 = Tag("added"), .addCallback = true};
  ResolveObject* second = ResolveLoad(added);
  // Without addCallback the request still counts as a use, but its callback is dropped.
  ResolveRequest notAdded{.path = "data\\a.drm", .callback = &RecordCompletion, .user1 = Tag("ignored")};
  ResolveObject* third = ResolveLoad(notAdded);
  EXPECT_EQ(second, first);
  EXPECT_EQ(third, first);
  EXPECT_EQ(GetResolveUseCount(first), 3);
  files.Sync();
  EXPECT_EQ(g_completions, (std::vector<std::string>{"first:data\\a.drm", "added:data\\a.drm"}));

  void* primary = nullptr;
  // The file is already loaded, so the primary section's address is written before ResolveLoad
  // returns, with no Sync needed.
  ResolveRequest loaded{.path = "data\\a.drm", .callback = &RecordCompletion, .user1 = Tag("late"), .primaryOut = &primary};
  ResolveObject* fourth = ResolveLoad(loaded);
  EXPECT_EQ(primary, renderResources.resources.at(1).block);
  EXPECT_EQ(g_completions.size(), 2u);  // a loaded file calls nobody back
  EXPECT_EQ(files.reads.size(), 1u);
  // Four requests made four uses: the first three releases leave the object alive and answer it,
  // the fourth frees it and answers null.
  for (ResolveObject** holder : {&first, &second, &third}) EXPECT_NE(ResolveRelease(holder), nullptr);
  EXPECT_EQ(ResolveRelease(&fourth), nullptr);
  EXPECT_TRUE(renderResources.resources.empty());
  EXPECT_EQ(GetResolveUseCount(nullptr), -1);
}

TEST_F(ResolveLoaderTest, ResourceNamedByTwoFilesIsLoadedOnce) {
  Add("a", File(1));
  packer::SectionFileContents other = File(1);
  // The same id gets different bytes, counting from 200, so the contents show which file filled
  // the resource.
  other.sections[0].data = TestBytes(16, 200);
  Add("b", other);
  ResolveObject* a = Load("a");
  files.Sync();
  ResolveObject* b = Load("b");
  files.Sync();
  EXPECT_EQ(renderResources.BytesOf(1), TestBytes(16, 1));  // b's bytes were skipped
  EXPECT_EQ(renderResources.resources.at(1).uses, 2);
  ResolveRelease(&a);
  EXPECT_EQ(renderResources.resources.at(1).uses, 1);
  ResolveRelease(&b);
  EXPECT_TRUE(renderResources.resources.empty());
}

TEST_F(ResolveLoaderTest, DependenciesLoadFirstAndFollowUpsAfter) {
  // A dependency named without an extension becomes data\b.drm, while shared\c.bin keeps the
  // extension it has.
  Add("a", File(1, {"b", "shared\\c.bin"}, {"d"}));
  Add("b", File(2));
  files.Add("data\\shared\\c.bin", packer::WriteSectionFile(File(3)));
  Add("d", File(4));
  ResolveObject* a = Load("a", &RecordCompletion, Tag("a"));
  files.Sync();
  // a is read up to its header, waits for b and c, then is read again from the start.
  EXPECT_EQ(files.reads, (std::vector<std::string>{"data\\a.drm", "data\\b.drm", "data\\shared\\c.bin", "data\\a.drm",
                                                   "data\\d.drm"}));
  EXPECT_EQ(g_completions, (std::vector<std::string>{"a:data\\a.drm"}));
  EXPECT_TRUE(IsResolveLoadedWithDependencies(a));
  EXPECT_EQ(renderResources.resources.size(), 4u);
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  EXPECT_TRUE(renderResources.resources.empty());  // dependencies and follow-ups go with it
  for (const char* path : {"data\\b.drm", "data\\shared\\c.bin", "data\\d.drm"}) EXPECT_EQ(FindResolveObject(path), nullptr);
}

TEST_F(ResolveLoaderTest, LoadedOrSelfDependencyDoesNotRestartTheRead) {
  Add("b", File(2));
  // One dependency is already loaded and the other is the file itself, so there is nothing to wait
  // for and a is read once.
  Add("a", File(1, {"b", "a"}));
  ResolveObject* b = Load("b");
  files.Sync();
  ResolveObject* a = Load("a");
  files.Sync();
  EXPECT_EQ(files.reads, (std::vector<std::string>{"data\\b.drm", "data\\a.drm"}));
  // Naming itself adds no use to a; otherwise it could never be released down to zero. b has two
  // uses, the test's and a's.
  EXPECT_EQ(GetResolveUseCount(a), 1);
  EXPECT_EQ(GetResolveUseCount(b), 2);
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  EXPECT_EQ(GetResolveUseCount(b), 1);
  ResolveRelease(&b);
}

TEST_F(ResolveLoaderTest, ReleaseWhileWaitingForDependencies) {
  Add("a", File(1, {"b"}));
  Add("b", File(2));
  ResolveRequest request{.path = "data\\a.drm", .cancelCallback = &CountCancel};
  ResolveObject* a = ResolveLoad(request);
  files.Update();  // a's header: it now waits for b
  EXPECT_FALSE(IsResolveLoaded(a));
  // The cancel callback runs inside the release. The dependency a had asked for must go too, which
  // is checked once the reads have drained.
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  EXPECT_EQ(g_cancels, 1);
  files.Sync();
  EXPECT_EQ(FindResolveObject("data\\b.drm"), nullptr);
  EXPECT_TRUE(renderResources.resources.empty());
}

TEST_F(ResolveLoaderTest, ReleaseWhileReadingReleasesWhatWasTaken) {
  packer::SectionFileContents file = File(1);
  file.sections.push_back(RenderSection(2, TestBytes(4000, 0)));
  file.sections.push_back(RenderSection(3, TestBytes(16, 0)));
  Add("a", file);
  Add("shared", File(3));
  ResolveObject* shared = Load("shared");
  files.Sync();
  // Set only after the shared file is in. The 4000-byte middle section now takes many pieces, so
  // three updates leave it partly read.
  files.pieceSize = 200;
  ResolveRequest request{.path = "data\\a.drm", .cancelCallback = &CountCancel};
  ResolveObject* a = ResolveLoad(request);
  for (int i = 0; i < 3; ++i) files.Update();
  renderResources.calls.clear();
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  files.Sync();
  EXPECT_EQ(g_cancels, 1);
  // Each section is let go according to how far it got: 1 was complete, 2 was partly filled, and 3
  // was already loaded by the other file, so a held a use of it before reaching its bytes.
  EXPECT_EQ(renderResources.calls,
            (std::vector<std::string>{"Release 1", "ReleaseIncomplete 2", "Release 3"}));
  EXPECT_EQ(renderResources.resources.at(3).uses, 1);
  ResolveRelease(&shared);
}

TEST_F(ResolveLoaderTest, LanguageChangeReReadsOnlyFilesMissingAChangedBit) {
  packer::SectionFileContents speech;
  speech.primary = 0;
  // Section 1 belongs to language bit 0x1, section 2 to bit 0x2, and section 3 to all of them.
  // Under the starting language only 1 and 3 are loaded.
  speech.sections = {RenderSection(1, TestBytes(8, 1), 0x1), RenderSection(2, TestBytes(8, 2), 0x2),
                     RenderSection(3, TestBytes(8, 3), 0xFFFFFFFFu)};
  Add("speech", speech);
  Add("common", File(9));
  ResolveObject* a = Load("speech");
  ResolveObject* b = Load("common");
  files.Sync();
  EXPECT_EQ(renderResources.resources.count(1), 1u);
  EXPECT_EQ(renderResources.resources.count(2), 0u);
  files.reads.clear();
  renderResources.calls.clear();
  // The results are checked without a Sync, so the change must finish its reading before it
  // returns. The common file has only a section for all languages and is not read again.
  SetResolveLanguage(0x2, 0x4);
  EXPECT_EQ(GetResolveVoiceMask(), 0x4u);
  EXPECT_EQ(files.reads, (std::vector<std::string>{"data\\speech.drm"}));
  EXPECT_EQ(renderResources.resources.count(1), 0u);
  EXPECT_EQ(renderResources.BytesOf(2), TestBytes(8, 2));
  EXPECT_EQ(renderResources.resources.at(3).uses, 1);  // kept, not read again
  EXPECT_EQ(renderResources.calls,
            (std::vector<std::string>{"Release 1", "Allocate 2", "Loaded 2", "Construct 2", "OnConstructed 2"}));
  ResolveRelease(&a);
  ResolveRelease(&b);
  EXPECT_TRUE(renderResources.resources.empty());
  // The language is the loader's global state, so the one the other tests start from is put back.
  SetResolveLanguage(0x1, 0);
}

TEST_F(ResolveLoaderTest, RefreshReadsOneTypeAgain) {
  packer::SectionFileContents file = File(1);
  // A second section of another type in the same file shows that the refresh leaves it alone.
  packer::SectionFileSection design;
  design.type = 7;
  design.id = 5;
  design.data = TestBytes(8, 50);
  file.sections.push_back(design);
  Add("a", file);
  ResolveObject* a = Load("a");
  files.Sync();
  renderResources.calls.clear();
  designData.calls.clear();
  EXPECT_TRUE(RefreshResolveSections(a, 12));
  // The first refresh has only been asked for, and a second one is refused until it is done.
  EXPECT_FALSE(RefreshResolveSections(a, 12));  // still being read
  files.Sync();
  // An existing resource is refreshed where it is, so there is no Allocate and no Release, but the
  // later steps run as for a new one.
  EXPECT_EQ(renderResources.calls, (std::vector<std::string>{"Refresh 1", "Loaded 1", "Construct 1", "OnConstructed 1"}));
  EXPECT_TRUE(designData.calls.empty());
  EXPECT_EQ(ResolveRelease(&a), nullptr);
  EXPECT_TRUE(renderResources.resources.empty());
  EXPECT_TRUE(designData.resources.empty());
}

}  // namespace
}  // namespace zyn::test
