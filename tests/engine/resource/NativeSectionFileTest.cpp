// The whole road on disk: the native file system reads a CDRM-packed section file and its
// loose dependency, the decompressing layer unpacks it on the job workers, the loader builds
// the sections.
#include <fstream>

#include "engine/file/MSFileSystem.h"
#include "tests/engine/resource/CdrmTestSupport.h"
#include "tests/engine/resource/ResolveTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/archives/CdrmWriter.h"

namespace zyn::test {
namespace {

// Binary mode keeps the bytes as they are on every platform; the file is closed when out goes out
// of scope, before anything reads it.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(NativeSectionFileTest, PackedFileAndLooseDependencyLoadFromDisk) {
  ::test::TempFolder folder;
  // An ofstream makes no folders, so this has to come before the first WriteFile.
  std::filesystem::create_directories(folder.Path() + "/data");
  packer::SectionFileContents main;
  main.primary = 0;
  main.aligned = true;
  main.dependencies = {"shared"};
  main.sections = {RenderSection(1, TestBytes(300000, 1)), RenderSection(2, TestBytes(5000, 2))};
  packer::SectionFileContents shared;
  shared.sections = {RenderSection(3, TestBytes(70, 3))};
  // Only main.drm is packed; shared.drm goes through the same layer as it is. The dependency is
  // named just "shared" in the section file and found as data/shared.drm.
  WriteFile(folder.Path() + "/data/main.drm", packer::PackCdrm(packer::WriteSectionFile(main), 65536, 2));
  WriteFile(folder.Path() + "/data/shared.drm", packer::WriteSectionFile(shared));

  // Locals are destroyed in reverse order: the handler and the top file system are withdrawn
  // first, then the layer goes, then native beneath it, and the job system after them.
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(2));
  MSFileSystem native;
  native.AddSource("local", (folder.Path() + "/").c_str());
  native.SetDefaultSource("local");
  ResolveDecompressor layer(&native);
  ScopedTopFileSystem top(&layer);
  InitResolve("data\\");
  RecordingSection renderResources;
  ScopedSectionHandler handler(12, &renderResources);

  void* primary = nullptr;
  ResolveRequest request{.path = "data\\main.drm", .primaryOut = &primary};
  ResolveObject* object = ResolveLoad(request);
  layer.Sync();
  ASSERT_TRUE(IsResolveLoadedWithDependencies(object));
  EXPECT_EQ(primary, renderResources.resources.at(1).block);
  EXPECT_EQ(renderResources.BytesOf(1), TestBytes(300000, 1));
  EXPECT_EQ(renderResources.BytesOf(2), TestBytes(5000, 2));
  EXPECT_EQ(renderResources.BytesOf(3), TestBytes(70, 3));
  ResolveRelease(&object);
  // Id 3 came from the dependency, so an empty map shows that releasing the main object let go of
  // shared.drm as well.
  EXPECT_TRUE(renderResources.resources.empty());
}

}  // namespace
}  // namespace zyn::test
