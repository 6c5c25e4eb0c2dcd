// An image added while multicore is on: the add is a task that the "BFX multicore" worker
// runs before the frame's step, its chunks reaching their handler there, and the host's
// handle binds once it has run.
#include <gtest/gtest.h>

#include <vector>

#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/ImageCheck.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/resources/Resources.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

constexpr uint32_t kChunkId = 0x10000;

// Written by the worker under the middleware lock, read by the test under it.
std::vector<uint32_t>& TaskHandlerThreads() {
  static std::vector<uint32_t> threads;
  return threads;
}
platform::Event& TaskFrameDone() {
  static platform::Event done(platform::EventReset::Auto);
  return done;
}

bool RecordThread(bfx::Space*, uint32_t, bfx::ChunkReader*, const bfx::PlacementRecord*) {
  TaskHandlerThreads().push_back(platform::GetCurrentThreadId());
  return true;
}

class ResourceTaskThreadTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    TaskHandlerThreads().clear();
    TaskFrameDone().Reset();
    bfx::SetMulticore(true);
    bfx::g_system->multicore->SetFrameDoneCallback([] { TaskFrameDone().Signal(); });
    ASSERT_TRUE(bfx::RegisterChunkHandler(kChunkId, &RecordThread, nullptr));
    bfx::Start();
  }
};

TEST_F(ResourceTaskThreadTest, TheAddRunsOnTheWorkerBeforeTheStepAndBindsTheHandle) {
  // One chunk of one word, in the machine's order.
  std::vector<uint32_t> image = {0, bfx::kImageVersion, 16, 0, 0, 0, kChunkId, 4, 0, 1};
  image[3] = bfx::ImageChecksum(reinterpret_cast<const uint8_t*>(image.data() + 6), 16);
  bfx::ResourceHandle handle;
  bfx::AddResource(&handle, image.data(), image.size() * sizeof(uint32_t), bfx::PlacementRecord{});
  EXPECT_EQ(handle.GetState(), bfx::HandleBlock::kPending);
  bfx::Simulate(0.033f, nullptr);
  for (;;) {
    {
      const bfx::MiddlewareLock lock;
      if (handle.GetState() != bfx::HandleBlock::kPending) break;
    }
    TaskFrameDone().Wait(1000);
  }
  bfx::PassThroughLock();
  EXPECT_TRUE(handle.IsValid());
  const bfx::MiddlewareLock lock;
  ASSERT_EQ(TaskHandlerThreads().size(), 1u);
  EXPECT_NE(TaskHandlerThreads()[0], platform::GetCurrentThreadId());
  EXPECT_EQ(bfx::g_system->resources->GetResourceCount(), 1);
}

}  // namespace
