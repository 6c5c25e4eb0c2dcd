#pragma once
// Small buffers that own their device buffer, made at once: the device's own geometry (the
// full-screen quads, the quad indices) and a stream declaration's default values. A failed
// creation is logged with its class and leaves a null buffer.
//
//   zyn::PCDX11SimpleStaticVertexBuffer quad(manager, 12, 4, corners);
//   context->SetVertexBuffer(0, quad.GetD3DBuffer(), 12, 0);

#include <cstdint>

#include "platform/d3d/RecordedResources.h"

namespace zyn {

class PCDX11DeviceManager;

/// Index data of this back end is 16-bit.
constexpr uint32_t kDX11IndexBytes = sizeof(uint16_t);

/// The common part: one device buffer, released with the object.
class PCDX11SimpleBuffer {
 public:
  ~PCDX11SimpleBuffer();
  PCDX11SimpleBuffer(const PCDX11SimpleBuffer&) = delete;
  PCDX11SimpleBuffer& operator=(const PCDX11SimpleBuffer&) = delete;

  /// Null when the creation failed.
  platform::d3d::Resource* GetD3DBuffer() const { return buffer_; }
  uint32_t GetCount() const { return count_; }

 protected:
  /// `failure` is the log line's class and operation.
  PCDX11SimpleBuffer(PCDX11DeviceManager* manager, const platform::d3d::BufferDescription& description,
                     const void* data, uint32_t count, const char* failure);

 private:
  platform::d3d::Resource* buffer_ = nullptr;
  uint32_t count_;
};

/// Immutable vertices.
class PCDX11SimpleStaticVertexBuffer final : public PCDX11SimpleBuffer {
 public:
  PCDX11SimpleStaticVertexBuffer(PCDX11DeviceManager* manager, uint32_t stride, uint32_t count, const void* data);
  uint32_t GetStride() const { return stride_; }

 private:
  uint32_t stride_;
};

/// Immutable 16-bit indices.
class PCDX11SimpleStaticIndexBuffer final : public PCDX11SimpleBuffer {
 public:
  PCDX11SimpleStaticIndexBuffer(PCDX11DeviceManager* manager, uint32_t count, const uint16_t* data);
};

/// Vertices the CPU rewrites through discard maps.
class PCDX11SimpleDynamicVertexBuffer final : public PCDX11SimpleBuffer {
 public:
  PCDX11SimpleDynamicVertexBuffer(PCDX11DeviceManager* manager, uint32_t stride, uint32_t count);
  uint32_t GetStride() const { return stride_; }

 private:
  uint32_t stride_;
};

}  // namespace zyn
