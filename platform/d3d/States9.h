/*
 * Names the numbers Direct3D 9 itself uses for states, their values, primitive types and clear
 * flags, all as plain uint32_t. A number is unique only within its group: 7 is both
 * kRenderState9ZEnable and kSamplerState9MipFilter, so the compiler cannot catch a state handed to
 * the wrong kind of call. The values are fixed by the API, and gaps between them are not free
 * slots.
 */
#pragma once
// Direct3D 9 state numbers and values the recording device and the Direct3D 9 back end
// share (render states, sampler states, texture stage states and their values).

#include <cstdint>

namespace platform::d3d {

// Render states.
constexpr uint32_t kRenderState9ZEnable = 7;
constexpr uint32_t kRenderState9ZWriteEnable = 14;
constexpr uint32_t kRenderState9AlphaTestEnable = 15;
// This source and destination pair blends alpha as well as colour until
// kRenderState9SeparateAlphaBlendEnable is on.
constexpr uint32_t kRenderState9SourceBlend = 19;
constexpr uint32_t kRenderState9DestinationBlend = 20;
constexpr uint32_t kRenderState9CullMode = 22;
constexpr uint32_t kRenderState9ZFunction = 23;
constexpr uint32_t kRenderState9AlphaReference = 24;
constexpr uint32_t kRenderState9AlphaFunction = 25;
constexpr uint32_t kRenderState9AlphaBlendEnable = 27;
constexpr uint32_t kRenderState9FogTableMode = 35;
constexpr uint32_t kRenderState9StencilEnable = 52;
constexpr uint32_t kRenderState9StencilFail = 53;
constexpr uint32_t kRenderState9StencilZFail = 54;
constexpr uint32_t kRenderState9StencilPass = 55;
constexpr uint32_t kRenderState9StencilFunction = 56;
// The reference and both masks serve both faces in two-sided mode, which is why they have no Ccw
// counterparts below.
constexpr uint32_t kRenderState9StencilReference = 57;
constexpr uint32_t kRenderState9StencilMask = 58;
constexpr uint32_t kRenderState9StencilWriteMask = 59;
constexpr uint32_t kRenderState9Lighting = 137;
constexpr uint32_t kRenderState9ClipPlaneEnable = 152;
constexpr uint32_t kRenderState9ColourWriteEnable = 168;
constexpr uint32_t kRenderState9BlendOp = 171;
constexpr uint32_t kRenderState9ScissorTestEnable = 174;
constexpr uint32_t kRenderState9AdaptiveTessX = 180;
constexpr uint32_t kRenderState9AdaptiveTessY = 181;
constexpr uint32_t kRenderState9AdaptiveTessZ = 182;
constexpr uint32_t kRenderState9AdaptiveTessW = 183;
constexpr uint32_t kRenderState9TwoSidedStencilMode = 185;
// The four Ccw states follow the order of 53 to 56 at a distance of 133, so StencilPass 55 pairs
// with 188. They take effect only in two-sided mode.
constexpr uint32_t kRenderState9CcwStencilFail = 186;
constexpr uint32_t kRenderState9CcwStencilZFail = 187;
constexpr uint32_t kRenderState9CcwStencilPass = 188;
constexpr uint32_t kRenderState9CcwStencilFunction = 189;
// Render targets 1 to 3 do not follow on from target 0's mask at 168: target n from 1 up is 189 +
// n, so target 2 is 191.
constexpr uint32_t kRenderState9ColourWriteEnable1 = 190;
constexpr uint32_t kRenderState9ColourWriteEnable2 = 191;
constexpr uint32_t kRenderState9ColourWriteEnable3 = 192;
constexpr uint32_t kRenderState9BlendFactor = 193;
constexpr uint32_t kRenderState9SrgbWriteEnable = 194;
// Takes the bits of a float in the 32-bit value, as kRenderState9DepthBias does: 1.0f is passed as
// 0x3F800000, not as 1.
constexpr uint32_t kRenderState9SlopeScaleDepthBias = 175;
constexpr uint32_t kRenderState9DepthBias = 195;
constexpr uint32_t kRenderState9SeparateAlphaBlendEnable = 206;
constexpr uint32_t kRenderState9SourceBlendAlpha = 207;
constexpr uint32_t kRenderState9DestinationBlendAlpha = 208;
constexpr uint32_t kRenderState9BlendOpAlpha = 209;

// Sampler states.
constexpr uint32_t kSamplerState9AddressU = 1;
constexpr uint32_t kSamplerState9AddressV = 2;
constexpr uint32_t kSamplerState9AddressW = 3;
constexpr uint32_t kSamplerState9MagFilter = 5;
constexpr uint32_t kSamplerState9MinFilter = 6;
constexpr uint32_t kSamplerState9MipFilter = 7;
// Also a float passed by its bits, unlike the integer sampler states around it.
constexpr uint32_t kSamplerState9MipLodBias = 8;
constexpr uint32_t kSamplerState9MaxAnisotropy = 10;
constexpr uint32_t kSamplerState9SrgbTexture = 11;

// Texture stage states.
constexpr uint32_t kStageState9ColourOp = 1;
constexpr uint32_t kStageState9ColourArg1 = 2;
constexpr uint32_t kStageState9ColourArg2 = 3;
constexpr uint32_t kStageState9AlphaOp = 4;
constexpr uint32_t kStageState9AlphaArg1 = 5;
constexpr uint32_t kStageState9AlphaArg2 = 6;

// Values.
constexpr uint32_t kTextureAddress9Wrap = 1;
constexpr uint32_t kTextureAddress9Clamp = 3;
constexpr uint32_t kTextureFilter9None = 0;
constexpr uint32_t kTextureFilter9Point = 1;
constexpr uint32_t kTextureFilter9Linear = 2;
constexpr uint32_t kTextureFilter9Anisotropic = 3;
// As the colour operation of a stage, this ends the cascade: later stages do not run either.
constexpr uint32_t kStageOp9Disable = 1;
constexpr uint32_t kStageOp9Modulate = 4;
constexpr uint32_t kStageOp9Modulate2X = 5;
constexpr uint32_t kStageArg9Diffuse = 0;
constexpr uint32_t kStageArg9Texture = 2;
constexpr uint32_t kFogMode9Linear = 3;
constexpr uint32_t kFvf9Xyz = 0x002;
constexpr uint32_t kCull9None = 1;
// The cull values name the winding that is thrown away, not the one that is drawn.
constexpr uint32_t kCull9Clockwise = 2;
constexpr uint32_t kCull9CounterClockwise = 3;
// Primitive types.
constexpr uint32_t kPrimitive9PointList = 1;
constexpr uint32_t kPrimitive9LineList = 2;
constexpr uint32_t kPrimitive9LineStrip = 3;
constexpr uint32_t kPrimitive9TriangleList = 4;
constexpr uint32_t kPrimitive9TriangleStrip = 5;
constexpr uint32_t kPrimitive9TriangleFan = 6;

constexpr uint32_t kCompare9Less = 2;
constexpr uint32_t kCompare9Equal = 3;
constexpr uint32_t kCompare9LessEqual = 4;
constexpr uint32_t kCompare9Greater = 5;
// The value 6, the not-equal test, has no constant here, so the comparisons are not consecutive.
constexpr uint32_t kCompare9GreaterEqual = 7;
constexpr uint32_t kCompare9Always = 8;
constexpr uint32_t kStencilOp9Keep = 1;

// Clear flags.
constexpr uint32_t kClear9Target = 0x1;
// Clear flags are separate bits to be combined: target and depth together are 0x3.
constexpr uint32_t kClear9ZBuffer = 0x2;
constexpr uint32_t kClear9Stencil = 0x4;

}  // namespace platform::d3d
