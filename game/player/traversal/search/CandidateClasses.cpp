// The landing classes of candidates: the clearance over the markup, the markup's
// classification rules with their ground ray and probe groups, the attach-frame probes, and
// the landing tags of condition kind 43.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/markup/MarkupBits.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace candidate_classes {

using namespace search_math;

// The ground ray accepts all the bits of the probe mask plus 0x100000, so a surface carrying only
// that bit can count as ground without blocking a probe.
constexpr uint32_t kGroundRayMask = 0x3418C7;
constexpr uint32_t kProbeMask = 0x2418C7;
// Added at both ends of the ground ray, so that ground lying exactly on a rule's limit is still
// inside the ray.
constexpr float kGroundRayMargin = 10.0f;
constexpr float kAlongMarkup = 30.0f;
// Compared with the dot product of the flat path direction and the segment's normal: a path more
// than 75 degrees off the normal runs too nearly along the markup to be crossed with its plane.
constexpr float kCos75 = 0.25881904f;
// A squared speed: paths slower than about 3.16 units flat count as standing still.
constexpr float kStillSquared = 10.0f;
// Ground height minus markup height, hence negative: the ground has to lie at least 199 units
// below the point.
constexpr float kDeepDrop = -199.0f;
constexpr int32_t kProbeGroups = 5;
// Both results differ from 0, because a zeroed memo slot means that the group has not been probed
// yet.
constexpr int32_t kMemoTrue = 1, kMemoFalse = 2;

// Tag bits of the landing tags.
constexpr uint32_t kTagLanded = 2, kTagLow = 11, kTagLedge = 12, kTagDrop = 13;

Vector3 Position(const Instance& character) {
  return V(character.position.x, character.position.y, character.position.z);
}

// The tags are 16-bit words, so the bit number picks both word and bit: tag 12 is 0x1000 of word
// 0, tag 18 would be bit 2 of word 1.
bool HasTag(const Candidate& cand, uint32_t bit) { return (cand.tags[bit / 16] & (1u << (bit % 16))) != 0; }
void SetTag(Candidate& cand, uint32_t bit) {
  cand.tags[bit / 16] = static_cast<uint16_t>(cand.tags[bit / 16] | (1u << (bit % 16)));
}

// Keeps its defaults when no rule needs the ray, and then reads as no ground at all.
struct GroundRay {
  bool hit = false;
  float z = 0.0f;
};

// The ground under the candidate, 30 units on along the markup.
GroundRay CastGroundRay(const TraversalSearchContext& ctx, Candidate& cand, float lo, float hi) {
  TraversalHost& host = GetTraversalHost();
  Instance& character = *ctx.character;
  const Vector3 along =
      FastUnitOr(host.MarkupMoveDirection(character, *cand.markup, cand.segment, cand.point), Vector3{});
  const Vector3 p = Add(cand.point, Scale(along, kAlongMarkup));
  // The limits are relative to the markup point. With the point at 100, lo -200 and hi -50, the
  // ray runs from 60 down to -110.
  const Vector3 from = V(p.x, p.y, p.z + hi + kGroundRayMargin);
  const Vector3 to = V(p.x, p.y, p.z + lo - kGroundRayMargin);
  TraversalHit hit;
  GroundRay ray;
  ray.hit = host.CastRay(kGroundRayMask, from, to, &character, &hit);
  // Over water the surface level counts, not the hit position. A miss takes the ray's lower end,
  // so the depth stored below becomes 10 more than the lowest limit asked for: 210 in the example
  // above, where lo is -200.
  ray.z = ray.hit ? (hit.water ? hit.waterLevel : hit.position.z) : to.z;
  cand.groundDepth = cand.point.z - ray.z;
  return ray;
}

