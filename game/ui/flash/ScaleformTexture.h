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

  /// A texture of the renderer with no engine texture yet, linked at the list's head.
  ScaleformTexture(ScaleformRenderer* renderer, uint32_t imageWidth, uint32_t imageHeight);

  /// Takes a reference to the new handle and drops the old one.
  void AttachHandle(ScaleformTextureHandle* handle);
  ScaleformTextureHandle* GetHandle() const { return handle_; }
  /// The engine texture draws bind, or null (the texture then draws untextured).
  RenderTexture* GetEngineTexture() const;
  ScaleformRenderer* GetRenderer() const { return renderer_; }
  uint32_t GetImageWidth() const { return imageWidth_; }
  uint32_t GetImageHeight() const { return imageHeight_; }

  /// The newest texture of the process-wide list, and the next older one.
  static ScaleformTexture* First();
  ScaleformTexture* Next() const { return next_; }

 private:
  ~ScaleformTexture() override;

  ScaleformRenderer* renderer_;
  uint32_t width_ = kPlaceholderSide;
  uint32_t height_ = kPlaceholderSide;
  ScaleformTexture* next_;
  ScaleformTextureHandle* handle_ = nullptr;
  uint32_t imageWidth_;
  uint32_t imageHeight_;
};

}  // namespace zyn
