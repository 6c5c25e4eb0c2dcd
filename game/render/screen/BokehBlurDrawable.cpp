/*
 * Queues and draws the depth-of-field blur. Queuing copies the five parameter vectors into a
 * drawable but keeps the kernel and textures by pointer; when the drawable runs, it sets the
 * render state and picks a path. The compute path gathers into half-size work targets, blurs them
 * in two passes and composites with a quad, taking its textures from the device's scene state. If
 * it reports that it drew nothing, the pixel path draws one quad from the drawable's own textures
 * and kernel.
 */
#include "game/render/screen/BokehBlurDrawable.h"

#include <algorithm>
#include <bit>

#include "engine/core/math/Scalar.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/RenderTexture.h"
#include "game/render/screen/QueueFrameDrawable.h"
#include "game/render/screen/ScreenEffectShaderLib.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

struct KernelRing {
  uint32_t points;
  float radius;
};
// The points must add up to two per kernel vector: 16 + 11 + 5 = 32 points fill 16 vectors.
// MakeBokehKernel writes without a bounds check, so a larger total would run past the array.
constexpr KernelRing kKernelRings[] = {{16, 1.0f}, {11, 0.66666f}, {5, 0.33333f}};
constexpr float kFullTurnDegrees = 360.0f;

// Thread-group sizes of the three compute programs.
constexpr uint32_t kGroupSizes[3][2] = {{16, 16}, {128, 2}, {2, 128}};

constexpr uint32_t kBokehBlendWord = 0x07010010u;
constexpr uint8_t kBokehAlphaReference = 128;
// The work targets are half the size of the scene colour they blur.
constexpr int32_t kBokehWorkSizeShift = 1;

// Indices into the drawable's parameters, in the order in which QueueBokehBlur lists them; a
// change to either order must be made in both.
enum BokehParameter : uint32_t { kCoc, kNearFocus, kFarFocus, kVignette, kMultipliers };

// (width, height, 0, 0) as the integers the compute programs read.
Vector4 BokehIntegerSize(int32_t width, int32_t height) {
  // The bits are kept, not the value: 960 is stored as the integer pattern of 960, which is not
  // the pattern of 960.0f. A plain conversion would give the programs wrong sizes.
  return {std::bit_cast<float>(width), std::bit_cast<float>(height), 0.0f, 0.0f};
}

// Without a manager or settings this gives 0, which differs from the quality the compute path asks
// for, so the pixel path is taken.
int32_t DofQualitySetting() {
  IPCDeviceManager* manager = GetDeviceManager();
  const RenderDeviceSettings* settings = manager != nullptr ? manager->GetSettings() : nullptr;
  return settings != nullptr ? settings->dofQuality : 0;
}

void DrawBokehPixelPath(CommonRenderDevice* device, const BokehBlurDrawable& blur) {
  if (blur.colourTexture == nullptr || blur.depthTexture == nullptr || blur.kernel == nullptr) return;
  // The buffer size comes from the depth texture, and the check keeps the divisions below away
  // from 0.
  const int32_t width = blur.depthTexture->GetWidth();
  const int32_t height = blur.depthTexture->GetHeight();
  if (width <= 0 || height <= 0) return;
  Vector4 constants[kBokehPixelConstantVectors];
  constants[0] = blur.parameters[kCoc];
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // A 1280 x 720 depth texture gives 1/1280, 1/720 and an aspect of about 1.78.
  constants[1] = {1.0f / w, 1.0f / h, w / h, 0.0f};
  // Two leading vectors and the kernel's 16 make up the 18 declared for this path.
  for (uint32_t i = 0; i < BokehKernel::kVectorCount; ++i) constants[2 + i] = blur.kernel->offsets[i];
  ScreenEffectQuad quad;
  quad.program = kScreenProgramBokehBlur;
  quad.constants = constants;
  quad.constantVectors = kBokehPixelConstantVectors;
  quad.textures[0] = blur.colourTexture;
  quad.samplerModes[0] = kBokehColourSamplerMode;
  quad.textures[1] = blur.depthTexture;
  device->DrawScreenEffectQuad(quad);
}

