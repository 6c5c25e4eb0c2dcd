#include "game/ui/hud/HudIndicatorMath.h"

#include <algorithm>
#include <cmath>

#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kFullTurn = 360.0f;
constexpr float kArrowFrames = 500.0f;
constexpr float kHudFrameHalfWidth = kHudFrameWidth * 0.5f, kHudFrameHalfHeight = kHudFrameHeight * 0.5f;
constexpr float kMarginScale = 1.2f;
constexpr float kReferenceWidth = 1280.0f, kReferenceHeight = 720.0f;
constexpr uint32_t kEffectFlagBits = 0x7F;

enum MarkerEdge : int32_t { kOnScreen = 1, kAbove = 2, kRight = 3, kBelow = 4, kLeft = 5 };

// Bounds that cross (a clip wider than the stage) hold the point at their middle.
float KeepInside(float value, float low, float high) {
  if (low > high) return 0.5f * (low + high);
  return std::clamp(value, low, high);
}

}  // namespace

float IndicatorHeading(float sx, float sy) {
  // Screen y grows downward: up is -y, and atan2 of (right, up) turns clockwise from up.
  const float degrees = std::atan2(sx - 0.5f, 0.5f - sy) * kDegreesPerRadian;
  return degrees < 0.0f ? degrees + kFullTurn : degrees;
}

uint32_t IndicatorHeadingFrame(float heading) {
  return static_cast<uint32_t>(std::clamp(heading, 0.0f, kFullTurn) + 0.5f) + 1;
}

uint32_t IndicatorArrowFrame(float sx, float sy) {
  // The border point is where the ray from the centre leaves the unit square: the centre plus
  // the direction scaled until its larger part reaches the half screen (the same point as the
  // tangent of the angle from the middle of the edge it points at).
  const float dx = sx - 0.5f, dy = sy - 0.5f;
  const float reach = std::max(std::fabs(dx), std::fabs(dy));
  if (!(reach > 0.0f)) return kIndicatorArrowOnScreenFrame;
  const float scale = 0.5f / reach;
  const float ex = 0.5f + dx * scale, ey = 0.5f + dy * scale;
  const float r = std::sqrt((sx - ex) * (sx - ex) + (sy - ey) * (sy - ey));
  const float near = 1.0f - std::clamp(r / kIndicatorArrowReach, 0.0f, 1.0f);
  return kIndicatorArrowFarFrame + static_cast<uint32_t>(kArrowFrames * near);
}

bool PlaceIndicatorPoint(float px, float py, const IndicatorStage& stage, float* x, float* y) {
  if (stage.stageWidth <= 0 || stage.stageHeight <= 0 || stage.screenWidth <= 0 || stage.screenHeight <= 0) return false;
  const float ox = stage.clipWidth * 0.5f / static_cast<float>(stage.stageWidth);
  const float oy = stage.clipHeight * 0.5f / static_cast<float>(stage.stageHeight);
  const float cx = KeepInside(px, ox, 1.0f - ox), cy = KeepInside(py, oy, 1.0f - oy);
  const int64_t stageW = stage.stageWidth, stageH = stage.stageHeight;
  const int64_t screenW = stage.screenWidth, screenH = stage.screenHeight;
  if (stageH * screenW < screenH * stageW) {  // letterboxed top and bottom
    const int64_t scaledH = screenH * stageW / screenW;
    const float k = static_cast<float>(scaledH - stageH) / 2.0f;
    *x = cx * static_cast<float>(stageW);
    *y = cy * static_cast<float>(scaledH) - k;
  } else {
    const int64_t scaledW = stageH * screenW / screenH;
    const float k = static_cast<float>(scaledW - stageW) / 2.0f;
    *x = static_cast<float>(scaledW) * cx - k;
    *y = static_cast<float>(stageH) * cy;
  }
  return true;
}

AimVolume MakeAimVolume(const Vector3& position, const Vector3& forward, const Vector3& right, const Vector3& up,
                        float angleDegrees, float range, float halfHeight) {
  const float radians = angleDegrees / kDegreesPerRadian;
  AimVolume volume{position, forward, right, up};
  volume.range = range;
  volume.halfWidth = range * zyn::Sin(radians) / zyn::Cos(radians);
  volume.halfHeight = halfHeight;
  return volume;
}

// In the camera's frame the side faces run from the apex to the far rectangle's edges, so a
// point at depth f lies inside them while its offsets stay within f / range of the far face's.
bool InsideAimVolume(const AimVolume& volume, const Vector3& point) {
  if (!(volume.range > 0.0f)) return false;
  const Vector3 d = {point.x - volume.position.x, point.y - volume.position.y, point.z - volume.position.z, 0.0f};
  const float depth = Dot3(d, volume.forward);
  if (depth < 0.0f || depth > volume.range) return false;
  const float share = depth / volume.range;
  return std::fabs(Dot3(d, volume.right)) <= volume.halfWidth * share &&
         std::fabs(Dot3(d, volume.up)) <= volume.halfHeight * share;
}

bool TestPlayerEffectFlag(bool hasEntry, uint32_t flags, uint32_t mask) {
  return hasEntry ? ((flags | ~kEffectFlagBits) & mask) != 0 : (mask & ~kEffectFlagBits) != 0;
}

CameraAxes CameraAxesOf(const Matrix& m) {
  auto unit = [](const Vector3& v) {
    const float length = std::sqrt(Dot3(v, v));
    return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length, 0.0f} : v;
  };
  return {m.GetTranslation(), unit({m.m[2][0], m.m[2][1], m.m[2][2], 0.0f}), unit({m.m[0][0], m.m[0][1], m.m[0][2], 0.0f}),
          unit({-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f})};
}

MarkerPlacement PlaceMarker(float hudX, float hudY, float safeFrame, float marginX, float marginY) {
  const float x = (hudX + kHudFrameHalfWidth) / kHudFrameWidth;
  const float y = (hudY + kHudFrameHalfHeight) / kHudFrameHeight;
  const float m = (1.0f - safeFrame) * 0.5f;
  const float left = m + marginX * kMarginScale / kReferenceWidth;
  const float top = m + marginY * kMarginScale / kReferenceHeight;
  const float right = 1.0f - left, bottom = 1.0f - top;
  int32_t edge = kOnScreen;
  if (y < top)
    edge = kAbove;
  else if (x > right)
    edge = kRight;
  else if (y > bottom)
    edge = kBelow;
  else if (x < left)
    edge = kLeft;
  return {KeepInside(x, left, right), KeepInside(y, top, bottom), edge};
}

const char* DamageCompassName(int32_t angle) {
  struct Sector {
    int32_t below;
    const char* name;
  };
  static constexpr Sector kSectors[] = {{23, "North"},  {68, "Northeast"},  {113, "East"}, {158, "Southeast"},
                                        {203, "South"}, {248, "Southwest"}, {293, "West"}, {338, "Northwest"},
                                        {361, "North"}};
  for (const Sector& sector : kSectors)
    if (angle < sector.below) return sector.name;
  return "";
}

}  // namespace zyn
