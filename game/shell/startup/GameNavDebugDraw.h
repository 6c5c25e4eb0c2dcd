#pragma once
// The navigation's debug drawing over the process render device and the debug text: lines
// through the device's line draw, triangles through its screen-quad draw (whose 32-byte
// vertex the triangle vertex is), points projected to the debug screen through the current
// scene, and the text state kept by the debug text. Nothing is drawn while no device exists.
//
//   zyn::InstallGameNavDebugDraw();   // game start-up, once the debug text is set up

#include "engine/navigation/debug/NavDebugDraw.h"
#include "engine/render/scene/ScreenProjection.h"

namespace zyn {

class GameNavDebugDraw final : public NavDebugDraw {
 public:
  void DrawLines(const NavLineVertex* vertices, uint32_t lineCount) override;
  void DrawTriangles(uint32_t renderFlags, const void* texture, const NavTriangleVertex* vertices,
                     uint32_t triangleCount) override;
  /// The point placed as the lines' points are (translation included), then projected.
  NavScreenPoint ProjectToDebugScreen(const Matrix& placement, const Vector3& point) override;
  /// The near distance of the current scene's view; false without a device or a scene.
  bool ViewDepthLimit(float* limit) override;
  void GetTextScale(float* x, float* y) override;
  void SetTextScale(float x, float y) override;
  float GetTextFixedAdvance() override;
  void SetTextFixedAdvance(float advance) override;
  void SetTextColour(uint8_t red, uint8_t green, uint8_t blue) override;
  void SetTextCursor(float x, float y) override;
  float TextLineHeight() override;

 private:
  // Keeps the last scene's projection for points projected while no scene is open.
  ScreenProjection projection_;
};

/// The process's one GameNavDebugDraw.
GameNavDebugDraw& GetGameNavDebugDraw();
/// Puts it in the navigation's debug drawing slot; main thread.
void InstallGameNavDebugDraw();

}  // namespace zyn
