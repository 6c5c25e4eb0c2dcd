#pragma once
// The base of every render object that loaded data creates, and the link that lets the
// device destroy back-end objects late, once its threads can no longer be drawing them.
//
//   zyn::RenderResource* texture = device->CreateRenderResource(zyn::kRenderResourceTexture, size);
//   texture->Fill(bytes, count, offset);   // as the section's bytes arrive
//   texture->Construct();                  // all bytes in
//   texture->Release();                    // back-end objects go on the deferred-release chain

#include <cstdint>

namespace zyn {

class RenderResource {
 public:
  /// The owner gives the resource up: back-end objects queue themselves for deferred
  /// release, others delete themselves.
  virtual void Release() = 0;
  /// Copies one piece of the loaded data (count bytes at offset). Default: nothing.
  virtual void Fill(const uint8_t* bytes, uint32_t count, uint32_t offset);
  /// The loaded data, which relocations in it are relative to. Default: null.
  virtual void* GetData();
  /// Builds the resource once all its data is present. Default: nothing.
  virtual void Construct();
  /// Hook called as the resource leaves its owner. Default: nothing.
  virtual void OnRemove();

 protected:
  virtual ~RenderResource() = default;
};

/// The second base of back-end objects: their link in the device's deferred-release chain.
/// The device destroys them through this destructor two frames after their release.
class RenderExternalResource {
 public:
  RenderExternalResource() = default;
  RenderExternalResource(const RenderExternalResource&) = delete;
  RenderExternalResource& operator=(const RenderExternalResource&) = delete;
  virtual ~RenderExternalResource() = default;

  RenderExternalResource* next = nullptr;  ///< next in the release chain

 protected:
  /// Appends the object to the render device's current release chain; with no render device
  /// nothing can be drawing it, and it is destroyed at once.
  ///   void MyResource::Release() { QueueRelease(); }   // instead of delete this
  void QueueRelease();
};

}  // namespace zyn
