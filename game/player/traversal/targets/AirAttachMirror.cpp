#include "game/player/traversal/targets/AirAttachMirror.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/MarkupProbes.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/traversal/targets/TraversalAnimTargets.h"

namespace zyn {

namespace air_attach_mirror {

/// Markup flags that pick the grab direction: the normal, the segment frame, stored points.
constexpr uint32_t kFlagNormalGrab = 22, kFlagSegmentFrame = 30, kFlagStoredPoints = 24;
/// Markup types whose segment sides are chosen against her back.
constexpr int8_t kTypePole = 4, kTypeHorizontalPole = 6;
/// Below this |G . back| the side goes by her right instead.
constexpr float kSideTieBand = 0.05f;
/// Below this lateral share no lateral blend (and no mirroring) is asked.
constexpr float kMinimumLateral = 0.1f;
constexpr Vector3 kLocalBack = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr Vector3 kLocalRight = {-1.0f, 0.0f, 0.0f, 0.0f};

Vector3 Flat(Vector3 v) {
  v.z = 0.0f;
  v.w = 0.0f;
  v.NormalizeOrZero();
  return v;
}

// The direction a bar's side offers: its segment at her candidate's parameter turned a quarter
// turn clockwise, on the side that faces her back (or her right when square to her).
Vector3 BarSide(const Markup& markup, float parameter, const Vector3& back, const Vector3& right) {
  Vector3 side = RotateVectorAboutZ(markup.GetSegmentDirection(static_cast<int32_t>(parameter), 0.0f), -kHalfPi);
  side.w = 0.0f;
  side.NormalizeOrZero();
  const float a = Dot3(side, back);
  const bool keep = std::fabs(a) < kSideTieBand ? Dot3(side, right) > 0.0f : a > 0.0f;
  return keep ? side : Vector3{-side.x, -side.y, -side.z, 0.0f};
}

Vector3 GrabDirection(const Player& player, const Markup& markup, const Vector3& back, const Vector3& right) {
  if (markup_bits::MarkupFlag(markup, kFlagNormalGrab)) return MarkupGeometry::GetFirstSegmentNormal(markup);
  const float parameter = player.candidateTarget.parameter;
  if (markup_bits::MarkupFlag(markup, kFlagSegmentFrame)) {
    Matrix frame;
    MarkupProbes::GetSegmentFrame(player, &frame, markup, parameter, player.candidateTarget.point, false);
    return {frame.m[1][0], frame.m[1][1], frame.m[1][2], 0.0f};
  }
  const int8_t type = markup.GetTypeByte();
  if (type == kTypeHorizontalPole || type == kTypePole || MarkupGeometry::IsFirstSegmentLevel(markup)) {
    return BarSide(markup, parameter, back, right);
  }
  const MarkupPointBlock* stored = markup.Points();
  if (markup_bits::MarkupFlag(markup, kFlagStoredPoints) && stored != nullptr && stored->count >= 2) {
    const Vector3* p = stored->Points();
    return Flat({p[0].x - p[1].x, p[0].y - p[1].y, 0.0f, 0.0f});
  }
  return back;
}

}  // namespace air_attach_mirror


bool ChooseAirAttachMirror(const AnimLayer& layer, const Player& player, const Markup* markup, float* lateral) {
  using namespace air_attach_mirror;
  *lateral = 0.0f;
  if (markup == nullptr || player.instance == nullptr) return TraversalTargets::LayerMirrorRequested(layer);
  const float heading = player.instance->rotation.z;
  const Vector3 back = RotateVectorAboutZ(kLocalBack, heading);
  const Vector3 right = RotateVectorAboutZ(kLocalRight, heading);
  const Vector3 g = GrabDirection(player, *markup, back, right);
  const float share = std::clamp(AngleBetweenVectors(g, back) / kHalfPi, 0.0f, 1.0f);
  if (share < kMinimumLateral) return false;
  *lateral = share;
  return Dot3(g, right) > 0.0f;
}

}  // namespace zyn
