/*
 * Collects up to ten ledge results by walking a markup from the subject's place. WalkMarkup cuts
 * the walk into one piece per segment; each goes through SearchPieceFrom and SearchPiece to the
 * volume index, which calls back into TestCandidate through OfferCandidate. ClassifyLedgeApproach
 * judges both the candidates and the turns between the markup's own segments. The query object is
 * the shared state: WalkMarkup resets count and sets direction before any search. Distances carry
 * the sign of reach.
 */
#include "engine/world/surfaces/LedgeQuery.h"

#include <algorithm>
#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/MagnitudeOrder.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupPolyline.h"
#include "engine/world/markup/MarkupSegmentQuery.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupVolumeIndex.h"

namespace zyn {
namespace {

constexpr float kHeightWindow = 20.0f;
constexpr float kNearEnough = 20.0f;
constexpr float kFarEndClearance = 96.0f;
constexpr float kShortestHorizontal = 0.001f;
constexpr float kSideThreshold = 0.5f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRightAngleDegrees = 90.0f;
/// Markups whose approach is classified by side.
constexpr uint32_t kSidedTypes = 0x4B01C000u;
/// A walk takes at most this many segments: round a closed loop of zero-length segments it
/// would otherwise never end.
constexpr uint32_t kMaxWalkSteps = 1024;

Vector3 LedgeMinus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 LedgePlus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
Vector3 LedgeScaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }
float LedgeDot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float LedgeLength(const Vector3& v) { return std::sqrt(LedgeDot(v, v)); }

// The horizontal part of v, normalised (zero when it has no horizontal length).
Vector3 LedgeHorizontal(const Vector3& v) {
  Vector3 h = {v.x, v.y, 0.0f, 0.0f};
  h.NormalizeOrZero();
  return h;
}

bool LedgeWithin(float value, float a, float b, float margin) {
  return value >= std::min(a, b) - margin && value <= std::max(a, b) + margin;
}

bool OfferCandidate(uint32_t key, const Vector3& start, const Vector3& vector, void* data) {
  return static_cast<LedgeQuery*>(data)->TestCandidate(start, vector, key);
}

}  // namespace

int32_t ClassifyLedgeApproach(const LedgeQuery& query, const Vector3& d, const Vector3& v) {
  // The z part of v cross d: positive when d lies counter-clockwise from v, and the sine of the
  // angle between them, as both are unit vectors.
  const float z = v.x * d.y - v.y * d.x;
  const bool sided = (query.typeMask & kSidedTypes) != 0;
  int16_t degrees = 0;
  if (query.context != nullptr && query.context->subject != nullptr &&
      MarkupServicesSlot().Get().SubjectLedgeAngle(*query.context->subject, degrees)) {
    if (!sided) return 0;
    // cos(90 - degrees) equals sin(degrees), so the angle sets a band around the perpendicular. At
    // 30 degrees k is 0.5: f of -0.7 gives class 1, 0.2 gives a side and 0.8 gives 0.
    const float k = zyn::Cos((kRightAngleDegrees - degrees) * kDegreesToRadians);
    const float f = query.direction * (v.x * d.x + v.y * d.y);
    if (f < -k) return 1;
    if (f < k) return z > 0.0f ? 3 : 2;
    return 0;
  }
  // Without a subject angle, a side needs a sine above 0.5 in magnitude, about 30 degrees off
  // parallel, and class 1 is not produced.
  if (sided && std::fabs(z) > kSideThreshold) return z > kSideThreshold ? 3 : 2;
  return 0;
}

