/*
 * Ties a window's swap chain to the device's life and hands finished frames to a job worker.
 * Present packs its arguments into a job, whose body unpacks them and calls PresentNow on the same
 * context. Because that job holds a bare pointer to the context, destruction, resizing and a
 * change of adapter first wait for the present jobs. Size followers are told to let go before the
 * swap chain is dropped and to come back after it is made again.
 */
#include "engine/render/dx9/PCRenderContext.h"

#include <algorithm>

#include "engine/core/jobs/Job.h"
#include "engine/core/jobs/JobChain.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/window/Desktop.h"
#include "platform/window/SdlWindow.h"

namespace zyn {
namespace {

using platform::d3d::Rect9;

constexpr uint32_t kBackBuffer0 = 0;

// A missing rectangle travels as one whose right lies left of its left.
constexpr Rect9 kNoRect{1, 0, 0, 0};

// Pushes left, right, top, bottom, an order ReadRect must mirror. The values are copied, so the
// caller's rectangle need not outlive Present.
void PushRect(Job* job, const Rect9* rect) {
  const Rect9 pushed = rect != nullptr ? *rect : kNoRect;
  job->PushParam(static_cast<uint32_t>(pushed.left), 0);
  job->PushParam(static_cast<uint32_t>(pushed.right), 0);
  job->PushParam(static_cast<uint32_t>(pushed.top), 0);
  job->PushParam(static_cast<uint32_t>(pushed.bottom), 0);
}

// Rect9 is filled as left, top, right, bottom, hence the swapped middle positions. The casts bring
// signs back: -8 travels as 0xFFFFFFF8 and reads as -8 again.
Rect9 ReadRect(const Job& job, uint32_t first) {
  const auto word = [&](uint32_t position) { return static_cast<int32_t>(static_cast<uint32_t>(job.GetParam(position))); };
  return Rect9{word(first), word(first + 2), word(first + 1), word(first + 3)};
}

// Positions follow the push order in Present: context, window, four words of source at 2 to 5,
// four of destination at 6 to 9. A new parameter in between shifts the later ones.
constexpr uint32_t kParamContext = 0;
constexpr uint32_t kParamWindow = 1;
constexpr uint32_t kParamSource = 2;
constexpr uint32_t kParamDestination = 6;

}  // namespace

/// Presents one finished frame of a context on a job worker.
class JobHarness_presentjob final : public JobHarness {
 public:
  using JobHarness::JobHarness;

