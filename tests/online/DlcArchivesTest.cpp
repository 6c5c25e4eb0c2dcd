#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/file/ArchiveFileSystemBase.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/MultiFileSystem.h"
#include "online/DLCManager.h"
#include "online/DlcSystem.h"
#include "platform/store/StoreClient.h"
#include "tests/engine/file/ArchiveTestSupport.h"

namespace zyn {
namespace {

constexpr uint32_t kAllLanguages = 0xFFFF;
constexpr uint32_t kPack5Row = 24;

void WriteArchive(const std::string& folder, const char* baseName, const std::string& common) {
  packer::VerodArchiveContents contents{.baseName = baseName, .headerName = "pc-w", .archiveId = 0, .partCount = 1,
                                        .files = {}};
  contents.files.push_back({.path = "pc-w\\common.bin", .languageMask = kAllLanguages,
                            .bytes = std::vector<uint8_t>(common.begin(), common.end())});
  ASSERT_TRUE(packer::WriteVerodArchive(folder, contents));
}

std::string ReadText(const char* path) {
  const auto bytes = test::ReadAll(*GetFileSystem(), path);
  return std::string(bytes.begin(), bytes.end());
}

// The game's main archive, pack archives 4 and 8, and a pack 5 archive that is no archive.
struct PackArchives : testing::Test {
  PackArchives() : cwd(folder.Path()) {
    const std::string dlc = folder.Path() + "/DLC";
    mkdir(dlc.c_str(), 0755);
    WriteArchive(folder.Path(), "BIGFILE.000", "main");
    WriteArchive(dlc, "PACK4.000", "four");
    WriteArchive(dlc, "PACK8.000", "eight");
    std::ofstream(dlc + "/PACK5.000.verod") << "not an archive at all";
    platform::StoreClient::Init();
    MountBaseFileSystems();
    MountGameArchives();
    CreateDLCManager();
  }
  ~PackArchives() override {
    DestroyDLCManager();
    ShutdownFileSystems();
    platform::StoreClient::Shutdown();
  }
  test::TempFolder folder;
  test::ScopedCurrentDirectory cwd;
};

TEST_F(PackArchives, PacksMountByTheirKeysOverTheGameAndABrokenArchiveIsLeftOut) {
  DLCManager& manager = GetDLCManager();
  MultiFileSystem* multi = manager.GetSystem()->GetMultiFileSystem();
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(GetFileSystem(), multi) << "every read goes through the packs' file system";
  ASSERT_EQ(multi->GetMountCount(), 1u);
  EXPECT_STREQ(multi->GetMountName(0), DLCSystemW32::kBaseMountName);
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "main");

  manager.Update();
  EXPECT_EQ(manager.GetMountedMask(), 0x7u | 0x8u | 0x80u) << "packs 1 to 3, 4 and 8; not 5";
  ASSERT_EQ(multi->GetMountCount(), 3u);
  EXPECT_STREQ(multi->GetMountName(0), "DLC\\PACK4.000") << "pack 8 (key 3000) first, so pack 4 stands first";
  EXPECT_STREQ(multi->GetMountName(1), "DLC\\PACK8.000");
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "four");
  EXPECT_NE(manager.GetSystem()->GetArchive(kPack5Row), nullptr) << "the failed archive is kept until the next unmount";
  EXPECT_TRUE(manager.IsContentAvailable("8", "0"));
  EXPECT_FALSE(manager.IsContentAvailable("10", "0"));

  platform::StoreClient::QueueContentInstalled(900025);  // pack 5: tried already
  platform::StoreClient::RunCallbacks();
  EXPECT_EQ(multi->GetMountCount(), 3u);

  manager.GetSystem()->UnmountAll();
  EXPECT_EQ(multi->GetMountCount(), 1u);
  EXPECT_EQ(manager.GetMountedMask(), 0u);
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "main");
}

TEST_F(PackArchives, ContentInstalledWhileTheGameRunsIsMountedWithoutAPass) {
  DLCManager& manager = GetDLCManager();
  manager.Update();
  MultiFileSystem* multi = manager.GetSystem()->GetMultiFileSystem();
  WriteArchive(folder.Path() + "/DLC", "PACK6.000", "six");
  platform::StoreClient::QueueContentInstalled(900028);
  platform::StoreClient::RunCallbacks();
  EXPECT_NE(manager.GetMountedMask() & 0x20u, 0u);
  ASSERT_EQ(multi->GetMountCount(), 4u);
  EXPECT_STREQ(multi->GetMountName(0), "DLC\\PACK6.000");
  EXPECT_EQ(ReadText("pc-w\\common.bin"), "six");
}

}  // namespace
}  // namespace zyn
