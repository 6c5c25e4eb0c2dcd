/*
 * Draws a movie as plain quads through the renderer, in a bracket whose order matters.
 * BeginDisplay stores the stage size and opens the renderer's display, DrawClip builds its corners
 * from that stored size, and EndDisplay closes the display. A DrawClip without its own
 * BeginDisplay would use zero or the size of the movie before.
 */
#include "game/ui/flash/ScaleformKitDisplay.h"

#include <algorithm>

#include "game/ui/flash/ScaleformRenderer.h"
#include "platform/flash/MovieView.h"

namespace zyn {
namespace {

constexpr float kLargestStageSide = 32767.0f;  // stage corners are 16-bit kit vertices

// A movie side of zero or less falls back to the viewport side, and a negative viewport side to 0.
// A side of 40000 is cut to 32767, since the cast to int16_t could not hold it.
int16_t StageSide(float movieSide, int32_t viewportSide) {
  const float side = movieSide > 0.0f ? movieSide : static_cast<float>(std::max(viewportSide, 0));
  return static_cast<int16_t>(std::min(side, kLargestStageSide));
}

}  // namespace

void ScaleformKitDisplay::BeginDisplay(const flashkit::MovieView& view) {
  const flashkit::MovieDef* def = view.GetMovieDef();
  const flashkit::Viewport& viewport = view.GetViewport();
  stageWidth_ = StageSide(def != nullptr ? def->GetWidth() : 0.0f, viewport.width);
  stageHeight_ = StageSide(def != nullptr ? def->GetHeight() : 0.0f, viewport.height);
  // An empty stage still opens a display of one unit, so the viewport mapping stays finite.
  renderer_->BeginDisplay(0, 0.0f, std::max<float>(stageWidth_, 1.0f), 0.0f, std::max<float>(stageHeight_, 1.0f));
}

void ScaleformKitDisplay::DrawClip(const flashkit::MovieView&, const char*) {
  const int16_t corners[kClipVertices * 2] = {0, 0, stageWidth_, 0, 0, stageHeight_, stageWidth_, stageHeight_};
  // The triangles share the edge between corners 1 and 2, that is (width, 0) and (0, height).
  static constexpr uint16_t kQuad[kClipTriangles * 3] = {0, 1, 2, 2, 1, 3};
  renderer_->SetMatrix(flashkit::Matrix2x3{});
  renderer_->FillStyleColor(kClipFill);
  renderer_->SetVertexData(corners, kClipVertices, flashkit::kVertexXY16i);
  renderer_->SetIndexData(kQuad, kClipTriangles * 3, flashkit::kIndex16);
  renderer_->DrawIndexedTriList(0, 0, kClipVertices, 0, kClipTriangles);
  // The kit's arrays last only until the draw.
  renderer_->SetVertexData(nullptr, 0, flashkit::kVertexNone);
  renderer_->SetIndexData(nullptr, 0, flashkit::kIndexNone);
}

void ScaleformKitDisplay::EndDisplay(const flashkit::MovieView&) { renderer_->EndDisplay(); }

}  // namespace zyn
