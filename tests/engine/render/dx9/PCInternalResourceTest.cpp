/*
 * Checks the linked list through which a device manager tells its resources about device changes.
 * Creation, reset and change notices run from the oldest resource to the newest, while lost and
 * release run backwards. The recording resources append the calls they receive to one shared list,
 * so the tests can compare whole sequences of strings. Resources are mostly declared after their
 * manager and so are destroyed before it; the last test reverses that order on purpose.
 */
#include "engine/render/dx9/PCInternalResource.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/engine/render/dx9/RecordingInternalResource.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

platform::d3d::Direct3D9* NewDirect3D9() {
  platform::d3d::Direct3D9* d3d = nullptr;
  platform::d3d::CreateDirect3D9(&d3d);
  return d3d;
}

class PCInternalResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    // The call list is shared by the tests, so entries left by an earlier one would break the
    // exact comparisons.
    RecordedResourceCalls().clear();
  }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }
};

TEST_F(PCInternalResourceTest, WalksGoOldestFirstOnCreationAndNewestFirstOnRelease) {
  PCDeviceManager manager(NewDirect3D9(), RenderDeviceSettings{});
  RecordingInternalResource a(&manager, "a");
  RecordingInternalResource b(&manager, "b");
  RecordingInternalResource c(&manager, "c");
  EXPECT_TRUE(RecordedResourceCalls().empty()) << "no device yet";
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  manager.WalkLost();
  // With `false`, WalkCreate sends reset rather than create, which is why the create entries below
  // come from Init alone.
  EXPECT_TRUE(manager.WalkCreate(false));
  manager.NotifyAll();
  manager.ReleaseDevice(kD3D9StatusIdle);
  manager.ReleaseDevice(kD3D9StatusIdle);  // no device: nothing to tell
  // Taking the settings and making the device each tell every resource of the change.
  const std::vector<std::string> expected = {"changed a", "changed b", "changed c", "changed a", "changed b",
                                             "changed c", "create a",  "create b",  "create c",  "lost c",    "lost b",
                                             "lost a",    "reset a",   "reset b",   "reset c",   "changed a",
                                             "changed b", "changed c", "release c", "release b", "release a"};
  EXPECT_EQ(RecordedResourceCalls(), expected);
}

TEST_F(PCInternalResourceTest, ResourcesMadeWithADeviceWhileLostOrDuringAWalk) {
  PCDeviceManager manager(NewDirect3D9(), RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  RecordingInternalResource now(&manager, "now");
  EXPECT_EQ(now.creations, 1) << "a device exists: created at once";

  manager.ReleaseDevice(kD3D9StatusLost);
  RecordingInternalResource later(&manager, "later");
  EXPECT_EQ(later.creations, 0) << "lost: waits for the reset walk";
  RecordedResourceCalls().clear();
  // The walk is run by hand with no device made again, and it sends reset to `later` too, although
  // that resource was never created.
  EXPECT_TRUE(manager.WalkCreate(false));
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"reset now", "reset later"}));

  // A resource made inside a walk is created once, by the walk reaching the tail.
  manager.ReleaseDevice(kD3D9StatusIdle);
  RecordingInternalResource parent(&manager, "parent");
  // The child is added at the tail while the walk stands on its parent, so the walk reaches it
  // next. If its constructor also created it at once, the count would be 2. It has no `changed`
  // entry because it joins after those notices.
  parent.makeDuringCreate = true;
  RecordedResourceCalls().clear();
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  ASSERT_NE(parent.child, nullptr);
  EXPECT_EQ(parent.child->creations, 1);
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"changed now", "changed later", "changed parent", "changed now",
                                                               "changed later", "changed parent", "create now", "create later",
                                                               "create parent", "create parent.child"}));
  EXPECT_FALSE(manager.IsWalking());
}

