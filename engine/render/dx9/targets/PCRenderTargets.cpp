/*
 * Turns a target's size, format and flags into a surface and texture borrowed from the device's
 * buffer-texture cache, and hands them back. Acquire and Unacquire are the pair the rest is built
 * on: acquired_ makes both harmless to repeat, and GetSurface acquires on demand while
 * CurrentSurface only reports what is held. When drawing goes to a separate surface, Resolve hangs
 * the target on its texture as a callback and Update later does the copy. Heap targets add the
 * ties to device creation and to a context's size.
 */
#include "engine/render/dx9/targets/PCRenderTargets.h"

#include <new>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/device/PCSurfaceReadBack.h"
#include "engine/render/dx9/targets/PCBufferTextureCache.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace d3d = platform::d3d;

namespace {
constexpr uint32_t kPercent = 100;
constexpr uint32_t kStretchFilterNone = 0;

// The explicit flag wins when both format flags are set; without it the format argument is
// ignored.
uint32_t TargetFormat(uint32_t flags, uint32_t format) {
  if ((flags & kTargetExplicitFormat) != 0) return format;
  return (flags & kTargetHalfFloatPair) != 0 ? d3d::kFormat9G16R16F : d3d::kFormat9A8R8G8B8;
}
}  // namespace

// Percent products are taken in 64 bits before the division, which drops the fraction: 33 percent
// of a 1280 reference is 42240 / 100 = 422 pixels.
void ResolveTargetSize(const PCRenderDevice* device, uint32_t flags, uint32_t width, uint32_t height,
                       uint32_t* resolvedWidth, uint32_t* resolvedHeight) {
  *resolvedWidth = width;
  *resolvedHeight = height;
  if ((flags & kTargetPercentSize) == 0) return;
  uint32_t referenceWidth = 0, referenceHeight = 0;
  if ((flags & kTargetViewRelative) != 0) {
    referenceWidth = device->GetWidth();
    referenceHeight = device->GetHeight();
  } else {
    device->GetContextSize(&referenceWidth, &referenceHeight);
  }
  *resolvedWidth = static_cast<uint32_t>(uint64_t{width} * referenceWidth / kPercent);
  *resolvedHeight = static_cast<uint32_t>(uint64_t{height} * referenceHeight / kPercent);
}

PCDefaultRenderTarget::PCDefaultRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                             PCRenderDevice* device, uint32_t wrapperClass)
    : width_(width),
      height_(height),
      flags_(flags),
      format_(TargetFormat(flags, format)),
      device_(device),
      wrapper_(wrapperClass) {}

PCDefaultRenderTarget::~PCDefaultRenderTarget() { Unacquire(); }

// The flag alone decides, so the wrapper is handed out even while nothing is acquired; Acquire and
// Unacquire swap the texture behind it.
RenderTexture* PCDefaultRenderTarget::GetRenderTexture() {
  return (flags_ & kTargetHasTexture) != 0 ? &wrapper_ : nullptr;
}

// Worked out afresh on each call, so a percent size follows its reference at once, while a held
// surface keeps the size it was acquired with.
int32_t PCDefaultRenderTarget::GetWidth() const {
  uint32_t width = 0, height = 0;
  ResolveTargetSize(device_, flags_, width_, height_, &width, &height);
  return static_cast<int32_t>(width);
}

int32_t PCDefaultRenderTarget::GetHeight() const {
  uint32_t width = 0, height = 0;
  ResolveTargetSize(device_, flags_, width_, height_, &width, &height);
  return static_cast<int32_t>(height);
}

void PCDefaultRenderTarget::Discard() {
  if ((flags_ & kTargetPersistent) == 0) Unacquire();
}

void PCDefaultRenderTarget::Acquire() {
  if (acquired_) return;
  // Set before anything is taken, because Unacquire does nothing while this is false and the
  // failure path below relies on it.
  acquired_ = true;
  PCDeviceManager* manager = device_->GetManager();
  const bool multisampled =
      (flags_ & kTargetMultisampled) != 0 && manager->GetSettings()->multisampleMode != 0;
  const bool ownSurface = (flags_ & kTargetNoSurface) == 0;
  const uint32_t width = static_cast<uint32_t>(GetWidth());
  const uint32_t height = static_cast<uint32_t>(GetHeight());
  PCBufferTextureCache* cache = device_->GetBufferTextureCache();
  if ((flags_ & kTargetHasTexture) != 0) {
    texture_ = cache->AcquireTexture(width, height, format_, kDeviceTextureRenderTarget, IsSRGB());
    // A plain sampled target draws straight into its texture and takes no surface record. A
    // multisampled one takes both and needs the copy. With kTargetNoSurface the texture is still
    // taken, but no surface to draw into.
    rendersIntoTexture_ = !multisampled && ownSurface;
  }
  if (!rendersIntoTexture_ && ownSurface) {
    const uint32_t surfaceFlags = kBufferSurfaceColour | ((flags_ & kTargetLockable) != 0 ? kBufferSurfaceLockable : 0) |
                                  (multisampled ? kBufferSurfaceMultisampled : 0);
    surfaceRecord_ = cache->AcquireSurface(width, height, format_, surfaceFlags);
  }
  wrapper_.SetDeviceTexture(texture_);
  // Checked after the cache calls, so that Unacquire gives back whatever they returned and
  // acquired_ ends false.
  if (manager->GetStatus() != kD3D9StatusCreated) {
    Unacquire();
    return;
  }
  if ((flags_ & kTargetPersistent) == 0) device_->AddFrameSurface(this);
}

