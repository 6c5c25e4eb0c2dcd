#pragma once
// Vertex and index data placed in a page of the device's static pool and uploaded by a
// deferred update when the render side next takes a frame over. Destroying one takes its
// update out first, so a buffer may go while its upload is still queued.
//
//   zyn::PCDX11StaticVertexBuffer vertices(device, device->GetStaticVertexPool(), 32, 100, data);
//   ...                                     // the data is uploaded at the next take-over
//   draw with vertices.GetD3DBuffer() from vertices.GetBaseVertex()

#include <cstdint>

#include "engine/render/dx11/PCDX11DeferredUpdate.h"
#include "engine/render/dx11/PCDX11StaticPool.h"

namespace zyn {

class PCDX11RenderDevice;

/// The common part: the range, the data and its upload.
class PCDX11StaticPoolBuffer : public PCDX11DeferredUpdate {
 public:
  virtual ~PCDX11StaticPoolBuffer();
  PCDX11StaticPoolBuffer(const PCDX11StaticPoolBuffer&) = delete;
  PCDX11StaticPoolBuffer& operator=(const PCDX11StaticPoolBuffer&) = delete;

  /// Writes the data into its range of the page (on the thread that takes frames over).
  void Update(PCDX11RenderDevice* device) override;
  /// The pool page, or null when the pool had no room.
  platform::d3d::Resource* GetD3DBuffer() const { return allocation_.buffer; }
  const PCDX11StaticAllocation& GetAllocation() const { return allocation_; }
  uint32_t GetCount() const { return count_; }

 protected:
  /// Takes stride x count bytes of the pool; with data, queues the upload.
  PCDX11StaticPoolBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool, uint32_t stride, uint32_t count,
                         const void* data);
  uint32_t GetElementBytes() const { return stride_; }
  void SetData(const void* data) { data_ = data; }

 private:
  PCDX11RenderDevice* device_;
  PCDX11StaticPool* pool_;
  uint32_t stride_;
  uint32_t count_;
  PCDX11StaticAllocation allocation_;
  const void* data_;  // not owned
};

class PCDX11StaticVertexBuffer final : public PCDX11StaticPoolBuffer {
 public:
  /// `data` (stride x count bytes) stays the caller's and must live until the upload ran.
  PCDX11StaticVertexBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool, uint32_t stride, uint32_t count,
                           const void* data);
  uint32_t GetStride() const { return GetElementBytes(); }
  uint32_t GetBaseVertex() const { return GetAllocation().offset / GetElementBytes(); }
};

class PCDX11StaticIndexBuffer final : public PCDX11StaticPoolBuffer {
 public:
  /// Without data the buffer keeps a zeroed block of its own and queues nothing.
  PCDX11StaticIndexBuffer(PCDX11RenderDevice* device, PCDX11StaticPool* pool, uint32_t count, const uint16_t* data);
  ~PCDX11StaticIndexBuffer() override;
  uint32_t GetStartIndex() const { return GetAllocation().offset / GetElementBytes(); }
  /// The owned block (null when the caller's data is used).
  uint16_t* GetOwnedData() const { return owned_; }

 private:
  uint16_t* owned_ = nullptr;
};

}  // namespace zyn
