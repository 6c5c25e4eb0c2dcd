#pragma once
// What primitives and batch drawables share of their draws: the primitive kinds of their
// flags, the depth test and colour writes their flags ask for, and quads drawn over the
// device's shared quad index list in runs of at most 1,000.
//
//   zyn::DrawQuadRuns(*device9, quadIndices, baseVertex, 2500, false);   // 1,000, 1,000, 500

#include <cstdint>

namespace platform::d3d {
class Device9;
}

namespace zyn {

class PCStaticIndexBuffer;

// Flags of primitives and batch drawables.
constexpr uint32_t kPrimitiveTwoSided = 0x40;
constexpr uint32_t kPrimitiveNoColourWrites = 0x100;
constexpr uint32_t kPrimitiveNoDepthWrites = 0x200;
constexpr uint32_t kPrimitiveDepthAlways = 0x400;
constexpr uint32_t kPrimitiveDepthGreaterEqual = 0x800;
constexpr uint32_t kPrimitiveBlendedWritesDepth = 0x2000;
constexpr uint32_t kPrimitiveKindShift = 16;
constexpr uint32_t kPrimitiveKindMask = 3;
constexpr uint32_t kPrimitiveSecondQuadHalf = 0x800000;
constexpr uint32_t kPrimitiveSharedBlock = 0x1000000;
constexpr uint32_t kPrimitiveDepthBias = 0x20000000;

/// Primitive kinds (flag bits 16-17); the device types they draw as are platform/d3d/States9.h's.
enum class PCPrimitiveKind : uint32_t { TriangleList = 0, Quads = 1, TriangleStrip = 2, LineList = 3 };
inline PCPrimitiveKind PrimitiveKindOf(uint32_t flags) {
  return static_cast<PCPrimitiveKind>(flags >> kPrimitiveKindShift & kPrimitiveKindMask);
}
/// Vertices `count` primitives of the kind take.
uint32_t VerticesForPrimitives(PCPrimitiveKind kind, uint32_t count);
/// The Direct3D primitive type a kind draws as (quads as triangle lists).
uint32_t D3DPrimitiveTypeOf(PCPrimitiveKind kind);

// Depth comparisons.
constexpr uint32_t kDepthLessEqual = 4;
constexpr uint32_t kDepthGreaterEqual = 7;
constexpr uint32_t kDepthAlways = 8;
// Cull modes.
constexpr uint32_t kCullNone = 0;
constexpr uint32_t kCullCounterClockwise = 1;
constexpr uint32_t kCullClockwise = 2;
/// Quads one indexed draw takes, and the first index of the quad list's second half.
constexpr uint32_t kQuadsPerDraw = 1000;
constexpr uint32_t kQuadSecondHalfIndex = 6000;

// What the draw routines bind.
constexpr uint32_t kDrawRigidVariant = 0;
constexpr uint32_t kDrawSkinnedVariant = 1;
constexpr uint32_t kDrawTextureFilter = 256;
constexpr uint32_t kFixedFunctionModulate2x = 0;
constexpr uint32_t kFixedFunctionModulate = 1;
/// What a failed draw is redrawn in, and what a batch without shaders draws in.
inline constexpr float kDrawErrorColour[4] = {1.0f, 0.0f, 0.0f, 1.0f};

/// The depth test the flags ask for.
uint32_t DepthComparisonOf(uint32_t flags);
/// 0 with no colour writes, 7 when the scene keeps its alpha for the bloom mask, else 15.
uint32_t ColourWritesOf(bool noColourWrites, bool keepsBloomAlpha);
/// Draws `quads` quads from `baseVertex` over the quad list (from its second half when
/// asked), at most 1,000 a call; the indices are bound first. False when a call failed.
bool DrawQuadRuns(platform::d3d::Device9& device, const PCStaticIndexBuffer& quadIndices, uint32_t baseVertex,
                  uint32_t quads, bool secondHalf);

}  // namespace zyn
