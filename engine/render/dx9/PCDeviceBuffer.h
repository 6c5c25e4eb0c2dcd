#pragma once
// What drawing reads from a Direct3D 9 buffer made for the game's geometry, whether it lives
// in the static pool or in this frame's dynamic memory: the device buffer, and where in it the
// buffer's data begins, counted in vertices or indices.

#include <cstdint>

namespace platform::d3d {
class Buffer9;
}

namespace zyn {

class PCVertexBuffer {
 public:
  virtual ~PCVertexBuffer() = default;
  /// The first vertex inside the device buffer.
  virtual uint32_t GetBaseVertex() const = 0;
  /// The device buffer (none when it could not be made: draws skip it).
  virtual platform::d3d::Buffer9* GetD3DBuffer() const = 0;
  virtual uint32_t GetVertexCount() const = 0;
  virtual uint32_t GetStride() const = 0;
};

class PCIndexBuffer {
 public:
  virtual ~PCIndexBuffer() = default;
  /// The first index inside the device buffer.
  virtual uint32_t GetBaseIndex() const = 0;
  virtual platform::d3d::Buffer9* GetD3DBuffer() const = 0;
  virtual uint32_t GetIndexCount() const = 0;
};

}  // namespace zyn
