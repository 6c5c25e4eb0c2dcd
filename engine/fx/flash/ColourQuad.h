#pragma once
// A full-screen quad of one colour (and a texture, 0 for none) just in front of the current
// view's near plane, queued with the screen quads of the frame.
//
//   zyn::DrawColourQuad(0x80FFFFFF, 0, zyn::kAdditiveBlend);   // a half-strength white flash

#include <cstdint>

namespace zyn {

/// Blend flag of an additive quad.
inline constexpr uint32_t kAdditiveBlend = 1u << 18;
/// Flags every colour quad carries besides the caller's.
inline constexpr uint32_t kColourQuadFlags = 0x10010040;

/// Queues the quad: colour 0xAARRGGBB, texture id, the caller's blend flags.
void DrawColourQuad(uint32_t colour, uint32_t texture, uint32_t blendFlags);

}  // namespace zyn
