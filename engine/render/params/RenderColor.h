#pragma once
// Colours as the render core packs them: four floats r, g, b, a in 0..1 to a 32-bit word
// with alpha in the top byte, then red, green and blue; and back.
//
//   uint32_t word = zyn::PackColorARGB(1.0f, 0.5f, 0.0f, 1.0f);   // 0xFFFF7F00
//   zyn::Vector4 rgba = zyn::UnpackColorARGB(word);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// Each channel x 255 truncated: a in bits 24-31, r in 16-23, g in 8-15, b in 0-7.
uint32_t PackColorARGB(float r, float g, float b, float a);
/// (bits 0-7, 8-15, 16-23, 24-31) each x 1/255: the low byte is read as the first component.
Vector4 UnpackColorARGB(uint32_t word);

}  // namespace zyn