// Inline in Classify's loop: most rules test only the clearance.
inline __attribute__((always_inline)) bool ClassRuleHolds(const ClassificationRule& rule, const Candidate& cand, const GroundRay& ground,
                    const TraversalSearchContext& ctx) {
  Instance& character = *ctx.character;
  const auto settled = [&] { return GetTraversalHost().GravityContactSettled(character); };
  // The range is half open, so of two adjoining rules, 0 to 50 and 50 to 100, only the second
  // takes a value of 50.
  const auto within = [&](float v) { return rule.lower <= v && v < rule.upper; };
  const Vector3& v = cand.trajectory.velocity;
  switch (rule.subTest) {
    case 0:
      return within(cand.clearance);
    case 1:
      return within(cand.clearance) && settled();
    case 2: case 3: case 4: {
      // Sub-tests 2 to 4 measure the ground against the markup point, negative when it lies below.
      // 2 needs nothing more, 4 also wants settled contact, and 3 goes on to the reach and heading
      // tests.
      if (!ground.hit || !within(ground.z - cand.point.z)) return false;
      if (rule.subTest == 2) return true;
      if (rule.subTest == 4) return settled();
      // The height of the reaching point when the path arrives; the markup may be less than 20
      // units above it.
      const float reachZ = cand.trajectory.At(cand.time).z + cand.reachOffset.z;
      if (cand.point.z - reachZ >= 20.0f) return false;
      const Vector3 move = FastUnitOr(
          Flat(GetTraversalHost().MarkupMoveDirection(character, *cand.markup, cand.segment, cand.point)), Vector3{});
      Vector3 heading = Flat(v);
      // A path without usable flat velocity has no heading of its own, so the context's heading
      // stands in for it.
      if (!heading.IsNormalizable() || FlatNearZero(heading)) heading = DirectionFromHeading(ctx.heading);
      // The slightly negative limit admits angles up to about 95 degrees between the markup's move
      // direction and the heading.
      return Dot3(move, FastUnitOr(heading, Vector3{})) > -0.1f;
    }
    case 5: case 6: case 7: {
      // Sub-tests 5 to 7 are for nearly vertical paths, with a flat speed under 3. 7 then needs
      // only a vertical speed under 3, 6 needs one above 3 as well as the deep drop, and 5 only
      // the deep drop.
      if (!FlatNearZero(v) && !(v.LengthSquaredXY() < 9.0f)) return false;
      if (rule.subTest == 7) return v.z < 3.0f;
      if (rule.subTest == 6 && !(v.z > 3.0f)) return false;
      // This reads the shared ray but does not cause it to be cast: only a rule of sub-test 2 to 4
      // in the same set does, and without a hit 5 and 6 fail.
      return ground.hit && ground.z - cand.point.z <= kDeepDrop;
    }
    default:
      return true;
  }
}

inline __attribute__((always_inline)) bool ProbeGroupHolds(const ClassificationRule& rule, const Candidate& cand, int32_t memo[kProbeGroups],
                     const TraversalSearchContext& ctx) {
  const int32_t group = rule.probeGroup;
  // A group outside 0 to 4 asks for no probe, so the rule rests on its sub-test alone.
  if (group < 0 || group >= kProbeGroups) return true;
  // Rules often share a group; the memo lets each group cast its rays at most once per
  // classification.
  if (memo[group] != 0) return memo[group] == kMemoTrue;
  bool result;
  if (group == 4) {
    result = markup_bits::Group4Flag(*cand.markup);
  } else {
    TraversalHost& host = GetTraversalHost();
    Matrix frame;
    host.BuildLedgeFrame(*ctx.character, &frame, *cand.markup, cand.parameter, cand.point);
    switch (group) {
      case 0: result = TraversalSearch::ProbeStandAndHeadroom(frame, cand, ctx); break;
      case 1: result = host.ClassifyLedgeFrame(*ctx.character, frame, *cand.markup, cand.parameter) == 1; break;
      case 2: result = TraversalSearch::ProbeStand(frame, cand, ctx); break;
      default: result = TraversalSearch::ProbeAhead(frame, cand, ctx); break;
    }
  }
  memo[group] = result ? kMemoTrue : kMemoFalse;
  return result;
}

float ProbeDepth(const Candidate& cand, const PlayerTraversalData& data) {
  const float p = data.probeDepth;
  // The smaller depth keeps the probe from starting below the ground: ground at 40 with a probe
  // depth of 60 gives 40.
  return cand.groundDepth < p ? cand.groundDepth : p;
}

// ClassifyCandidate with the markup's traversal data already in hand.
int32_t Classify(const TraversalSearchContext& ctx, const TraversalData& data, bool allowClass12, Candidate& cand) {
  if ((ctx.request->flags & PredictionRequest::kClassify) == 0 || data.classification == 0 || cand.markup == nullptr) {
    return 0;
  }
  const ClassificationRule* rules = data.rules;
  // A missing rule table or a count below 1 skips both loops, which leaves class 0.
  const int32_t count = rules != nullptr && data.ruleCount > 0 ? data.ruleCount : 0;
  bool anyGround = false;
  float lo = 0.0f, hi = 0.0f;
  // One ray serves all ground rules, so it has to span the union of their limits: -100 to -50 and
  // -300 to -200 give lo -300 and hi -50.
  for (int32_t i = 0; i < count; ++i) {
    if (rules[i].subTest < 2 || rules[i].subTest > 4) continue;
    lo = anyGround ? (rules[i].lower < lo ? rules[i].lower : lo) : rules[i].lower;
    hi = anyGround ? (rules[i].upper > hi ? rules[i].upper : hi) : rules[i].upper;
    anyGround = true;
  }
  GroundRay ground;
  // The cast also writes the candidate's groundDepth, which the probes and TagLanding read;
  // without a ground rule the earlier value stays.
  if (anyGround) ground = CastGroundRay(ctx, cand, lo, hi);
  int32_t memo[kProbeGroups] = {};
  // The first rule that holds decides, so the order of the table is its priority.
  for (int32_t i = 0; i < count; ++i) {
    const ClassificationRule& rule = rules[i];
    if (!allowClass12 && rule.cls == 12) continue;
    // The sub-test comes first because the probe groups may cast several rays.
    if (!ClassRuleHolds(rule, cand, ground, ctx) || !ProbeGroupHolds(rule, cand, memo, ctx)) continue;
    if (rule.cls == 2 && !markup_bits::Class2Allowed(*cand.markup)) continue;
    // A rule that holds but carries kUnclassified does not end the search; later rules still get
    // their turn.
    if (rule.cls != kUnclassified) return rule.cls;
  }
  return 0;
}

}  // namespace candidate_classes

