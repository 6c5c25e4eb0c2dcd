#pragma once
// A sampled texture of levels in CPU memory: made on the device manager's worker, immutable
// from data handed to Init, or dynamic over a CPU block of its own whose dirty levels are
// written to the device texture by a deferred update on the thread that draws. Kinds: 2D,
// cube (six faces) and volume.
//
//   zyn::PCDX11BitmapTexture texture(device);
//   texture.CreateSync(256, 256, 1, 87, 0, 0);            // dynamic, made at once
//   memcpy(texture.GetLevelData(0), pixels, 256 * 256 * 4);
//   texture.MarkLevelDirty(0);                             // uploaded at the next take-over
//   context->SetShaderResource(stage, 0, texture.GetShaderResourceView());

#include <cstdint>

#include "engine/render/dx11/PCDX11DeferredUpdate.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"

namespace platform::d3d {
struct MappedSubresource;
}

namespace zyn {

class PCDX11RenderDevice;

/// Texture kinds.
constexpr uint8_t kTextureKindVolume = 2;
constexpr uint8_t kTextureKindCube = 3;
/// Level records a texture keeps, and its faces at most.
constexpr uint32_t kMaxBitmapLevels = 14;
constexpr uint32_t kMaxTextureFaces = 6;

struct PCDX11TextureLevel {
  uint32_t rowPitch;
  uint32_t levelSize;
  uint8_t* data;  // in the CPU block (dynamic textures)
  bool dirty;
};

class PCDX11BitmapTexture : public PCDX11BaseTexture, public PCDX11DeferredUpdate, public PCDX11AsyncCreateResource {
 public:
  explicit PCDX11BitmapTexture(PCDX11RenderDevice* device);
  /// Cancels or waits for its creation, takes out its update, hands the device objects to
  /// the release ring and frees its CPU block.
  ~PCDX11BitmapTexture() override;

  /// Records the texture and queues its creation; `faceData` (one block per face, each the
  /// face's levels in turn) makes it immutable, null makes it dynamic over a CPU block.
  /// Nothing when a device texture exists.
  void Init(uint32_t format, uint32_t width, uint32_t height, uint32_t depth, uint32_t faces, uint32_t levels,
            const uint8_t* const* faceData, uint32_t usageClass);
  /// A dynamic texture made at once (for the Flash layer and procedural textures).
  void CreateSync(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, uint32_t usageClass,
                  uint8_t kind);

  platform::d3d::Resource* GetResource() override;
  platform::d3d::View* GetShaderResourceView() override;
  platform::d3d::View* GetUnorderedAccessView() override;
  /// Deferred update: writes each dirty level through a discard map.
  void Update(PCDX11RenderDevice* device) override;
  /// Worker thread: the device texture.
  void ASyncCreate(uintptr_t argument) override;

  /// A dynamic texture's CPU data of a level (null outside its levels).
  uint8_t* GetLevelData(uint32_t level) const;
  /// The level is uploaded at the next take-over.
  void MarkLevelDirty(uint32_t level);

  uint32_t GetFormat() const { return format_; }
  uint32_t GetTextureWidth() const { return width_; }
  uint32_t GetTextureHeight() const { return height_; }
  uint32_t GetDepth() const { return depth_; }
  uint32_t GetLevels() const { return levels_; }
  uint32_t GetFaces() const { return faces_; }
  uint8_t GetKind() const { return kind_; }
  const PCDX11TextureLevel& GetLevel(uint32_t level) const { return levelRecords_[level]; }

 protected:
  PCDX11RenderDevice* GetDevice() const { return device_; }
  /// Waits for a creation, then releases the views and the device texture.
  void ReleaseDeviceTexture();
  /// Links the texture into the device's deferred updates (once per upload).
  void QueueUpload();
  /// Called after the worker made the texture from face data.
  virtual void OnCreatedFromData() {}
  void SetKind(uint8_t kind) { kind_ = kind; }
  bool HasDeviceTexture() const { return texture_ != nullptr; }

 private:
  bool MapImmediate(uint32_t level, platform::d3d::MappedSubresource* mapped);

  PCDX11RenderDevice* device_;
  uint32_t usageClass_ = 0;
  uint8_t kind_ = 0;
  uint32_t format_ = 0;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t depth_ = 0;
  uint32_t levels_ = 0;
  uint32_t faces_ = 1;
  PCDX11TextureLevel levelRecords_[kMaxBitmapLevels] = {};
  uint8_t* cpuBlock_ = nullptr;  // a dynamic texture's
  uint64_t cpuBlockBytes_ = 0;
  const uint8_t* faceData_[kMaxTextureFaces] = {};  // until the worker made the texture
  platform::d3d::Resource* texture_ = nullptr;
  platform::d3d::View* shaderView_ = nullptr;
  platform::d3d::View* accessView_ = nullptr;
};

}  // namespace zyn
