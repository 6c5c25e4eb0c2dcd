#pragma once
// Colour render targets of the Direct3D 9 device: described once (size in pixels or percent,
// format, flags), they take a surface and, when they can be sampled, a texture from the
// device's buffer-texture cache only while they are needed. A target that renders through a
// separate (for example multisampled) surface copies it into its texture once after each
// Resolve, when the texture is next read. The heap kind is what loaded code creates and
// releases through the device's release chain; it is a device-dependent resource.
//
//   zyn::PCHeapRenderTarget* target = new zyn::PCHeapRenderTarget(50, 50, zyn::kTargetHasTexture |
//                                                                 zyn::kTargetPercentSize, 0, device);
//   device->SetRenderTarget(0, target->GetSurface());   // acquires
//   target->Resolve();                                   // copied when the texture is read
//   target->Discard();                                   // back to the cache (not persistent)
//   target->Release();                                   // destroyed two frames later

#include <cstdint>

#include "engine/render/dx9/PCDeviceTexture.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/RenderResource.h"

namespace platform::d3d {
class Surface9;
}

namespace zyn {

class PCBufferTexture;
class PCRenderDevice;
struct PCBufferSurface;

class PCDefaultRenderTarget : public IRenderSurface, public PCTextureUpdateCallback {
 public:
  /// The format: the explicit one with kTargetExplicitFormat, G16R16F with
  /// kTargetHalfFloatPair, else A8R8G8B8.
  PCDefaultRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCRenderDevice* device,
                        uint32_t wrapperClass);
  /// Gives back what it holds.
  ~PCDefaultRenderTarget() override;

  RenderTexture* GetRenderTexture() override;
  /// The resolved size: pixels, or percent of the reference size.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  /// Gives the surface back unless persistent.
  void Discard() override;
  void MarkUsed() override { Acquire(); }
  void Release() override {}

  /// Takes the texture and surface from the cache (nothing when acquired); undoes itself
  /// when the device is not ready.
  void Acquire();
  void Unacquire();
  /// A texture exists and the target renders into another surface.
  bool IsResolvePending() const;
  /// The next read of the texture copies the surface into it (once).
  void Resolve();
  /// The copy: StretchRect of the current surface into the texture's level 0.
  void Update() override;
  /// A copy of the target's pixels (width x height x 4 bytes, freed with the device's
  /// FreeAligned), after the present jobs; none on any failure.
  uint8_t* ReadBack(uint32_t* width, uint32_t* height);
  /// Acquires, then the surface rendered into (none when the device is not ready).
  platform::d3d::Surface9* GetSurface();
  PCDeviceTexture* GetDeviceTexture() const;
  /// The surface rendered into, without acquiring.
  platform::d3d::Surface9* CurrentSurface() const;
  bool IsSRGB() const { return (flags_ & kTargetSRGB) != 0; }
  bool IsAcquired() const { return acquired_; }
  uint32_t GetFlags() const { return flags_; }
  uint32_t GetFormat() const { return format_; }
  PCWrapperTexture& GetWrapper() { return wrapper_; }
  PCBufferSurface* GetSurfaceRecord() const { return surfaceRecord_; }

 protected:
  PCRenderDevice* GetDevice() const { return device_; }

 private:
  bool acquired_ = false;
  uint32_t width_;
  uint32_t height_;
  uint32_t flags_;
  uint32_t format_;
  PCRenderDevice* device_;
  PCBufferTexture* texture_ = nullptr;
  PCBufferSurface* surfaceRecord_ = nullptr;
  PCWrapperTexture wrapper_;
  bool rendersIntoTexture_ = false;
};

/// A target loaded code owns: a device-dependent resource (persistent ones acquire again at
/// each device creation), destroyed through the device's release chain.
class PCHeapRenderTarget final : public PCDefaultRenderTarget,
                                 public RenderExternalResource,
                                 public PCInternalResource,
                                 private PCSizeFollower {
 public:
  /// Persistent targets of a percent size follow the current (else main) context's size.
  PCHeapRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, PCRenderDevice* device,
                     uint32_t wrapperClass);
  ~PCHeapRenderTarget() override;
  /// To the device's deferred-release chain (destroyed at once without a device).
  void Release() override;
  /// Persistent targets acquire; true when acquired (always for the others).
  bool OnCreateDevice() override;
  void OnReleaseDevice() override { Unacquire(); }

 private:
  void ReleaseForResize() override { Unacquire(); }
  void AcquireAfterResize() override { Acquire(); }
  void ForgetContext() override { followed_ = nullptr; }

  PCRenderContext* followed_ = nullptr;
};

/// A rectangle of a parent target for one view of a sub-frame: taken from frame memory and
/// never destroyed on its own; what it does not own is asked of the parent.
class PCSubFrameRenderTarget final : public IRenderSurface {
 public:
  PCSubFrameRenderTarget(IRenderSurface* parent, int32_t x, int32_t y, int32_t width, int32_t height)
      : parent_(parent), x_(x), y_(y), width_(width), height_(height) {}
  RenderTexture* GetRenderTexture() override { return parent_->GetRenderTexture(); }
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  void Discard() override {}
  void MarkUsed() override {}
  void Release() override {}
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  IRenderSurface* GetParent() const { return parent_; }

 private:
  IRenderSurface* parent_;
  int32_t x_;
  int32_t y_;
  int32_t width_;
  int32_t height_;
};

/// Where a view of a sub-frame draws: its rectangle, its colour target and depth buffer.
struct PCViewOutput {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  IRenderSurface* target;
  IRenderSurface* depth;
};

/// The output of a view over `rect` (x, y, width, height; null: the whole screen target) of
/// the device's current (else main) context; the target is none when frame memory is full.
PCViewOutput MakeViewOutput(PCRenderDevice* device, const int32_t* rect);

/// The size of a target: pixels, or with kTargetPercentSize percent of the device's view size
/// (kTargetViewRelative) or of the presented context's size.
void ResolveTargetSize(const PCRenderDevice* device, uint32_t flags, uint32_t width, uint32_t height,
                       uint32_t* resolvedWidth, uint32_t* resolvedHeight);

}  // namespace zyn
