// The measurements of rule conditions (kinds 0-51), the rules that combine them, the rule
// sets prepared once per search, and the tag bits they set.

#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/traversal/search/ReferenceVectors.h"
#include "game/player/traversal/search/RuleSetOrder.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/search/SharedMeasurements.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace rule_conditions {

using namespace search_math;

// Condition thresholds for angles are written in degrees; multiplying by this gives radians.
constexpr float kDegrees = static_cast<float>(M_PI) / 180.0f;
constexpr float kSin60 = 0.8660254f;
constexpr float kOneUnitPerFrame = 1.0f;
constexpr uint32_t kMaxConditionKind = 51;
// Tags are two 16-bit words, so the valid bit numbers are 0 to 31.
constexpr uint32_t kTagBitCount = 32;
// Controller 0 entries read by kind 44's threshold.
constexpr int32_t kReachBaseEntry = 165, kReachGainEntry = 166, kReachSpeedEntry = 192;

Vector3 Position(const Instance& character) {
  return V(character.position.x, character.position.y, character.position.z);
}

// The vector kinds that read the reference point: 5 itself, 12 (from the candidate) and 18
// (without a target).
bool UsesReferencePoint(int32_t vectorKind) { return vectorKind == 5 || vectorKind == 12 || vectorKind == 18; }

inline bool CompareDistance(uint32_t kind, const Vector3& a, const Vector3& b, float threshold) {
  // The comparison is strict: a distance equal to the threshold fails, and a threshold of 0 never
  // passes for a distance.
  return threshold > shared_measurements::DistanceValue(kind, a, b);
}

bool CompareHeading(const Vector3& a, const Vector3& b, float threshold, float heading) {
  // Coinciding points have no heading between them and count as 0 degrees off. With a threshold of
  // 30, a difference of 20 degrees passes and one of exactly 30 does not.
  const float d = NearZero(Sub(a, b)) ? 0.0f : std::fabs(AngleDifference(heading, HeadingBetween(a, b)));
  return threshold * kDegrees > d;
}

bool CompareHeight(uint32_t kind, int32_t vectorB, const Candidate& cand, const Vector3& a, const Vector3& b, float x,
                   bool absolute) {
  // Vector kind 1 is the centre of the markup's box, so the whole box height is accepted instead
  // of one level, whatever `absolute` and the kind say. With the centre at 100, limits of -20 and
  // 30 and x of 5, a.z must lie between 75 and 135.
  if (vectorB == 1 && cand.markup != nullptr && cand.markup->data != nullptr) {
    const float low = cand.markup->data->boxMinimum[2];
    const float high = cand.markup->data->boxMaximum[2];
    return b.z + low - x < a.z && a.z < b.z + high + x;
  }
  if (absolute) return std::fabs(a.z - b.z) < x;
  // Kind 5 limits how far b may lie below a, the others how far above. With a.z at 10 and x at 5,
  // kind 5 accepts b.z from 5 upwards and the others accept it up to 15.
  if (kind == 5) return b.z - a.z >= -x;
  return b.z - a.z <= x;
}

// The angle between a and b is within the one whose cosine is given (either near zero: true);
// `unitB`, when given, is b's unit vector.
inline bool DirectionWithin(const Vector3& a, const Vector3& b, float cosine, const Vector3* unitB) {
  if (NearZero(a) || NearZero(b)) return true;
  return cosine < shared_measurements::DirectionCosine(a, b, unitB);
}

