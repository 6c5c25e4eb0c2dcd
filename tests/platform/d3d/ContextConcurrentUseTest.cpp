#include <gtest/gtest.h>

#include <semaphore>
#include <thread>

#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/d3d/RecordingDevice.h"

namespace platform::d3d {
namespace {

/// Holds the thread that set it inside its call until the test lets it go.
struct Gate {
  std::binary_semaphore inside{0};
  std::binary_semaphore go{0};
  static void Hold(void* user) {
    auto* gate = static_cast<Gate*>(user);
    gate->inside.release();
    gate->go.acquire();
  }
};

TEST(ContextConcurrentUseTest, ACallWhileAnotherThreadIsInsideOneIsReportedAndSequentialUseIsNot) {
  ResetD3DSystem();
  Device* device = nullptr;
  DeviceContext* context = nullptr;
  const uint32_t level = kFeatureLevel11_0;
  ASSERT_EQ(CreateDevice(nullptr, &level, 1, &device, nullptr, &context), kOk);

  // Two threads one after the other: no fault.
  std::thread([&] { context->Draw(3, 0); }).join();
  context->Draw(3, 0);
  EXPECT_EQ(context->GetConcurrentUseCount(), 0u);

  Gate gate;
  std::thread holder([&] {
    context->SetCallHook(&Gate::Hold, &gate);
    context->Dispatch(1, 1, 1);  // held inside until the main thread has drawn
    context->SetCallHook(nullptr, nullptr);
  });
  gate.inside.acquire();
  context->Draw(6, 0);  // overlaps the held call
  gate.go.release();
  holder.join();
  EXPECT_EQ(context->GetConcurrentUseCount(), 1u);
  EXPECT_EQ(context->GetCallCount(ContextOp::Draw), 3u);
  EXPECT_EQ(context->GetCallCount(ContextOp::Dispatch), 1u);  // both calls still logged

  context->Draw(3, 0);  // the holder left: sequential again
  EXPECT_EQ(context->GetConcurrentUseCount(), 1u);
  context->Release();
  device->Release();
  ResetD3DSystem();
}

}  // namespace
}  // namespace platform::d3d
