/*
 * Checks shader code before it is used, first as a shader container and, if it does not parse as
 * one, as bare words framed by a version token and an end token.
 */
#include "platform/d3d/RecordingShader9.h"

#include <cstring>

#include "platform/d3d/ShaderContainer.h"

namespace platform::d3d {
namespace {
constexpr size_t kWordBytes = 4;
/// Shader models from 4 on are Direct3D 11's.
constexpr uint8_t kFirstContainerModelOf11 = 4;

// Copies the word out because code is a byte pointer that need not be aligned for uint32_t.
uint32_t WordAt(const uint8_t* code, size_t index) {
  uint32_t word = 0;
  std::memcpy(&word, code + index * kWordBytes, kWordBytes);
  return word;
}
}  // namespace

bool IsValidShaderCode9(bool pixel, const uint8_t* code, size_t bytes) {
  if (code == nullptr) return false;
  // The packer's shader container of a Direct3D 9 model of the stage.
  ShaderContainerView container;
  if (ReadShaderContainer(code, bytes, &container)) {
    const ShaderStage stage = pixel ? ShaderStage::Pixel : ShaderStage::Vertex;
    return container.header->modelMajor < kFirstContainerModelOf11 && container.header->stage == static_cast<uint32_t>(stage);
  }
  // Two words are the minimum, which also keeps the last-word index below from wrapping on empty
  // input.
  if (bytes < 2 * kWordBytes || bytes % kWordBytes != 0) return false;
  const uint32_t tag = pixel ? kShaderVersion9PixelTag : kShaderVersion9VertexTag;
  return WordAt(code, 0) >> 16 == tag && WordAt(code, bytes / kWordBytes - 1) == kShaderEndToken9;
}

}  // namespace platform::d3d
