/*
 * Turns primitive flags and counts into Direct3D values and splits long quad draws into runs. The
 * first four functions are pure; DrawQuadRuns binds the index buffer and leaves it bound. Vertex
 * stream, declaration and shaders have to be set before it is called.
 */
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"

#include <algorithm>

#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/ResultCodes.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {
constexpr uint32_t kVerticesPerQuad = 4;
constexpr uint32_t kTrianglesPerQuad = 2;
constexpr uint32_t kAllColourChannels = 15;
constexpr uint32_t kColourChannelsWithoutAlpha = 7;
}  // namespace

// The products are 32-bit, so a quad count must stay below 2^30 to fit.
uint32_t VerticesForPrimitives(PCPrimitiveKind kind, uint32_t count) {
  switch (kind) {
    case PCPrimitiveKind::TriangleList: return 3 * count;
    case PCPrimitiveKind::Quads: return kVerticesPerQuad * count;
    // A strip of 5 triangles takes 7 vertices; the zero case keeps an empty strip from asking for
    // 2.
    case PCPrimitiveKind::TriangleStrip: return count != 0 ? count + 2 : 0;
    case PCPrimitiveKind::LineList: return 2 * count;
  }
  return 0;
}

uint32_t D3DPrimitiveTypeOf(PCPrimitiveKind kind) {
  switch (kind) {
    case PCPrimitiveKind::TriangleStrip: return platform::d3d::kPrimitive9TriangleStrip;
    case PCPrimitiveKind::LineList: return platform::d3d::kPrimitive9LineList;
    default: return platform::d3d::kPrimitive9TriangleList;
  }
}

uint32_t DepthComparisonOf(uint32_t flags) {
  // Always wins when both bits are set: 0xC00 gives 8.
  if ((flags & kPrimitiveDepthAlways) != 0) return kDepthAlways;
  if ((flags & kPrimitiveDepthGreaterEqual) != 0) return kDepthGreaterEqual;
  return kDepthLessEqual;
}

uint32_t ColourWritesOf(bool noColourWrites, bool keepsBloomAlpha) {
  if (noColourWrites) return 0;
  return keepsBloomAlpha ? kColourChannelsWithoutAlpha : kAllColourChannels;
}

bool DrawQuadRuns(platform::d3d::Device9& device, const PCStaticIndexBuffer& quadIndices, uint32_t baseVertex,
                  uint32_t quads, bool secondHalf) {
  device.SetIndices(quadIndices.GetD3DBuffer());
  // Index 6000 follows 1,000 quads of 6 indices each.
  const uint32_t firstIndex = quadIndices.GetBaseIndex() + (secondHalf ? kQuadSecondHalfIndex : 0);
  bool drawn = true;
  // Each run restarts at the same index and moves the base vertex instead. With base 100, 2,500
  // quads start at vertices 100, 4100 and 8100 and draw 2,000, 2,000 and 1,000 triangles. Zero
  // quads issue no draw and return true.
  for (uint32_t done = 0; done < quads;) {
    const uint32_t run = std::min(quads - done, kQuadsPerDraw);
    // A failed run clears the result, but the remaining runs are still issued.
    drawn &= platform::d3d::Succeeded(device.DrawIndexedPrimitive(
        platform::d3d::kPrimitive9TriangleList, static_cast<int32_t>(baseVertex + kVerticesPerQuad * done), 0,
        kVerticesPerQuad * run, firstIndex, kTrianglesPerQuad * run));
    done += run;
  }
  return drawn;
}

}  // namespace zyn