void PCDefaultRenderTarget::Unacquire() {
  if (!acquired_) return;
  acquired_ = false;
  device_->RemoveFrameSurface(this);
  PCBufferTextureCache* cache = device_->GetBufferTextureCache();
  if (texture_ != nullptr) {
    // The callback is a bare pointer to this target, so it is cleared before the texture is let
    // go.
    texture_->SetUpdateCallback(nullptr);
    texture_->Delete();
  }
  if (surfaceRecord_ != nullptr) cache->ReleaseSurface(surfaceRecord_);
  texture_ = nullptr;
  surfaceRecord_ = nullptr;
  // CurrentSurface follows texture_ without a null check while this is true, so the two are reset
  // together.
  rendersIntoTexture_ = false;
  wrapper_.SetDeviceTexture(nullptr);
}

bool PCDefaultRenderTarget::IsResolvePending() const { return texture_ != nullptr && !rendersIntoTexture_; }

d3d::Surface9* PCDefaultRenderTarget::CurrentSurface() const {
  // A texture made during a device walk gets its surface when the walk reaches it.
  if (rendersIntoTexture_) return texture_->GetSurface();
  return surfaceRecord_ != nullptr ? surfaceRecord_->surface : nullptr;
}

void PCDefaultRenderTarget::Resolve() {
  if (IsResolvePending()) texture_->SetUpdateCallback(this);
}

void PCDefaultRenderTarget::Update() {
  d3d::Device9* device = device_->GetManager()->GetDevice();
  d3d::Surface9* surface = CurrentSurface();
  if (device == nullptr || texture_ == nullptr || surface == nullptr || texture_->GetSurface() == nullptr) return;
  const PCDeviceManager::AdapterInfo* adapter = device_->GetManager()->GetCurrentAdapter();
  // The adapter's filter is used only for a texture with a nonzero filter level; without one, or
  // without a known adapter, the copy is unfiltered.
  const uint32_t filter =
      texture_->GetFilterLevel() != 0 && adapter != nullptr ? adapter->stretchRectFilter : kStretchFilterNone;
  device->StretchRect(surface, nullptr, texture_->GetSurface(), nullptr, filter);
}

d3d::Surface9* PCDefaultRenderTarget::GetSurface() {
  Acquire();
  return CurrentSurface();
}

PCDeviceTexture* PCDefaultRenderTarget::GetDeviceTexture() const { return texture_; }

uint8_t* PCDefaultRenderTarget::ReadBack(uint32_t* width, uint32_t* height) {
  *width = static_cast<uint32_t>(GetWidth());
  *height = static_cast<uint32_t>(GetHeight());
  uint8_t* block = ReadBackSurface(device_, GetSurface(), *width, *height);
  // A failed read reports 0 x 0 rather than the target's size, so the size never describes a block
  // that is not there.
  if (block == nullptr) *width = *height = 0;
  return block;
}

PCViewOutput MakeViewOutput(PCRenderDevice* device, const int32_t* rect) {
  const PCContextTargets& targets = device->GetCurrentContext()->GetDefaultTargets();
  if (rect == nullptr) {
    IRenderSurface* screen = targets.screen;
    return PCViewOutput{0, 0, screen->GetWidth(), screen->GetHeight(), screen, targets.depth};
  }
  // The sub-frame target lives in the current frame's arena, so its pointer must not be kept
  // beyond that memory. When the arena is full the rectangle and depth buffer are still returned,
  // with a null target.
  void* memory = TakeArenaBytes(*device->GetCurrentFrameArena(), sizeof(PCSubFrameRenderTarget));
  IRenderSurface* target =
      memory != nullptr ? new (memory) PCSubFrameRenderTarget(targets.screen, rect[0], rect[1], rect[2], rect[3]) : nullptr;
  return PCViewOutput{rect[0], rect[1], rect[2], rect[3], target, targets.depth};
}

PCHeapRenderTarget::PCHeapRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                       PCRenderDevice* device, uint32_t wrapperClass)
    : PCDefaultRenderTarget(width, height, flags, format, device, wrapperClass),
      PCInternalResource(device->GetManager()) {
  // Both flags are required, hence the comparison with the whole mask: a persistent target in
  // pixels has no size to follow.
  if ((flags & (kTargetPersistent | kTargetPercentSize)) == (kTargetPersistent | kTargetPercentSize)) {
    followed_ = device->GetCurrentContext();
    if (followed_ != nullptr) followed_->AddSizeFollower(this);
  }
  CreateIfReady();
}

PCHeapRenderTarget::~PCHeapRenderTarget() {
  // Keeps the context from holding a pointer to a dead target; followed_ is already null if
  // ForgetContext ran. The base destructor then gives back the surface.
  if (followed_ != nullptr) followed_->RemoveSizeFollower(this);
}

void PCHeapRenderTarget::Release() {
  QueueRelease();
}

bool PCHeapRenderTarget::OnCreateDevice() {
  if ((GetFlags() & kTargetPersistent) == 0) return true;
  Acquire();
  // Acquire undoes itself when the device is not ready, so the flag afterwards tells whether it
  // worked.
  return IsAcquired();
}

}  // namespace zyn
