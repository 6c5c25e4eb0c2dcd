#pragma once
// The vertex and index buffers that game and engine code fill. A static one keeps a CPU block
// of its own: Write fills it, Commit places it in the device's static pool, whose upload runs
// at the next take-over. A dynamic one has no block: Open takes this frame's space in a
// dynamic pool page and points the data at the page's CPU copy; each frame that draws it
// opens it again. Index data is 16-bit.
//
//   zyn::PCDX11RenderVertexBuffer vertices(device, 32, 100, false);
//   vertices.Write(data, 3200, 0);
//   vertices.Commit();                      // uploaded at the next take-over
//
//   zyn::PCDX11RenderVertexBuffer sprites(device, 32, 4, true);
//   sprites.Open();                         // every frame
//   sprites.Write(quad, 128, 0);

#include <cstdint>

#include "engine/render/dx11/PCDX11RenderExternalResource.h"
#include "engine/render/dx11/PCDX11StaticBuffers.h"
#include "engine/render/dx11/streams/PCDX11DynamicBuffers.h"
#include "engine/render/resources/RenderResource.h"

namespace zyn {

class PCDX11RenderDevice;

/// The frame index of a buffer never opened.
constexpr uint32_t kNeverOpened = 0xFFFFFFFFu;

/// The common part of the vertex and index kinds.
class PCDX11RenderGeometryBuffer : public RenderResource {
 public:
  PCDX11RenderGeometryBuffer(const PCDX11RenderGeometryBuffer&) = delete;
  PCDX11RenderGeometryBuffer& operator=(const PCDX11RenderGeometryBuffer&) = delete;

  /// Not external: its owner deletes it.
  void Release() override {}
  /// Copies `bytes` at `offset` into the data. A dynamic buffer never opened opens itself
  /// first; one not opened in the current frame, or a write past the data, writes nothing.
  void Write(const void* source, uint32_t bytes, uint32_t offset);
  /// The CPU block (static) or this frame's place in the pool page (dynamic, once opened).
  void* GetData() override { return data_; }
  /// Static: the data goes to the static pool and is uploaded at the next take-over. Both
  /// kinds: the buffer is closed.
  void Commit();
  /// Stamps the frame; a dynamic buffer takes this frame's space (its data points there).
  void Open();
  bool IsDynamic() const { return dynamic_; }
  bool IsOpen() const { return open_; }
  uint32_t GetOpenFrame() const { return openFrame_; }
  uint32_t GetByteSize() const { return elementBytes_ * count_; }

 protected:
  PCDX11RenderGeometryBuffer(PCDX11RenderDevice* device, uint32_t elementBytes, uint32_t count, bool dynamic);
  ~PCDX11RenderGeometryBuffer() override;
  PCDX11RenderDevice* GetDevice() const { return device_; }
  uint32_t GetElementCount() const { return count_; }
  /// The static buffer object over the CPU block, and this frame's dynamic one.
  virtual PCDX11StaticPoolBuffer* MakeStatic(const void* data) = 0;
  virtual PCDX11DynamicPoolBuffer* MakeDynamic() = 0;
  PCDX11StaticPoolBuffer* staticBuffer_ = nullptr;
  PCDX11DynamicPoolBuffer* dynamicBuffer_ = nullptr;  // in the frame's memory

 private:
  PCDX11RenderDevice* device_;
  uint32_t elementBytes_;
  uint32_t count_;
  bool dynamic_;
  bool open_;
  uint32_t openFrame_ = kNeverOpened;
  uint8_t* block_ = nullptr;  // a static buffer's, from the game heap
  uint8_t* data_ = nullptr;
};

class PCDX11RenderVertexBuffer : public PCDX11RenderGeometryBuffer {
 public:
  PCDX11RenderVertexBuffer(PCDX11RenderDevice* device, uint32_t stride, uint32_t count, bool dynamic)
      : PCDX11RenderGeometryBuffer(device, stride, count, dynamic), stride_(stride) {}
  uint32_t GetStride() const { return stride_; }
  uint32_t GetVertexCount() const { return GetElementCount(); }
  /// The device buffer and the first vertex of the data in it (null before Commit or Open).
  platform::d3d::Resource* GetD3DBuffer() const;
  uint32_t GetBaseVertex() const;

 protected:
  PCDX11StaticPoolBuffer* MakeStatic(const void* data) override;
  PCDX11DynamicPoolBuffer* MakeDynamic() override;

 private:
  uint32_t stride_;
};

class PCDX11RenderIndexBuffer : public PCDX11RenderGeometryBuffer {
 public:
  PCDX11RenderIndexBuffer(PCDX11RenderDevice* device, uint32_t count, bool dynamic)
      : PCDX11RenderGeometryBuffer(device, sizeof(uint16_t), count, dynamic) {}
  uint32_t GetIndexCount() const { return GetElementCount(); }
  static constexpr uint32_t GetIndexSize() { return sizeof(uint16_t); }
  /// The device buffer and the first index of the data in it (null before Commit or Open).
  platform::d3d::Resource* GetD3DBuffer() const;
  uint32_t GetStartIndex() const;

 protected:
  PCDX11StaticPoolBuffer* MakeStatic(const void* data) override;
  PCDX11DynamicPoolBuffer* MakeDynamic() override;
};

/// Buffers owned by loaded data: their Release puts them on the device's deferred-release
/// chain, so frames in flight may still draw them.
class PCDX11ExternalVertexBuffer final : public PCDX11RenderVertexBuffer, public PCDX11RenderExternalResource {
 public:
  using PCDX11RenderVertexBuffer::PCDX11RenderVertexBuffer;
  void Release() override { QueueRelease(); }
};

class PCDX11ExternalIndexBuffer final : public PCDX11RenderIndexBuffer, public PCDX11RenderExternalResource {
 public:
  using PCDX11RenderIndexBuffer::PCDX11RenderIndexBuffer;
  void Release() override { QueueRelease(); }
};

}  // namespace zyn
