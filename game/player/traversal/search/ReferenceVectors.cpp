// The reference vectors that rule conditions compare (kinds 1-36; any other kind is the
// character's position).

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Geometry.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/ReferenceVectors.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace reference_vectors {

using namespace search_math;

constexpr float kCameraScreenScale = 192.0f;
const Vector3 kDown = {0.0f, 0.0f, -1.0f, 0.0f};

Matrix CharacterMatrix(const Instance& character) {
  Matrix m;
  character.GetWorldMatrix(m);
  return m;
}

Vector3 Row(const Matrix& m, int row) { return V(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Covers only the time between cand.time and cand.reachTime: a markup moving 2 per frame, met at
// 10 and reached at 14, carries the point 8 further.
Vector3 CarriedByMarkup(const Candidate& cand) {
  return Add(cand.point, Scale(cand.markupVelocity, cand.reachTime - cand.time));
}

Vector3 CameraPoint(Instance& character, const Candidate& cand, const Vector3& fallback) {
  Matrix view;
  float fieldOfView = 0.0f;
  if (!GetTraversalHost().CameraView(character, &view, &fieldOfView)) return fallback;
  const Vector3 p = TransformPoint(cand.point, view);
  // Depth is a divisor below, so a point in the camera's own plane falls back.
  if (p.z == 0.0f) return fallback;
  // Dividing by depth gives the perspective. With a tangent of 1, the view point (2, 1, 4) has
  // scale 48 and becomes (96, 48, 192); the third component is the same for any depth.
  const float scale = kCameraScreenScale / std::tan(fieldOfView) / p.z;
  return V(p.x * scale, p.y * scale, p.z * scale);
}

// The end of the candidate segment nearer to the candidate point (the start on a tie).
Vector3 NearestSegmentEnd(const Candidate& cand) {
  // Squared lengths order the same way as lengths and save the roots.
  const float toStart = Sub(cand.segmentStart, cand.point).LengthSquared();
  const float toEnd = Sub(cand.segmentEnd, cand.point).LengthSquared();
  return toEnd < toStart ? cand.segmentEnd : cand.segmentStart;
}

// The target markup's point nearest to the candidate point (the first on a tie).
Vector3 NearestTargetPoint(Instance& player, const Candidate& cand) {
  TraversalTarget target;
  // Without a target markup the candidate's own segment supplies the point, so kind 29 then
  // answers as kind 32 does.
  if (!GetTraversalHost().Target(player, &target) || target.markup == nullptr) return NearestSegmentEnd(cand);
  const Markup& m = *target.markup;
  Vector3 best = m.GetWorldPoint(0);
  float bestDistance = Sub(best, cand.point).LengthSquared();
  // Point 0 has seeded the search, and segmentCount is itself a valid index because it names the
  // end of the last segment.
  for (int32_t i = 1; i <= m.segmentCount; ++i) {
    const Vector3 p = m.GetWorldPoint(i);
    const float d = Sub(p, cand.point).LengthSquared();
    if (d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace reference_vectors

// PrepareCondition evaluates the kinds that are fixed once, with an empty candidate, and reuses
// the result for the whole search. A kind may be listed here only while its case in
// GetReferenceVector leaves cand alone; otherwise candidates would be compared with stale data.
bool TraversalSearch::ReferenceVectorIsFixed(uint32_t kind) {
  switch (kind) {
    case 5: case 7: case 8: case 9: case 10: case 14: case 15: case 17: case 18: case 19:
      return true;
    default:
      // Kinds 1-36 not listed read the candidate; any other kind is her position.
      return kind < 1 || kind > 36;
  }
}

// Some kinds yield world points, others directions or differences, so a condition has to pair
// kinds that can be compared. Without a markup, most point kinds fall back to her position while
// kinds 11, 16 and 20 give zero, and a zero vector makes the angle comparisons hold.
Vector3 TraversalSearch::GetReferenceVector(uint32_t kind, const Candidate& cand, const TraversalSearchContext& ctx,
                                            const Vector3& q) {
  using namespace reference_vectors;
  const auto host = [] () -> TraversalHost& { return GetTraversalHost(); };
  Instance& character = *ctx.character;
  const Vector3 position = V(character.position.x, character.position.y, character.position.z);
  const Markup* markup = cand.markup;
  const SearchTrajectory& path = ctx.trajectory;
  switch (kind) {
    case 1:
      if (markup == nullptr || markup->data == nullptr) return position;
      return markup->TransformPoint(V(markup->data->centre[0], markup->data->centre[1], markup->data->centre[2]));
    case 2:
      return markup != nullptr ? markup->GetWorldPoint(0) : position;
    case 3:
      return markup != nullptr ? markup->GetWorldPoint(markup->segmentCount) : position;
    case kMovedPoint:
      return MovedPoint(cand);
    case 5:
      return q;
    case 6:
      return CameraPoint(character, cand, position);
    case 7:
      // Subtracting pi turns the raw stick heading by half a turn; kind 8 uses its heading as it
      // comes.
      return DirectionFromHeading(host().Sticks(character).rawHeading - static_cast<float>(M_PI));
    case 8:
      return DirectionFromHeading(host().Sticks(character).alternateHeading);
    case 9:
      // The negated row 1 of her matrix, whereas kind 19 returns the same row with its own sign.
      return FastUnitOr(Scale(Row(CharacterMatrix(character), 1), -1.0f), kDown);
    case 10:
      return FastUnitOr(Row(CharacterMatrix(character), 0), kDown);
    case 11:
      return markup != nullptr ? host().MarkupMoveDirection(character, *markup, cand.segment, cand.point) : Vector3{};
    case 12:
      return Sub(q, cand.point);
    case 13:
      // Where the path is at the candidate's time, gravity included, moved by the reach offset.
      // Kind 28 makes the same estimate in a straight line from ctx.velocity.
      return Add(path.At(cand.time), cand.reachOffset);
    case 14:
      return FastUnitOr(Flat(path.velocity), kDown);
    case 15:
      return FastUnitOr(path.velocity, kDown);
    case 16:
      // Index segmentCount - 1 is the start of the last segment, not the final point that kind 3
      // returns.
      return markup != nullptr ? Sub(markup->GetWorldPoint(markup->segmentCount - 1), position) : Vector3{};
    case 17:
      return host().TotalVelocity(character);
    case 18:
      // Without a target this reads the reference point, which is why UsesReferencePoint lists
      // kind 18.
      return ctx.target.markup != nullptr ? ctx.target.point : q;
    case 19:
      if (ctx.target.markup != nullptr) return ctx.target.markup->GetNormal(ctx.target.segment);
      return Row(CharacterMatrix(character), 1);
    case 20:
      if (markup == nullptr) return Vector3{};
      return Sub(host().ComputeAttachPoint(character, cand.parameter, cand.point, *markup, path.velocity, cand.cls),
                 position);
    case 21:
      return Sub(host().ComputeLinkTarget(character, cand), path.start);
    case 22: {
      // The origin moves with the markup for the full reach time. If the moved point then lies
      // straight above or below it, the search heading gives the direction.
      const Vector3 origin = Add(ctx.origin, Scale(cand.markupVelocity, cand.reachTime));
      Vector3 d = Sub(MovedPoint(cand), origin);
      if (FlatNearZero(d)) d = DirectionFromHeading(ctx.heading);
      return FastUnitOr(d, kDown);
    }
    case 23:
      return FastUnitOr(Sub(cand.point, ctx.origin), kDown);
    case kFromOrigin:
      return FromOrigin(cand, ctx);
    case 25:
      // Met along the path's start velocity, as the attach point of kind 20 is.
      if (markup == nullptr) return cand.point;
      return host().ComputeLinkPoint(character, *markup, cand.parameter, path.velocity);
    case 26: {
      float heights[3];
      host().ReachHeights(character, heights);
      return V(0.0f, 0.0f, heights[0] + heights[1] + host().GetTraversalData(character, markup).heightOffset);
    }
    case 27:
      return Add(path.start, cand.reachOffset);
    case 28:
      return Add(Add(path.start, Scale(ctx.velocity, cand.time)), cand.reachOffset);
    case 29:
      return NearestTargetPoint(character, cand);
    case 30:
      return CarriedByMarkup(cand);
    case 31:
      return Sub(MovedPoint(cand), V(0.0f, 0.0f, host().GetTraversalData(character, markup).heightOffset));
    case 32:
      return NearestSegmentEnd(cand);
    case 33:
      return FastUnitOr(Sub(cand.segmentEnd, cand.segmentStart), kDown);
    case 34:
      // The miss between the path and the moved candidate point; zero means that the path meets it
      // exactly at cand.time.
      return Sub(Add(path.At(cand.time), cand.reachOffset), MovedPoint(cand));
    case 35:
      return Sub(Add(path.start, cand.reachOffset), CarriedByMarkup(cand));
    case 36: {
      if (markup == nullptr) return position;
      Vector3 a, b, out;
      // An invalid segment index counts like a missing markup and yields her position.
      if (!markup->GetSegment(cand.segment, &a, &b)) return position;
      ClosestPointOnLine(&out, a, b, position, true);
      out.w = 0.0f;
      return out;
    }
    default:
      return position;
  }
}

}  // namespace zyn
