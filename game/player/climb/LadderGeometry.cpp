/*
 * Works out where a hand point and her body belong on a ladder, from its three rail points, its
 * normal and her tuning values. GrabPose and BodyPosition both have RungCorrection move their
 * point along the rail, and it builds on GetRails, the plane-then-line projection and
 * HeightFraction. Fractions grow downward from the top, so the smaller of two is the higher point.
 */
#include "game/player/climb/LadderGeometry.h"

#include "engine/core/math/Geometry.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/handlers/markup/TraversalRays.h"

namespace zyn {

namespace {

using activity::AddScaled;
using activity::Sub;

// The ground ray beside the ladder: its collision mask and how far it reaches past her.
constexpr uint32_t kGroundRayMask = 0x87;
constexpr float kGroundRayMargin = 6.5f;
// A projection this share of a spacing short of a rung already snaps to it.
constexpr float kRungRounding = 0.6f;

}  // namespace

void ProjectOntoPlaneThenLine(Vector3* linePoint, Vector3* planePoint, const Vector3& p, const Vector3& n,
                              const Vector3& a, const Vector3& b) {
  const Vector3 onPlane = AddScaled(p, n, -Dot3(Sub(p, a), n));
  if (planePoint != nullptr) *planePoint = onPlane;
  if (linePoint != nullptr) ClosestPointOnLine(linePoint, a, b, onPlane, false);
}

namespace Ladder {

LadderRails GetRails(const Markup& ladder) {
  LadderRails r;
  r.top = ladder.GetWorldPoint(0);
  r.bottom = ladder.GetWorldPoint(1);
  r.secondBottom = ladder.GetWorldPoint(2);
  r.down = activity::NormalOrZero(Sub(r.bottom, r.top));
  r.width = Sub(r.secondBottom, r.bottom);
  return r;
}

LadderFrame GetFrame(const Markup& ladder) {
  LadderFrame f;
  f.normal = MarkupGeometry::GetFirstSegmentNormal(ladder);
  // For a normal of (0, 1, 0) the side is (1, 0, 0) and the third axis (0, 0, 1).
  f.side = activity::NormalOrZero(Cross(f.normal, {0.0f, 0.0f, 1.0f, 0.0f}));
  f.third = Cross(f.side, f.normal);
  return f;
}

float HeightFraction(const LadderRails& rails, const Vector3& y) {
  const float span = rails.bottom.z - rails.top.z;
  return span == 0.0f ? 0.0f : (y.z - rails.top.z) / span;
}

Vector3 RungCorrection(const Player& player, const Markup& ladder, const Vector3& x) {
  const LadderRails r = GetRails(ladder);
  const Vector3 n = MarkupGeometry::GetFirstSegmentNormal(ladder);
  const float spacing = activity::TuningFloat(player, kRungSpacing);
  const float first = activity::TuningFloat(player, kFirstRungOffset);
  const int32_t count = MarkupGeometry::GetSubdivisionCount(player, ladder);
  const int32_t usable = count - static_cast<int32_t>(player.data.U8(kUntargetableRungs));

  Vector3 lowest = AddScaled(r.top, r.down, static_cast<float>(usable) * spacing);
  float lowestFraction = HeightFraction(r, lowest);
  // The ground is looked for only when she is at least a spacing below the top; the ray starts
  // above her and runs down along the rail's direction.
  if (player.instance != nullptr && r.top.z - spacing >= player.instance->position.z) {
    const Vector3& at = player.instance->position;
    TraversalRayHit hit;
    if (CastTraversalRay(nullptr, AddScaled(at, r.down, -kGroundRayMargin),
                         AddScaled(at, r.down, first + kGroundRayMargin), kGroundRayMask, &hit)) {
      Vector3 ground;
      // The hit is raised by the first-rung offset, the same length GrabPose puts the root below
      // the grab point.
      ProjectOntoPlaneThenLine(&ground, nullptr, AddScaled(hit.point, r.down, -first), n, r.top, r.bottom);
      const float groundFraction = HeightFraction(r, ground);
      if (lowestFraction > groundFraction) {
        lowest = ground;
        lowestFraction = groundFraction;
      }
    }
  }

  Vector3 c;
  ProjectOntoPlaneThenLine(&c, nullptr, x, n, r.top, r.bottom);
  const float cFraction = HeightFraction(r, c);
  if (lowestFraction < cFraction) return Sub(lowest, c);

  int32_t rung = 0;
  if (spacing > 0.0f) {
    float along = Distance(r.top, c);
    // Distance has no sign, so the fraction supplies it; a point above the top ends on rung 0.
    if (cFraction < 0.0f) along = -along;
    // The cast drops the fraction: with a spacing of 30, 75 along gives 2.5 + 0.6 and so rung 3,
    // while 69 gives 2.9 and so rung 2.
    rung = static_cast<int32_t>(along / spacing + kRungRounding);
    if (rung < 0) rung = 0;
    // With no untargetable rungs, a point at the lowest place can round to count, one past the
    // last index.
    if (rung >= count) rung = count - 1;
  }
  return Sub(AddScaled(r.top, r.down, static_cast<float>(rung) * spacing), c);
}

void GrabPose(const Player& player, Vector3* grab, Vector3* root, const Vector3& x, const Markup& ladder) {
  const LadderFrame f = GetFrame(ladder);
  const LadderRails r = GetRails(ladder);
  const Vector3 onRung = AddScaled(x, RungCorrection(player, ladder, x), 1.0f);
  Vector3 across;
  ProjectOntoPlaneThenLine(&across, nullptr, onRung, f.normal, r.bottom, r.secondBottom);
  // The rung correction runs along the rail and keeps x's sideways offset; this takes that offset
  // out.
  const Vector3 centring = Sub(AddScaled(r.bottom, r.width, 0.5f), across);
  *grab = AddScaled(onRung, centring, 1.0f);
  *root = AddScaled(AddScaled(*grab, f.normal, -activity::TuningFloat(player, kGrabDepth)), f.third,
                    -activity::TuningFloat(player, kFirstRungOffset));
}

Vector3 BodyPosition(const Player& player, const Vector3& x, const Markup& ladder) {
  const LadderRails r = GetRails(ladder);
  const Vector3 n = MarkupGeometry::GetFirstSegmentNormal(ladder);
  const float depth = activity::TuningFloat(player, kGrabDepth);
  // Only the normal's horizontal part counts, so on a leaning ladder the depth leaves her height
  // alone.
  const Vector3 drop = {depth * n.x, depth * n.y, activity::TuningFloat(player, kFirstRungOffset), 0.0f};
  const Vector3 onRung = AddScaled(x, RungCorrection(player, ladder, x), 1.0f);
  // Half the width is added to x where it stands, so only an x on the first rail ends up centred.
  return AddScaled(Sub(onRung, drop), r.width, 0.5f);
}

}  // namespace Ladder
}  // namespace zyn