// Kinds 6, 24 and 25: a and b flattened or with a direction removed first; `cosine` is the
// cosine of the threshold angle.
bool CompareDirection(uint32_t kind, int32_t vectorB, Vector3 a, Vector3 b, float cosine,
                      const TraversalSearchContext& ctx, const Candidate& cand) {
  Instance& character = *ctx.character;
  if (kind == 6) {
    // A path or velocity that is purely vertical has no heading left once flattened, and
    // DirectionWithin would then pass everything. Vector kind 9, taken from her own matrix,
    // replaces it first.
    if (FlatNearZero(b) && std::fabs(b.z) > kNearZeroLane && (vectorB == 14 || vectorB == 17)) {
      b = TraversalSearch::GetReferenceVector(9, cand, ctx, b);
    }
    a = Flat(a);
    b = Flat(b);
  } else if (kind == 24) {
    // With a target, the part along its move direction is removed, leaving the angle around that
    // direction. Without one, a and b are compared as they are.
    if (ctx.target.markup != nullptr) {
      const Vector3 p = GetTraversalHost().MarkupMoveDirection(character, *ctx.target.markup, ctx.target.segment,
                                                               ctx.target.point);
      if (p.IsNormalizable()) {
        // The direction must be of unit length before RemoveAlong, or the wrong amount would be
        // taken out.
        const Vector3 u = FastUnitOr(p, p);
        a = RemoveAlong(a, u);
        b = RemoveAlong(b, u);
      }
    }
  } else if (kind == 25) {
    // The same removal as for kind 24, but along her own matrix axis, so no target is needed.
    const Vector3 p = TraversalSearch::GetReferenceVector(9, cand, ctx, a);
    if (p.IsNormalizable()) {
      const Vector3 u = FastUnitOr(p, p);
      a = RemoveAlong(a, u);
      b = RemoveAlong(b, u);
    }
  }
  return DirectionWithin(a, b, cosine, nullptr);
}

bool ReachTest(const Vector3& a, const Vector3& b, const Candidate& cand, const TraversalSearchContext& ctx) {
  TraversalHost& host = GetTraversalHost();
  Instance& character = *ctx.character;
  const PlayerTraversalData& data = host.ObjectData(character);
  // On a markup that is not attached, the window is the single point b.
  Vector3 windowStart = b, windowEnd = b;
  if (cand.markup != nullptr && cand.markup->attached != 0) {
    const Vector3 u = host.MarkupPointVelocity(*cand.markup, a);
    // The point is spread along the markup's velocity to allow for early and late arrival. At 2
    // per frame, with 3 lead frames and 5 lag frames, the window runs from 6 behind b to 10 ahead
    // of it.
    windowStart = Sub(b, Scale(u, data.leadFrames));
    windowEnd = Add(b, Scale(u, data.lagFrames));
  }
  const Vector3 move = cand.markup != nullptr
                           ? host.MarkupMoveDirection(character, *cand.markup, cand.segment, cand.point)
                           : Vector3{};
  return host.ReachTest(ctx, cand, a, character.rotation.z, windowStart, windowEnd, move);
}

bool SegmentFitTest(const Candidate& cand, const TraversalSearchContext& ctx) {
  // Compares the direction towards the moved candidate with that of the path. Neither kind reads
  // its last argument, so the candidate point passed there has no effect.
  const Vector3 a = TraversalSearch::GetReferenceVector(22, cand, ctx, cand.point);
  const Vector3 b = TraversalSearch::GetReferenceVector(14, cand, ctx, cand.point);
  const Vector3 shift = Scale(cand.markupVelocity, cand.time);
  const Vector3 start = Add(cand.segmentStart, shift), end = Add(cand.segmentEnd, shift);
  TraversalHost& host = GetTraversalHost();
  // The fit must hold with the two directions in both roles; the second call is skipped once the
  // first has failed.
  return host.SegmentFits(ctx, cand, a, b, start, end, cand.point) &&
         host.SegmentFits(ctx, cand, b, a, start, end, cand.point);
}

bool VelocityTowardsCandidate(const Candidate& cand, const TraversalSearchContext& ctx, float threshold) {
  const Vector3 d = Sub(cand.point, Position(*ctx.character));
  const Vector3 v = GetTraversalHost().BodyVelocity(*ctx.character);
  // A body at rest moves towards nothing, so the test fails even for a negative threshold.
  if (v.IsNearZero()) return false;
  // The threshold is a cosine, not an angle: 0 accepts motion up to 90 degrees off the line to the
  // candidate, and 0.5 up to 60.
  return threshold < Dot3(FastUnitOr(d, d), FastUnitOr(v, v));
}

// The segment beside the candidate's: the next one past the middle of the segment, else the
// previous one; -1 when there is none.
int32_t AdjacentSegment(const Markup& markup, float parameter) {
  // The whole part of the parameter is the segment and the rest the place along it: 3.7 asks for
  // the neighbour after segment 3, 3.2 for the one before.
  const int32_t segment = static_cast<int32_t>(parameter);
  const float fraction = parameter - static_cast<float>(segment);
  return GetNextMarkupSegment(markup, segment, fraction >= 0.5f ? 1.0f : -1.0f);
}

