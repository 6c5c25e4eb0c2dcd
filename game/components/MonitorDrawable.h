#pragma once
// A drawable that shows a live picture rendered off screen. Its unit view draws the owner's
// model one frame late: with the matrix kept from the previous draw, so the picture and the
// model it is shown on come from the same frame.
//
//   auto monitor = std::make_unique<zyn::MonitorDrawable>(screen, zyn::MonitorDrawable::kUnitView);
//   monitor->Draw(world, frame);   // draws with last frame's matrix, keeps this one
//
// Game thread only.

#include <cstdint>

#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

class MonitorDrawable : public InstanceDrawable {
 public:
  /// Modes: a view of the owner's unit on its own model, or a mirror shown on another model.
  static constexpr int32_t kUnitView = 0;
  static constexpr int32_t kMirror = 1;

  /// Set up from `owner` as its drawable would be.
  MonitorDrawable(Instance& owner, int32_t mode);

  /// The unit view draws with the matrix of the previous draw (the first draw has none and
  /// uses this one); a mirror's model is drawn by the instance it is shown on. Either way
  /// `world` is kept for the next draw.
  void Draw(const Matrix& world, const DrawFrame& frame) override;

  int32_t mode = kUnitView;
  Matrix previousFrameMatrix = {};
  bool hasPreviousFrame = false;
};

}  // namespace zyn