// False, with nothing drawn, when the device cannot run the compute path.
bool DrawBokehComputePath(CommonRenderDevice* device, const BokehBlurDrawable& blur) {
  // The inputs are the scene textures the device has now, not the ones the drawable was queued
  // with.
  const DeviceRenderStates& states = device->GetRenderStates();
  RenderTexture* colour = states.sceneColourTexture;
  RenderTexture* depth = states.sceneDepthTexture;
  if (colour == nullptr || depth == nullptr || colour->GetWidth() <= 0 || colour->GetHeight() <= 0) return false;
  // Halving rounds down, so 1921 becomes 960; the lower limit keeps a one-pixel side from becoming
  // 0.
  const int32_t workWidth = std::max(colour->GetWidth() >> kBokehWorkSizeShift, 1);
  const int32_t workHeight = std::max(colour->GetHeight() >> kBokehWorkSizeShift, 1);
  IRenderSurface* work[kBokehWorkTargets];
  // All work targets are fetched before the first dispatch. A missing one can then return false
  // with nothing written, and the caller can still use the pixel path.
  for (uint32_t i = 0; i < kBokehWorkTargets; ++i) {
    work[i] = device->GetBokehWorkTarget(i, static_cast<uint32_t>(workWidth), static_cast<uint32_t>(workHeight));
    if (work[i] == nullptr) return false;
  }
  // The order is the register order the programs read. The composite is given just the first four
  // vectors, so those it needs must stay at the front.
  Vector4 constants[kBokehComputeConstantVectors] = {
      BokehIntegerSize(colour->GetWidth(), colour->GetHeight()),
      BokehIntegerSize(work[kBokehWorkA]->GetWidth(), work[kBokehWorkA]->GetHeight()),
      states.sceneDepthToW,
      blur.parameters[kCoc],
      blur.parameters[kNearFocus],
      blur.parameters[kFarFocus],
      blur.parameters[kVignette],
      states.sceneDepthToView,
      blur.parameters[kMultipliers],
  };
  // Group counts follow the size the work target reports, the same size that goes into the
  // constants.
  const BokehDispatches sizes = BokehDispatchSizes(static_cast<uint32_t>(work[kBokehWorkA]->GetWidth()),
                                                   static_cast<uint32_t>(work[kBokehWorkA]->GetHeight()));
  RenderTexture* workA = work[kBokehWorkA]->GetRenderTexture();
  RenderTexture* workB0 = work[kBokehWorkB0]->GetRenderTexture();
  // Each step reads what an earlier one wrote: gather fills A, horizontal turns A into B0, and
  // vertical reads B0 together with A to fill B1. The order cannot change, and A must keep its
  // contents until the composite has read it.
  const struct {
    ScreenComputeProgram program;
    RenderTexture* inputs[ScreenEffectDispatch::kInputs];
    IRenderSurface* output;
  } steps[] = {
      {kBokehComputeGather, {colour, depth}, work[kBokehWorkA]},
      {kBokehComputeHorizontal, {workA, nullptr}, work[kBokehWorkB0]},
      {kBokehComputeVertical, {workB0, workA}, work[kBokehWorkB1]},
  };
  // A failure at step 0 returns false and lets the pixel path take over. A failure at a later step
  // returns true, so the pixel path is not drawn after a partly run chain.
  for (uint32_t step = 0; step < 3; ++step) {
    ScreenEffectDispatch dispatch;
    dispatch.program = steps[step].program;
    dispatch.inputs[0] = steps[step].inputs[0];
    dispatch.inputs[1] = steps[step].inputs[1];
    dispatch.output = steps[step].output;
    dispatch.constants = constants;
    dispatch.constantVectors = kBokehComputeConstantVectors;
    for (uint32_t axis = 0; axis < 3; ++axis) dispatch.groups[axis] = sizes.groups[step][axis];
    // A back end without the programs fails the first one, before anything was written.
    if (!device->DispatchScreenEffect(dispatch)) return step != 0;
  }
  ScreenEffectQuad composite;
  composite.program = kScreenProgramBokehComposite;
  composite.constants = constants;
  composite.constantVectors = kBokehCompositeConstantVectors;
  composite.textures[0] = workA;
  composite.textures[1] = work[kBokehWorkB1]->GetRenderTexture();
  device->DrawScreenEffectQuad(composite);
  return true;
}

}  // namespace