bool CornerTest(uint32_t kind, const Candidate& cand) {
  if (cand.markup == nullptr) return false;
  const Markup& markup = *cand.markup;
  const uint8_t type = static_cast<uint8_t>(markup.GetTypeByte());
  // Only these two markup types have corners here; other types fail all three kinds, 28 included.
  if (type != 1 && type != 19) return false;
  const int32_t adjacent = AdjacentSegment(markup, cand.parameter);
  if (adjacent < 0) return false;
  Vector3 candStart, candEnd, adjStart, adjEnd;
  if (!markup.GetSegment(cand.segment, &candStart, &candEnd) || !markup.GetSegment(adjacent, &adjStart, &adjEnd)) {
    return false;
  }
  // Flattening makes this a corner as seen from above, and unit length makes w the sine of the
  // angle between the two directions, so its size is 1 at a right angle and 0 on a straight run.
  const Vector3 d1 = FastUnitOr(Flat(Sub(adjStart, candStart)), Vector3{});
  const Vector3 d2 = FastUnitOr(Flat(Sub(candEnd, adjEnd)), Vector3{});
  float w = d2.y * d1.x - d1.y * d2.x;
  if (cand.segment == adjacent + 1) w = -w;
  if (cand.segment == 0 && (markup.flags & Markup::kClosedLoop) != 0 && adjacent == markup.segmentCount - 1) w = -w;
  // A size above sin 60 means the corner lies within 30 degrees of a right angle; kinds 29 and 30
  // take opposite signs. Kind 28 accepts any corner that got this far.
  if (kind == 29) return w > kSin60;
  if (kind == 30) return w < -kSin60;
  return true;
}

bool StandingReachTest(const Vector3& a, const Vector3& b, const Candidate& cand, const TraversalSearchContext& ctx,
                       float threshold) {
  // The distance is only held against candidates while both she and the markup are nearly still;
  // if either moves faster than one unit per frame, the condition holds.
  if (Length(ctx.velocity) > kOneUnitPerFrame || Length(cand.markupVelocity) > kOneUnitPerFrame) return true;
  const float h = Flat(Sub(a, b)).LengthXY();
  float limit = threshold;
  // A point below gets extra reach equal to the drop: with a threshold of 40, a at 150 and b at
  // 100, the horizontal limit becomes 90.
  if (b.z < a.z) limit += a.z - b.z;
  return h < limit;
}

bool MarkupTiltWithin(const Candidate& cand, float threshold) {
  // Tilt matters only on an attached markup, and a threshold of zero or less means no limit.
  if (cand.markup == nullptr || cand.markup->attached == 0 || threshold <= 0.0f) return true;
  return cand.markup->GetTiltAngle() <= threshold * kDegrees;
}

// Kind 44: the reach grows with her speed towards the candidate.
float ReachThreshold(const Candidate& cand, const TraversalSearchContext& ctx) {
  TraversalHost& host = GetTraversalHost();
  Instance& character = *ctx.character;
  const Vector3 d = FastUnitOr(Sub(cand.point, Position(character)), Vector3{});
  const Vector3 v = host.TotalVelocity(character);
  // The zeros remain in force for an entry that the host does not fill in.
  float base = 0.0f, gain = 0.0f, speed = 0.0f;
  host.EntryFloat(character, 0, kReachBaseEntry, &base);
  host.EntryFloat(character, 0, kReachGainEntry, &gain);
  host.EntryFloat(character, 0, kReachSpeedEntry, &speed);
  // A missing speed would divide by zero; the largest float instead brings the ratio to
  // practically 0 and leaves the base reach.
  if (speed == 0.0f) speed = 3.4028235e38f;
  float ratio = Dot3(d, v) / speed;
  // Moving away adds nothing and going faster than the entry's speed adds no more than the full
  // gain. With base 100, gain 50 and speed 8, approaching at 4 gives 125.
  ratio = ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
  float threshold = base + ratio * gain;
  if (host.CoverCrouch(character)) threshold += host.ObjectData(character).coverCrouchReach;
  return threshold;
}