bool TraversalSearch::ProbeClear(Instance& character, const Matrix& frame, const Vector3& localStart,
                                 const Vector3& localEnd) {
  using namespace candidate_classes;
  TraversalHit hit;
  return !GetTraversalHost().CastRay(kProbeMask, TransformPoint(localStart, frame), TransformPoint(localEnd, frame),
                                     &character, &hit);
}

bool TraversalSearch::ProbeAhead(const Matrix& frame, const Candidate& cand, const TraversalSearchContext& ctx) {
  using namespace candidate_classes;
  const PlayerTraversalData& data = GetTraversalHost().ObjectData(*ctx.character);
  const float f = data.probeForward, dg = ProbeDepth(cand, data);
  return ProbeClear(*ctx.character, frame, V(0.0f, f, -dg), V(0.0f, f, 10.0f));
}

bool TraversalSearch::ProbeStand(const Matrix& frame, const Candidate& cand, const TraversalSearchContext& ctx) {
  using namespace candidate_classes;
  const PlayerTraversalData& data = GetTraversalHost().ObjectData(*ctx.character);
  const float f = data.probeForward, s = data.probeSide, p = data.probeDepth, dg = ProbeDepth(cand, data);
  Instance& character = *ctx.character;
  // The rays run up in front of the markup, back over it at probe depth height, and then along
  // that same line in reverse, so an obstacle met from only one direction still fails the probe.
  return ProbeClear(character, frame, V(0.0f, f, -dg), V(0.0f, f, p)) &&
         ProbeClear(character, frame, V(0.0f, f, p), V(0.0f, -s, p)) &&
         ProbeClear(character, frame, V(0.0f, -s, p), V(0.0f, f, p));
}

bool TraversalSearch::ProbeStandAndHeadroom(const Matrix& frame, const Candidate& cand,
                                            const TraversalSearchContext& ctx) {
  using namespace candidate_classes;
  if (!ProbeStand(frame, cand, ctx)) return false;
  const PlayerTraversalData& data = GetTraversalHost().ObjectData(*ctx.character);
  const float half = data.probeSide * 0.5f;
  // The ray starts 10 units up, so its length is exactly the character's height.
  return ProbeClear(*ctx.character, frame, V(0.0f, -half, 10.0f), V(0.0f, -half, data.characterHeight + 10.0f));
}

float TraversalSearch::ClearanceAtMarkup(const SearchTrajectory& trajectory,
                                         const Vector3& segmentStart, const Vector3& segmentEnd, const Vector3& point,
                                         float time, const Vector3& probePoint) {
  using namespace candidate_classes;
  const Vector3& v = trajectory.velocity;
  // A path (nearly) still in the plane meets the markup at the probe's height.
  if (FlatNearZero(v) || v.LengthSquaredXY() < kStillSquared) return probePoint.z - point.z;
  // The same flight is restarted from the probe point, which gives the height of that point, not
  // of the path's own start, at the markup.
  SearchTrajectory path = trajectory;
  path.start = probePoint;
  const Vector3 segment = Flat(Sub(segmentEnd, segmentStart));
  // A segment of no length has no plane to cross, so the height at the given time is used instead.
  bool acrossPlane = !Sub(segmentEnd, segmentStart).IsNearZero();
  if (acrossPlane) {
    const Vector3 direction = FastUnitOr(Flat(v), Vector3{});
    const Vector3 normal = FastUnitOr(V(-segment.y, segment.x, 0.0f), Vector3{});
    acrossPlane = std::fabs(Dot3(direction, normal)) >= kCos75;
  }
  float h;
  if (!acrossPlane) {
    h = path.At(time).z;
  } else if (!GetTraversalHost().CrossPlane(path, segmentStart, segmentEnd, &h)) {
    h = probePoint.z;
  }
  // Positive when the probe passes above the markup: 140 over a point at 100 gives 40.
  return h - point.z;
}