bool LedgeQuery::TestCandidate(const Vector3& start, const Vector3& vector, uint32_t key) {
  const MarkupExclusion own{context != nullptr ? context->markup : nullptr, MarkupExclusion::kWholeMarkup};
  MarkupCandidate candidate;
  if (!AcceptMarkupCandidate(key, &own, own.markup != nullptr ? 1 : 0, &candidate)) return false;
  Markup& markup = *candidate.markup;
  MarkupManager* manager = GetMarkupManager();
  if ((markup.flags & typeMask) == 0 || (markup.flags & kLedgeTypes) == 0 || manager == nullptr ||
      !manager->IsSegmentTraversable(markup, candidate.segment)) {
    return false;
  }
  const float s = SignOf(reach);
  const Vector3 end = LedgePlus(start, vector);
  const Vector3 along = LedgeMinus(candidate.second, candidate.first);
  Vector3 unitAlong = along;
  unitAlong.NormalizeOrZero();
  const Vector3 side = Cross(unitAlong, {0.0f, 0.0f, 1.0f, 0.0f});
  // near and far follow the sign of reach, so a negative reach meets the segment at its second
  // end.
  const Vector3& near = s > 0.0f ? candidate.first : candidate.second;
  const Vector3& far = s > 0.0f ? candidate.second : candidate.first;

  // Either the near end is level with the swept piece, or the piece's end is level with the
  // candidate, give or take 20. For a piece at height 100 throughout, a near end at 115 passes at
  // once; one at 125 passes only if the far end is at 120 or lower.
  if (!LedgeWithin(near.z, start.z, end.z, kHeightWindow) && !LedgeWithin(end.z, near.z, far.z, kHeightWindow)) return false;
  // A nearly vertical piece or candidate has no usable horizontal direction, which the
  // classification below depends on.
  if (std::hypot(vector.x, vector.y) < kShortestHorizontal || std::hypot(along.x, along.y) < kShortestHorizontal) {
    return false;
  }
  const int32_t approachClass = ClassifyLedgeApproach(*this, LedgeHorizontal(along), LedgeHorizontal(vector));
  LedgeResult result;
  if (approachClass == 1) return false;
  if (approachClass == 2 || approachClass == 3) {
    const float across = LedgeDot(vector, side);
    if (approachClass == 2 ? across > 0.0f : across < 0.0f) return false;
    result.approach = approachClass == 2 ? kLedgeFromRight : kLedgeFromLeft;
    Vector3 onPath;
    // First choice: the piece's line passes the near end. The closest point on it must lie ahead
    // of start and within 20 of that end.
    NearestParameterOnLine(start, end, near, nullptr, &onPath);
    if (LedgeDot(LedgeMinus(onPath, start), vector) > 0.0f && LedgeLength(LedgeMinus(onPath, near)) < kNearEnough) {
      result.point = onPath;
      result.distance = LedgeLength(LedgeMinus(onPath, start)) * s;
    } else {
      Vector3 onLedge;
      // Otherwise the piece's own end must land beside the candidate: within 20 of it, between its
      // ends and at least 96 short of the far one.
      const float t = NearestParameterOnLine(near, far, end, nullptr, &onLedge);
      if (t < 0.0f || t > 1.0f || LedgeDot(LedgeMinus(onLedge, start), vector) <= 0.0f ||
          LedgeLength(LedgeMinus(onLedge, end)) >= kNearEnough || LedgeLength(LedgeMinus(onLedge, far)) < kFarEndClearance) {
        return false;
      }
      result.point = end;
      result.distance = LedgeLength(vector) * s;
    }
  } else {
    if (LedgeLength(LedgeMinus(end, near)) >= kNearEnough) return false;
    result.approach = kLedgeAhead;
    result.point = end;
    result.distance = LedgeLength(vector) * s;
  }
  // Once ten results are stored further ones are refused, so the final sort orders the first ten
  // found.
  if (count >= kCapacity) return false;
  result.markup = &markup;
  result.segment = static_cast<float>(candidate.segment);
  result.side = side;
  result.flags = markup.flags;
  results[count++] = result;
  return true;
}

void LedgeQuery::SearchPiece(const Vector3& from, const Vector3& to) {
  Vector3 vector = LedgeMinus(to, from);
  const float length = LedgeLength(vector);
  const float limit = std::fabs(reach);
  // Shortens the piece to |reach|: one 10 long with reach -6 is swept over its first 6.
  if (length > limit && length > 0.0f) vector = LedgeScaled(vector, limit / length);
  MarkupVolumeIndexSlot().Get().VisitSegment(from, LedgePlus(from, vector), &OfferCandidate, this);
}

void LedgeQuery::SearchPieceFrom(const Vector3& from, const Vector3& to, float travelled) {
  const uint16_t before = count;
  SearchPiece(from, to);
  // TestCandidate measures from the piece's start; adding the signed length walked before it makes
  // distances comparable across pieces. Results from earlier pieces lie below `before` and keep
  // theirs.
  for (uint16_t i = before; i < count; ++i) results[i].distance += travelled;
}

