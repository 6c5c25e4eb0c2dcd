#pragma once
// The navigation middleware's debug drawing in the game: lines and triangles placed by the
// camera's placement matrix and sent in batches of 100, text at a world position placed
// on the debug screen when it lies beyond the view's depth limit, and screen text lines
// placed one under the other from the top of each frame. Text only moves the debug text
// cursor; nothing prints it.
//
//   zyn::NavHost::BeginDebugFrame(cameraPlacement);   // once per rendered frame
//   renderer.DrawLines(lines, count, {1, 0, 0, 1});

#include <cstdint>

#include "bfx/runtime/debug/Renderer.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

/// The most lines or triangles sent to the debug drawing at once.
inline constexpr int32_t kNavDebugBatch = 100;
/// The depth limit of text at a world position when the view reports none.
inline constexpr float kNavTextDepthLimit = 5.0f;

/// The colour's components, each times 127 and truncated, as bytes r, g, b, a from the lowest.
uint32_t PackNavDebugColour(const bfx::Colour& colour);

class ZYNRenderer final : public bfx::Renderer {
 public:
  void DrawLines(const bfx::Vec3 (*lines)[2], int32_t count, const bfx::Colour& colour) override;
  void DrawTriangles(const bfx::Vec3 (*triangles)[3], int32_t count, const bfx::Colour& colour) override;
  void DrawText3D(uint32_t context, const bfx::Vec3& position, const char* text) override;
  void DrawText2D(uint32_t context, const char* text) override;
};

namespace NavHost {
/// Keeps the camera's placement matrix for the frame's debug drawing and starts the screen
/// text at the top again.
void BeginDebugFrame(const Matrix& cameraPlacement);
}  // namespace NavHost

}  // namespace zyn
