/*
 * Passes the navigation's debug drawing on to the process render device and the debug text. Line
 * and triangle vertices go out under an identity matrix, while a point to be projected brings its
 * own placement, which is handed to the stored projection first. The draw calls and the depth
 * query look at the device pointer on each call, so they can be made before a device exists and
 * simply draw nothing or return false.
 */
#include "game/shell/startup/GameNavDebugDraw.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/text/DebugText.h"

namespace zyn {
namespace {

// The vertices come placed in the world already; the device's current view does the rest.
constexpr uint32_t kLineFlags = 0;
constexpr float kSortValue = 0.0f;

Matrix Identity() {
  Matrix m;
  m.SetIdentity();
  return m;
}

}  // namespace

void GameNavDebugDraw::DrawLines(const NavLineVertex* vertices, uint32_t lineCount) {
  // An empty batch ends here as well, so the vertex pointer is not touched when lineCount is 0.
  if (g_renderDevice == nullptr || lineCount == 0) return;
  const Matrix identity = Identity();
  g_renderDevice->DrawLines(&identity, vertices, lineCount, kLineFlags, kSortValue);
}

void GameNavDebugDraw::DrawTriangles(uint32_t renderFlags, const void* texture, const NavTriangleVertex* vertices,
                                     uint32_t triangleCount) {
  if (g_renderDevice == nullptr || triangleCount == 0) return;
  const Matrix identity = Identity();
  // The navigation names no texture type of its own; what it hands over is a RenderTexture.
  auto* page = static_cast<RenderTexture*>(const_cast<void*>(texture));
  g_renderDevice->DrawScreenQuad(&identity, page, vertices, triangleCount, renderFlags, kSortValue);
}

NavScreenPoint GameNavDebugDraw::ProjectToDebugScreen(const Matrix& placement, const Vector3& point) {
  // This has to come before ProjectToScreen, which gets the bare point and learns its placement
  // only through projection_.
  projection_.SetTempMatrix(placement);
  Vector3 screen{0.0f, 0.0f, 0.0f, 0.0f};
  ProjectToScreen(&projection_, point, &screen, false);
  return {screen.x, screen.y, screen.z};
}

bool GameNavDebugDraw::ViewDepthLimit(float* limit) {
  // On a false return the limit is left as it was, so the caller must test the result before
  // reading it.
  const SceneViewDesc* view = g_renderDevice != nullptr ? g_renderDevice->GetSceneViewData() : nullptr;
  if (view == nullptr) return false;
  *limit = view->nearDistance;
  return true;
}

void GameNavDebugDraw::GetTextScale(float* x, float* y) { DebugText::GetScale(x, y); }
void GameNavDebugDraw::SetTextScale(float x, float y) { DebugText::SetScale(x, y); }
float GameNavDebugDraw::GetTextFixedAdvance() { return DebugText::GetFixedAdvance(); }
void GameNavDebugDraw::SetTextFixedAdvance(float advance) { DebugText::SetFixedAdvance(advance); }
void GameNavDebugDraw::SetTextColour(uint8_t red, uint8_t green, uint8_t blue) {
  DebugText::SetColor(red, green, blue);
}
void GameNavDebugDraw::SetTextCursor(float x, float y) { DebugText::SetCursor(x, y); }

float GameNavDebugDraw::TextLineHeight() {
  const DebugFont* font = DebugText::GetFont();
  // Without a debug font the height is 0, and a cursor moved down by it stays on the same line.
  return font != nullptr ? font->GetLineHeight() : 0.0f;
}

GameNavDebugDraw& GetGameNavDebugDraw() {
  // Lives as long as the process: the slot may be read until the very end.
  static GameNavDebugDraw* draw = new GameNavDebugDraw();
  return *draw;
}

void InstallGameNavDebugDraw() { NavDebugDrawSlot().Install(GetGameNavDebugDraw()); }

}  // namespace zyn