uint32_t LedgeQuery::WalkMarkup() {
  count = 0;
  if (context == nullptr || typeMask == 0 || reach == 0.0f || context->markup == nullptr) return 0;
  Markup& markup = *context->markup;
  if (markup.segmentCount <= 0) return 0;
  const float walk = SignOf(reach);
  direction = walk;
  int32_t segment = static_cast<int32_t>(context->parameter);
  if (segment >= markup.segmentCount || segment < 0) segment = 0;
  Vector3 a, b;
  markup.GetSegmentOrdered(segment, walk, &a, &b);
  Vector3 h = LedgeMinus(b, a);
  float length = LedgeLength(h);
  Vector3 p = context->position;
  p.w = 0.0f;
  float fraction = context->parameter - static_cast<float>(static_cast<int32_t>(context->parameter));
  float remaining = reach;
  float travelled = 0.0f;
  for (uint32_t step = 0; step < kMaxWalkSteps; ++step) {
    // `left` is the signed share of the segment still ahead. At fraction 0.25 and length 100, d is
    // 75 walking forward and -25 walking back.
    const float left = walk > 0.0f ? 1.0f - fraction : -fraction;
    const float d = left * length;
    if (std::fabs(d) >= std::fabs(remaining)) {
      // The piece ends |remaining| from P along the segment (not |remaining| / |left|).
      const Vector3 unit = length > 0.0f ? LedgeScaled(h, 1.0f / length) : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
      SearchPieceFrom(p, LedgePlus(p, LedgeScaled(unit, std::fabs(remaining))), travelled);
      break;
    }
    const int32_t next = GetNextMarkupSegment(markup, segment, walk);
    if (next < 0) {
      SearchPieceFrom(p, b, travelled);
      if (count < kCapacity) {
        LedgeResult& end = results[count++];
        end = LedgeResult{};
        end.markup = &markup;
        end.segment = static_cast<float>(segment);
        end.point = b;
        end.flags = markup.flags;
        end.approach = kLedgeEnd;
        end.distance = d + travelled;
      }
      break;
    }
    Vector3 nextA, nextB;
    markup.GetSegmentOrdered(next, walk, &nextA, &nextB);
    const Vector3 g = LedgeMinus(nextB, nextA);
    const Vector3 e = LedgeHorizontal(g);
    // `e` follows the walking order; multiplying by walk turns it back to the stored direction,
    // which the classifier then combines with `direction`.
    const int32_t turn = ClassifyLedgeApproach(*this, LedgeScaled(e, walk), LedgeHorizontal(h));
    SearchPieceFrom(p, b, travelled);
    // Any class but 0 is a corner and stops the walk; the class number itself becomes the
    // approach.
    if (turn != 0) {
      if (count < kCapacity) {
        LedgeResult& corner = results[count++];
        corner = LedgeResult{};
        corner.markup = &markup;
        corner.segment = static_cast<float>(next);
        corner.point = b;
        corner.side = {-e.y, e.x, 0.0f, 0.0f};
        corner.flags = markup.flags;
        corner.approach = turn;
        corner.distance = d + travelled;
      }
      break;
    }
    p = nextA;
    // Both totals are signed: reach -60 with d -25 leaves remaining at -35 and travelled at -25.
    travelled += d;
    remaining -= d;
    b = nextB;
    // left + fraction is 1 going forward and 0 going back, so the next segment is entered at
    // fraction 0 or 1.
    fraction = 1.0f - (left + fraction);
    h = g;
    length = LedgeLength(g);
    segment = next;
  }
  // Nearest first (magnitudes within the tolerance: the larger approach first); an insertion
  // sort of at most ten results.
  for (uint16_t i = 1; i < count; ++i) {
    const LedgeResult moving = results[i];
    uint16_t at = i;
    while (at > 0 && CompareByMagnitude({moving.distance, moving.approach},
                                        {results[at - 1].distance, results[at - 1].approach})) {
      results[at] = results[at - 1];
      --at;
    }
    results[at] = moving;
  }
  return count;
}

}  // namespace zyn
