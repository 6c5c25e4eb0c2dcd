/*
 * Converts the middleware's debug geometry into the game's vertex formats and passes it to the
 * drawing in force. BeginDebugFrame sets the placement matrix and text line that the draw methods
 * share, so it has to run before a frame's drawing; until its first call the placement is the
 * identity. Lines and triangles are written into file-level buffers that the next batch
 * overwrites, so a drawing must have used or copied the vertices by the time its call returns.
 */
#include "engine/navigation/debug/ZYNRenderer.h"

#include "engine/navigation/debug/NavDebugDraw.h"

namespace zyn {
namespace {

// Screen text of the middleware: small, fixed-width and grey.
constexpr float kScreenTextScale = 0.6f;
constexpr float kScreenTextAdvance = 7.0f;
constexpr uint8_t kScreenTextGrey = 128;
constexpr uint32_t kTriangleRenderFlags = 1;
constexpr float kColourScale = 127.0f;

// Main thread only: the frame's camera placement and where the next screen text line goes.
Matrix g_placement = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
float g_textLine = 0.0f;
NavLineVertex g_lineVertices[kNavDebugBatch * 2];
NavTriangleVertex g_triangleVertices[kNavDebugBatch * 3];

// Truncates towards zero, then keeps the low eight bits: 0.5 gives 63, while 2.5 gives 317 and
// wraps to 61, as nothing clamps the component.
uint32_t ColourByte(float component, uint32_t shift) {
  return (static_cast<uint32_t>(static_cast<int32_t>(component * kColourScale)) & 0xFFu) << shift;
}

// Treats the point as a row vector, with the translation in the matrix's fourth row; the fourth
// column is not read.
void Place(const bfx::Vec3& p, float* x, float* y, float* z) {
  const Matrix& m = g_placement;
  *x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  *y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  *z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
}

// 250 lines go out as batches of 100, 100 and 50; a count of zero or less never gets here, as the
// callers' loops do not start.
int32_t BatchSize(int32_t start, int32_t count) {
  return count - start < kNavDebugBatch ? count - start : kNavDebugBatch;
}

}  // namespace

uint32_t PackNavDebugColour(const bfx::Colour& colour) {
  return ColourByte(colour.r, 0) | ColourByte(colour.g, 8) | ColourByte(colour.b, 16) | ColourByte(colour.a, 24);
}

void ZYNRenderer::DrawLines(const bfx::Vec3 (*lines)[2], int32_t count, const bfx::Colour& colour) {
  const uint32_t packed = PackNavDebugColour(colour);
  for (int32_t start = 0; start < count; start += kNavDebugBatch) {
    const int32_t batch = BatchSize(start, count);
    for (int32_t i = 0; i < batch * 2; ++i) {
      NavLineVertex& vertex = g_lineVertices[i];
      Place(lines[start + i / 2][i % 2], &vertex.x, &vertex.y, &vertex.z);
      vertex.colour = packed;
    }
    GetNavDebugDraw().DrawLines(g_lineVertices, static_cast<uint32_t>(batch));
  }
}

void ZYNRenderer::DrawTriangles(const bfx::Vec3 (*triangles)[3], int32_t count, const bfx::Colour& colour) {
  const uint32_t packed = PackNavDebugColour(colour);
  for (int32_t start = 0; start < count; start += kNavDebugBatch) {
    const int32_t batch = BatchSize(start, count);
    for (int32_t i = 0; i < batch * 3; ++i) {
      NavTriangleVertex& vertex = g_triangleVertices[i];
      Place(triangles[start + i / 3][i % 3], &vertex.x, &vertex.y, &vertex.z);
      vertex.colour = packed;
      vertex.unused[0] = vertex.unused[1] = vertex.unused[2] = vertex.unused[3] = 0;
    }
    GetNavDebugDraw().DrawTriangles(kTriangleRenderFlags, nullptr, g_triangleVertices, static_cast<uint32_t>(batch));
  }
}

void ZYNRenderer::DrawText3D(uint32_t, const bfx::Vec3& position, const char*) {
  NavDebugDraw& draw = GetNavDebugDraw();
  const NavScreenPoint at = draw.ProjectToDebugScreen(g_placement, {position.x, position.y, position.z, 0.0f});
  float limit = kNavTextDepthLimit;
  // Puts the fallback back on failure, whatever the call left in the limit.
  if (!draw.ViewDepthLimit(&limit)) limit = kNavTextDepthLimit;
  if (at.depth > limit) draw.SetTextCursor(static_cast<float>(static_cast<int32_t>(at.x)),
                                           static_cast<float>(static_cast<int32_t>(at.y)));
}

void ZYNRenderer::DrawText2D(uint32_t, const char*) {
  NavDebugDraw& draw = GetNavDebugDraw();
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  // The text scale and advance belong to all debug text, so they are saved here and restored
  // below.
  draw.GetTextScale(&scaleX, &scaleY);
  const float advance = draw.GetTextFixedAdvance();
  draw.SetTextScale(kScreenTextScale, kScreenTextScale);
  draw.SetTextFixedAdvance(kScreenTextAdvance);
  draw.SetTextColour(kScreenTextGrey, kScreenTextGrey, kScreenTextGrey);
  draw.SetTextCursor(0.0f, g_textLine);
  // The height is read while the small scale is still set, ahead of the restore.
  g_textLine += draw.TextLineHeight();
  draw.SetTextScale(scaleX, scaleY);
  draw.SetTextFixedAdvance(advance);
}

namespace NavHost {
void BeginDebugFrame(const Matrix& cameraPlacement) {
  g_placement = cameraPlacement;
  g_textLine = 0.0f;
}
}  // namespace NavHost

}  // namespace zyn
