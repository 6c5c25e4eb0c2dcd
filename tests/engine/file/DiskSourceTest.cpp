/*
 * Runs the native file system against real files in a temporary folder. DiskNative makes that
 * folder the current directory and adds its sources, then each test writes files and reads them
 * back through requests or ReadWholeFile. The last two cases break off a read halfway, once
 * through a disk failure and once by deleting the file system.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/FatalError.h"
#include "engine/file/MSFileSourceDisk.h"
#include "engine/file/MSFileSystem.h"
#include "platform/files/DiskFile.h"
#include "tests/engine/file/FileTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::RecordingReceiver;
using test::TempFolder;

// The native file system as the start-up builds it, over a temporary current directory.
struct DiskNative {
  DiskNative() : cwd(folder.Path()) {
    native.AddSource("native", "");
    native.AddSource("local", "");
    native.SetDefaultSource("local");
  }
  // The order matters: cwd needs the folder's path when it is built. Destruction runs backwards,
  // so the file system goes first, then the old directory returns, and the folder is removed last.
  TempFolder folder;
  test::ScopedCurrentDirectory cwd;
  MSFileSystem native;
};

TEST(DiskSourceTest, ReadsFilesNamedWithBackslashesInAnyCase) {
  DiskNative fs;
  const auto file = PatternBytes(3 * 1024 * 1024 + 123);
  fs.folder.Write("Data/Big.BIN", file);
  fs.folder.Write("Data/empty.bin", {});
  EXPECT_TRUE(fs.native.FileExists("data\\big.bin"));
  EXPECT_TRUE(fs.native.FileExists("\\\\native\\DATA\\BIG.bin"));
  EXPECT_FALSE(fs.native.FileExists("data\\empty.bin"));  // an empty file counts as missing
  EXPECT_FALSE(fs.native.FileExists("data\\none.bin"));
  EXPECT_EQ(fs.native.GetFileSize("data\\big.bin"), file.size());
  EXPECT_NE(fs.native.GetFileTime("data\\big.bin"), 0u);
  EXPECT_EQ(fs.native.GetFileTime("data\\none.bin"), 0u);

  RecordingReceiver receiver;
  FileRequest* request = fs.native.RequestRead(&receiver, "data\\big.bin", 100);
  // From offset 100 to the last byte: 3,145,851 - 100 = 3,145,751 bytes.
  request->SetSize(static_cast<uint32_t>(file.size() - 100));
  request->Submit(3);
  fs.native.WaitForRequest(request);
  request->Release();
  ASSERT_EQ(receiver.bytes.size(), file.size() - 100);
  EXPECT_EQ(0, memcmp(receiver.bytes.data(), file.data() + 100, receiver.bytes.size()));
}

TEST(DiskSourceTest, ReadWholeFileAddsATerminatorAndRefusesEmptyFiles) {
  DiskNative fs;
  fs.folder.Write("ten.bin", PatternBytes(10, 1));
  fs.folder.Write("empty.bin", {});
  // ReadWholeFile reads through the global file system. It must be cleared again before fs is
  // destroyed, or the global would dangle.
  SetFileSystem(&fs.native);
  uint8_t* ten = ReadWholeFile("ten.bin");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(0, memcmp(ten, PatternBytes(10, 1).data(), 10));
  EXPECT_EQ(ten[10], 0);
  delete[] ten;
  EXPECT_EQ(ReadWholeFile("empty.bin"), nullptr);
  EXPECT_EQ(ReadWholeFile("none.bin"), nullptr);
  SetFileSystem(nullptr);
  EXPECT_EQ(ReadWholeFile("ten.bin"), nullptr) << "nothing mounted: missing, not a crash";
}

TEST(DiskSourceDeathTest, AFailingDiskStopsWithTheDiscError) {
  EXPECT_EXIT(
      {
        test::ExitOnFatal();
        DiskNative fs;
        fs.folder.Write("a.bin", PatternBytes(5000));
        RecordingReceiver receiver;
        FileRequest* request = fs.native.RequestRead(&receiver, "a.bin", 0);
        request->Submit(3);
        platform::SetDiskReadFailure(5);
        fs.native.WaitForRequest(request);
      },
      testing::ExitedWithCode(3), "Disc error while reading file a.bin");
}

TEST(DiskSourceTest, DestroyingTheFileSystemMidReadWaitsForTheHelper) {
  DiskNative fs;
  fs.folder.Write("a.bin", PatternBytes(4 << 20));
  // On the heap so that the test chooses when it dies. Here fs only supplies the folder and the
  // current directory.
  auto* native = new MSFileSystem;
  native->AddSource("local", "");
  native->SetDefaultSource("local");
  RecordingReceiver receiver;
  FileRequest* request = native->RequestRead(&receiver, "a.bin", 0);
  request->Submit(3);
  native->Update();  // a read is now in flight into the ring
  delete native;     // must not free the ring under the helper (ASan watches)
  MSFileSourceDisk::WaitForIdleHelper();
}

}  // namespace
}  // namespace zyn
