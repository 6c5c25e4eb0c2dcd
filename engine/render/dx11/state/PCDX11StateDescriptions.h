/*
 * Plain value structures whose member defaults form the state a device starts with. The state
 * manager resets its rasterizer and depth-stencil copies to these defaults, edits single fields,
 * and looks up a device object by the bytes of the result. Every byte therefore has to be
 * initialised, padding included.
 */
#pragma once
// The fixed-function state descriptions in the device's own layouts (every field a 32-bit word
// but the two stencil masks), hashed word by word by the state caches and handed to the device
// as they stand.

#include <cstdint>

namespace zyn {

/// Fill, cull, comparison, filter and addressing values (Direct3D 11 numbering).
constexpr int32_t kFillSolid = 3;
constexpr int32_t kCullNone = 1;
constexpr int32_t kCullFront = 2;
constexpr int32_t kCullBack = 3;
constexpr int32_t kComparisonNever = 1;
constexpr int32_t kComparisonLess = 2;
constexpr int32_t kComparisonAlways = 8;
constexpr int32_t kDepthWriteAll = 1;
constexpr int32_t kStencilOpKeep = 1;
constexpr int32_t kStencilOpReplace = 3;
constexpr int32_t kStencilOpZero = 2;
constexpr int32_t kComparisonEqual = 3;
constexpr int32_t kComparisonLessEqual = 4;
constexpr int32_t kDepthWriteNone = 0;
/// Blend factors and the add operation of the device's state descriptions.
constexpr int32_t kBlendFactorZero = 1;
constexpr int32_t kBlendFactorOne = 2;
constexpr int32_t kBlendFactorSourceAlpha = 5;
constexpr int32_t kBlendOperationAdd = 1;
constexpr uint32_t kFilterPoint = 0x0;
constexpr uint32_t kFilterLinearMipPoint = 0x14;
constexpr uint32_t kFilterLinear = 0x15;
constexpr uint32_t kFilterAnisotropic = 0x55;
// The comparison filters are the plain ones with bit 0x80 added: 0x14 becomes 0x94.
constexpr uint32_t kFilterComparisonPoint = 0x80;
constexpr uint32_t kFilterComparisonLinearMipPoint = 0x94;
constexpr int32_t kAddressWrap = 1;
constexpr int32_t kAddressClamp = 3;

struct PCDX11RasterizerDesc {
  int32_t fillMode = kFillSolid;
  int32_t cullMode = kCullBack;
  int32_t frontCounterClockwise = 0;
  int32_t depthBias = 0;
  float depthBiasClamp = 1.0f;
  float slopeScaledDepthBias = 0.0f;
  int32_t depthClipEnable = 1;
  int32_t scissorEnable = 0;
  int32_t multisampleEnable = 0;
  int32_t antialiasedLineEnable = 0;
};
static_assert(sizeof(PCDX11RasterizerDesc) == 40);

struct PCDX11StencilOpDesc {
  int32_t failOp = kStencilOpKeep;
  int32_t depthFailOp = kStencilOpKeep;
  int32_t passOp = kStencilOpKeep;
  int32_t function = kComparisonAlways;
};

struct PCDX11DepthStencilDesc {
  int32_t depthEnable = 1;
  int32_t depthWriteMask = kDepthWriteAll;
  int32_t depthFunction = kComparisonLess;
  int32_t stencilEnable = 0;
  uint8_t stencilReadMask = 0xFF;
  uint8_t stencilWriteMask = 0xFF;
  // Named and zeroed because hashing and memcmp read these bytes too; stray values would make
  // equal states look different.
  uint8_t padding[2] = {};
  // Zeros replace the face structure's own keep/always defaults. The state manager writes the same
  // zeros when it turns stencil off, so the faces match again.
  PCDX11StencilOpDesc frontFace{0, 0, 0, 0};
  PCDX11StencilOpDesc backFace{0, 0, 0, 0};
};
// Four words, two masks with two padding bytes, and two faces of 16 bytes: 16 + 4 + 32 = 52.
static_assert(sizeof(PCDX11DepthStencilDesc) == 52);

struct PCDX11SamplerDesc {
  uint32_t filter = kFilterPoint;
  int32_t addressU = kAddressClamp;
  int32_t addressV = kAddressClamp;
  int32_t addressW = kAddressClamp;
  float mipLodBias = 0.0f;
  uint32_t maxAnisotropy = 1;
  int32_t comparison = kComparisonNever;
  float borderColour[4] = {};
  float minLod = 0.0f;
  // With both limits at 0, sampling stays on the most detailed mip until a caller raises this.
  float maxLod = 0.0f;
};
static_assert(sizeof(PCDX11SamplerDesc) == 52);

struct PCDX11TargetBlendDesc {
  int32_t blendEnable = 0;
  // Source one, destination zero, operation add: the written colour replaces the old one.
  int32_t sourceBlend = 2;
  int32_t destinationBlend = 1;
  int32_t blendOp = 1;
  int32_t sourceBlendAlpha = 2;
  int32_t destinationBlendAlpha = 1;
  int32_t blendOpAlpha = 1;
  uint8_t writeMask = 0xF;
  uint8_t padding[3] = {};
};

constexpr int kBlendTargetCount = 8;
struct PCDX11BlendDesc {
  int32_t alphaToCoverage = 0;
  // While this is 0, Direct3D 11 applies the first target's entry to all eight.
  int32_t independentBlend = 0;
  PCDX11TargetBlendDesc targets[kBlendTargetCount];
};
// Two words and eight targets of 32 bytes: 8 + 256 = 264.
static_assert(sizeof(PCDX11BlendDesc) == 264);

}  // namespace zyn
