// The render device's build and draw threads, their requests, the building of a frame's
// scenes and the swap-chain requests.
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11ThreadMode.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"

namespace zyn {

// Both threads get their entry function and this object before either is resumed, and the building
// flag is cleared first so neither can find it set from an earlier run.
void PCDX11RenderDevice::StartThreads() {
  const platform::ThreadOptions options{kThreadStackBytes, true};
  buildingFrame_.store(false, std::memory_order_release);
  buildThread_.Start("RenderBuild", &BuildThreadMain, this, options);
  drawThread_.Start("RenderDraw", &DrawThreadMain, this, options);
  buildThread_.Resume();
  drawThread_.Resume();
}

// Needs the idle event set first, so no counted work is in flight. The build thread is joined
// before the draw thread because BuildScenes can still queue a draw request; in the other order
// that request could land behind the exit.
void PCDX11RenderDevice::StopThreads() {
  WaitForIdle();
  if (buildThread_.IsRunning()) {
    buildQueue_.Push(kRequestExit);
    buildWakeEvent_.Signal();
    buildThread_.Join();
  }
  if (drawThread_.IsRunning()) {
    drawQueue_.Push(kRequestExit);
    drawWakeSemaphore_.Release();
    drawThread_.Join();
  }
}

uint32_t PCDX11RenderDevice::BuildThreadMain(void* context) {
  auto* device = static_cast<PCDX11RenderDevice*>(context);
  for (;;) {
    device->buildWakeEvent_.Wait();
    if (!device->ServeRequest(device->buildQueue_.Pop(), kRequestBuildScenes)) return 0;
  }
}

uint32_t PCDX11RenderDevice::DrawThreadMain(void* context) {
  auto* device = static_cast<PCDX11RenderDevice*>(context);
  for (;;) {
    // The semaphore counts, so two requests pushed before this thread runs give two wakes and one
    // pop for each.
    device->drawWakeSemaphore_.Acquire();
    if (!device->ServeRequest(device->drawQueue_.Pop(), kRequestDrawFrame)) return 0;
  }
}

// Shared by both thread loops; the result says whether the loop goes on. Only the exit request
// ends it, and an unknown request is ignored.
bool PCDX11RenderDevice::ServeRequest(int32_t request, int32_t ownFrameRequest) {
  switch (request) {
    case kRequestBuildScenes:
    case kRequestDrawFrame:
      // A frame request that reached the other thread is dropped.
      if (request != ownFrameRequest) return true;
      if (request == kRequestBuildScenes) {
        BuildScenes();
      } else {
        RenderFrame(true);
      }
      return true;
    case kRequestCreateSwapChain:
    case kRequestResizeSwapChain:
      ServeSwapChainRequest(request);
      return true;
    case kRequestExit:
      return false;
    default:
      return true;
  }
}

void PCDX11RenderDevice::ServeSwapChainRequest(int32_t request) {
  PCDX11RenderContext* context = swapChainRequestContext_;
  if (request == kRequestCreateSwapChain) {
    context->CreateSwapChain();
  } else {
    context->ResizeSwapChain();
  }
  // Cleared before the work is finished: finishing can set the idle event, and the requester it
  // wakes may store the next context here at once.
  swapChainRequestContext_ = nullptr;
  FinishPendingWork();
}

void PCDX11RenderDevice::QueueBuildRequest(int32_t request) {
  if (request == kRequestBuildScenes) buildRequests_.fetch_add(1, std::memory_order_relaxed);
  // Pushed before the signal, since the woken thread pops straight away.
  buildQueue_.Push(request);
  buildWakeEvent_.Signal();
}

void PCDX11RenderDevice::QueueDrawRequest(int32_t request) {
  if (request == kRequestDrawFrame) drawRequests_.fetch_add(1, std::memory_order_relaxed);
  drawQueue_.Push(request);
  drawWakeSemaphore_.Release();
}

void PCDX11RenderDevice::BuildScenes() {
  buildingFrame_.store(true, std::memory_order_release);
  BuildQueuedTerrainDraws();
  lightManager_->GetFrameShadowViews().Clear();  // the frame's shadow views go with it
  // The flag covers only the building, so it is already false when the frame is rendered or queued
  // below.
  buildingFrame_.store(false, std::memory_order_release);
  switch (threadMode_) {
    case kThreadModeInline:
    case kThreadModeBuildThreadInline:
      RenderFrame(true);
      break;
    case kThreadModeDrawThread:
    case kThreadModeBuildThread:
      QueueDrawRequest(kRequestDrawFrame);
      break;
    default:
      break;
  }
}

void PCDX11RenderDevice::RunSwapChainRequest(PCDX11RenderContext* context, bool create) {
  // There is one slot for the context, so an earlier request must be done before it is
  // overwritten.
  WaitForIdle();
  swapChainRequests_.fetch_add(1, std::memory_order_relaxed);
  const int32_t request = create ? kRequestCreateSwapChain : kRequestResizeSwapChain;
  switch (threadMode_) {
    case kThreadModeInline:
      if (create) {
        context->CreateSwapChain();
      } else {
        context->ResizeSwapChain();
      }
      return;
    case kThreadModeDrawThread:
    case kThreadModeBuildThread:
      swapChainRequestContext_ = context;
      // Counted before queueing; otherwise the idle event would still be set and the wait below
      // could return before the swap chain is done.
      AddPendingWork();
      QueueDrawRequest(request);
      WaitForIdle();
      return;
    // Here frames are rendered on the build thread, so the swap chain is handled there too.
    case kThreadModeBuildThreadInline:
      swapChainRequestContext_ = context;
      AddPendingWork();
      QueueBuildRequest(request);
      WaitForIdle();
      return;
    default:
      return;
  }
}

void PCDX11RenderDevice::WaitForIdle() { GetManager()->GetIdleEvent().Wait(); }

void PCDX11RenderDevice::AddPendingWork() {
  // The lock keeps the count and the event in step. With two pieces of work the count goes 0, 1, 2
  // and only the first resets the event; finishing takes it 2, 1, 0 and only the last sets it.
  platform::ScopedLock hold(pendingLock_);
  if (pendingWork_++ == 0) GetManager()->SetRenderDeviceBusy(true);
}

void PCDX11RenderDevice::FinishPendingWork() {
  platform::ScopedLock hold(pendingLock_);
  if (--pendingWork_ == 0) GetManager()->SetRenderDeviceBusy(false);
}

}  // namespace zyn
