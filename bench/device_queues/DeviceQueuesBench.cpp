// Requests handed from the main thread to a device thread: pushed, the thread woken, popped
// and served. The device's queue (a critical section around a ring of request words, the draw
// thread's semaphore as wake) and the device manager's release ring run beside a reference
// queue of std::mutex, std::condition_variable and std::deque. Whole empty frames then go
// through the device's frame protocol on the recording device in threading modes 1, 2 and 3.
//
// Counters: requests served (must equal the requests pushed), frames presented (must equal
// the frames run).

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11RequestQueue.h"
#include "engine/render/dx11/PCDX11WorkerQueues.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingFactory.h"
#include "platform/threads/Semaphore.h"

namespace {

constexpr int32_t kRequests = 20000;
constexpr int32_t kServe = 1;
constexpr int32_t kStop = 2;
// "MultiCoreFlushMode" values of modes 1, 2 and 3.
constexpr int32_t kFlushForMode[] = {5, 2, 3, 4};

// The reference: what a plain standard-library handoff costs.
class ReferenceQueue {
 public:
  void Push(int32_t request) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      requests_.push_back(request);
    }
    ready_.notify_one();
  }
  int32_t Pop() {
    std::unique_lock<std::mutex> hold(mutex_);
    ready_.wait(hold, [this] { return !requests_.empty(); });
    const int32_t request = requests_.front();
    requests_.pop_front();
    return request;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int32_t> requests_;
};

void BM_DeviceRequestQueue(benchmark::State& state) {
  uint64_t served = 0;
  for (auto _ : state) {
    zyn::PCDX11RequestQueue queue;
    // Sized for the run, so the producer never waits on a full count: the device itself
    // never has more than two requests queued.
    platform::Semaphore wake(0, kRequests + 1);
    uint64_t count = 0;
    std::thread consumer([&] {
      for (;;) {
        wake.Acquire();
        if (queue.Pop() == kStop) return;
        ++count;
      }
    });
    for (int32_t i = 0; i < kRequests; ++i) {
      queue.Push(kServe);
      wake.Release();
    }
    queue.Push(kStop);
    wake.Release();
    consumer.join();
    served += count;
  }
  state.counters["requests_served"] = static_cast<double>(served);
  state.counters["requests_pushed"] = static_cast<double>(uint64_t{kRequests} * state.iterations());
}
BENCHMARK(BM_DeviceRequestQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReferenceQueue(benchmark::State& state) {
  uint64_t served = 0;
  for (auto _ : state) {
    ReferenceQueue queue;
    uint64_t count = 0;
    std::thread consumer([&] {
      while (queue.Pop() != kStop) ++count;
    });
    for (int32_t i = 0; i < kRequests; ++i) queue.Push(kServe);
    queue.Push(kStop);
    consumer.join();
    served += count;
  }
  state.counters["requests_served"] = static_cast<double>(served);
  state.counters["requests_pushed"] = static_cast<double>(uint64_t{kRequests} * state.iterations());
}
BENCHMARK(BM_ReferenceQueue)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReleaseRing(benchmark::State& state) {
  uint64_t served = 0;
  for (auto _ : state) {
    zyn::PCDX11WorkerQueues queues;
    queues.Start();
    for (int32_t i = 0; i < kRequests; ++i) queues.QueueRelease(new platform::d3d::Factory());
    queues.Stop();
    served += queues.GetReleaseCount();
  }
  state.counters["requests_served"] = static_cast<double>(served);
  state.counters["requests_pushed"] = static_cast<double>(uint64_t{kRequests} * state.iterations());
}
BENCHMARK(BM_ReleaseRing)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EmptyFrames(benchmark::State& state) {
  constexpr uint32_t kFrames = 500;
  const auto mode = static_cast<int32_t>(state.range(0));
  platform::d3d::ResetD3DSystem();
  auto& adapter = platform::d3d::GetD3DSystem().adapters[0];
  if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
  adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
  auto manager = std::make_unique<zyn::PCDX11DeviceManager>(zyn::RenderDeviceSettings{});
  if (!manager->Init(0, zyn::RenderDeviceSettings{})) {
    state.SkipWithError("no recording device");
    return;
  }
  manager->GetSettings()->multiCoreFlushMode = kFlushForMode[mode];
  auto device = std::make_unique<zyn::PCDX11RenderDevice>(manager.get(), 0, 1280, 720, 4);
  uint64_t frames = 0;
  for (auto _ : state) {
    for (uint32_t i = 0; i < kFrames; ++i) {
      device->BeginFrame(1.0f / 60.0f);
      device->BeginSubFrame(nullptr);
      device->EndSubFrame();
      device->EndFrame();
    }
    device->WaitForIdle();
    frames += kFrames;
  }
  state.counters["frames_run"] = static_cast<double>(frames);
  state.counters["frames_presented"] = static_cast<double>(device->GetCounts().framesPresented);
  state.counters["thread_mode"] = device->GetThreadMode();
  device.reset();
  manager.reset();
}
BENCHMARK(BM_EmptyFrames)->Arg(1)->Arg(2)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