// A condition's vector: prepared when no candidate changes it; the moved point and the point
// from her origin, the rules' usual candidate vectors, inline.
inline Vector3 ConditionVector(bool fixed, const Vector3& prepared, int32_t kind, const Candidate& cand,
                               const TraversalSearchContext& ctx, const Vector3& q) {
  // A prepared vector has to be returned before the kind is looked at, since that is what saves
  // the host calls for each candidate.
  if (fixed) return prepared;
  if (static_cast<uint32_t>(kind) == reference_vectors::kMovedPoint) return reference_vectors::MovedPoint(cand);
  if (static_cast<uint32_t>(kind) == reference_vectors::kFromOrigin) return reference_vectors::FromOrigin(cand, ctx);
  return TraversalSearch::GetReferenceVector(static_cast<uint32_t>(kind), cand, ctx, q);
}
Vector3 VectorA(const PreparedCondition& p, const Candidate& cand, const TraversalSearchContext& ctx, const Vector3& q) {
  return ConditionVector(p.fixedA, p.a, p.source->vectorA, cand, ctx, q);
}
Vector3 VectorB(const PreparedCondition& p, const Candidate& cand, const TraversalSearchContext& ctx, const Vector3& q) {
  return ConditionVector(p.fixedB, p.b, p.source->vectorB, cand, ctx, q);
}

// The kinds the searches' rules use less often; the common ones are measured inline in
// PreparedConditionHolds.
bool MeasureKind(const PreparedCondition& p, Candidate& cand, const TraversalSearchContext& ctx, const Vector3& q,
                 float threshold, bool& invertOnce) {
  const RuleCondition& c = *p.source;
  const auto host = [] () -> TraversalHost& { return GetTraversalHost(); };
  Instance& character = *ctx.character;
  // The vectors are wrapped in lambdas so that kinds which compare no vectors do not pay for them.
  const auto A = [&] { return VectorA(p, cand, ctx, q); };
  const auto B = [&] { return VectorB(p, cand, ctx, q); };
  const PredictionRequest& request = *ctx.request;
  switch (c.kind) {
    case 2:
      return CompareHeading(A(), B(), threshold, character.rotation.z);
    case 8:
      return host().CandidateAllowed(ctx, cand);
    case 9:
      return CompareHeading(A(), B(), threshold, host().Sticks(character).stickHeading);
    case 10:
      return ReachTest(A(), B(), cand, ctx);
    case 11:
      return MarkupTiltWithin(cand, threshold);
    case 12:
      // Without its own threshold the condition holds outside landing mode. In landing mode it
      // tests for falling faster than 1 and has the answer inverted, so it holds while the
      // vertical speed is at least -1. A start speed of 3 under gravity -0.25 is -2 after 20
      // frames, which fails.
      if ((c.flags & RuleCondition::kOwnThreshold) == 0) {
        if ((request.flags & PredictionRequest::kLandingMode) == 0) return true;
        invertOnce = true;
        threshold = -1.0f;
      }
      return threshold > ctx.trajectory.velocity.z + ctx.trajectory.gravity * cand.time;
    case 17:
      // Discards the stored class before the test. This changes the candidate itself, so
      // conditions later in the rule see the new state and their order matters.
      cand.cls = kUnclassified;
      return TraversalSearch::ClassTest(17, cand, ctx, true);
    case 21:
      return SegmentFitTest(cand, ctx);
    case 22:
      return host().ContactAngleWithin(ctx, cand, threshold);
    case 23:
      return cand.markup != nullptr && cand.markup->attached != 0;
    case 26: {
      float heights[3];
      host().ReachHeights(character, heights);
      // Passing kind 26 selects the upper limit in CompareHeight: b may lie at most heights[2]
      // above a.
      return CompareHeight(26, c.vectorB, cand, A(), B(), heights[2], false);
    }
    case 27:
      return ctx.velocity.LengthSquared() > 1.0f;
    case 28: case 29: case 30:
      return CornerTest(c.kind, cand);
    case 31:
      // Kind 31 fails when the request brings no height limit, while kind 32 falls back to the
      // character's own data. Both are measured as kind 5, a limit on how far b lies below a.
      if (request.heightLimit == nullptr) return false;
      return CompareHeight(5, c.vectorB, cand, A(), B(), request.heightLimit->first, false);
    case 32: {
      const float limit =
          request.heightLimit != nullptr ? request.heightLimit->second : host().ObjectData(character).heightLimit;
      return CompareHeight(5, c.vectorB, cand, A(), B(), limit, false);
    }
    case 33:
      // Clearance is only asked of classes 5 and 6; candidates of other classes pass.
      return (cand.cls != 5 && cand.cls != 6) || threshold < cand.clearance;
    case 38:
      return StandingReachTest(A(), B(), cand, ctx, threshold);
    case 39:
      return VelocityTowardsCandidate(cand, ctx, threshold);
    case 40:
      // With less than one frame left to the candidate, the direction of motion no longer counts.
      return cand.time < 1.0f || VelocityTowardsCandidate(cand, ctx, threshold);
    case 41:
      return cand.markup != nullptr && markup_bits::DynamicBit(*cand.markup, 79, 5);
    case 42:
      return cand.markup != nullptr && cand.markup == host().ActivityMarkup(character);
    case 43:
      return TraversalSearch::TagLanding(cand, ctx);
    case 44:
      return CompareDistance(1, A(), B(), ReachThreshold(cand, ctx));
    case 45:
      return cand.markup != nullptr && markup_bits::IsCoverOrMarkedLedge(*cand.markup);
    case 47:
      return static_cast<float>(host().FramesSinceTimingStamp(character)) < threshold;
    case 48:
      return cand.markup != nullptr && markup_bits::Flag48(*cand.markup);
    case 49:
      return cand.markup != nullptr && markup_bits::Flag48(*cand.markup) && cand.cls != 2;
    case 50:
      return host().InCoverOrForcedCrouch(character);
    case 51: {
      if (cand.markup == nullptr) return false;
      Matrix frame;
      // The probe below works in this ledge frame, so the frame has to be built first.
      host().BuildLedgeFrame(character, &frame, *cand.markup, cand.parameter, cand.point);
      return TraversalSearch::ProbeStandAndHeadroom(frame, cand, ctx);
    }
    default:
      return false;
  }
}

