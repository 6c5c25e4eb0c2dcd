// A part's file read by the file system's thread: its completion reaches part activation on
// the main thread, which queues the part's IMF job then, and the frame's run builds it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/file/FileSystem.h"
#include "engine/file/MSFileSystem.h"
#include "engine/file/MSThreadedFileSystem.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitPartServices.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace {

constexpr int32_t kUnitId = 31;
constexpr int32_t kStreamedPart = 1;

// Part files come through the resolver; completions are handed to the activation manager.
class ResolvingPartServices final : public zyn::UnitPartServices {
 public:
  // Two parts make index 1, the streamed part, a valid one.
  int32_t GetPartCount(const zyn::StreamUnit&) override { return 2; }
  // With neither part active nor requested at the start, the file request comes from the
  // SetPartActive call in the test.
  bool IsPartInitiallyActive(const zyn::StreamUnit&, int32_t) override { return false; }
  bool IsPartInitiallyRequested(const zyn::StreamUnit&, int32_t) override { return false; }
  // The callback is a plain function pointer, so the object and the part number travel as the two
  // user words. The unit is stored before ResolveLoad, because the callback reads it whenever the
  // completion comes.
  void RequestPartFile(zyn::StreamUnit& unit, int32_t part) override {
    const std::string path = "data\\part" + std::to_string(part) + ".drm";
    zyn::ResolveRequest request{.path = path.c_str(), .callback = &OnPartFile,
                                .user1 = reinterpret_cast<uintptr_t>(this), .user2 = static_cast<uintptr_t>(part)};
    requested = &unit;
    file = zyn::ResolveLoad(request);
  }
  void RequestPartObjects(zyn::StreamUnit&, int32_t) override {}
  bool ReleasePartData(zyn::StreamUnit&, int32_t, bool) override { return false; }
  void ReleasePartObjects(zyn::StreamUnit&, int32_t) override {}
  // Objects always count as loaded, which leaves the part's file as the thing activation has to
  // wait for.
  bool ArePartObjectsLoaded(int32_t, int32_t) override { return true; }
  void ShowPart(zyn::StreamUnit&, int32_t, bool, bool) override {}
  void StartPart(zyn::StreamUnit&, int32_t) override {}
  void StopPart(zyn::StreamUnit&, int32_t) override {}
  void CancelPartUnload(int32_t, int32_t) override {}
  void BeginPartUnload(int32_t, int32_t) override {}
  void OnSpawnRemoved(zyn::Instance&) override {}
  void RefreshImfModel(zyn::UnitImfRecord&, zyn::StreamUnit&) override {}
  void SetUpImfRenderModel(zyn::UnitImfRecord&, zyn::StreamUnit&) override {}
  void OnPartsChanged(zyn::StreamUnit&) override {}
  void ReleaseUnit(zyn::StreamUnit&) override {}
  void WaitStep() override {}
  void PauseWaitSound() override {}
  void EndPartWaits(bool) override {}

  // Must be set before a part is activated, since the completion callback dereferences it.
  zyn::UnitActivationManager* manager = nullptr;
  zyn::StreamUnit* requested = nullptr;
  zyn::ResolveObject* file = nullptr;
  // This and the pending count are taken inside the callback and checked by the test after its
  // wait loop.
  std::thread::id completedOn;
  uint32_t pendingAtCompletion = 0;

 private:
  // Records the thread and the number of pending jobs before telling the manager. In that order, a
  // count of 0 here and 1 afterwards shows that OnUnitPartLoaded queued the job.
  static void OnPartFile(void*, uintptr_t user1, uintptr_t user2, zyn::ResolveObject*) {
    auto& self = *reinterpret_cast<ResolvingPartServices*>(user1);
    self.completedOn = std::this_thread::get_id();
    self.pendingAtCompletion = zyn::GetImfJobs().PendingCount();
    self.manager->OnUnitPartLoaded(*self.requested, static_cast<int32_t>(user2));
  }
};

// Counts the render objects asked for and answers the other calls with no overlaps and a finished
// group step, so a job has nothing further to wait for.
class CountingInstancing final : public zyn::ImfInstancingServices {
 public:
  void MakeRenderObject(zyn::UnitImfRecord&, zyn::StreamUnit&) override { ++made; }
  uint32_t QueryOverlaps(const zyn::UnitImfRecord&, uint16_t (&)[kMaxOverlaps]) override { return 0; }
  bool StepGroupTree(zyn::ImfWorkRecord&) override { return true; }
  void RefreshRecord(zyn::UnitImfRecord&, zyn::StreamUnit&) override {}
  void NotifyNode(zyn::UnitImfRecord&, zyn::StreamUnit&) override {}
  int made = 0;
};

