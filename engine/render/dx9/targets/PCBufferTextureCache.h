#pragma once
// The render device's cache of the textures and surfaces its targets and depth buffers render
// into, keyed by size, format and kind, so that targets of one shape share memory across a
// frame. What it makes it keeps until the render device empties it (a device release, a new
// size); a bucket whose objects are still taken out stays listed with an empty free list.
//
//   zyn::PCBufferTexture* texture = cache.AcquireTexture(640, 360, format, zyn::kDeviceTextureRenderTarget, false);
//   ...render into texture->GetD3DTexture()...
//   texture->Delete();                                         // back to the cache
//   zyn::PCBufferSurface* surface = cache.AcquireSurface(640, 360, format, zyn::kBufferSurfaceColour);
//   cache.ReleaseSurface(surface);
//
// The four operations are locked: present jobs and the main thread both give textures back.

#include <cstdint>

#include "engine/render/dx9/PCDeviceTexture.h"
#include "platform/threads/CriticalSection.h"

namespace platform::d3d {
class Surface9;
}

namespace zyn {

class PCBufferTextureCache;
class PCRenderDevice;

/// Surface flags of the cache.
constexpr uint32_t kBufferSurfaceMultisampled = 1u << 0;
constexpr uint32_t kBufferSurfaceColour = 1u << 1;
constexpr uint32_t kBufferSurfaceDepthStencil = 1u << 2;
/// Lockable for colour surfaces, discard for depth-stencil surfaces.
constexpr uint32_t kBufferSurfaceLockable = 1u << 3;
/// The filter level the cache's textures are made with.
constexpr uint32_t kBufferTextureFilterLevel = 1;

/// A device texture that belongs to a cache: Delete gives it back instead of destroying it.
class PCBufferTexture final : public PCDeviceTexture {
 public:
  PCBufferTexture(PCDeviceManager* manager, PCBufferTextureCache* cache, uint32_t width, uint32_t height,
                  uint32_t format, uint32_t kind);
  void Delete();
  void SetSRGB(bool srgb) { srgb_ = srgb; }

  PCBufferTexture* next = nullptr;  // in its bucket's list

 private:
  PCBufferTextureCache* cache_;
};

/// A surface the cache made (none when its creation failed even after an eviction).
struct PCBufferSurface {
  uint32_t width;
  uint32_t height;
  uint32_t format;
  uint32_t flags;
  platform::d3d::Surface9* surface;
  PCBufferSurface* next;
};

class PCBufferTextureCache {
 public:
  explicit PCBufferTextureCache(PCRenderDevice* device);
  /// Empties the cache; objects still taken out stay their holders'.
  ~PCBufferTextureCache();
  PCBufferTextureCache(const PCBufferTextureCache&) = delete;
  PCBufferTextureCache& operator=(const PCBufferTextureCache&) = delete;

  /// A free texture of the bucket, else a new one; a size of 0 is served as 1.
  PCBufferTexture* AcquireTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t kind, bool srgb);
  void ReleaseTexture(PCBufferTexture* texture);
  /// A free surface of the bucket, else a new one (flags above).
  PCBufferSurface* AcquireSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t flags);
  void ReleaseSurface(PCBufferSurface* record);
  /// Destroys every free object; buckets with objects taken out stay with empty free lists.
  void Empty();

  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  bool IsMultisampled() const { return multisampled_; }
  void SetCachedSize(uint32_t width, uint32_t height, bool multisampled) {
    width_ = width;
    height_ = height;
    multisampled_ = multisampled;
  }
  /// Objects made and not yet destroyed, and buckets listed (for tests and the log).
  uint32_t CountTextures() const { return textures_; }
  uint32_t CountSurfaces() const { return surfaces_; }
  uint32_t CountBuckets() const;

 private:
  template <typename Entry>
  struct Bucket {
    uint32_t width;
    uint32_t height;
    uint32_t format;
    uint32_t kind;
    Entry* used;
    Entry* free;
    Bucket* next;
  };
  using TextureBucket = Bucket<PCBufferTexture>;
  using SurfaceBucket = Bucket<PCBufferSurface>;

  template <typename Entry>
  Bucket<Entry>* FindBucket(Bucket<Entry>* list, uint32_t width, uint32_t height, uint32_t format,
                            uint32_t kind) const;
  template <typename Entry>
  Bucket<Entry>* FindOrAddBucket(Bucket<Entry>** list, uint32_t width, uint32_t height, uint32_t format,
                                 uint32_t kind);
  platform::d3d::Surface9* MakeSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t flags) const;
  void DestroyTexture(PCBufferTexture* texture);
  void DestroySurface(PCBufferSurface* record);

  PCRenderDevice* device_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  bool multisampled_ = false;
  TextureBucket* textureBuckets_ = nullptr;
  SurfaceBucket* surfaceBuckets_ = nullptr;
  uint32_t textures_ = 0;
  uint32_t surfaces_ = 0;
  platform::CriticalSection lock_;
};

}  // namespace zyn
