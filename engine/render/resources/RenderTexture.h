#pragma once
// A texture of the device as the common code sees it: its size in texels.

#include <cstdint>

namespace zyn {

class RenderTexture {
 public:
  virtual ~RenderTexture() = default;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
};

}  // namespace zyn