BokehKernel MakeBokehKernel() {
  BokehKernel kernel = {};
  // The vectors are filled as one run of floats, so one vector holds two points: x and y the
  // first, z and w the second.
  float* out = &kernel.offsets[0].x;
  for (const KernelRing& ring : kKernelRings) {
    const float step = kFullTurnDegrees / static_cast<float>(ring.points);
    // Counting from 1 puts the first point one step round and the last at the full turn: the
    // 16-point ring runs from 22.5 to 360 degrees.
    for (uint32_t k = 1; k <= ring.points; ++k) {
      const float angle = static_cast<float>(k) * step * kRadiansPerDegree;
      *out++ = ring.radius * Cos(angle);
      *out++ = ring.radius * Sin(angle);
    }
  }
  return kernel;
}

BokehDispatches BokehDispatchSizes(uint32_t width, uint32_t height) {
  BokehDispatches dispatches = {};
  for (int program = 0; program < 3; ++program) {
    const uint32_t x = kGroupSizes[program][0];
    const uint32_t y = kGroupSizes[program][1];
    // Division rounds up so that a partial group still covers the edge. A 960 x 540 target gives
    // 60 x 34 groups for the first program, 8 x 270 for the second and 480 x 5 for the third.
    dispatches.groups[program][0] = (width + x - 1) / x;
    dispatches.groups[program][1] = (height + y - 1) / y;
    dispatches.groups[program][2] = 1;
  }
  return dispatches;
}

BokehBlurDrawable::BokehBlurDrawable(const Vector4 (&values)[kParameterCount], const BokehKernel* kernelOffsets,
                                     RenderTexture* colour, RenderTexture* depth)
    : kernel(kernelOffsets), colourTexture(colour), depthTexture(depth) {
  for (uint32_t i = 0; i < kParameterCount; ++i) parameters[i] = values[i];
}

void BokehBlurDrawable::Draw(uint32_t, IRenderDrawable*) {
  if (RenderMode != kRenderModeD3D11) return;
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr || device->GetScreenEffectShaderLib() == nullptr) return;
  DeviceRenderStates& states = device->GetRenderStates();
  // Both paths draw with this state, so it is set before the choice between them.
  states.ApplyColourWriteMask(DeviceRenderStates::kAllChannels);
  states.ApplyStencil(DeviceRenderStates::kDefaultStencil);
  states.ApplyBlend(kBokehBlendWord, kBokehAlphaReference, 0);
  const bool compute = UsesBokehComputePath(device->GetFeatureLevel(), DofQualitySetting());
  if (compute && DrawBokehComputePath(device, *this)) return;
  DrawBokehPixelPath(device, *this);
}

IRenderDrawable* QueueBokehBlur(const Vector4& cocParams, const Vector4& nearFocusParams,
                                const Vector4& farFocusParams, const Vector4& vignetteParams,
                                const Vector4& multipliers, const BokehKernel& kernel, RenderTexture* colourTexture,
                                RenderTexture* depthTexture, uint32_t passMask, float sortKey) {
  // The library is ensured at queuing, and Draw checks for it again on the device before using it.
  if (!EnsureScreenEffectShaderLib()) return nullptr;
  const Vector4 parameters[BokehBlurDrawable::kParameterCount] = {cocParams, nearFocusParams, farFocusParams,
                                                                  vignetteParams, multipliers};
  return QueueFrameDrawable<BokehBlurDrawable>(passMask, sortKey, parameters, &kernel, colourTexture, depthTexture);
}

}  // namespace zyn
