#pragma once
// One window the Direct3D 9 back end draws into: its swap chain and back-buffer surface, its
// size, and the presentation of a finished frame as a job on the device manager's present
// chain, so the main thread never waits for the swap chain. The main context is made for the
// game window; other windows get contexts of their own, which present by copying and never
// multisample.
//
//   zyn::PCRenderContext context(manager, window, width, height, /*primary=*/true);
//   context.SetPresentPending();        // the frame's end
//   context.Present(nullptr, nullptr, 0);
//   manager->WaitForPresentJobs();
//
// Main thread only, except the present job's body.

#include <cstdint>
#include <vector>

#include "engine/render/dx9/PCInternalResource.h"
#include "platform/d3d/RecordingSwapChain9.h"

namespace zyn {

class IRenderSurface;

/// The targets a context draws its frames with: the screen target and depth buffer (the size
/// of the context) and the back-buffer target the context's surface stands for.
struct PCContextTargets {
  IRenderSurface* screen = nullptr;
  IRenderSurface* depth = nullptr;
  IRenderSurface* backBuffer = nullptr;
};

/// A persistent target sized in percent of its context: released before the context takes a
/// new size and acquired again at that size.
class PCSizeFollower {
 public:
  virtual void ReleaseForResize() = 0;
  virtual void AcquireAfterResize() = 0;
  /// The context goes first: nothing is followed any more.
  virtual void ForgetContext() = 0;

 protected:
  ~PCSizeFollower() = default;
};

class PCRenderContext : public PCInternalResource {
 public:
  /// Listed with the manager and made at once when the device is ready. The size is kept as
  /// given, except in borderless full screen, where it is the settings' full-screen size.
  PCRenderContext(PCDeviceManager* manager, uint32_t window, uint32_t width, uint32_t height, bool primary);
  ~PCRenderContext() override;

  bool OnCreateDevice() override;
  void OnReleaseDevice() override;

  /// Nothing when the size is unchanged; otherwise waits for the present jobs and makes the
  /// swap chain again at the new size (0 counts as 1); the size followers go and come back.
  void Resize(uint32_t width, uint32_t height);
  /// Queues the present job for the finished frame; false, queuing nothing, while no frame
  /// waits to be presented. A null rectangle is the whole surface; a zero window the
  /// context's own.
  bool Present(const platform::d3d::Rect9* source, const platform::d3d::Rect9* destination, uint64_t window);
  /// The present job's body.
  void PresentNow(const platform::d3d::Rect9* source, const platform::d3d::Rect9* destination, uint64_t window);
  bool IsPresentPending() const { return presentPending_; }
  /// Set by the frame's end: the next Present queues the job.
  void SetPresentPending() { presentPending_ = true; }
  /// The frame drawer counts frames drawn while the device is lost; the window is only
  /// invalidated for those.
  uint32_t GetLostFrames() const { return lostFrames_; }
  void SetLostFrames(uint32_t frames) { lostFrames_ = frames; }
  /// Moves the device to the adapter of the window's monitor when that changed (outside
  /// exclusive full screen); during a resource walk, once the walk's creation ends.
  void OnWindowMonitorChanged();

  void GetSize(uint32_t* width, uint32_t* height) const;
  uint32_t GetWindow() const { return window_; }
  bool IsPrimary() const { return primary_ != 0; }
  platform::d3d::SwapChain9* GetSwapChain() const { return swapChain_; }
  platform::d3d::Surface9* GetBackBufferSurface() const { return surface_; }
  /// The render device gives a context its default targets when it makes it; the context
  /// releases them when it goes.
  void SetDefaultTargets(const PCContextTargets& targets) { targets_ = targets; }
  const PCContextTargets& GetDefaultTargets() const { return targets_; }
  void AddSizeFollower(PCSizeFollower* follower);
  /// Nothing for one not added.
  void RemoveSizeFollower(PCSizeFollower* follower);
  size_t CountSizeFollowers() const { return followers_.size(); }
  /// Windows invalidated by presents of lost frames (for tests).
  uint32_t GetInvalidations() const { return invalidations_; }

 private:
  uint32_t window_;
  uint32_t width_;
  uint32_t height_;
  uint32_t primary_;
  platform::d3d::SwapChain9* swapChain_ = nullptr;
  platform::d3d::Surface9* surface_ = nullptr;
  bool presentPending_ = false;
  uint32_t lostFrames_ = 0;
  uint32_t invalidations_ = 0;
  PCContextTargets targets_;
  std::vector<PCSizeFollower*> followers_;
};

}  // namespace zyn
