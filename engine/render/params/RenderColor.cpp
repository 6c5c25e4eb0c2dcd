/*
 * Converts between four float channels and one 32-bit colour word; packing truncates, and
 * unpacking multiplies each byte by 1/255.
 */
#include "engine/render/params/RenderColor.h"

namespace zyn {

namespace {
constexpr float kChannelScale = 255.0f;
constexpr float kChannelUnit = 0.003921569f;  // 1/255 as the unpacking multiplies
constexpr uint32_t kByte = 0xFF;

uint32_t Channel(float value) { return static_cast<uint32_t>(value * kChannelScale) & kByte; }
}  // namespace

uint32_t PackColorARGB(float r, float g, float b, float a) {
  return Channel(a) << 24 | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

Vector4 UnpackColorARGB(uint32_t word) {
  return Vector4{static_cast<float>(word & kByte) * kChannelUnit, static_cast<float>(word >> 8 & kByte) * kChannelUnit,
                 static_cast<float>(word >> 16 & kByte) * kChannelUnit, static_cast<float>(word >> 24) * kChannelUnit};
}

}  // namespace zyn