// Only kind 11's default threshold reads the candidate (its markup's traversal data).
bool ThresholdIsFixed(const RuleCondition& c) {
  // Must stay in step with DefaultThreshold: PrepareCondition takes fixed thresholds with an empty
  // candidate, so a new kind whose default reads cand has to be excluded here as well.
  return (c.flags & RuleCondition::kOwnThreshold) != 0 || c.kind != 11;
}

// The threshold a kind takes when the condition does not give its own.
float DefaultThreshold(const RuleCondition& c, const Candidate& cand, const TraversalSearchContext& ctx) {
  if ((c.flags & RuleCondition::kOwnThreshold) != 0) return c.threshold;
  switch (c.kind) {
    case 0: case 1: case 34: case 35: case 36: case 37:
      return ctx.distanceLimit;
    // The tilt limit belongs to the candidate's markup and so has to be looked up per candidate.
    case 11:
      return GetTraversalHost().GetTraversalData(*ctx.character, cand.markup).tiltLimit;
    case 13:
      return ctx.timeLimit;
    case 22:
      return ctx.angleLimit;
    case 39: case 40:
      // Both kinds compare cosines, so this default accepts motion anywhere in the half space
      // towards the candidate.
      return 0.0f;
    default:
      // The remaining kinds use the stored threshold even when the condition is not flagged as
      // having its own.
      return c.threshold;
  }
}

// Every condition holds (all are measured unless `stop`); then the rule's bits are set. The
// conditions before `first` are known to hold.
template <class Measure>
inline __attribute__((always_inline)) bool AllConditionsHold(const TraversalRule& rule, Candidate& cand, bool stop,
                                                              const Measure& holds, uint32_t first = 0) {
  // A rule without conditions does not hold; an empty rule therefore matches nothing rather than
  // everything.
  if ((rule.flags & TraversalRule::kHasConditions) == 0 || rule.conditionCount == 0 || rule.conditions == nullptr) {
    return false;
  }
  bool all = true;
  for (uint32_t i = first; i < rule.conditionCount; ++i) {
    if (holds(i)) continue;
    // Stopping here also keeps later conditions from setting their own tag bits. Without `stop`
    // they are still measured, so they may tag the candidate although the rule fails.
    if (stop) return false;
    all = false;
  }
  if (all) TraversalSearch::SetTagBits(cand.tags, rule.bits, rule.bitCount);
  return all;
}

