#include "platform/d3d/RecordingShader9.h"

#include <cstring>

namespace platform::d3d {
namespace {
constexpr size_t kWordBytes = 4;

uint32_t WordAt(const uint8_t* code, size_t index) {
  uint32_t word = 0;
  std::memcpy(&word, code + index * kWordBytes, kWordBytes);
  return word;
}
}  // namespace

bool IsValidShaderCode9(bool pixel, const uint8_t* code, size_t bytes) {
  if (code == nullptr || bytes < 2 * kWordBytes || bytes % kWordBytes != 0) return false;
  const uint32_t tag = pixel ? kShaderVersion9PixelTag : kShaderVersion9VertexTag;
  return WordAt(code, 0) >> 16 == tag && WordAt(code, bytes / kWordBytes - 1) == kShaderEndToken9;
}

}  // namespace platform::d3d