  void Run() override {
    auto* context = reinterpret_cast<PCRenderContext*>(static_cast<uintptr_t>(job_.GetParam(kParamContext)));
    const Rect9 source = ReadRect(job_, kParamSource);
    const Rect9 destination = ReadRect(job_, kParamDestination);
    // Only right < left means a missing rectangle; an empty one with right equal to left is passed
    // on.
    context->PresentNow(source.right < source.left ? nullptr : &source,
                        destination.right < destination.left ? nullptr : &destination, job_.GetParam(kParamWindow));
  }
};

PCRenderContext::PCRenderContext(PCDeviceManager* manager, uint32_t window, uint32_t width, uint32_t height,
                                 bool primary)
    : PCInternalResource(manager), window_(window), width_(width), height_(height), primary_(primary ? 1u : 0u) {
  const RenderDeviceSettings& settings = *manager->GetSettings();
  // Must precede CreateIfReady, which may make the swap chain from these sizes at once.
  if (IsBorderlessFullscreen(settings)) {
    width_ = settings.fullscreenWidth;
    height_ = settings.fullscreenHeight;
  }
  CreateIfReady();
}

PCRenderContext::~PCRenderContext() {
  // A queued job would otherwise run on a destroyed context.
  GetManager()->WaitForPresentJobs();
  // OnWindowMonitorChanged may have left this context with the manager for a later check.
  GetManager()->CancelMonitorCheck(this);
  for (PCSizeFollower* follower : followers_) follower->ForgetContext();
  followers_.clear();
  for (IRenderSurface* target : {targets_.screen, targets_.depth, targets_.backBuffer}) {
    if (target != nullptr) target->Release();
  }
  OnReleaseDevice();
}

bool PCRenderContext::OnCreateDevice() {
  // The new back buffer holds no finished frame, so Present refuses until SetPresentPending is
  // called again.
  presentPending_ = false;
  PCDeviceManager* manager = GetManager();
  platform::d3d::Device9* device = manager->GetDevice();
  // Evicting managed resources frees video memory for the default-pool objects made next.
  device->EvictManagedResources();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  if (IsExclusiveFullscreen(settings)) {
    // The device's own swap chain presents in exclusive full screen; its back buffer gives the size.
    if (!platform::d3d::Succeeded(device->GetSwapChain(0, &swapChain_)) ||
        !platform::d3d::Succeeded(swapChain_->GetBackBuffer(kBackBuffer0, &surface_))) {
      Log("PCRenderContext: GetSwapChain(0) failed");
      manager->OnDeviceError();
      return false;
    }
    width_ = surface_->GetDescription().width;
    height_ = surface_->GetDescription().height;
    return manager->GetStatus() == kD3D9StatusCreated;
  }
  platform::d3d::PresentParameters9 parameters = manager->GetPresentParameters();
  // Direct3D 9 allows multisampling only with the discard swap effect, so the copy effect needs
  // both multisample fields at zero.
  if (!IsPrimary()) {
    // Copying keeps the window's picture when only part of it is presented.
    parameters.multiSampleType = 0;
    parameters.multiSampleQuality = 0;
    parameters.swapEffect = platform::d3d::kSwapEffect9Copy;
  }
  parameters.deviceWindow = window_;
  parameters.enableAutoDepthStencil = false;
  parameters.backBufferWidth = width_;
  parameters.backBufferHeight = height_;
  parameters.backBufferFormat = manager->GetCurrentAdapter()->backBufferFormat;
  // Additional swap chains exist only for windowed devices; exclusive full screen has returned
  // above.
  parameters.windowed = true;
  const platform::d3d::Result created = device->CreateAdditionalSwapChain(&parameters, &swapChain_);
  if (!platform::d3d::Succeeded(created) ||
      !platform::d3d::Succeeded(swapChain_->GetBackBuffer(kBackBuffer0, &surface_))) {
    Log("PCRenderContext: CreateAdditionalSwapChain(%u,%u) failed: %x", width_, height_,
        static_cast<uint32_t>(created));
    manager->OnDeviceError();
    return false;
  }
  return manager->GetStatus() == kD3D9StatusCreated;
}

void PCRenderContext::OnReleaseDevice() {
  presentPending_ = false;
  platform::d3d::SafeRelease(surface_);
  platform::d3d::SafeRelease(swapChain_);
}

void PCRenderContext::Resize(uint32_t width, uint32_t height) {
  // A window shrunk to 0 x 0 still gets a valid 1 x 1 back buffer.
  width = std::max(width, 1u);
  height = std::max(height, 1u);
  if (width == width_ && height == height_) return;
  PCDeviceManager* manager = GetManager();
  manager->WaitForPresentJobs();
  // Stored before OnCreateDevice, which reads the new size from here. In exclusive full screen it
  // replaces them with the back buffer's own size.
  width_ = width;
  height_ = height;
  for (PCSizeFollower* follower : followers_) follower->ReleaseForResize();
  OnReleaseDevice();
  if (manager->GetStatus() == kD3D9StatusCreated) OnCreateDevice();
  // Runs whether or not a swap chain was made, so each release above is paired with an acquire.
  for (PCSizeFollower* follower : followers_) follower->AcquireAfterResize();
}

// Duplicates are not filtered: a follower added twice is called twice and has to be removed twice.
void PCRenderContext::AddSizeFollower(PCSizeFollower* follower) { followers_.push_back(follower); }

void PCRenderContext::RemoveSizeFollower(PCSizeFollower* follower) {
  const auto found = std::find(followers_.begin(), followers_.end(), follower);
  if (found != followers_.end()) followers_.erase(found);
}

bool PCRenderContext::Present(const Rect9* source, const Rect9* destination, uint64_t window) {
  if (!presentPending_) return false;
  JobChain* chain = GetManager()->GetPresentChain();
  chain->Sync();
  Job job;
  job.Reset();
  job.PushParam(PointerParam(this));
  job.PushParam(window);
  PushRect(&job, source);
  PushRect(&job, destination);
  job.run = &RunJobHarness<JobHarness_presentjob>;
  chain->AddJob(job);
  return true;
}

void PCRenderContext::PresentNow(const Rect9* source, const Rect9* destination, uint64_t window) {
  if (lostFrames_ != 0) {
    // Nothing new was drawn: the window repaints what it last showed.
    ++invalidations_;
    return;
  }
  PCDeviceManager* manager = GetManager();
  // Checked when the job runs, as the device state may have changed since Present queued it.
  if (manager->GetStatus() != kD3D9StatusCreated || swapChain_ == nullptr) return;
  if (!platform::d3d::Succeeded(swapChain_->Present(source, destination, window))) manager->MarkLost();
}

void PCRenderContext::OnWindowMonitorChanged() {
  PCDeviceManager* manager = GetManager();
  // A copy of the settings, so the new ones do not depend on what the manager holds during the
  // switch.
  const RenderDeviceSettings settings = *manager->GetSettings();
  if (IsExclusiveFullscreen(settings)) return;
  const platform::MonitorHandle monitor = platform::MonitorFromRect(platform::GetWindowClientRect(window_));
  const PCDeviceManager::AdapterInfo* current = manager->GetCurrentAdapter();
  if (current != nullptr && current->monitor == monitor) return;
  // Releasing the device here would start a second walk of the resource list inside the running
  // one, so the check is put off.
  if (manager->IsWalking()) {
    manager->SetMonitorCheck(this);
    return;
  }
  manager->WaitForPresentJobs();
  for (const PCDeviceManager::AdapterInfo& adapter : manager->GetAdapters()) {
    // If no adapter has this monitor, the loop ends and the device stays where it is.
    if (adapter.monitor != monitor) continue;
    RenderDeviceSettings moved = settings;
    moved.d3d9AdapterId = static_cast<int32_t>(adapter.ordinal);
    manager->ReleaseDevice(kD3D9StatusIdle);
    manager->CreateDevice(moved);
    return;
  }
}

void PCRenderContext::GetSize(uint32_t* width, uint32_t* height) const {
  *width = width_;
  *height = height_;
}

}  // namespace zyn
