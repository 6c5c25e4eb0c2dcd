/*
 * Creates small vertex and index buffers in the constructor and releases them in the destructor.
 * Each derived class only chooses the size, usage and bind flags, then hands them to the shared
 * base, which makes the device buffer and keeps the result.
 */
#include "engine/render/dx11/PCDX11SimpleBuffers.h"

#include "engine/render/dx11/constants/PCDX11BufferCreation.h"

namespace zyn {
namespace {

platform::d3d::BufferDescription Describe(uint32_t bytes, uint32_t usage, uint32_t bindFlags, uint32_t cpuAccess) {
  return platform::d3d::BufferDescription{bytes, usage, bindFlags, cpuAccess, 0, 0};
}
}  // namespace

PCDX11SimpleBuffer::PCDX11SimpleBuffer(PCDX11DeviceManager* manager,
                                       const platform::d3d::BufferDescription& description, const void* data,
                                       uint32_t count, const char* failure)
    : buffer_(CreateLoggedBuffer(manager, description, data, failure)), count_(count) {}

PCDX11SimpleBuffer::~PCDX11SimpleBuffer() { platform::d3d::SafeRelease(buffer_); }

// The byte size is stride times count, so 4 vertices of 12 bytes take 48. An immutable Direct3D
// buffer must get its contents at creation and cannot be written later, so data has to be valid
// here.
PCDX11SimpleStaticVertexBuffer::PCDX11SimpleStaticVertexBuffer(PCDX11DeviceManager* manager, uint32_t stride,
                                                               uint32_t count, const void* data)
    : PCDX11SimpleBuffer(manager,
                         Describe(stride * count, platform::d3d::kUsageImmutable, platform::d3d::kBindVertexBuffer, 0),
                         data, count, "zyn::PCDX11SimpleStaticVertexBuffer::PCDX11SimpleStaticVertexBuffer"),
      stride_(stride) {}

// The count is in indices, not bytes: 6 indices make a 12-byte buffer.
PCDX11SimpleStaticIndexBuffer::PCDX11SimpleStaticIndexBuffer(PCDX11DeviceManager* manager, uint32_t count,
                                                             const uint16_t* data)
    : PCDX11SimpleBuffer(
          manager, Describe(count * kDX11IndexBytes, platform::d3d::kUsageImmutable, platform::d3d::kBindIndexBuffer, 0),
          data, count, "zyn::PCDX11SimpleStaticIndexBuffer::PCDX11SimpleStaticIndexBuffer") {}

// No initial data is passed, so the contents are undefined until the first write through a map.
// Dynamic usage together with CPU write access is what allows that map.
PCDX11SimpleDynamicVertexBuffer::PCDX11SimpleDynamicVertexBuffer(PCDX11DeviceManager* manager, uint32_t stride,
                                                                 uint32_t count)
    : PCDX11SimpleBuffer(manager,
                         Describe(stride * count, platform::d3d::kUsageDynamic, platform::d3d::kBindVertexBuffer,
                                  platform::d3d::kCpuAccessWrite),
                         nullptr, count, "zyn::PCDX11SimpleDynamicVertexBuffer::PCDX11SimpleDynamicVertexBuffer"),
      stride_(stride) {}

}  // namespace zyn
