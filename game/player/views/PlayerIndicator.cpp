#include <cmath>

#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/views/PlayerViewRender.h"

namespace zyn {

namespace indicator {
// The HUD's virtual screen, 512 x 448, measured from its centre.
constexpr float kHalfWidth = 256.0f;
constexpr float kHalfHeight = 224.0f;
}  // namespace indicator

Vector3 Player::ProjectToIndicator(const Vector3& point, bool* inFront, bool* onScreen, bool clamp) const {
  PlayerViewRender& render = GetPlayerViewRender();
  Vector3 screen = {};
  if (!render.ProjectToView(&screen, point, viewIndex)) {
    // Nothing to project through: no offset, neither in front nor on screen.
    if (inFront != nullptr) *inFront = false;
    if (onScreen != nullptr) *onScreen = false;
    return {};
  }
  Vector3 offset = {screen.x - indicator::kHalfWidth, screen.y - indicator::kHalfHeight, 0.0f, 0.0f};
  const bool front = screen.z > render.GetNearPlane(viewIndex);
  const bool visible = front && std::fabs(offset.x) <= indicator::kHalfWidth && std::fabs(offset.y) <= indicator::kHalfHeight;
  if (inFront != nullptr) *inFront = front;
  if (onScreen != nullptr) *onScreen = visible;
  if (visible || !clamp) return offset;

  // Onto the border, keeping the direction from the centre, inside the character's insets.
  const float x = offset.x;
  const float y = offset.y;
  const float insetX = static_cast<float>(data.I16(PlayerRecordField::kIndicatorInsetX));
  const float insetY = static_cast<float>(data.I16(PlayerRecordField::kIndicatorInsetY));
  if (std::fabs(x) * indicator::kHalfHeight < std::fabs(y) * indicator::kHalfWidth) {
    offset.y = std::copysign(1.0f, y) * indicator::kHalfHeight;
    offset.x = std::copysign(1.0f, x) * std::fabs(x) / std::fabs(y) * indicator::kHalfHeight * (indicator::kHalfWidth - insetX) / indicator::kHalfWidth;
  } else if (x != 0.0f) {
    offset.x = std::copysign(1.0f, x) * indicator::kHalfWidth;
    offset.y = std::copysign(1.0f, y) * std::fabs(y) / std::fabs(x) * indicator::kHalfWidth * (indicator::kHalfHeight - insetY) / indicator::kHalfHeight;
  }
  // A point behind the camera projects mirrored through the centre.
  if (!front) {
    offset.x = -offset.x;
    offset.y = -offset.y;
  }
  return offset;
}

}  // namespace zyn
