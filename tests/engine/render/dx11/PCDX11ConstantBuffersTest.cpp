/*
 * Covers the constant buffers, from the pool that lends device buffers to the classes that fill
 * them. Dynamic constants borrow a pool buffer when mapped, static ones are made immutable on the
 * manager's worker thread, and uber buffers keep one device buffer for each unit count they have
 * used. The tests follow the order map, write, unmap, recycle, or queue and then wait, and judge
 * the result by the device's creation count and the context's call log. The last test ties the
 * pool to the render device's frames.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FullHdMachineTest.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/constants/PCDX11BufferPool.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/constants/PCDX11StaticConstantBuffer.h"
#include "engine/render/dx11/constants/PCDX11UberConstantBuffer.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "platform/threads/Event.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

using platform::d3d::CallKind;
using platform::d3d::ContextCall;
using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;

class PCDX11ConstantBuffersTest : public FullHdMachineTest {
 protected:
  void SetUp() override {
    FullHdMachineTest::SetUp();
    // The base fixture prepares the machine, so the manager can be made only after its SetUp.
    manager_ = std::make_unique<PCDX11DeviceManager>(Settings());
    ASSERT_TRUE(manager_->Init(0, Settings()));
  }
  void TearDown() override {
    // The manager goes while the machine it was created on still stands, so the base TearDown
    // comes last.
    manager_.reset();
    platform::d3d::ClearInjectedFailures();
    FullHdMachineTest::TearDown();
  }
  // Several tests compare this with absolute numbers, which works because initialising the manager
  // alone creates no buffer.
  uint32_t Buffers() const { return manager_->GetDevice()->GetCreationCount(CallKind::CreateBuffer); }
  platform::d3d::DeviceContext* Context() const { return manager_->GetImmediateContext(); }
  std::vector<ContextCall> Calls(ContextOp op) const {
    // Returns copies in call order, so a result stays valid after the log is cleared or grows.
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }

  std::unique_ptr<PCDX11DeviceManager> manager_;
};

TEST_F(PCDX11ConstantBuffersTest, PoolBuffersAreReusedByExactWidthFrameAfterFrame) {
  PCDX11BufferPool pool(manager_.get(), nullptr);
  EXPECT_STREQ(pool.GetName(), "Constantbuffer pool");
  PCDX11PoolBuffer* first = pool.AllocateBuffer(256);
  PCDX11PoolBuffer* second = pool.AllocateBuffer(256);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->buffer, second->buffer) << "two in one frame use two buffers";
  EXPECT_EQ(first->buffer->Buffer().usage, platform::d3d::kUsageDynamic);
  EXPECT_EQ(first->buffer->Buffer().bindFlags, platform::d3d::kBindConstantBuffer);
  EXPECT_EQ(first->buffer->Buffer().cpuAccessFlags, platform::d3d::kCpuAccessWrite);
  EXPECT_EQ(Buffers(), 2u);
  EXPECT_EQ(pool.GetTotalBytes(), 512u);

  pool.RecycleAll();  // both in use this frame: nothing free to trim
  EXPECT_EQ(pool.GetBufferCount(), 2u);
  EXPECT_NE(pool.AllocateBuffer(256), nullptr);
  EXPECT_NE(pool.AllocateBuffer(256), nullptr);
  EXPECT_EQ(Buffers(), 2u) << "the next frame reuses both";
  // The width must match exactly; the count of creations below goes from 2 to 3.
  PCDX11PoolBuffer* large = pool.AllocateBuffer(1024);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->buffer->Buffer().byteWidth, 1024u);
  EXPECT_EQ(Buffers(), 3u) << "another width makes its own";
  EXPECT_EQ(pool.GetTotalBytes(), 1536u);
}

TEST_F(PCDX11ConstantBuffersTest, OneIdleBufferAtTheFreeListsHeadIsTrimmedPerFrame) {
  PCDX11BufferPool pool(manager_.get(), nullptr);
  pool.AllocateBuffer(64);
  pool.AllocateBuffer(128);
  pool.AllocateBuffer(256);  // newest: the all list is 256, 128, 64
  // Trimming concerns buffers that were already free when the frame ended. All three were in use,
  // so they are handed back and none is lost.
  pool.RecycleAll();
  EXPECT_EQ(pool.GetFreeCount(), 3u);

  pool.AllocateBuffer(128);  // 256 and 64 stay idle; 256 heads the free list
  pool.RecycleAll();
  EXPECT_EQ(pool.GetBufferCount(), 2u) << "one idle buffer goes per frame";
  // 128 + 64 = 192. The 128 buffer was in use during the frame, so it was not a candidate.
  EXPECT_EQ(pool.GetTotalBytes(), 192u) << "the head of the free list, 256, went";
  pool.RecycleAll();
  EXPECT_EQ(pool.GetBufferCount(), 1u);
  pool.RecycleAll();
  EXPECT_EQ(pool.GetBufferCount(), 0u);
  EXPECT_EQ(pool.GetTotalBytes(), 0u);
  pool.RecycleAll();  // empty: nothing to do
  // Three creations in all: the second request for 128 was met from the free list.
  EXPECT_EQ(Buffers(), 3u);
}

TEST_F(PCDX11ConstantBuffersTest, AFailedPoolBufferIsNullAndItsConstantBufferWritesNothing) {
  PCDX11BufferPool pool(manager_.get(), nullptr);
  platform::d3d::InjectFailure(CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  EXPECT_EQ(pool.AllocateBuffer(256), nullptr);
  // A failed creation leaves no empty record behind in the pool.
  EXPECT_EQ(pool.GetBufferCount(), 0u);

  // Injected anew because the allocation above used up the first failure.
  platform::d3d::InjectFailure(CallKind::CreateBuffer, platform::d3d::kErrorOutOfMemory);
  // 16 registers of 16 bytes ask the pool for 256 bytes.
  PCDX11DynamicConstantBuffer constants(&pool, 16);
  constants.Map(Context());
  EXPECT_EQ(constants.GetData(), nullptr);
  EXPECT_EQ(constants.GetBuffer(), nullptr);
  const float registers[4] = {1, 2, 3, 4};
  constants.SetRegisters(0, registers, 1);  // skipped
  // Map failed, yet the caller still goes through write and unmap as usual; neither may reach the
  // context.
  constants.Unmap();
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Map), 0u);
}

TEST_F(PCDX11ConstantBuffersTest, DynamicConstantsAreWrittenThroughADiscardMapOfAPoolBuffer) {
  PCDX11BufferPool pool(manager_.get(), nullptr);
  PCDX11DynamicConstantBuffer constants(&pool, 4);
  EXPECT_EQ(constants.GetByteSize(), 64);
  constants.Map(Context());
  ASSERT_NE(constants.GetData(), nullptr);
  const float registers[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  constants.SetRegisters(1, registers, 2);
  // Registers 3 and 4 are asked for but the last is 3. The whole call is dropped rather than cut
  // short, so register 3 stays zero in the contents checked below.
  constants.SetRegisters(3, registers, 2);  // past the last register: refused
  constants.Unmap();
  // The pointer is good only between Map and Unmap.
  EXPECT_EQ(constants.GetData(), nullptr);

  const std::vector<ContextCall> maps = Calls(ContextOp::Map);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].object, constants.GetBuffer());
  // Discard gives the writer fresh memory, so a draw still reading the earlier contents is not
  // disturbed.
  EXPECT_EQ(maps[0].args[1], platform::d3d::kMapWriteDiscard);
  EXPECT_EQ(Context()->GetCallCount(ContextOp::Unmap), 1u);
  const std::vector<uint8_t>& bytes = constants.GetBuffer()->GetSubresource(0)->bytes;
  ASSERT_EQ(bytes.size(), 64u);
  std::vector<float> written(16);
  memcpy(written.data(), bytes.data(), 64);
  // Register 0 and register 3 are zero; 1 and 2 hold the eight values.
  EXPECT_EQ(written, (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));

  constants.Map(Context());  // the same pool buffer again
  constants.Unmap();
  // Within one frame the constant buffer keeps the pool buffer it has, so mapping again creates
  // nothing.
  EXPECT_EQ(Buffers(), 1u);
}

TEST_F(PCDX11ConstantBuffersTest, AConstantBufferKeptPastItsFrameTakesAFreshPoolBuffer) {
  PCDX11BufferPool pool(manager_.get(), nullptr);
  auto kept = std::make_unique<PCDX11DynamicConstantBuffer>(&pool, 16);
  kept->Map(Context());
  kept->Unmap();
  // Recycling ends the loan: the buffer is free for others although the constant buffer still
  // exists and remembers it.
  pool.RecycleAll();
  PCDX11PoolBuffer* handedOn = pool.AllocateBuffer(256);  // the kept one's old buffer
  kept->Map(Context());
  kept->Unmap();
  EXPECT_NE(kept->GetBuffer(), handedOn->buffer) << "not shared with its new taker";
  kept.reset();
  // The old buffer is on loan to its new taker. Had the kept object returned that one as well, it
  // could be lent twice.
  EXPECT_EQ(pool.GetFreeCount(), 1u) << "only its own buffer went back";
}

TEST_F(PCDX11ConstantBuffersTest, StaticConstantsBecomeAnImmutableBufferOnTheWorker) {
  PCDX11StaticConstantBuffer constants(manager_.get(), 2);
  EXPECT_EQ(constants.GetBuffer(), nullptr) << "never queued";
  const float registers[8] = {2, -1, 0, 0, 1, 1, 1, 1};
  // The data is filled in before queuing, because the worker may read it at any moment afterwards.
  memcpy(constants.GetData(), registers, sizeof(registers));
  constants.QueueCreation();
  platform::d3d::Resource* buffer = constants.GetBuffer();  // waits for the worker
  ASSERT_NE(buffer, nullptr);
  EXPECT_FALSE(constants.IsCreatePending());
  // Two registers of 16 bytes.
  EXPECT_EQ(buffer->Buffer().byteWidth, 32u);
  EXPECT_EQ(buffer->Buffer().usage, platform::d3d::kUsageImmutable);
  EXPECT_EQ(buffer->Buffer().bindFlags, platform::d3d::kBindConstantBuffer);
  EXPECT_EQ(buffer->Buffer().cpuAccessFlags, 0u);
  EXPECT_EQ(memcmp(buffer->GetSubresource(0)->bytes.data(), registers, sizeof(registers)), 0);
}

// Holds the worker inside a creation so that later requests stay queued.
class WorkerGate final : public PCDX11AsyncCreateResource {
 public:
  explicit WorkerGate(PCDX11DeviceManager* manager) : PCDX11AsyncCreateResource(manager) {}
  void ASyncCreate(uintptr_t) override {
    // Tells the test that the worker has arrived, then holds it until the gate is opened.
    entered.Signal();
    open.Wait();
  }
  // Manual reset keeps an event signalled once it is set, so a wait that starts late still passes
  // and the state can be asked for afterwards.
  platform::Event entered{platform::EventReset::Manual, false};
  platform::Event open{platform::EventReset::Manual, false};
};

TEST_F(PCDX11ConstantBuffersTest, AStaticBufferDestroyedWhileQueuedIsNeverCreated) {
  WorkerGate gate(manager_.get());
  gate.RequestCreate(0);
  // Until the worker is inside the gate, a later request might be carried out at once instead of
  // staying queued.
  gate.entered.Wait();
  const uint32_t before = Buffers();
  auto constants = std::make_unique<PCDX11StaticConstantBuffer>(manager_.get(), 4);
  constants->QueueCreation();
  EXPECT_TRUE(constants->IsCreatePending());
  constants.reset();  // cancelled: the worker skips it
  gate.open.Signal();
  // The gate lives on this stack frame, so its own creation must be over before the test returns.
  gate.WaitForCreate();
  while (!manager_->GetWorker().IsIdle()) platform::SleepMs(1);
  // The worker has gone idle by now, so an unchanged count means the request was skipped and not
  // merely late.
  EXPECT_EQ(Buffers(), before) << "no device call for a cancelled creation";
}

TEST_F(PCDX11ConstantBuffersTest, GetBufferOfAQueuedStaticBufferReturnsOnlyOnceItIsMade) {
  WorkerGate gate(manager_.get());
  gate.RequestCreate(0);
  gate.entered.Wait();
  PCDX11StaticConstantBuffer constants(manager_.get(), 1);
  constants.QueueCreation();
  // GetBuffer blocks this thread, so the gate has to be opened from another one; otherwise the
  // test would wait for ever.
  platform::Thread opener;
  ASSERT_TRUE(opener.Start(
      "gate opener",
      [](void* gateEvent) -> uint32_t {
        platform::SleepMs(20);
        static_cast<platform::Event*>(gateEvent)->Signal();
        return 0;
      },
      &gate.open));
  EXPECT_NE(constants.GetBuffer(), nullptr);
  // The gate opens about 20 ms later. A GetBuffer that did not wait would most likely come back
  // with it still shut.
  EXPECT_TRUE(gate.open.IsSignalled());
  // The thread uses the gate's event, so it must have ended before the gate is destroyed.
  opener.Join();
}

TEST_F(PCDX11ConstantBuffersTest, UberBuffersKeepOneDeviceBufferPerUnitCount) {
  // No fixed registers and 12 for each of up to 12 units, hence 144 registers.
  PCDX11UberConstantBuffer instance(manager_.get(), 0, 12, 12);
  instance.SetStageSlots(0, 0, 0, 0);
  EXPECT_EQ(instance.GetRegisterCount(), 144);
  const float first[4] = {1, 2, 3, 4};
  instance.SetRegister(0, first);
  instance.Update(Context(), false);
  platform::d3d::Resource* twelve = instance.GetBuffer();
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->Buffer().byteWidth, 144u * 16u);

  instance.SetCurrentUnits(3);
  EXPECT_EQ(instance.GetBuffer(), nullptr) << "dropped, not released";
  instance.Update(Context(), false);
  platform::d3d::Resource* three = instance.GetBuffer();
  ASSERT_NE(three, nullptr);
  // Three units of 12 registers make 36, or 576 bytes instead of 2,304.
  EXPECT_EQ(three->Buffer().byteWidth, 36u * 16u) << "only the used part";
  float uploaded[4] = {};
  memcpy(uploaded, three->GetSubresource(0)->bytes.data(), sizeof(uploaded));
  // The register was set once, before the unit count changed, so the values are kept apart from
  // the device buffers and go into each one.
  EXPECT_EQ(std::vector<float>(uploaded, uploaded + 4), std::vector<float>(first, first + 4));

  instance.SetCurrentUnits(12);
  instance.Update(Context(), false);
  instance.SetCurrentUnits(3);
  instance.Update(Context(), false);
  // Returning to three units finds the buffer made for them earlier.
  EXPECT_EQ(instance.GetBuffer(), three);
  EXPECT_EQ(instance.GetDeviceBufferCount(), 2u) << "12 -> 3 -> 12 -> 3 makes two buffers";
  EXPECT_EQ(Buffers(), 2u);
}

TEST_F(PCDX11ConstantBuffersTest, AnUberBufferIsBoundToItsSlotsOnlyWhenItBecomesCurrent) {
  struct Case {
    bool tessellation;
    std::vector<std::pair<ShaderStage, uint32_t>> bound;
  };
  for (const Case& test : {Case{false, {{ShaderStage::Vertex, 2}, {ShaderStage::Pixel, 2}}},
                           Case{true,
                                {{ShaderStage::Vertex, 2},
                                 {ShaderStage::Hull, 2},
                                 {ShaderStage::Domain, 2},
                                 {ShaderStage::Pixel, 2}}}}) {
    // Both cases share one context, so calls left from the first would be counted in the second.
    Context()->ClearLog();
    const UberConstantBufferLayout& layout = kUberConstantBufferLayouts[2];
    PCDX11UberConstantBuffer frame(manager_.get(), layout.fixedRegisters, layout.registersPerUnit, layout.maxUnits);
    frame.SetStageSlots(layout.vertexSlot, layout.hullSlot, layout.domainSlot, layout.pixelSlot);
    frame.Update(Context(), test.tessellation);
    // The second update maps again but binds nothing: two maps in all, and one binding per stage.
    frame.Update(Context(), test.tessellation);  // current already: uploads only
    std::vector<std::pair<ShaderStage, uint32_t>> bound;
    // The arguments are the stage and then the slot. The order of the calls matters too, since the
    // two lists are compared element by element.
    for (const ContextCall& call : Calls(ContextOp::SetConstantBuffer)) {
      EXPECT_EQ(call.object, frame.GetBuffer());
      bound.emplace_back(static_cast<ShaderStage>(call.args[0]), call.args[1]);
    }
    EXPECT_EQ(bound, test.bound) << "tessellation " << test.tessellation;
    EXPECT_EQ(Context()->GetCallCount(ContextOp::Map), 2u);
  }
}

TEST_F(PCDX11ConstantBuffersTest, TheEightUberBuffersHaveTheirShapes) {
  // Each total is the fixed registers plus the registers per unit times the highest unit count, as
  // in 0 + 12 x 12 = 144.
  const int32_t registers[kUberConstantBufferCount] = {144, 15, 85, 2016, 288, 7, 24, 168};
  for (int32_t i = 0; i < kUberConstantBufferCount; ++i) {
    const UberConstantBufferLayout& layout = kUberConstantBufferLayouts[i];
    PCDX11UberConstantBuffer buffer(manager_.get(), layout.fixedRegisters, layout.registersPerUnit, layout.maxUnits);
    EXPECT_EQ(buffer.GetRegisterCount(), registers[i]) << i;
  }
}

TEST_F(PCDX11ConstantBuffersTest, TheDeviceRecyclesItsConstantBufferPoolAtEveryDrawnFrame) {
  manager_->GetSettings()->multiCoreFlushMode = 3;
  PCDX11RenderDevice device(manager_.get(), 0, 640, 480, 4);
  PCDX11BufferPool* pool = device.GetConstantBufferPool();
  ASSERT_NE(pool, nullptr);
  // A drawn frame takes buffers of its own (the resolve's constants).
  ASSERT_TRUE(device.BeginFrame(0.0f));
  device.EndFrame();
  // The frame is drawn on the device threads, so the pool may be looked at only after this wait.
  device.WaitForIdle();
  const uint32_t own = pool->GetBufferCount();
  // Taken between two frames, so it counts as used in the next one and survives that frame's
  // recycling.
  pool->AllocateBuffer(256);
  ASSERT_TRUE(device.BeginFrame(0.0f));
  device.EndFrame();
  device.WaitForIdle();
  EXPECT_EQ(pool->GetFreeCount(), own + 1) << "free again after the frame";
  ASSERT_TRUE(device.BeginFrame(0.0f));
  device.EndFrame();
  device.WaitForIdle();
  EXPECT_EQ(pool->GetBufferCount(), own) << "idle for a frame: trimmed";
}

}  // namespace
}  // namespace zyn
