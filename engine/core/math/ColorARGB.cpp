// Packed 0xAARRGGBB colours and their four-float form (x red, y green, z blue, w alpha).
#include "engine/core/math/Vector.h"

namespace zyn {
namespace {

// One component: x 255 truncated toward zero; values outside 0..1 (and NaN) are clamped
// first, so the conversion never leaves the byte.
uint32_t ComponentByte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return 255;
  return static_cast<uint32_t>(value * 255.0f);
}

}  // namespace

uint32_t Vector4::ToColorARGB(const Vector4& colour) {
  return ComponentByte(colour.w) << 24 | ComponentByte(colour.x) << 16 | ComponentByte(colour.y) << 8 |
         ComponentByte(colour.z);
}

void Vector4::SetColorARGB(uint32_t word) {
  x = static_cast<float>((word >> 16) & 0xFF) / 255.0f;
  y = static_cast<float>((word >> 8) & 0xFF) / 255.0f;
  z = static_cast<float>(word & 0xFF) / 255.0f;
  w = static_cast<float>(word >> 24) / 255.0f;
}

Vector4 MakeColorFromARGB(uint32_t word) {
  Vector4 colour;
  colour.SetColorARGB(word);
  return colour;
}

}  // namespace zyn
