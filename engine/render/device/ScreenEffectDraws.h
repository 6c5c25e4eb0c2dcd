#pragma once
// What the screen effects that talk to the device directly hand it while their pass draws:
// one full-screen quad of a screen-effect program, or one dispatch of a built-in compute
// program. Blend, colour-write mask and stencil are the device's render states
// (DeviceRenderStates) at that point; the record carries the rest.
//
//   ScreenEffectQuad quad;
//   quad.program = kScreenProgramColourCopy;
//   quad.textures[0] = colour;
//   device->DrawScreenEffectQuad(quad);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class IRenderSurface;
class RenderTexture;

/// The programs a screen-effect draw names: the six slots of the screen-effect shader library,
/// then the device's built-in bokeh composite pixel program.
enum ScreenEffectProgram : uint32_t {
  kScreenProgramDepthDownsample = 0,
  kScreenProgramColourCopy = 1,
  kScreenProgramBackBufferCopy = 2,
  kScreenProgramDepthAndBackBuffer = 3,
  kScreenProgramDepthCopy = 4,
  kScreenProgramBokehBlur = 5,
  kScreenProgramBokehComposite = 6,
};
/// Programs in the screen-effect shader library.
inline constexpr uint32_t kScreenEffectLibrarySlots = 6;

/// The device's built-in compute programs of the screen effects: the three bokeh programs in
/// the order they run, then the occlusion's depth pyramid and occlusion passes.
enum ScreenComputeProgram : uint32_t {
  kBokehComputeGather = 0,       // 16 x 16 threads
  kBokehComputeHorizontal = 1,   // 128 x 2 threads
  kBokehComputeVertical = 2,     // 2 x 128 threads
  kOcclusionDepthPyramid = 3,    // 8 x 8 threads
  kOcclusionCompute = 4,         // 32 x 32 threads
};

/// Depth comparison codes of the render core (8: always).
inline constexpr int32_t kDepthCompareAlways = 8;
inline constexpr uint32_t kScreenEffectTextureSlots = 3;
/// The constant-buffer register the screen-effect programs read (Direct3D 9: c0 instead).
inline constexpr uint32_t kScreenEffectConstantRegister = 6;

/// Drawn without culling, with the vertex program of the device's screen quads.
struct ScreenEffectQuad {
  uint32_t program = kScreenProgramColourCopy;
  /// Bound for this draw in place of the register's buffer, which is restored after; none
  /// when null.
  const Vector4* constants = nullptr;
  uint32_t constantVectors = 0;
  uint32_t constantRegister = kScreenEffectConstantRegister;
  /// Pixel registers 0-2; a null one leaves what is bound at its register.
  RenderTexture* textures[kScreenEffectTextureSlots] = {};
  uint32_t samplerModes[kScreenEffectTextureSlots] = {};
  int32_t depthComparison = kDepthCompareAlways;
  bool depthWrite = false;
  /// Depth clipping off for this draw when it is on, back on after.
  bool depthClipOff = false;
  /// The quad: corners (x0, y0)-(x1, y1), texture coordinates (u0, v0)-(u1, v1). Clip space,
  /// or pixels of the target when `pixelCorners` is set (drawn with the depth range forced
  /// to 0..1, restored after).
  float corners[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
  float texCoords[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  bool pixelCorners = false;
};

struct ScreenEffectDispatch {
  static constexpr uint32_t kInputs = 2;
  uint32_t program = kBokehComputeGather;
  RenderTexture* inputs[kInputs] = {};
  IRenderSurface* output = nullptr;
  /// Bound to kScreenEffectConstantRegister of the compute stage.
  const Vector4* constants = nullptr;
  uint32_t constantVectors = 0;
  uint32_t groups[3] = {1, 1, 1};
};

/// The half-size work targets of the bokeh compute path: A four channels, B0 and B1 one
/// channel, all 16-bit float.
enum BokehWorkTarget : uint32_t { kBokehWorkA = 0, kBokehWorkB0 = 1, kBokehWorkB1 = 2, kBokehWorkTargets = 3 };
/// Their formats (DXGI numbers: R16G16B16A16_FLOAT, R16_FLOAT).
inline constexpr uint32_t kBokehWorkFormats[kBokehWorkTargets] = {10, 54, 54};

}  // namespace zyn
