#pragma once
// A quad drawn at once over pixels of the bound target with up to two textures, for the
// frame's copies and the scene utilities that draw while the frame is drawn.
//
//   zyn::PCScreenQuad quad;
//   quad.textures[0] = &frameTexture;
//   quad.x1 = width; quad.y1 = height;
//   device->DrawScreenQuad(quad);

#include <cstdint>

namespace zyn {

class PCPixelShader;
struct PCBoundTexture;

struct PCScreenQuad {
  /// The quad's 36-byte vertices: XYZRHW | DIFFUSE | TEX2.
  static constexpr uint32_t kFvf = 0x244;
  static constexpr uint32_t kVertexBytes = 36;
  /// Bound to samplers 0 and 1; none leaves the sampler empty.
  const PCBoundTexture* textures[2] = {};
  /// Corners in pixels of the bound target.
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
  /// Per texture: u0, v0, u1, v1.
  float textureRects[2][4] = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  uint32_t colour = 0xFFFFFFFFu;
  uint32_t blendWord = 0;
  uint32_t alphaReference = 1;
  /// Null unbinds the pixel shader.
  PCPixelShader* pixelShader = nullptr;
};

}  // namespace zyn