// A native file system over a temporary folder under the threaded layer, in force.
class ThreadedFiles {
 public:
  // The previous file system is remembered before the threaded one replaces it. The resolver is
  // initialised last, with the new system already in force.
  ThreadedFiles() : previous_(zyn::GetFileSystem()) {
    native_.AddSource("local", folder_.Path().c_str());
    native_.SetDefaultSource("local");
    threaded_ = new zyn::MSThreadedFileSystem(&native_);
    zyn::SetFileSystem(threaded_);
    zyn::InitResolve("data\\");
  }
  ~ThreadedFiles() {
    // The global pointer is restored first, so it never refers to a deleted file system. The
    // threaded layer then goes while the native one beneath it and the folder still exist, as
    // members are destroyed after this body.
    zyn::SetFileSystem(previous_);
    delete threaded_;  // ends its thread
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(folder_.Path() + "/data");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when Write returns.
    std::ofstream(folder_.Path() + "/data/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  zyn::FileSystem& FileSystem() { return *threaded_; }

 private:
  ::test::TempFolder folder_;
  zyn::MSFileSystem native_;
  zyn::MSThreadedFileSystem* threaded_ = nullptr;
  zyn::FileSystem* previous_;
};

// Walks one part from activation through the file's arrival to its built render objects, checking
// the job queue at each stage.
TEST(ImfPartFileThreadTest, APartsFileArrivingFromTheFileThreadQueuesItsJobOnTheMainThread) {
  // The job queue is global, so jobs left by another test would upset the counts below.
  zyn::GetImfJobs().Clear();
  ThreadedFiles files;
  packer::SectionFileSection primary;
  primary.data = std::vector<uint8_t>(64, 7);
  packer::SectionFileContents contents;
  contents.sections = {primary};
  contents.primary = 0;
  files.Write("part1.drm", packer::WriteSectionFile(contents));

  ResolvingPartServices services;
  zyn::ScopedService<zyn::UnitPartServices> useParts(zyn::UnitPartServicesSlot(), services);
  CountingInstancing instancing;
  zyn::ScopedService<zyn::ImfInstancingServices> useInstancing(zyn::ImfInstancingServicesSlot(), instancing);
  zyn::UnitActivationManager manager;
  services.manager = &manager;
  {
    ::test::ImfListUnit unit(0, kUnitId, {{.part = kStreamedPart}, {.part = kStreamedPart}}, false);
    manager.RegisterUnit(unit.Unit(), false);
    // Activation requests the part's file through the services; the job has to wait until that
    // file is there.
    manager.SetPartActive(unit.Unit(), kStreamedPart, true, false);
    ASSERT_NE(services.file, nullptr);
    EXPECT_EQ(zyn::GetImfJobs().PendingCount(), 0u) << "the part's file has not arrived";

    // Update, called on this thread, hands over completions. The loop gives up after 2000 passes
    // of at least 1 ms, so a lost completion fails the test after a few seconds and does not hang
    // it.
    for (int pass = 0; pass < 2000 && !zyn::IsResolveLoaded(services.file); ++pass) {
      files.FileSystem().Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(zyn::IsResolveLoaded(services.file));
    // The file is read on another thread, but the callback must run on this one, because it goes
    // straight into the activation manager and the job queue.
    EXPECT_EQ(services.completedOn, std::this_thread::get_id());
    EXPECT_EQ(services.pendingAtCompletion, 0u);
    ASSERT_EQ(zyn::GetImfJobs().PendingCount(), 1u);
    EXPECT_EQ(zyn::GetImfJobs().Job(0).part, kStreamedPart);

    // The single job covers the whole part, so one run makes a render object for both of its
    // records.
    zyn::GetImfJobs().Run(zyn::kImfFrameBudgetMs);
    EXPECT_EQ(instancing.made, 2);
    EXPECT_EQ(zyn::GetImfJobs().PendingCount(), 0u);
    // The unit is released while it still exists; it goes out of scope with the block.
    manager.ReleaseUnit(unit.Unit());
  }
  zyn::ResolveRelease(&services.file);
  zyn::GetImfJobs().Clear();
}

}  // namespace
