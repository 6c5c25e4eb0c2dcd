#pragma once
// What the kit's views draw through: the kit hands its display each visible display object
// of a movie, and this display turns every one into a triangle list of the renderer, so
// each shown movie reaches the render device through the renderer's draws. The stand-in
// kit keeps no shapes, so a display object is drawn as one quad over the movie's stage.
//
//   flashkit::Ptr<ScaleformKitDisplay> display = flashkit::Ptr<ScaleformKitDisplay>::Adopt(
//       new ScaleformKitDisplay(&renderer));
//   loader->SetRenderConfig(new flashkit::RenderConfig(display.Get(), 0));   // views display through it

#include <cstdint>

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class ScaleformRenderer;

class ScaleformKitDisplay final : public flashkit::Renderer {
 public:
  /// The fill of a display object's quad: white, fully transparent, so the quad is drawn
  /// without hiding what lies below it.
  static constexpr uint32_t kClipFill = 0x00FFFFFFu;
  static constexpr uint32_t kClipVertices = 4;
  static constexpr uint32_t kClipTriangles = 2;

  explicit ScaleformKitDisplay(ScaleformRenderer* renderer) : renderer_(renderer) {}

  /// Opens the renderer's display over the movie's stage (the view's viewport when the
  /// movie gives no stage size).
  void BeginDisplay(const flashkit::MovieView& view) override;
  void DrawClip(const flashkit::MovieView& view, const char* path) override;
  void EndDisplay(const flashkit::MovieView& view) override;

 private:
  ScaleformRenderer* renderer_;
  int16_t stageWidth_ = 0;
  int16_t stageHeight_ = 0;
};

}  // namespace zyn