TEST_F(PCInternalResourceTest, AFailingResourceStopsTheWalk) {
  PCDeviceManager manager(NewDirect3D9(), RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  RecordingInternalResource a(&manager, "a");
  RecordingInternalResource b(&manager, "b");
  RecordingInternalResource c(&manager, "c");
  // `c` must not be reached: the walk ends at the first failure and returns false, and it still
  // has to clear the walking flag.
  b.failReset = true;
  RecordedResourceCalls().clear();
  EXPECT_FALSE(manager.WalkCreate(false));
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"reset a", "reset b"}));
  b.failCreate = true;
  RecordedResourceCalls().clear();
  EXPECT_FALSE(manager.WalkCreate(true));
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"create a", "create b"}));
  EXPECT_FALSE(manager.IsWalking());
}

TEST_F(PCInternalResourceTest, RemovalKeepsTheListWholeFromEitherEnd) {
  PCDeviceManager manager(NewDirect3D9(), RenderDeviceSettings{});
  auto a = std::make_unique<RecordingInternalResource>(&manager, "a");
  auto b = std::make_unique<RecordingInternalResource>(&manager, "b");
  auto c = std::make_unique<RecordingInternalResource>(&manager, "c");
  // Destroying a resource unlinks it, so the three resets in this test must mend the neighbours'
  // pointers and, for the head, the manager's.
  b.reset();  // middle
  EXPECT_EQ(manager.GetFirstResource(), a.get());
  EXPECT_EQ(a->next, c.get());
  EXPECT_EQ(c->previous, a.get());
  a.reset();  // head
  EXPECT_EQ(manager.GetFirstResource(), c.get());
  EXPECT_EQ(c->previous, nullptr);
  c.reset();  // the last
  EXPECT_EQ(manager.GetFirstResource(), nullptr);
  RecordingInternalResource d(&manager, "d");
  EXPECT_EQ(manager.GetFirstResource(), &d);
  EXPECT_EQ(d.previous, nullptr);
  EXPECT_EQ(d.next, nullptr);
  // Removed by hand and then destroyed at the end of the scope, so the destructor has to accept a
  // resource that is already unlinked.
  manager.RemoveResource(&d);
  EXPECT_FALSE(d.IsLinked());
  RecordingInternalResource unlisted(nullptr, "unlisted");
  EXPECT_FALSE(unlisted.IsLinked());
}

TEST_F(PCInternalResourceTest, ADestroyedManagerReportsTheResourcesStillListed) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  OpenLog();
  auto manager = std::make_unique<PCDeviceManager>(NewDirect3D9(), RenderDeviceSettings{});
  RecordingInternalResource first(manager.get(), "first");
  RecordingInternalResource second(manager.get(), "second");
  // The manager goes first here, so it has to unlink the resources itself; otherwise their
  // destructors would reach into freed memory.
  manager.reset();
  EXPECT_FALSE(first.IsLinked()) << "a resource outliving the manager no longer reaches it";
  char path[4096];
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  // The path is asked for while the log is open, and the log is closed before reading so that the
  // file is complete.
  CloseLog();
  const std::string text = ::test::ReadFile(path);
  EXPECT_NE(text.find("PC: Unreleased Resources"), std::string::npos);
  EXPECT_NE(text.find("    ===================="), std::string::npos);
  size_t previous = text.find("    ====================");
  ASSERT_NE(previous, std::string::npos);
  for (const RecordingInternalResource* resource : {&first, &second}) {  // head to tail
    // Addresses are printed with two hex digits a byte, 16 digits for 8-byte pointers. The cast to
    // PCInternalResource matters, since a base part can sit at another address than the whole
    // object.
    char line[64];
    std::snprintf(line, sizeof line, "       - %0*" PRIxPTR, static_cast<int>(sizeof(void*) * 2),
                  reinterpret_cast<uintptr_t>(static_cast<const PCInternalResource*>(resource)));
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_GT(at, previous);
    previous = at;
  }
}

}  // namespace
}  // namespace zyn
