/*
 * Gives a depth buffer its memory on first use and returns it to the device's cache when let go.
 * Acquire picks between a depth texture and a plain depth surface, adding a colour companion when
 * the buffer should be sampled but its depth can't be a texture. Unacquire undoes whichever was
 * chosen, and both are guarded by one flag, so repeated calls do nothing. The heap variant adds
 * following a context's size and creation along with the device.
 */
#include "engine/render/dx9/targets/PCDepthBuffers.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCBufferTextureCache.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "platform/d3d/Formats9.h"

namespace zyn {
namespace d3d = platform::d3d;

PCDepthBuffer::PCDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCRenderDevice* device)
    : width_(width), height_(height), flags_(flags), explicitFormat_(format), device_(device) {}

PCDepthBuffer::~PCDepthBuffer() { Unacquire(); }

// Depends on the flag alone; Acquire attaches a device texture to the wrapper just when the depth
// itself becomes a texture.
RenderTexture* PCDepthBuffer::GetRenderTexture() { return (flags_ & kTargetHasTexture) != 0 ? &wrapper_ : nullptr; }

int32_t PCDepthBuffer::GetWidth() const {
  uint32_t width = 0, height = 0;
  ResolveTargetSize(device_, flags_, width_, height_, &width, &height);
  return static_cast<int32_t>(width);
}

int32_t PCDepthBuffer::GetHeight() const {
  uint32_t width = 0, height = 0;
  ResolveTargetSize(device_, flags_, width_, height_, &width, &height);
  return static_cast<int32_t>(height);
}

void PCDepthBuffer::Discard() {
  // A persistent buffer keeps its memory and contents here.
  if ((flags_ & kTargetPersistent) == 0) Unacquire();
}

void PCDepthBuffer::MakeCompanion(uint32_t width, uint32_t height, uint32_t flags) {
  companion_ = static_cast<PCDefaultRenderTarget*>(
      device_->CreateRenderTarget(width, height, flags, d3d::kFormat9A8R8G8B8));
  if (companion_ != nullptr) companion_->Acquire();
}

void PCDepthBuffer::Acquire() {
  if (acquired_) return;
  // Set before any work, because the Unacquire on the failure path below returns early when it is
  // false.
  acquired_ = true;
  PCDeviceManager* manager = device_->GetManager();
  const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
  const uint32_t adapterDepth = adapter != nullptr ? adapter->depthFormat : 0;
  const uint32_t adapterDepthTexture = adapter != nullptr ? adapter->depthTextureFormat : 0;
  const bool multisampled = (flags_ & kTargetMultisampled) != 0 && manager->GetSettings()->multisampleMode != 0;
  const bool sampled = (flags_ & kTargetHasTexture) != 0;
  const bool persistent = (flags_ & kTargetPersistent) != 0;
  uint32_t format = (flags_ & kTargetExplicitFormat) != 0 ? explicitFormat_ : sampled ? adapterDepthTexture : adapterDepth;
  bool depthTexture = sampled;
  // Multisampling overrides even an explicit format. Likewise, a sampled buffer on an adapter
  // whose depth texture format is 0 falls back to the plain depth format and takes the companion
  // path below.
  if (format == 0 || multisampled) {
    format = adapterDepth;
    depthTexture = false;
  }
  depthFormat_ = format;
  const uint32_t width = static_cast<uint32_t>(GetWidth());
  const uint32_t height = static_cast<uint32_t>(GetHeight());
  PCBufferTextureCache* cache = device_->GetBufferTextureCache();
  if (multisampled) {
    surfaceRecord_ =
        cache->AcquireSurface(width, height, format, kBufferSurfaceMultisampled | kBufferSurfaceDepthStencil);
    if (sampled) {
      MakeCompanion(width, height, persistent ? kCompanionPersistentMultisampled : kCompanionFrameMultisampled);
    }
  } else if (!sampled) {
    surfaceRecord_ = cache->AcquireSurface(width, height, format, kBufferSurfaceDepthStencil);
  } else if (!depthTexture) {
    MakeCompanion(width, height, persistent ? kCompanionPersistent : kCompanionFrame);
    surfaceRecord_ = cache->AcquireSurface(width, height, format, kBufferSurfaceDepthStencil);
  } else {
    texture_ = cache->AcquireTexture(width, height, format, kDeviceTextureDepthStencil, false);
    texture_->SetFilterLevel(kBufferTextureFilterLevel);
    wrapper_.SetDeviceTexture(texture_);
  }
  // Whatever was taken above is given back at once, leaving the buffer unacquired so that a later
  // call tries again.
  if (manager->GetStatus() != kD3D9StatusCreated) {
    Unacquire();
    return;
  }
  // Persistent buffers stay off the frame's list.
  if (!persistent) device_->AddFrameSurface(this);
}

void PCDepthBuffer::Unacquire() {
  if (!acquired_) return;
  acquired_ = false;
  device_->RemoveFrameSurface(this);
  if (texture_ != nullptr) texture_->Delete();
  if (surfaceRecord_ != nullptr) device_->GetBufferTextureCache()->ReleaseSurface(surfaceRecord_);
  if (companion_ != nullptr) {
    // A frame-owned companion lives in frame memory: it is only let go.
    if ((companion_->GetFlags() & kTargetFrameOwned) != 0) {
      companion_->Unacquire();
    } else {
      companion_->Release();
    }
  }
  texture_ = nullptr;
  surfaceRecord_ = nullptr;
  companion_ = nullptr;
  // The texture is back in the cache and may go to another holder, so the wrapper must stop
  // pointing at it.
  wrapper_.SetDeviceTexture(nullptr);
}

d3d::Surface9* PCDepthBuffer::CurrentSurface() const {
  if (texture_ != nullptr) return texture_->GetSurface();
  return surfaceRecord_ != nullptr ? surfaceRecord_->surface : nullptr;
}

// Acquires on demand, so the call can serve just to make the buffer ready; null when acquiring
// failed or the cache's record has no surface.
d3d::Surface9* PCDepthBuffer::GetSurface() {
  Acquire();
  return CurrentSurface();
}

PCHeapDepthBuffer::PCHeapDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format,
                                     PCRenderDevice* device)
    : PCDepthBuffer(width, height, flags, format, device), PCInternalResource(device->GetManager()) {
  // Both flags are needed: a fixed size doesn't change with the context, and a buffer that isn't
  // persistent works out its size anew at each acquire.
  if ((flags & (kTargetPersistent | kTargetPercentSize)) == (kTargetPersistent | kTargetPercentSize)) {
    followed_ = device->GetCurrentContext();
    if (followed_ != nullptr) followed_->AddSizeFollower(this);
  }
  CreateIfReady();
}

PCHeapDepthBuffer::~PCHeapDepthBuffer() {
  // Taken off the list before the object goes, so the context keeps no pointer to it.
  if (followed_ != nullptr) followed_->RemoveSizeFollower(this);
}

void PCHeapDepthBuffer::Release() {
  QueueRelease();
}

bool PCHeapDepthBuffer::OnCreateDevice() {
  // Nothing to create yet: such a buffer acquires its memory when its surface is first asked for,
  // so this counts as success.
  if ((GetFlags() & kTargetPersistent) == 0) return true;
  Acquire();
  return IsAcquired();
}

}  // namespace zyn