// Her position plus the offset turned with her.
Vector3 ReferencePoint(const TraversalSearchContext& ctx, const Vector3& offset) {
  Matrix rotation;
  MatrixFromEulerZYX(&rotation, ctx.character->rotation);
  return Add(Position(*ctx.character), TransformVector(offset, rotation));
}

// PreparedConditionHolds, inline in the rules' condition loop: the common kinds are measured
// here, the rest in MeasureKind.
inline __attribute__((always_inline)) bool Holds(const PreparedCondition& p, Candidate& cand,
                                                  const TraversalSearchContext& ctx, const Vector3& q) {
  const RuleCondition& c = *p.source;
  // A disabled condition counts as held, ignores its invert flag and sets no tag bits.
  if ((c.flags & RuleCondition::kEnabled) == 0) return true;
  bool invertOnce = false;
  const float threshold = p.fixedThreshold ? p.threshold : DefaultThreshold(c, cand, ctx);
  bool result;
  switch (c.kind) {
    case 0: case 1: case 34: case 35: case 36: case 37:
      result = CompareDistance(c.kind, VectorA(p, cand, ctx, q), VectorB(p, cand, ctx, q), threshold);
      break;
    case 3:
      result = CompareHeight(3, c.vectorB, cand, VectorA(p, cand, ctx, q), VectorB(p, cand, ctx, q), threshold, true);
      break;
    case 4: case 5:
      result =
          CompareHeight(c.kind, c.vectorB, cand, VectorA(p, cand, ctx, q), VectorB(p, cand, ctx, q), threshold, false);
      break;
    case 7:
      // The direction kinds' threshold never reads the candidate, so its cosine is prepared.
      // Kind 7 compares a and b as they are: a fixed b's unit vector is prepared.
      result = DirectionWithin(VectorA(p, cand, ctx, q), VectorB(p, cand, ctx, q), p.cosine,
                               p.fixedB ? &p.unitB : nullptr);
      break;
    case 6: case 24: case 25:
      result =
          CompareDirection(c.kind, c.vectorB, VectorA(p, cand, ctx, q), VectorB(p, cand, ctx, q), p.cosine, ctx, cand);
      break;
    case 13:
      result = threshold > cand.time;
      break;
    case 14: case 15: case 16: case 18: case 19: case 20:
      result = TraversalSearch::ClassTest(c.kind, cand, ctx, false);
      break;
    case 46:
      result = Length(Sub(cand.segmentEnd, cand.segmentStart)) > threshold;
      break;
    default:
      // An unknown kind measures as false, but the inversion below still applies to it, so with
      // kInvert set it holds.
      result = c.kind <= kMaxConditionKind && MeasureKind(p, cand, ctx, q, threshold, invertOnce);
      break;
  }
  // The inversion that kind 12 asks for takes the place of the condition's own kInvert; the two do
  // not cancel out.
  if (invertOnce) {
    result = !result;
  } else if ((c.flags & RuleCondition::kInvert) != 0) {
    result = !result;
  }
  // Bits follow the result after inversion and do not wait for the rest of the rule.
  if (result && c.bitCount != 0) TraversalSearch::SetTagBits(cand.tags, c.bits, c.bitCount);
  return result;
}

constexpr int32_t kNoRow = -1;

// PreparedRuleHolds, inline in the prepared loop over a list: `row` is the candidate's row of
// the plan's shared measurements, or kNoRow to take them for this candidate alone. The
// conditions before `first` are known to hold.
inline __attribute__((always_inline)) bool PreparedHolds(const PreparedRule& rule, Candidate& cand,
                                                          const TraversalSearchContext& ctx, bool stop, int32_t row,
                                                          uint32_t first = 0) {
  return AllConditionsHold(
      *rule.source, cand, stop,
      [&](uint32_t i) __attribute__((always_inline)) {
        const PreparedCondition& p = rule.conditions[i];
        // Conditions without a shared measurement take the ordinary path and may change the
        // candidate's class or tags.
        if (p.measurement == nullptr) return Holds(p, cand, ctx, rule.referencePoint);
        const float value =
            row != kNoRow ? p.measurement->values[row] : shared_measurements::Measure(*p.measurement, cand, ctx);
        // This test receives only the value, not the candidate, so a condition measured this way
        // sets no tag bits of its own.
        return shared_measurements::Holds(p, value);
      },
      first);
}

}  // namespace rule_conditions

