#pragma once
// The vertex and index buffers game and engine code fill on the Direct3D 9 device. A static
// one keeps a system-memory copy: Write fills it, Close places it in the device manager's
// static pool, which copies it again after every device recreation. A dynamic one has no
// copy: each frame it is opened (by Open, or by its first Write of the frame) it takes this
// frame's space in the frame's pool and its data points there. Index data is 16-bit. The
// external kinds are what loaded code creates: released through the device's release chain.
//
//   zyn::PCExternalVertexBuffer* mesh = new zyn::PCExternalVertexBuffer(device, 100, 32, false);
//   mesh->Write(vertices, 3200, 0);
//   mesh->Close();                               // static: into the static pool
//   mesh->GetDeviceBuffer()->GetBaseVertex();    // where the draws find it
//
//   zyn::PCRenderVertexBuffer sprites(device, 4, 32, true);
//   sprites.Write(quad, 128, 0);                 // opens it for this frame

#include <cstdint>
#include <memory>

#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCDynamicIndexBuffer;
class PCDynamicVertexBuffer;
class PCIndexBuffer;
class PCRenderDevice;
class PCStaticIndexBuffer;
class PCStaticVertexBuffer;
class PCVertexBuffer;

/// The frame index of a buffer never opened.
constexpr uint32_t kRenderBufferNeverOpened = 0xFFFFFFFFu;

/// What the vertex and index kinds share.
class PCRenderGeometryBuffer : public RenderResource {
 public:
  PCRenderGeometryBuffer(const PCRenderGeometryBuffer&) = delete;
  PCRenderGeometryBuffer& operator=(const PCRenderGeometryBuffer&) = delete;

  /// Not external: its owner deletes it.
  void Release() override {}
  /// Copies `bytes` at `offset` into the data. A dynamic buffer not opened in this frame
  /// opens itself first; without data, or for a range past the data, nothing is written.
  void Write(const void* source, uint32_t bytes, uint32_t offset);
  /// The system-memory copy (static) or this frame's place in the pool (dynamic, once opened;
  /// none when the pool had no room).
  void* GetData() override { return data_; }
  /// Stamps the frame; a dynamic buffer takes this frame's space.
  void Open();
  /// Static: the copy goes to the static pool. Both kinds: the buffer is closed.
  void Close();
  bool IsDynamic() const { return dynamic_; }
  bool IsOpen() const { return open_; }
  uint32_t GetOpenFrame() const { return openFrame_; }
  uint32_t GetByteSize() const { return elementBytes_ * count_; }

 protected:
  PCRenderGeometryBuffer(PCRenderDevice* device, uint32_t count, uint32_t elementBytes, bool dynamic);
  ~PCRenderGeometryBuffer() override;
  PCRenderDevice* GetDevice() const { return device_; }
  uint32_t GetCount() const { return count_; }
  /// This frame's space for a dynamic buffer: its write pointer (none without room).
  virtual void* OpenDynamic() = 0;
  virtual void CloseStatic(const void* data) = 0;
  virtual void CloseDynamic() {}

 private:
  PCRenderDevice* device_;
  uint32_t count_;
  uint32_t elementBytes_;
  bool dynamic_;
  bool open_;
  uint32_t openFrame_ = kRenderBufferNeverOpened;
  uint8_t* copy_ = nullptr;  // a static buffer's, from the game heap
  uint8_t* data_ = nullptr;
};

class PCRenderVertexBuffer : public PCRenderGeometryBuffer {
 public:
  PCRenderVertexBuffer(PCRenderDevice* device, uint32_t count, uint32_t stride, bool dynamic);
  ~PCRenderVertexBuffer() override;
  uint32_t GetVertexCount() const { return GetCount(); }
  uint32_t GetStride() const { return stride_; }
  /// The static buffer once closed, or this frame's dynamic one once opened (else none).
  PCVertexBuffer* GetDeviceBuffer() const;

 protected:
  void* OpenDynamic() override;
  void CloseStatic(const void* data) override;

 private:
  uint32_t stride_;
  std::unique_ptr<PCStaticVertexBuffer> static_;
  PCDynamicVertexBuffer* dynamic_ = nullptr;  // in frame memory
};

class PCRenderIndexBuffer : public PCRenderGeometryBuffer {
 public:
  static constexpr uint32_t kIndexBytes = 2;

  PCRenderIndexBuffer(PCRenderDevice* device, uint32_t count, bool dynamic);
  ~PCRenderIndexBuffer() override;
  uint32_t GetIndexCount() const { return GetCount(); }
  uint32_t GetIndexSize() const { return kIndexBytes; }
  PCIndexBuffer* GetDeviceBuffer() const;

 protected:
  void* OpenDynamic() override;
  void CloseStatic(const void* data) override;
  void CloseDynamic() override;

 private:
  std::unique_ptr<PCStaticIndexBuffer> static_;
  PCDynamicIndexBuffer* dynamic_ = nullptr;  // in frame memory
};

/// A vertex buffer loaded code owns, destroyed through the device's release chain.
class PCExternalVertexBuffer final : public PCRenderVertexBuffer, public RenderExternalResource {
 public:
  using PCRenderVertexBuffer::PCRenderVertexBuffer;
  void Release() override;
};

class PCExternalIndexBuffer final : public PCRenderIndexBuffer, public RenderExternalResource {
 public:
  using PCRenderIndexBuffer::PCRenderIndexBuffer;
  void Release() override;
};

}  // namespace zyn
