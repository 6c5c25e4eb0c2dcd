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
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Records each call with its name; can fail its creation or reset, and can make another
/// resource while it is being created.
class RecordingResource : public PCInternalResource {
 public:
  RecordingResource(PCDeviceManager* manager, std::string name) : PCInternalResource(manager), name_(std::move(name)) {
    CreateIfReady();
  }
  bool OnCreateDevice() override {
    Calls().push_back("create " + name_);
    ++creations;
    if (makeDuringCreate && child == nullptr) child = std::make_unique<RecordingResource>(GetManager(), name_ + ".child");
    return !failCreate;
  }
  void OnReleaseDevice() override { Calls().push_back("release " + name_); }
  bool OnResetDevice() override {
    Calls().push_back("reset " + name_);
    return !failReset;
  }
  void OnLostDevice() override { Calls().push_back("lost " + name_); }
  void OnDeviceChanged() override { Calls().push_back("changed " + name_); }

  int creations = 0;
  bool failCreate = false;
  bool failReset = false;
  bool makeDuringCreate = false;
  std::unique_ptr<RecordingResource> child;

 private:
  std::string name_;
};

class PCInternalResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    Calls().clear();
  }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }
};

TEST_F(PCInternalResourceTest, WalksGoOldestFirstOnCreationAndNewestFirstOnRelease) {
  PCDeviceManager manager(RenderDeviceSettings{});
  RecordingResource a(&manager, "a");
  RecordingResource b(&manager, "b");
  RecordingResource c(&manager, "c");
  EXPECT_TRUE(Calls().empty()) << "no device yet";
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  manager.WalkLost();
  EXPECT_TRUE(manager.WalkCreate(false));
  manager.NotifyAll();
  manager.ReleaseDevice(kD3D9StatusIdle);
  manager.ReleaseDevice(kD3D9StatusIdle);  // no device: nothing to tell
  const std::vector<std::string> expected = {"create a",  "create b",  "create c",  "lost c",    "lost b",
                                             "lost a",    "reset a",   "reset b",   "reset c",   "changed a",
                                             "changed b", "changed c", "release c", "release b", "release a"};
  EXPECT_EQ(Calls(), expected);
}

TEST_F(PCInternalResourceTest, ResourcesMadeWithADeviceWhileLostOrDuringAWalk) {
  PCDeviceManager manager(RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  RecordingResource now(&manager, "now");
  EXPECT_EQ(now.creations, 1) << "a device exists: created at once";

  manager.ReleaseDevice(kD3D9StatusLost);
  RecordingResource later(&manager, "later");
  EXPECT_EQ(later.creations, 0) << "lost: waits for the reset walk";
  Calls().clear();
  EXPECT_TRUE(manager.WalkCreate(false));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset now", "reset later"}));

  // A resource made inside a walk is created once, by the walk reaching the tail.
  manager.ReleaseDevice(kD3D9StatusIdle);
  RecordingResource parent(&manager, "parent");
  parent.makeDuringCreate = true;
  Calls().clear();
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  ASSERT_NE(parent.child, nullptr);
  EXPECT_EQ(parent.child->creations, 1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"create now", "create later", "create parent", "create parent.child"}));
  EXPECT_FALSE(manager.IsWalking());
}

TEST_F(PCInternalResourceTest, AFailingResourceStopsTheWalk) {
  PCDeviceManager manager(RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, RenderDeviceSettings{}));
  RecordingResource a(&manager, "a");
  RecordingResource b(&manager, "b");
  RecordingResource c(&manager, "c");
  b.failReset = true;
  Calls().clear();
  EXPECT_FALSE(manager.WalkCreate(false));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"reset a", "reset b"}));
  b.failCreate = true;
  Calls().clear();
  EXPECT_FALSE(manager.WalkCreate(true));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"create a", "create b"}));
  EXPECT_FALSE(manager.IsWalking());
}

TEST_F(PCInternalResourceTest, RemovalKeepsTheListWholeFromEitherEnd) {
  PCDeviceManager manager(RenderDeviceSettings{});
  auto a = std::make_unique<RecordingResource>(&manager, "a");
  auto b = std::make_unique<RecordingResource>(&manager, "b");
  auto c = std::make_unique<RecordingResource>(&manager, "c");
  b.reset();  // middle
  EXPECT_EQ(manager.GetFirstResource(), a.get());
  EXPECT_EQ(a->next, c.get());
  EXPECT_EQ(c->previous, a.get());
  a.reset();  // head
  EXPECT_EQ(manager.GetFirstResource(), c.get());
  EXPECT_EQ(c->previous, nullptr);
  c.reset();  // the last
  EXPECT_EQ(manager.GetFirstResource(), nullptr);
  RecordingResource d(&manager, "d");
  EXPECT_EQ(manager.GetFirstResource(), &d);
  EXPECT_EQ(d.previous, nullptr);
  EXPECT_EQ(d.next, nullptr);
  manager.RemoveResource(&d);
  EXPECT_FALSE(d.IsLinked());
  RecordingResource unlisted(nullptr, "unlisted");
  EXPECT_FALSE(unlisted.IsLinked());
}

TEST_F(PCInternalResourceTest, ADestroyedManagerReportsTheResourcesStillListed) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  OpenLog();
  auto manager = std::make_unique<PCDeviceManager>(RenderDeviceSettings{});
  RecordingResource first(manager.get(), "first");
  RecordingResource second(manager.get(), "second");
  manager.reset();
  EXPECT_FALSE(first.IsLinked()) << "a resource outliving the manager no longer reaches it";
  char path[4096];
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  CloseLog();
  const std::string text = ::test::ReadFile(path);
  EXPECT_NE(text.find("PC: Unreleased Resources"), std::string::npos);
  EXPECT_NE(text.find("    ===================="), std::string::npos);
  size_t previous = text.find("    ====================");
  ASSERT_NE(previous, std::string::npos);
  for (const RecordingResource* resource : {&first, &second}) {  // head to tail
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
