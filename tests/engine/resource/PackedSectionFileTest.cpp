// Section files stored in CDRM containers load through the decompressing layer exactly as
// loose ones do, with the blocks unpacked on the job workers.
#include "engine/core/Ptr32.h"
#include "tests/engine/resource/CdrmTestSupport.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tools/packer/archives/CdrmWriter.h"

namespace zyn::test {
namespace {

// Puts the decompressing layer over the fixture's memory file system. The member order matters:
// packedTop is destroyed first and puts the old top back, then the layer goes, and the job system
// outlives both.
class PackedSectionFileTest : public ResolveTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  jobtest::ScopedJobSystem jobs{jobtest::LogicalForWorkers(GetParam())};
  ResolveDecompressor layer{&files};
  ScopedTopFileSystem packedTop{&layer};
};

TEST_P(PackedSectionFileTest, LoadsThroughTheDecompressor) {
  packer::SectionFileContents file;
  file.primary = 0;
  file.aligned = true;
  packer::SectionFileSection main;
  main.type = 0;
  main.data = TestBytes(70000, 1);
  // The word at byte 64 points to 69996, the last word of the section's 70000 bytes. The
  // cross-section relocation puts the address of byte 4 of section 1 (id 3) into word 1, which is
  // byte 4.
  main.relocations.internalPointers = {{.offset = 64, .target = 69996}};
  main.relocations.crossSection = {{.section = 1, .wordIndex = 1, .targetOffset = 4}};
  file.sections = {main, RenderSection(3, TestBytes(200000, 2))};
  file.dependencies = {"dependency"};
  packer::SectionFileContents dependency;
  dependency.sections = {RenderSection(4, TestBytes(33, 3))};
  files.Add("data\\main.drm", packer::PackCdrm(packer::WriteSectionFile(file), 32768, 2, 3));
  files.Add("data\\dependency.drm", packer::WriteSectionFile(dependency));
  files.pieceSize = 50000;

  void* primary = nullptr;
  ResolveRequest request{.path = "data\\main.drm", .primaryOut = &primary};
  ResolveObject* object = ResolveLoad(request);
  layer.Sync();
  ASSERT_TRUE(IsResolveLoadedWithDependencies(object));
  ASSERT_NE(primary, nullptr);
  std::vector<uint8_t> expected = TestBytes(70000, 1);
  // Block addresses are known only after the load, so the two relocated words are worked out here
  // and written over the pattern at bytes 64 and 4; the rest has to match the input unchanged.
  const uint32_t internal = Ptr32<uint8_t>(static_cast<uint8_t*>(primary) + 69996).Word();
  const uint32_t cross = Ptr32<uint8_t>(renderResources.resources.at(3).block + 4).Word();
  memcpy(expected.data() + 64, &internal, 4);
  memcpy(expected.data() + 4, &cross, 4);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<uint8_t*>(primary)));
  EXPECT_EQ(renderResources.BytesOf(3), TestBytes(200000, 2));
  EXPECT_EQ(renderResources.BytesOf(4), TestBytes(33, 3));
  ResolveRelease(&object);
  EXPECT_TRUE(renderResources.resources.empty());
}

TEST_P(PackedSectionFileTest, PackedFileEndingInsideASectionIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a forked child would have no workers
  // The ten bytes are cut off before packing, so the container itself is whole and the gap shows
  // only in the unpacked sections. The dot after "data" in the expected message matches the path's
  // backslash.
  EXPECT_EXIT(
      {
        packer::SectionFileContents file;
        file.sections = {RenderSection(3, TestBytes(5000, 2))};
        std::vector<uint8_t> bytes = packer::WriteSectionFile(file);
        bytes.resize(bytes.size() - 10);
        files.Add("data\\short.drm", packer::PackCdrm(bytes, 1024, 2));
        ResolveRequest request{.path = "data\\short.drm"};
        ResolveLoad(request);
        layer.Sync();
      },
      ::testing::ExitedWithCode(1), "data.short.drm is broken: the file ends inside its sections");
}

// With 0 workers the unpacking is left to the thread that runs Sync.
INSTANTIATE_TEST_SUITE_P(Workers, PackedSectionFileTest, ::testing::Values(0u, 3u));

}  // namespace
}  // namespace zyn::test