void TraversalSearch::SetTagBits(uint16_t tags[2], const uint32_t* bits, uint32_t count) {
  using namespace rule_conditions;
  // Limits the message to the first bad bit number of the run, because rules are applied to many
  // candidates and the log would fill up.
  static bool reported = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t bit = bits[i];
    if (bit >= kTagBitCount) {
      if (!reported) {
        reported = true;
        Log("traversal rules: tag bit %u is past the two tag words and is left out\n", bit);
      }
      continue;
    }
    // Bit 21 is bit 5 of the second word. The bits are only ever added, so tags from several rules
    // accumulate on one candidate.
    tags[bit / 16] = static_cast<uint16_t>(tags[bit / 16] | (1u << (bit % 16)));
  }
}

Vector3 TraversalSearch::RuleReferencePoint(const TraversalRule& rule, const TraversalSearchContext& ctx) {
  using namespace rule_conditions;
  // An offset in the search context overrides the rule's own reference for all rules; only a
  // near-zero one lets the rule's value through.
  const Vector3 offset =
      NearZero(ctx.offset) ? V(rule.reference[0], rule.reference[1], rule.reference[2]) : ctx.offset;
  return ReferencePoint(ctx, offset);
}

PreparedCondition TraversalSearch::PrepareCondition(const RuleCondition& c, const TraversalSearchContext& ctx,
                                                    const Vector3& q) {
  using namespace rule_conditions;
  PreparedCondition p;
  // Only the address is kept, so the condition must outlive the prepared copy.
  p.source = &c;
  // Stands in for the candidate below. That works because only vectors and thresholds reported as
  // fixed are evaluated with it.
  const Candidate none;
  p.fixedA = ReferenceVectorIsFixed(static_cast<uint32_t>(c.vectorA));
  p.fixedB = ReferenceVectorIsFixed(static_cast<uint32_t>(c.vectorB));
  if (p.fixedA) p.a = GetReferenceVector(static_cast<uint32_t>(c.vectorA), none, ctx, q);
  if (p.fixedB) {
    p.b = GetReferenceVector(static_cast<uint32_t>(c.vectorB), none, ctx, q);
    // A b too short to normalise is kept as it is; DirectionWithin answers true for it before the
    // unit vector is used.
    p.unitB = FastUnitOr(p.b, p.b);
  }
  p.fixedThreshold = ThresholdIsFixed(c);
  if (p.fixedThreshold) {
    p.threshold = DefaultThreshold(c, none, ctx);
    // Lets the direction kinds 6, 7, 24 and 25 compare cosines without a trigonometric call per
    // candidate. Their threshold is fixed, so the value is always filled in for them.
    p.cosine = Cos(p.threshold * kDegrees);
  }
  return p;
}

bool TraversalSearch::PreparedConditionHolds(const PreparedCondition& p, Candidate& cand,
                                             const TraversalSearchContext& ctx, const Vector3& q) {
  return rule_conditions::Holds(p, cand, ctx, q);
}

bool TraversalSearch::ConditionHolds(const RuleCondition& c, Candidate& cand, const TraversalSearchContext& ctx,
                                     const Vector3& offset) {
  using namespace rule_conditions;
  if ((c.flags & RuleCondition::kEnabled) == 0) return true;
  // The reference point (her position plus the offset turned with her) serves only the
  // vector kinds that read it; the rest skip the rotation.
  const Vector3 q = UsesReferencePoint(c.vectorA) || UsesReferencePoint(c.vectorB) ? ReferencePoint(ctx, offset)
                                                                                  : Position(*ctx.character);
  // Prepares the condition anew on each call, which suits single checks; a search over many
  // candidates should go through a plan.
  return PreparedConditionHolds(PrepareCondition(c, ctx, q), cand, ctx, q);
}

bool TraversalSearch::RuleHolds(const TraversalRule& rule, Candidate& cand, const TraversalSearchContext& ctx,
                                bool stop) {
  using namespace rule_conditions;
  // Chosen once for the rule and turned into a world point inside ConditionHolds, and only there
  // if one of the condition's vectors needs it.
  const Vector3 offset =
      NearZero(ctx.offset) ? V(rule.reference[0], rule.reference[1], rule.reference[2]) : ctx.offset;
  return AllConditionsHold(rule, cand, stop,
                           [&](uint32_t i) { return ConditionHolds(rule.conditions[i], cand, ctx, offset); });
}