int32_t TraversalSearch::ClassifyCandidate(const TraversalSearchContext& ctx, bool allowClass12, Candidate& cand) {
  using namespace candidate_classes;
  return Classify(ctx, GetTraversalHost().GetTraversalData(*ctx.character, cand.markup), allowClass12, cand);
}

void TraversalSearch::ClassifyForClassTest(Candidate& cand, const TraversalSearchContext& ctx, bool allowClass12) {
  using namespace candidate_classes;
  // Class and clearance are cleared here so that nothing from an earlier evaluation survives.
  if ((ctx.request->flags & PredictionRequest::kClassify) == 0) {
    cand.cls = 0;
    cand.clearance = 0.0f;
    return;
  }
  Instance& character = *ctx.character;
  const TraversalData& data = GetTraversalHost().GetTraversalData(character, cand.markup);
  const Vector3 offset = V(data.probeOffset[0], data.probeOffset[1], data.probeOffset[2]);
  Vector3 probe = Position(character);
  if (!offset.IsZero()) {
    Matrix rotation;
    MatrixFromEulerZYX(&rotation, character.rotation);
    probe = Add(probe, TransformVector(offset, rotation));
  }
  // Segment and point are shifted alike, so the clearance is taken where the markup will be at
  // contact. It has to be set before Classify, whose rules read it.
  cand.clearance = ClearanceAtMarkup(cand.trajectory, Add(cand.segmentStart, cand.markupShift),
                                     Add(cand.segmentEnd, cand.markupShift), Add(cand.point, cand.markupShift),
                                     cand.time, probe);
  cand.cls = Classify(ctx, data, allowClass12, cand);
}

bool TraversalSearch::TagLanding(Candidate& cand, const TraversalSearchContext& ctx) {
  using namespace candidate_classes;
  TraversalHost& host = GetTraversalHost();
  Instance& character = *ctx.character;
  const PlayerTraversalData& data = host.ObjectData(character);
  // The vertical speed at contact selects the limits: the first pair when falling or level, the
  // second when rising.
  const float vz = cand.trajectory.velocity.z + cand.trajectory.gravity * cand.time;
  const float lo = vz <= 0.0f ? data.landingLimits[0] : data.landingLimits[2];
  const float hi = vz <= 0.0f ? data.landingLimits[1] : data.landingLimits[3];
  float margin = 0.0f;
  if (cand.markup != nullptr && cand.markup == ctx.link.markup) {
    margin = data.sameMarkupMargin;
    // Dividing by time widens the margin for short flights: 6 becomes 12 at a time of 0.5.
    if (data.marginDividesByTime != 0) margin /= cand.time;
  }
  Matrix frame;
  frame.SetIdentity();
  if (cand.markup != nullptr) host.BuildLedgeFrame(character, &frame, *cand.markup, cand.parameter, cand.point);
  const float c = cand.clearance, g = cand.groundDepth;
  const bool landingMode = (ctx.request->flags & PredictionRequest::kLandingMode) != 0;
  // In landing mode class 2 skips the clearance tags and is decided by ground depth alone.
  if (!(landingMode && cand.cls == 2)) {
    if (HasTag(cand, kTagLanded)) {
      if (cand.cls == 2) cand.cls = 0;
      SetTag(cand, kTagDrop);
      return true;
    }
    if (lo - margin <= c && cand.cls != 0) {
      // With lo 20, hi 80 and margin 5, class 2 gets the ledge tag from 25 to below 75 and the low
      // tag from 85. Other clearances from 15 up, and other nonzero classes, take the default tag,
      // which replaces the whole first word.
      if (lo + margin <= c && c < hi - margin && cand.cls == 2) {
        SetTag(cand, kTagLedge);
      } else if (hi + margin <= c && cand.cls == 2) {
        SetTag(cand, kTagLow);
      } else {
        cand.tags[0] = ctx.defaultTag;
      }
      return true;
    }
  }
  // Past the first limit the drop needs no probe and keeps its class. Between the limits it must
  // have room to stand to become class 7; otherwise it is class 3.
  if (g > data.dropLimits[0]) {
    SetTag(cand, kTagDrop);
  } else if (g > data.dropLimits[1] && ProbeStandAndHeadroom(frame, cand, ctx)) {
    SetTag(cand, kTagDrop);
    cand.cls = 7;
  } else {
    cand.cls = 3;
  }
  return true;
}

}  // namespace zyn
