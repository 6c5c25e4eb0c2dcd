#pragma once
// The screen arithmetic of the HUD's world indicators and markers: the heading of a target off
// the screen and the frames that turn and stretch the edge arrow, where an indicator's clip
// stands on a letterboxed stage, the objective and waypoint markers' edges, the network
// effects that hide or show a player's indicator, and the compass name of a damage direction.
//
//   const float heading = zyn::IndicatorHeading(sx, sy);
//   clip.GotoAndStop(zyn::IndicatorHeadingFrame(heading));
//   arrow.GotoAndStop(zyn::IndicatorArrowFrame(sx, sy));

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// The arrow's frame while its target is on the screen, and the first one (far beyond it).
inline constexpr uint32_t kIndicatorArrowOnScreenFrame = 501;
inline constexpr uint32_t kIndicatorArrowFarFrame = 1;
/// How far beyond the screen's border, in screen units, the arrow reaches its far frame.
inline constexpr float kIndicatorArrowReach = 0.5f;

/// Degrees clockwise from screen-up of a normalised screen point seen from the centre, 0 to 360.
float IndicatorHeading(float sx, float sy);
/// The frame of "_root.indicator_mc" that turns its arrow to the heading (up 1, right 91, down 181).
uint32_t IndicatorHeadingFrame(float heading);
/// The arrow clip's frame of a point off the screen: 501 just past the border, falling to 1 at
/// kIndicatorArrowReach or more beyond where the ray from the centre leaves the screen.
uint32_t IndicatorArrowFrame(float sx, float sy);

/// What PlaceIndicator needs of the movie and the screen.
struct IndicatorStage {
  float clipWidth, clipHeight;     ///< "_width" and "_height" of "_root.indicator_mc"
  int32_t stageWidth, stageHeight; ///< the movie definition's stage
  int32_t screenWidth, screenHeight;
};
/// The clip's "_x" and "_y" for a point in 0-1 screen units: kept a half clip inside the
/// stage, then mapped onto the part of the stage the screen shows. False for an empty stage
/// or screen.
bool PlaceIndicatorPoint(float px, float py, const IndicatorStage& stage, float* x, float* y);

/// A camera's position and unit axes.
struct CameraAxes {
  Vector3 position, forward, right, up;
};
/// The axes of a camera-to-world matrix whose rows are right, down the screen and forward.
CameraAxes CameraAxesOf(const Matrix& cameraToWorld);

/// The volume a player aims into: a pyramid from her camera's position along its forward axis,
/// its far face `range` ahead spanning range x tan(angle) either side and `halfHeight` up and
/// down. The axes are unit length and at right angles.
struct AimVolume {
  Vector3 position, forward, right, up;
  float range = 0.0f;
  float halfWidth = 0.0f;   ///< at the far face
  float halfHeight = 0.0f;  ///< at the far face
};
/// The volume of a camera (position and unit axes) for an opening of `angleDegrees` either side.
AimVolume MakeAimVolume(const Vector3& position, const Vector3& forward, const Vector3& right, const Vector3& up,
                        float angleDegrees, float range, float halfHeight);
/// True when the point lies on the inner side of the pyramid's four side faces and its far face
/// (and ahead of its apex).
bool InsideAimVolume(const AimVolume& volume, const Vector3& point);

/// TestPlayerFlag: with the player's entry, (flags | ~0x7F) & mask; without one, mask & ~0x7F
/// (so masks of 0x80 and above always pass, the seven effect flags never).
bool TestPlayerEffectFlag(bool hasEntry, uint32_t flags, uint32_t mask);

/// Where an objective or waypoint marker stands: the point in the HUD frame (512 x 448 units
/// about the centre) brought into the safe frame less the margins, and its edge code (1 on the
/// screen, 2 above, 3 right, 4 below, 5 left).
inline constexpr float kHudFrameWidth = 512.0f, kHudFrameHeight = 448.0f;
struct MarkerPlacement {
  float x, y;
  int32_t edge;
};
MarkerPlacement PlaceMarker(float hudX, float hudY, float safeFrame, float marginX, float marginY);

/// The compass name of a direction angle (0-360 degrees; "North" past 338); "" above 360.
const char* DamageCompassName(int32_t angle);

}  // namespace zyn
