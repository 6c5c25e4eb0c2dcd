#pragma once
// The kit's textures on engine textures. A ScaleformTextureHandle shares one engine texture
// between every kit texture that shows it (the registry finds it by engine texture); a
// ScaleformTexture is the kit's texture, made by the renderer, holding one handle reference.
// Every texture is on one process-wide list, newest first, walked when graphics settings
// change so the kit refills the dynamic ones.
//
//   ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(texture, nullptr);
//   auto* kitTexture = new ScaleformTexture(&renderer, width, height);
//   kitTexture->AttachHandle(handle);
//   handle->Release();                      // the texture keeps its own reference
//   ... renderer draws bind kitTexture->GetEngineTexture() ...
//   kitTexture->Release();                  // at zero: the registry entry and the handle go
//
// Everything runs on the main thread: the registry and the list have no lock.

#include <cstdint>

#include "platform/flash/RenderTypes.h"

namespace zyn {

class RenderResource;
class RenderTexture;
class ScaleformRenderer;

class ScaleformTextureHandle {
 public:
  /// The registry's handle of that engine texture, or a new one added to the registry; the
  /// caller gets one reference. `owner` is the resource to release with the last reference
  /// (null when the texture belongs to someone else, such as the resource loader).
  static ScaleformTextureHandle* FindOrCreate(RenderTexture* texture, RenderResource* owner);
  /// Removes that engine texture's registry entry (dropping the registry's reference).
  static void Forget(RenderTexture* texture);
  /// The handles the registry holds.
  static uint32_t RegistrySize();

  void AddRef() { ++refCount_; }
  /// Drops one reference; the last one removes any registry entry of the texture and
  /// releases an owned texture.
  void Release();
  uint16_t RefCount() const { return refCount_; }
  RenderTexture* GetTexture() const { return texture_; }
  bool IsOwned() const { return owner_ != nullptr; }

 private:
  ScaleformTextureHandle(RenderTexture* texture, RenderResource* owner) : texture_(texture), owner_(owner) {}
  ~ScaleformTextureHandle() = default;

  uint16_t refCount_ = 1;
  RenderTexture* texture_;
  RenderResource* owner_;
};

class ScaleformTexture final : public flashkit::Texture {
 public:
  /// The placeholder size of a texture before it is initialised.
  static constexpr uint32_t kPlaceholderSide = 512;
  /// Usages of dynamic textures: a device texture of its own, a render-device texture.
  static constexpr uint32_t kUsageDeviceTexture = 16;
  static constexpr uint32_t kUsageRenderTexture = 32;
  /// Device formats (Direct3D 11's numbers): 8-bit RGBA, 8-bit alpha.
  static constexpr uint32_t kFormatRGBA8 = 28;
  static constexpr uint32_t kFormatA8 = 65;

  /// A texture of the renderer with no engine texture yet, linked at the list's head.
  ScaleformTexture(ScaleformRenderer* renderer, uint32_t imageWidth, uint32_t imageHeight);

  /// Makes a power-of-two engine texture holding the image's pixels as 32-bit BGRA, each
  /// row padded to the texture's width; false without an image or its data.
  bool InitTexture(const flashkit::Image* image, uint32_t usage);
  /// Makes a texture the kit writes (format by the kit's image format; usages 16 and 32);
  /// false without a renderer, for another format or another usage.
  bool InitDynamicTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t mipLevels, uint32_t usage);
  /// Level 0 of the engine texture for writing (1), or 0: a texture never made is made now
  /// and the kit asks again.
  uint32_t Map(uint32_t level, flashkit::TextureMap* map);
  /// Marks level 0 for upload.
  bool Unmap(uint32_t level);
  /// Copies rectangles of an alpha image into an alpha texture; other formats are left.
  void Update(uint32_t level, const flashkit::UpdateRect* rects, uint32_t count, const flashkit::Image* image);
  void AddChangeHandler(flashkit::TextureChangeHandler* handler) override { changeHandler_ = handler; }
  void RemoveChangeHandler(flashkit::TextureChangeHandler*) override { changeHandler_ = nullptr; }
  bool IsDynamic() const { return dynamic_; }
  uint32_t GetDeviceFormat() const { return deviceFormat_; }
  /// Tells every dynamic texture's handler that its contents are lost (new graphics
  /// settings), so the kit refills it.
  static void RefreshDynamicTextures();
  /// The refreshes run in the process so far.
  static uint64_t RefreshCount();

  /// Takes a reference to the new handle and drops the old one.
  void AttachHandle(ScaleformTextureHandle* handle);
  ScaleformTextureHandle* GetHandle() const { return handle_; }
  /// The engine texture draws bind, or null (the texture then draws untextured).
  RenderTexture* GetEngineTexture() const;
  ScaleformRenderer* GetRenderer() const { return renderer_; }
  uint32_t GetImageWidth() const { return imageWidth_; }
  uint32_t GetImageHeight() const { return imageHeight_; }

  /// A kit image object showing an engine texture that someone else keeps (the resource
  /// loader, the file opener), at the given size; the caller gets its reference.
  static flashkit::ImageInfo* MakeImage(ScaleformRenderer* renderer, RenderTexture* texture, uint32_t width,
                                        uint32_t height);
  /// The texture resource of an id in the render-resource section, or null.
  static RenderTexture* FindTextureResource(uint32_t id);

  /// The newest texture of the process-wide list, and the next older one.
  static ScaleformTexture* First();
  ScaleformTexture* Next() const { return next_; }

 private:
  ~ScaleformTexture() override;

  ScaleformRenderer* renderer_;
  uint32_t width_ = kPlaceholderSide;
  uint32_t height_ = kPlaceholderSide;
  uint32_t deviceFormat_ = 0;
  flashkit::TextureChangeHandler* changeHandler_ = nullptr;
  bool dynamic_ = false;
  ScaleformTexture* next_;
  ScaleformTextureHandle* handle_ = nullptr;
  uint32_t imageWidth_;
  uint32_t imageHeight_;
};

}  // namespace zyn
