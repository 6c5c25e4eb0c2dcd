// Archive mode end to end: an archive written by the packer is mounted from disk, the game
// start pushes the decompressing, threaded and section layers, and section files load from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Ptr32.h"
#include "engine/file/FileSystemStack.h"
#include "engine/resource/ArchiveSections.h"
#include "engine/resource/ResolveDecompressor.h"
#include "engine/resource/VerodSectionFSLayer.h"
#include "tests/engine/core/jobs/JobTestSupport.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/archives/ArchiveSectionWriter.h"
#include "tools/packer/archives/Manifest.h"
#include "tools/packer/PackTool.h"

namespace zyn::test {
namespace {

// A fresh folder made the current directory for the test, removed after it.
class DataFolder {
 public:
  // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real folder
  // name afterwards. ADD_FAILURE is used because gtest's fatal assertions cannot stand in a
  // constructor.
  DataFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/vallorn-archive-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // The process leaves the folder before it is removed. The error_code overload keeps a failed
  // removal from throwing out of the destructor.
  ~DataFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

class ArchiveModeStackTest : public ::testing::Test {
 protected:
  // Runs before the members are destroyed, so the file systems shut down while the jobs, the
  // folder and the section handler still exist. It also follows the first test's own shutdown, so
  // a second call has to be accepted.
  ~ArchiveModeStackTest() override { ShutdownFileSystems(); }

  // Call this after the archive has been written: mounting takes no path and relies on the current
  // directory, which DataFolder has set. The pushes build the stack from the bottom up, so their
  // order matters and the section layer ends on top.
  void MountAndStart() {
    MountBaseFileSystems();
    MountGameArchives();
    InitResolve("pc-w\\");
    PushResolveDecompressor();
    PushThreadedFileSystem();
    PushSectionFileSystemLayer();
  }

  jobtest::ScopedJobSystem jobs{jobtest::LogicalForWorkers(2)};
  DataFolder folder;
  RecordingSection resources;
  // Declared after resources, which it points to, and therefore destroyed before it.
  ScopedSectionHandler handler{12, &resources};
};

TEST_F(ArchiveModeStackTest, SectionsLoadFromAMountedArchive) {
  packer::VerodArchiveContents archive{.baseName = "BIGFILE.000", .headerName = "pc-w", .archiveId = 0, .partCount = 2,
                                       .files = {}};
  archive.files.push_back({.path = "pc-w\\loose.bin", .languageMask = 0xFFFF, .bytes = TestBytes(10, 1), .part = 0});
  packer::ArchiveSectionFile level{.path = "pc-w\\level.drm", .contents = {}, .places = {}, .languageMask = 0xFFFF};
  packer::SectionFileSection primary;
  primary.type = 0;
  primary.data = TestBytes(4096, 7);
  // Word 2 is byte 8 of the primary section; on load it receives the address of byte 12 of section
  // 2. The section is named by its place in the list, which in this file equals its id.
  primary.relocations.crossSection = {{.section = 2, .wordIndex = 2, .targetOffset = 12}};
  level.contents.sections = {primary, RenderSection(1, TestBytes(300000, 2)), RenderSection(2, TestBytes(900, 3))};
  level.contents.primary = 0;
  // Named without folder and extension; the load finds it as the music.drm packed below.
  level.contents.followUps = {"music"};
  // One entry per section, in the same order: the primary takes the defaults, section 1 lies
  // behind a gap of 200000 bytes and section 2 goes into the archive's second part. The load thus
  // has to cross both a hole and a part boundary.
  level.places = {{}, {.gapBefore = 200000}, {.part = 1}};
  packer::ArchiveSectionFile music{.path = "pc-w\\music.drm", .contents = {}, .places = {}, .languageMask = 0xFFFF};
  music.contents.sections = {RenderSection(3, TestBytes(50, 4))};
  packer::AddArchiveSectionFiles(archive, {level, music});
  ASSERT_TRUE(packer::WriteVerodArchive(folder.Path(), archive));

  MountAndStart();
  ASSERT_TRUE(IsArchiveSectionMode());
  void* data = nullptr;
  ResolveRequest request{.path = "pc-w\\level.drm", .primaryOut = &data};
  ResolveObject* object = ResolveLoad(request);
  GetFileSystem()->Sync();

  // The follow-up file is loaded as a dependency, so this check has to cover more than the object
  // itself; section 3 comes from there.
  ASSERT_TRUE(IsResolveLoadedWithDependencies(object));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(resources.BytesOf(1), TestBytes(300000, 2));
  EXPECT_EQ(resources.BytesOf(2), TestBytes(900, 3));
  EXPECT_EQ(resources.BytesOf(3), TestBytes(50, 4));  // the follow-up file
  uint32_t word;
  memcpy(&word, static_cast<uint8_t*>(data) + 8, 4);
  EXPECT_EQ(word, Ptr32<uint8_t>(resources.resources.at(2).block + 12).Word());
  // Plain files still read through the section layer.
  uint8_t* loose = ReadWholeFile("pc-w\\loose.bin");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(loose, loose + 10), TestBytes(10, 1));
  // ReadWholeFile hands over an array that the caller must delete.
  delete[] loose;

  ResolveRelease(&object);
  // Sync lets the release finish before the resources are counted.
  GetFileSystem()->Sync();
  EXPECT_TRUE(resources.resources.empty());
  ShutdownFileSystems();
  EXPECT_FALSE(IsArchiveSectionMode());
}

TEST_F(ArchiveModeStackTest, LooseSectionFilesOfTheManifestArePackedForArchiveMode) {
  packer::SectionFileContents door;
  door.aligned = true;
  door.primary = 0;
  packer::SectionFileSection frame;
  frame.type = 0;
  frame.data = TestBytes(100, 5);
  // Section 1 is the second list entry, not an id: that entry has id 21. Word 1 is byte 4 of the
  // frame and must end up as the address of byte 4 of the target.
  frame.relocations.crossSection = {{.section = 1, .wordIndex = 1, .targetOffset = 4}};
  door.sections = {frame, RenderSection(21, TestBytes(7000, 6))};
  const std::vector<uint8_t> loose = packer::WriteSectionFile(door);
  std::filesystem::create_directories(folder.Path() + "/src");
  FILE* file = fopen((folder.Path() + "/src/door.drm").c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite(loose.data(), 1, loose.size(), file);
  // Closed before packing, so that buffered bytes are in the file when the packer reads it.
  fclose(file);
  packer::Manifest manifest;
  std::string error;
  // The first manifest line opens an archive, and the next maps a file of the source folder to its
  // path inside that archive.
  ASSERT_TRUE(packer::ParseManifest("archive BIGFILE.000 name pc-w id 0\ndoor.drm pc-w\\door.drm\n", "archives.txt",
                                    &manifest, &error))
      << error;
  ASSERT_TRUE(packer::PackManifest(manifest, folder.Path() + "/src", folder.Path(), &error)) << error;

  MountAndStart();
  void* data = nullptr;
  ResolveRequest request{.path = "pc-w\\door.drm", .primaryOut = &data};
  ResolveObject* object = ResolveLoad(request);
  GetFileSystem()->Sync();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(resources.BytesOf(21), TestBytes(7000, 6));
  uint32_t word;
  memcpy(&word, static_cast<uint8_t*>(data) + 4, 4);
  EXPECT_EQ(word, Ptr32<uint8_t>(resources.resources.at(21).block + 4).Word());
  ResolveRelease(&object);
  GetFileSystem()->Sync();
  EXPECT_TRUE(resources.resources.empty());
}

}  // namespace
}  // namespace zyn::test
