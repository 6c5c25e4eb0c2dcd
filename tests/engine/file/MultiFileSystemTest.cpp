/*
 * Checks how a stack of mounted file systems picks the mount that serves a path, how long it keeps
 * a request alive, and how mounts are added, removed and named; a last test drives a pass-through
 * layer over one file system. The mounts are native systems over scripted sources, compared by
 * address to see which one answered. The free count of the native request pool shows which
 * references to a request remain.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/file/FileSystemLayer.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/MultiFileSystem.h"
#include "tests/engine/file/FileTestSupport.h"

namespace zyn {
namespace {

using test::PatternBytes;
using test::RecordingReceiver;
using test::ScriptedSource;

// A native file system over a scripted source holding the given files.
struct ScriptedMount {
  explicit ScriptedMount(std::initializer_list<const char*> names) {
    auto* source = new ScriptedSource;
    for (const char* name : names) source->Add(name, PatternBytes(100));
    native.AddSource("local", "", source);
    native.SetDefaultSource("local");
  }
  MSFileSystem native;
};

TEST(MultiFileSystemTest, TheFirstMountWithThePathServesItAndPromotionMovesItToTheFront) {
  ScriptedMount a({"common.bin"}), b({"common.bin", "only-b.bin"});
  MultiFileSystem multi;
  EXPECT_EQ(multi.GetLanguageMask(), 0xFFFFFFFFu);
  multi.Mount(&a.native, false, false);
  multi.Mount(&b.native, true, false);
  EXPECT_EQ(multi.GetMountName(1), std::string("Unnamed"));
  EXPECT_TRUE(multi.FileExists("only-b.bin"));
  EXPECT_EQ(multi.GetMount(0), &a.native);  // FileExists never promotes
  EXPECT_EQ(multi.GetRealFileSystem("common.bin"), &a.native);
  // Only b has this path, and b was mounted with its second flag set, so this lookup moves it to
  // index 0 and pushes a back to index 1.
  EXPECT_EQ(multi.GetRealFileSystem("only-b.bin"), &b.native);
  EXPECT_EQ(multi.GetMount(0), &b.native);
  EXPECT_EQ(multi.GetMount(1), &a.native);
  EXPECT_EQ(multi.GetRealFileSystem("missing.bin"), &b.native);  // no owner: mount 0
  EXPECT_EQ(multi.GetLanguageMask(), 0u);
}

TEST(MultiFileSystemTest, HoldsAReferenceToEachRequestUntilTheUpdateAfterItEnds) {
  ScriptedMount a({"x.bin"});
  MultiFileSystem multi;
  multi.Mount(&a.native, false, true);
  RecordingReceiver receiver;
  FileRequest* request = multi.RequestRead(&receiver, "x.bin", 0);
  request->Submit(3);
  request->Release();  // caller's reference: the mount's and the map's remain
  EXPECT_EQ(a.native.GetFreeCount(), kFileRequestPoolSize - 1);
  // Passing the pointer after the caller's release works because the map still keeps a reference;
  // once the Update below has dropped it, the pointer must not be used.
  multi.WaitForRequest(request);
  EXPECT_EQ(receiver.done, 1);
  EXPECT_EQ(a.native.GetFreeCount(), kFileRequestPoolSize - 1);  // the map still holds it
  // Starting from 99 shows that the count is written even when no data is returned.
  uint32_t count = 99;
  EXPECT_EQ(multi.GetBufferedData(request, &count), nullptr);
  EXPECT_EQ(count, 0u);
  multi.Update();
  EXPECT_EQ(a.native.GetFreeCount(), kFileRequestPoolSize);
  EXPECT_FALSE(multi.IsBusy());
}

TEST(MultiFileSystemTest, MountManagementAndNames) {
  ScriptedMount a({}), b({}), c({});
  MultiFileSystem multi;
  multi.Mount(&a.native, false, false);
  // The third flag puts b in front of a, which is why a is found at index 1 below.
  multi.Mount(&b.native, false, true);
  multi.Unmount(&c.native);  // not mounted: nothing changes
  EXPECT_EQ(multi.GetMountCount(), 2u);
  multi.SetMountName(&a.native, "%s-%d", "a name longer than thirty-one characters", 7);
  // The formatted name is cut to 31 characters, so its tail with the number 7 is lost.
  EXPECT_EQ(std::string(multi.GetMountName(1)), std::string("a name longer than thirty-one c"));
  multi.Unmount(&b.native);
  EXPECT_EQ(multi.GetMountCount(), 1u);
  EXPECT_EQ(multi.GetMount(0), &a.native);
  multi.Pause(kPauseSuspendHandles, 0);
  EXPECT_TRUE(multi.IsSuspended());
  EXPECT_TRUE(multi.Resume());
}

TEST(MultiFileSystemDeathTest, AThirtySixthMountIsFatal) {
  // Counting up to and including kMaxMounts makes one mount too many; mounting the same file
  // system again takes a new slot each time.
  EXPECT_EXIT(
      {
        test::ExitOnFatal();
        ScriptedMount a({});
        MultiFileSystem multi;
        for (uint32_t i = 0; i <= MultiFileSystem::kMaxMounts; ++i) multi.Mount(&a.native, false, false);
      },
      testing::ExitedWithCode(3), "Too many mounted file systems");
}

TEST(FileSystemLayerTest, PassesEveryOperationDown) {
  ScriptedMount a({"x.bin"});
  FileSystemLayer layer(&a.native);
  EXPECT_TRUE(layer.FileExists("x.bin"));
  EXPECT_EQ(layer.GetFileSize("x.bin"), 100u);
  EXPECT_EQ(layer.GetRealFileSystem("x.bin"), &a.native);
  RecordingReceiver receiver;
  FileRequest* request = layer.RequestRead(&receiver, "x.bin", 10);
  request->SetSize(20);
  request->Submit(3);
  layer.WaitForRequest(request);
  request->Release();
  EXPECT_EQ(receiver.bytes.size(), 20u);
  EXPECT_FALSE(layer.DirectLocationExists(DirectLocation{}));
}

}  // namespace
}  // namespace zyn
