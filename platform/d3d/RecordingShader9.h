#pragma once
// A Direct3D 9 shader of the recording device, made from the packer's shader container of a
// Direct3D 9 shader model, or from the project's bare stand-in code: the version token of its
// stage (0xFFFE for vertex, 0xFFFF for pixel shaders in the high half), any words, and the end
// token as the last word. Nothing runs it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d/RecordedObject.h"

namespace platform::d3d {

constexpr uint32_t kShaderVersion9VertexTag = 0xFFFE;
constexpr uint32_t kShaderVersion9PixelTag = 0xFFFF;
constexpr uint32_t kShaderEndToken9 = 0x0000FFFF;

class Shader9 final : public RecordedObject {
 public:
  Shader9(bool pixel, const uint8_t* code, size_t bytes) : pixel_(pixel), code_(code, code + bytes) {}
  bool IsPixel() const { return pixel_; }
  const std::vector<uint8_t>& GetCode() const { return code_; }

 private:
  bool pixel_;
  std::vector<uint8_t> code_;
};

/// Whether the code is a shader of the stage: a shader container of a model below 4 for the
/// stage, or a whole number of words with the stage's version token first and the end token
/// last.
bool IsValidShaderCode9(bool pixel, const uint8_t* code, size_t bytes);

}  // namespace platform::d3d
