// Contacts: where and when the character meets a candidate's markup, with which heading, and
// what a contact scores under the request's terms.

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/traversal/search/SearchMath.h"
#include "game/player/traversal/TraversalHost.h"
#include "game/player/traversal/search/TraversalSearch.h"

namespace zyn {

namespace contact_evaluation {

using namespace search_math;

constexpr float kToDegrees = 57.295776f;
// Either flag is enough, and it is tested before the type byte, so a flagged markup is treated as
// a ledge whatever its type.
constexpr uint32_t kLedgeKinds = 0x40004000u;
// Just under 1, so that with an end margin of 0 only the very end of a segment bends the heading.
constexpr float kEndFraction = 0.999999f;
// Controller 3's entries read by the cover-side term.
constexpr int32_t kCoverSideEntry = 439, kCoverSideOnEntry = 441;

enum : uint8_t {
  kTypeLedgeGrab = 1, kTypePole = 4, kTypeHorizontalPole = 6, kTypeZipline = 7, kTypeLadder = 9,
  kTypeCrouchCover = 12, kTypeStandingCover = 13, kTypePerch = 14, kTypeBalanceBeam = 15,
  kTypeConstrainedGround = 18,
};

// A bit number, not a mask; it is shifted before the test against the first tag word.
constexpr uint32_t kZiplineKeepsHeadingTag = 10;

Vector3 Position(const Instance& character) {
  return V(character.position.x, character.position.y, character.position.z);
}

uint8_t TypeOf(const Markup& markup) { return static_cast<uint8_t>(markup.GetTypeByte()); }

float Heading(const Vector3& v) { return HeadingOf(v); }

// The move direction along a ledge, bent towards the neighbouring segment near either end.
float LedgeHeading(Instance& character, const Markup& markup, const Candidate& cand, Vector3 q) {
  TraversalHost& host = GetTraversalHost();
  const TraversalData& data = host.GetTraversalData(character, &markup);
  Vector3 a, b;
  markup.GetSegment(cand.segment, &a, &b);
  const float length = Sub(b, a).Length();
  // The whole part of the parameter is the segment and the fraction the place along it: 2.25 lies
  // a quarter into segment 2.
  const float o = cand.parameter - std::floor(cand.parameter);
  const bool closed = (markup.flags & Markup::kClosedLoop) != 0;
  const int32_t last = markup.segmentCount - 1;
  if (length > 0.0f) {
    // The margins are lengths and become fractions here: 20 on a segment of 200 gives 0.1 at the
    // start and about 0.9 at the end.
    const float m = static_cast<float>(data.startMargin) / length;
    const float e = kEndFraction - static_cast<float>(data.endMargin) / length;
    int32_t beside = -1;
    if (o > e) beside = cand.segment < last ? cand.segment + 1 : (closed ? 0 : -1);
    // On a short segment both tests can hold; the start is tested last and wins. An open markup
    // has no neighbour beyond its first and last segments, so -1 leaves the direction unbent.
    if (o < m) beside = cand.segment > 0 ? cand.segment - 1 : (closed ? last : -1);
    if (beside >= 0) q = Add(q, host.MarkupMoveDirection(character, markup, beside, cand.point));
  }
  // She faces against the summed direction. If the two directions cancel out, the fallback still
  // gives a defined heading.
  return Heading(FastUnitOr(Scale(q, -1.0f), V(0.0f, -1.0f, 0.0f)));
}

float AngleOf(const Vector3& d, const Vector3& r) {
  // A zero vector has no direction, so the angle counts as 0 rather than as an undefined value.
  if (d.IsNearZero() || r.IsNearZero()) return 0.0f;
  return AngleBetweenVectors(d, r);
}

float TermContribution(const ScoringTerm& term, const Contact& contact, const TraversalSearchContext& ctx,
                       const Vector3& r, float divisor) {
  TraversalHost& host = GetTraversalHost();
  Instance& character = *ctx.character;
  const Vector3 d = Sub(contact.point, ctx.origin);
  const SearchTrajectory& path = contact.path;
  const float p = term.parameter, w = term.weight;
  // Only kinds 3 and 5 need the attach point, so it is computed on demand. A contact right at the
  // origin gives no direction, and +y is used instead.
  const auto attach = [&] {
    const Vector3 dir = d.IsNearZero() ? V(0.0f, 1.0f, 0.0f) : d;
    return host.ComputeAttachPoint(character, contact.parameter, contact.point, *contact.markup, dir, contact.cls);
  };
  switch (term.kind) {
    case 0:
      // The distance from the wanted time: time 1.5, parameter 1, divisor 2 and weight 4 give 1.
      return std::fabs(contact.time - p) / divisor * w;
    case 1:
      return WrapAngleTwoPi(AngleOf(d, r) - p) / kTwoPi * w;
    case 2:
      // Flattened, and divided by half of what kind 1 uses: a right angle with parameter 0 scores
      // w/4 there but w/2 here.
      return WrapAngleTwoPi(AngleOf(Flat(d), Flat(r)) - p) / kPi * w;
    case 3: {
      const float displacement = Sub(path.start, path.At(path.duration)).LengthSquared();
      // Written as a negated comparison so that NaN is caught along with 0, before the division
      // below.
      if (!(displacement > 0.0f)) return 0.0f;
      SearchTrajectory fromHere = path;
      fromHere.start = Position(character);
      const float reach = Sub(attach(), fromHere.At(contact.time)).LengthSquared();
      // Both distances are squared, so the parameter is a plain distance: 50 reached, 30 wanted
      // and a path 100 long give (2500 - 900) / 10000, or 0.16 times the weight.
      return std::fabs(reach - p * p) / displacement * w;
    }
    case 4: {
      // The time of the apex: 400 up under gravity -1000 gives 0.4. Without gravity there is no
      // apex, so a rising path is put past its end and any other before its start; the next line
      // turns these into the path's end points.
      const float ta = path.gravity != 0.0f ? -path.velocity.z / path.gravity : (path.velocity.z > 0.0f ? path.duration + 1.0f : -1.0f);
      const Vector3 apex = ta < 0.0f ? path.start : (ta > path.duration ? path.At(path.duration) : path.At(ta));
      float h = std::fabs(apex.z - path.start.z);
      // At least 1, so a path that hardly rises cannot blow up the quotient.
      if (h < 1.0f) h = 1.0f;
      return std::fabs((contact.point.z - path.start.z) - p) / h * w;
    }
    case 5: {
      const Vector3 position = Position(character);
      const float displacement = Sub(Scale(position, 2.0f), path.At(path.duration)).LengthSquared();
      if (!(displacement > 0.0f)) return 0.0f;
      return std::fabs(Sub(attach(), position).LengthSquared() - p * p) / displacement * w;
    }
    case 6:
      return TypeOf(*contact.markup) == kTypeBalanceBeam ? w : 0.0f;
    case 7: {
      // For this kind the parameter is the score of a cover that does not match, not a value to
      // compare with.
      if (TypeOf(*contact.markup) != kTypeStandingCover) return 0.0f;
      bool side = false, on = false;
      host.EntryBool(character, 3, kCoverSideEntry, &side);
      host.EntryBool(character, 3, kCoverSideOnEntry, &on);
      const bool matches = side ? contact.parameter < 1.0f : contact.parameter >= 1.0f;
      return on && matches ? w : p;
    }
    case 8: {
      const uint8_t type = TypeOf(*contact.markup);
      if (type != kTypeLedgeGrab && type != kTypeCrouchCover && type != kTypeStandingCover) return 0.0f;
      const Vector3 facing = TraversalSearch::GetReferenceVector(9, Candidate{}, ctx, Vector3{});
      // Signed, unlike the distance kinds: with a positive weight, a dot product below the
      // parameter lowers the score.
      return (Dot3(host.FrameZAt(*contact.markup, contact.parameter), facing) - p) * w;
    }
    case 9:
      // The speed at contact with gravity's share added: 300 flat and 400 down make 500. This too
      // can come out negative.
      return (Add(path.velocity, V(0.0f, 0.0f, path.gravity * contact.time)).Length() - p) * w;
    case 10: {
      // A term loaded with no scale adds nothing, as kinds 3 and 5 do without a displacement:
      // an infinite or NaN score would keep every contact from being chosen.
      const float scaleSquared = term.scale * term.scale;
      if (!(scaleSquared > 0.0f)) return 0.0f;
      const float flat = Flat(Sub(path.start, contact.point)).LengthSquaredXY();
      return std::fabs(flat - p * p) / scaleSquared * w;
    }
    default:
      return 0.0f;
  }
}

}  // namespace contact_evaluation

// Returns x, the heading passed in, wherever the markup imposes none: without a markup, on beams,
// perches and horizontal poles, on constrained ground and on nearly level poles.
float TraversalSearch::ContactMarkupHeading(Instance& character, float x, const Candidate& cand) {
  using namespace contact_evaluation;
  if (cand.markup == nullptr) return x;
  TraversalHost& host = GetTraversalHost();
  const Markup& markup = *cand.markup;
  const Vector3 q = host.MarkupMoveDirection(character, markup, cand.segment, cand.point);
  if ((markup.flags & kLedgeKinds) != 0) return LedgeHeading(character, markup, cand, q);
  switch (TypeOf(markup)) {
    case kTypeLadder:
      return Heading(Scale(markup.GetNormal(cand.segment), -1.0f));
    case kTypeBalanceBeam: case kTypePerch: case kTypeHorizontalPole: case kTypeConstrainedGround:
      return x;
    case kTypePole:
      return host.IsNearLevel(markup) ? x : Heading(Scale(q, -1.0f));
    case kTypeZipline: {
      // Taken in degrees, because the limit it is compared with below is in degrees; the absolute
      // value treats both slopes alike.
      const float pitch = std::fabs(WrapAnglePi(PitchOf(Sub(cand.segmentEnd, cand.segmentStart)))) * kToDegrees;
      const bool keeps = (cand.tags[0] & (1u << kZiplineKeepsHeadingTag)) != 0;
      if (pitch >= host.GetTraversalData(character, &markup).ziplinePitchLimit || keeps) return x;
      // Picks the end of the line that agrees with the velocity, so she faces the way she travels;
      // a velocity square to the line takes the reversed direction.
      return Dot3(cand.trajectory.velocity, q) > 0.0f ? Heading(q) : Heading(Scale(q, -1.0f));
    }
    default:
      return Heading(Scale(q, -1.0f));
  }
}

float TraversalSearch::ContactHeading(Instance& character, const Candidate& cand, const Vector3& s, const Vector3& v,
                                      float x, bool markupOnly) {
  using namespace contact_evaluation;
  const Vector3 a = Sub(Add(cand.point, cand.markupShift), s);
  // Both the way to the markup and the velocity must be flat enough, with the flat part at least a
  // third of the vertical. A way of 20 across and 40 up passes, 10 across and 40 up does not and
  // takes the markup's heading.
  if (!markupOnly && a.LengthXY() >= std::fabs(a.z) / 3.0f && v.LengthXY() >= std::fabs(v.z) / 3.0f) {
    return Heading(V(a.x, a.y, 0.0f));
  }
  return ContactMarkupHeading(character, x, cand);
}

float TraversalSearch::CandidateContactHeading(const TraversalSearchContext& ctx, const Candidate& cand) {
  using namespace contact_evaluation;
  // The origin is carried along at the markup's velocity for the reach time, matching the shift
  // that ContactHeading adds to the markup point.
  const Vector3 s = Add(ctx.origin, Scale(cand.markupVelocity, cand.reachTime));
  // A context without a request counts as not being in landing mode.
  const bool markupOnly = ctx.request != nullptr && (ctx.request->flags & PredictionRequest::kLandingMode) != 0;
  return ContactHeading(*ctx.character, cand, s, ctx.trajectory.velocity, ctx.heading, markupOnly);
}

Contact& TraversalSearch::EvaluateContact(Contact& out, const TraversalSearchContext& ctx, const Candidate& cand) {
  using namespace contact_evaluation;
  const SearchTrajectory& path = ctx.trajectory;
  out = Contact{};
  out.heading = CandidateContactHeading(ctx, cand);
  const Vector3 velocity =
      cand.markup != nullptr ? GetTraversalHost().MarkupPointVelocity(*cand.markup, cand.point) : Vector3{};
  // Velocity at contact as seen from the markup. Falling at 100 onto a markup that falls at 150
  // gives +50, which is recorded as rising.
  const Vector3 relative = Sub(Add(V(0.0f, 0.0f, path.gravity * cand.time), path.velocity), velocity);
  out.markup = cand.markup;
  out.segment = cand.segment;
  out.time = cand.time;
  out.reachTime = cand.reachTime;
  out.point = cand.point;
  // Computed from the velocity sampled above, not copied from the candidate, so that shift and
  // velocity agree.
  out.markupShift = Scale(velocity, cand.reachTime);
  out.markupVelocity = velocity;
  out.path = path;
  // The reach offset moves the start of the path, and launchPath is copied only afterwards so that
  // both include it.
  out.path.start = Add(path.start, cand.reachOffset);
  out.launchPath = out.path;
  out.clearance = cand.clearance;
  out.parameter = cand.parameter;
  out.rising = relative.z > 0.0f ? 1 : 0;
  // Only the first tag word survives in a contact; tags from 16 up are dropped.
  out.tags = cand.tags[0];
  out.groundDepth = cand.groundDepth;
  out.cls = cand.cls;
  return out;
}

void TraversalSearch::ContactToCandidate(Candidate& out, const Contact& contact) {
  using namespace contact_evaluation;
  // The reset leaves reachOffset at its default. The contact's path already contains the offset,
  // and copying it as well would count it twice.
  out = Candidate{};
  out.markup = contact.markup;
  out.segment = contact.segment;
  out.time = contact.time;
  out.reachTime = contact.reachTime;
  out.parameter = contact.parameter;
  out.point = contact.point;
  // EvaluateContact stores no segment ends, so they are read from the markup again.
  if (contact.markup != nullptr) contact.markup->GetSegment(contact.segment, &out.segmentStart, &out.segmentEnd);
  out.markupShift = contact.markupShift;
  out.markupVelocity = contact.markupVelocity;
  out.tags[0] = contact.tags;
  out.clearance = contact.clearance;
  out.groundDepth = contact.groundDepth;
  out.cls = contact.cls;
  out.trajectory = contact.path;
}

float TraversalSearch::ScoreCandidate(const Contact& contact, const TraversalSearchContext& ctx, const Vector3& r) {
  using namespace contact_evaluation;
  const float bias = GetTraversalHost().GetTraversalData(*ctx.character, contact.markup).scoreBias;
  // A zero divisor in the data would make every default score infinite: it counts as 1.
  const float divisor = ctx.timeDivisor != 0 ? static_cast<float>(ctx.timeDivisor) : 1.0f;
  if (ctx.termCount == 0 || ctx.terms == nullptr) {
    // The default score: time 1, divisor 2, a right angle and a bias of 0.1 give 0.5 + 0.5 + 0.1 =
    // 1.1.
    return contact.time / divisor + AngleOf(Sub(contact.point, ctx.origin), r) / kPi + bias;
  }
  float score = bias;
  // Terms replace the default time and angle parts altogether; only the markup's bias is kept.
  for (uint32_t i = 0; i < ctx.termCount; ++i) score += TermContribution(ctx.terms[i], contact, ctx, r, divisor);
  return score;
}

}  // namespace zyn