bool TraversalSearch::PreparedRuleHolds(const PreparedRule& rule, Candidate& cand, const TraversalSearchContext& ctx,
                                        bool stop) {
  // Without a row each shared measurement is taken for this candidate, so no Fill has to come
  // first.
  return rule_conditions::PreparedHolds(rule, cand, ctx, stop, rule_conditions::kNoRow);
}

void TraversalSearch::ApplyPreparedRuleSet(const RulePlan& plan, const TraversalSearchContext& ctx,
                                           SearchList<Candidate>& candidates, SearchList<Candidate>& passing) {
  using namespace rule_conditions;
  // PrepareRuleSet stores the set as its last step, so this pointer marks a plan that was
  // completed.
  if (plan.set == nullptr) return;
  TraversalHost& host = GetTraversalHost();
  for (uint32_t first = 0; first < candidates.Count(); first += RulePlan::kRows) {
    // The last batch takes what is left: with 8 rows, 20 candidates go through as 8, 8 and 4.
    const uint32_t rows = candidates.Count() - first < RulePlan::kRows ? candidates.Count() - first : RulePlan::kRows;
    // Both fills must run before the rules of each batch, in this order: the first writes the
    // measured values for these rows, the second works out from the plan which leading conditions
    // they pass. The tables are reused, so rows of the previous batch are overwritten.
    shared_measurements::Fill(plan, ctx, candidates, first, rows);
    shared_measurements::FillPrefixPasses(plan, rows);
    for (uint32_t r = 0; r < rows; ++r) {
      Candidate& cand = candidates[first + r];
      rule_set_order::Apply(*plan.set, ctx, host, cand, &passing, true, [&](uint32_t i) {
        const PreparedRule& rule = plan.rules[i];
        // One table entry per rule and row decides most failures without touching the candidate. A
        // rule that passes goes on at its first condition outside the prefix instead of repeating
        // it.
        if (plan.prefixPasses[i * RulePlan::kRows + r] == 0) return false;
        return PreparedHolds(rule, cand, ctx, true, static_cast<int32_t>(r), rule.sharedPrefix);
      });
    }
  }
}

bool TraversalSearch::PrepareRuleSet(const RuleSet& set, const TraversalSearchContext& ctx, RulePlan& plan) {
  using namespace rule_conditions;
  plan.Clear();
  if (set.ruleCount > plan.rules.Capacity()) return false;
  // Counts everything before anything is stored, so a set that does not fit is refused as a whole.
  // The caller must check the result, because false leaves no usable plan.
  uint32_t conditions = 0;
  for (uint32_t i = 0; i < set.ruleCount; ++i) {
    if (set.rules[i].conditions != nullptr) conditions += set.rules[i].conditionCount;
    if (conditions > plan.conditions.Capacity()) return false;
  }
  for (uint32_t i = 0; i < set.ruleCount; ++i) {
    const TraversalRule& rule = set.rules[i];
    PreparedRule prepared;
    prepared.source = &rule;
    prepared.referencePoint = RuleReferencePoint(rule, ctx);
    if (rule.conditions != nullptr && rule.conditionCount != 0) {
      // Points at the slot where this rule's first condition is about to be pushed, so its
      // conditions lie side by side. The capacity check above ensures that there is room for them.
      prepared.conditions = &plan.conditions[plan.conditions.Count()];
      bool prefix = true;
      for (uint32_t k = 0; k < rule.conditionCount; ++k) {
        PreparedCondition condition = PrepareCondition(rule.conditions[k], ctx, prepared.referencePoint);
        shared_measurements::Assign(rule.conditions[k], condition, plan);
        // Only the unbroken run of shared conditions at the start counts. With shared, shared,
        // unshared, shared the prefix is 2, and the fourth is still read from the table when the
        // loop reaches it.
        prefix = prefix && condition.measurement != nullptr;
        if (prefix) ++prepared.sharedPrefix;
        plan.conditions.Push(condition);
      }
    }
    // Rules are pushed in the order of the set, so index i means the same rule in both, as
    // ApplyPreparedRuleSet assumes.
    plan.rules.Push(prepared);
  }
  plan.set = &set;
  return true;
}

}  // namespace zyn
