// Contacts and their headings, the scoring terms, the prediction headings, the trajectory
// solves and the launch towards a contact, with values worked out by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Angles.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/traversal/PredictionRequestWriter.h"
#include "tests/game/player/traversal/TraversalRig.h"

namespace contact_evaluation_test {

using test_traversal::RequestSpec;
using test_traversal::WrittenRequest;
using zyn::Candidate;
using zyn::Contact;
using zyn::Vector3;

constexpr float kPi = static_cast<float>(M_PI);
constexpr float kDegree = kPi / 180.0f;

class ContactEvaluation : public ::testing::Test {
 protected:
  ContactEvaluation() : written(RequestSpec{}), ctx(rig.Context(written.Request())) {}
  void Terms(std::vector<zyn::ScoringTerm> terms) {
    RequestSpec spec;
    spec.terms = std::move(terms);
    written = WrittenRequest(spec);
    ctx = rig.Context(written.Request());
  }

  test_traversal::TraversalRig rig;
  WrittenRequest written;
  zyn::TraversalSearchContext ctx;
};

TEST_F(ContactEvaluation, AMarkupMovingWithItsOwnerCarriesItsVelocityIntoTheContact) {
  rig.ledge.velocity = {0.0f, 0.0f, 0.5f, 0.0f};  // the owner bone's motion per frame
  Candidate c = rig.On(rig.ledge, 0.5f, 4.0f);
  c.reachTime = 6.0f;
  c.reachOffset = {0.0f, 0.0f, 2.0f, 0.0f};
  c.tags[0] = 0x55;
  Contact contact;
  zyn::TraversalSearch::EvaluateContact(contact, ctx, c);
  EXPECT_EQ(contact.markupVelocity.z, 0.5f);
  EXPECT_EQ(contact.markupShift.z, 3.0f);
  EXPECT_EQ(contact.path.start.z, 2.0f);
  EXPECT_EQ(contact.tags, 0x55);
  EXPECT_EQ(contact.spare.z, 0.0f);
  // Relative to the rising markup she is falling (gravity x 4 - 0.5 < 0).
  EXPECT_EQ(contact.rising, 0);
  rig.ledge.velocity = {0.0f, 0.0f, -10.0f, 0.0f};
  zyn::TraversalSearch::EvaluateContact(contact, ctx, c);
  EXPECT_EQ(contact.rising, 1);
}

TEST_F(ContactEvaluation, ACandidateStraightAboveTakesItsHeadingFromTheMarkup) {
  // The ledge's first segment runs along +x: its move direction q = (1, 0, 0), heading of -q.
  Candidate above = rig.On(rig.ledge, 0.5f, 2.0f);
  const Vector3 under = {5.0f, 10.0f, -20.0f, 0.0f};
  const Vector3 still = {};
  const float heading = zyn::TraversalSearch::ContactHeading(rig.character, above, under, still, 0.3f, false);
  EXPECT_NEAR(heading, zyn::HeadingOf({-1.0f, 0.0f, 0.0f, 0.0f}), 1e-4f);
  // Seen from the side while moving level, the heading points at the candidate.
  const Vector3 side = {5.0f, 0.0f, 5.0f, 0.0f};
  const Vector3 level = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_NEAR(zyn::TraversalSearch::ContactHeading(rig.character, above, side, level, 0.3f, false),
              zyn::HeadingOf({0.0f, 1.0f, 0.0f, 0.0f}), 1e-4f);
  // Landing mode always asks the markup.
  EXPECT_NEAR(zyn::TraversalSearch::ContactHeading(rig.character, above, side, level, 0.3f, true),
              zyn::HeadingOf({-1.0f, 0.0f, 0.0f, 0.0f}), 1e-4f);
}

TEST_F(ContactEvaluation, MarkupHeadingsByType) {
  Candidate beam = rig.On(rig.beam, 0.5f, 2.0f);
  EXPECT_EQ(zyn::TraversalSearch::ContactMarkupHeading(rig.character, 0.7f, beam), 0.7f);
  // The zipline falls 20 over 30 (about 34 degrees): steeper than a 30-degree limit it keeps
  // the default, below a 40-degree limit it runs along the line the way she moves.
  Candidate zip = rig.On(rig.zipline, 0.5f, 2.0f);
  rig.host.traversalData.ziplinePitchLimit = 30.0f;
  EXPECT_EQ(zyn::TraversalSearch::ContactMarkupHeading(rig.character, 0.7f, zip), 0.7f);
  rig.host.traversalData.ziplinePitchLimit = 40.0f;
  zip.trajectory.velocity = {0.0f, 1.0f, 0.0f, 0.0f};
  const Vector3 down = rig.zipline.GetSegmentDirection(0, 0.0f);
  EXPECT_NEAR(zyn::TraversalSearch::ContactMarkupHeading(rig.character, 0.7f, zip), zyn::HeadingOf(down), 1e-4f);
  // Tag bit 10 keeps the default too.
  zip.tags[0] = 1u << 10;
  EXPECT_EQ(zyn::TraversalSearch::ContactMarkupHeading(rig.character, 0.7f, zip), 0.7f);
  // A pole that is not near level faces against its direction; a near-level one keeps x.
  Candidate pole = rig.On(rig.pole, 0.5f, 2.0f);
  rig.host.nearLevel = true;
  EXPECT_EQ(zyn::TraversalSearch::ContactMarkupHeading(rig.character, 0.7f, pole), 0.7f);
}

TEST_F(ContactEvaluation, ScoresWithoutTermsAndWithEachTermKind) {
  rig.host.traversalData.scoreBias = 0.25f;
  Contact c;
  c.markup = &rig.beam;
  c.time = 6.0f;
  c.point = {0.0f, -4.0f, 3.0f, 0.0f};
  c.path = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f, 0.0f}, -1.0f, 4.0f};
  const Vector3 r = {0.0f, -1.0f, 0.0f, 0.0f};
  // No terms: 6 / 1 + angle((0, -4, 3), r) / pi + bias; the angle is atan(3/4).
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 6.0f + std::atan2(3.0f, 4.0f) / kPi + 0.25f, 2e-3f);
  struct Case {
    zyn::ScoringTerm term;
    float contribution;
  };
  const Case cases[] = {
      {{0, 2.0f, 3.0f, 0.0f}, 12.0f},          // |6 - 2| x 3
      {{4, 1.0f, 1.0f, 0.0f}, 1.0f},           // apex at t 2, 2 above: |3 - 1| / 2
      {{6, 0.0f, 5.0f, 0.0f}, 5.0f},           // a balance beam
      {{9, 1.0f, 2.0f, 0.0f}, 6.0f},           // |(0, 0, 2 - 6)| = 4, (4 - 1) x 2
      {{10, 0.0f, 1.0f, 2.0f}, 4.0f},          // flat distance 4: 16 / 4
      {{10, 0.0f, 1.0f, 0.0f}, 0.0f},          // no scale: nothing rather than an infinite score
      {{10, 4.0f, 1.0f, 0.0f}, 0.0f},          // nor a NaN one where the distance matches
      {{11, 5.0f, 5.0f, 5.0f}, 0.0f},          // unknown kinds add nothing
  };
  for (const Case& k : cases) {
    Terms({k.term});
    EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), k.contribution + 0.25f, 1e-4f) << k.term.kind;
  }
  // Kind 6 on anything else adds nothing.
  Terms({{6, 0.0f, 5.0f, 0.0f}});
  c.markup = &rig.ledge;
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 0.25f, 1e-6f);
  // A zero time divisor in the data counts as 1 rather than making every score infinite.
  Terms({});
  ctx.timeDivisor = 0;
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 6.0f + std::atan2(3.0f, 4.0f) / kPi + 0.25f, 2e-3f);
}

TEST_F(ContactEvaluation, TheCoverSideTermReadsController3) {
  Contact c;
  c.markup = &rig.ledge;
  rig.ledgeData.Data().type = 13;  // standing cover
  c.parameter = 1.5f;
  Terms({{7, 2.0f, 9.0f, 0.0f}});
  const Vector3 r = {0.0f, -1.0f, 0.0f, 0.0f};
  // Without entry 441 the parameter is added; with it the weight when the side matches.
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 2.0f, 1e-6f);
  rig.host.bools[{3, 441}] = true;
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 9.0f, 1e-6f);  // 439 false: parameter >= 1
  rig.host.bools[{3, 439}] = true;
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 2.0f, 1e-6f);
  rig.ledgeData.Data().type = 1;
  EXPECT_NEAR(zyn::TraversalSearch::ScoreCandidate(c, ctx, r), 0.0f, 1e-6f);
}

TEST_F(ContactEvaluation, PredictionHeadingsAndTheirAdjustments) {
  using zyn::MarkupPrediction;
  rig.character.rotation.z = 5.0f * kDegree;
  // Kind 18 is 0, within 10 degrees of her heading: her heading.
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 18, 10.0f, 0.0f, 0.0f), 5.0f * kDegree, 1e-6f);
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 18, 0.0f, 0.0f, 0.0f), 0.0f, 1e-6f);
  // Stick kinds: 9 and 10 take the stick only while it is pushed.
  rig.host.sticks.stickHeading = 1.0f;
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 9, 0, 0, 0), 5.0f * kDegree + kPi, 1e-5f);
  rig.host.sticks.magnitude = 1.0f;
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 9, 0, 0, 0), 1.0f, 1e-6f);
  // A side angle snaps a near-sideways heading to her side.
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 2, 0.0f, 20.0f, 0.0f), 95.0f * kDegree, 1e-5f);
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 3, 0.0f, 20.0f, 0.0f),
              zyn::WrapAngleTwoPi(-85.0f * kDegree), 1e-5f);
  // The back switch turns a heading near her back to her back by the keep angle.
  rig.host.sticks.stickHeading = 5.0f * kDegree + kPi + 0.1f;
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, nullptr, 5, 10.0f, 0.0f, 1.0f), 5.0f * kDegree + kPi,
              1e-5f);
  // Kind 12 reads the link's stored heading.
  zyn::MarkupLink link;
  link.heading = 2.0f;
  EXPECT_NEAR(MarkupPrediction::PredictHeading(rig.character, &link, 12, 0, 0, 0), 2.0f, 1e-6f);
}

TEST_F(ContactEvaluation, FlightTimeSolves) {
  using zyn::Trajectory::SolveFlightTime;
  Vector3 v;
  float t = -1.0f;
  // Level ground 10 ahead, no rise: the rise becomes 0.1; t = 0.2 / 1 ... with g = -1.
  ASSERT_TRUE(SolveFlightTime(v, t, {0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f, 0.0f}, -1.0f, true, 0.0f));
  EXPECT_NEAR(t, 0.2f, 1e-6f);
  EXPECT_NEAR(v.x, 50.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.1f, 1e-6f);
  // 8 below with a rise of 2: s^2 + 2 g dz = 4 + 16 = 20, t = (-2 - sqrt 20) / -1.
  ASSERT_TRUE(SolveFlightTime(v, t, {0.0f, 0.0f, 2.0f, 0.0f}, {6.0f, 0.0f, -8.0f, 0.0f}, -1.0f, false, 0.0f));
  EXPECT_NEAR(t, 2.0f + std::sqrt(20.0f), 1e-5f);
  // Too high to reach with that rise: the rise grows to reach it exactly (r = 0).
  ASSERT_TRUE(SolveFlightTime(v, t, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 8.0f, 0.0f}, -1.0f, false, 0.0f));
  EXPECT_NEAR(v.z, 4.0f, 1e-5f);
  EXPECT_NEAR(t, 4.0f, 1e-5f);
  // Under the minimum time the minimum is taken with the rise that meets it.
  ASSERT_TRUE(SolveFlightTime(v, t, {0.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f, 0.0f}, -1.0f, false, 5.0f));
  EXPECT_EQ(t, 5.0f);
  EXPECT_NEAR(v.z, 2.5f, 1e-6f);
  EXPECT_NEAR(v.x, 2.0f, 1e-6f);
  // A rising gravity gives no positive time: outputs untouched.
  v = {7.0f, 7.0f, 7.0f, 0.0f};
  t = 9.0f;
  EXPECT_FALSE(SolveFlightTime(v, t, {0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, false, 0.0f));
  EXPECT_EQ(t, 9.0f);
  EXPECT_EQ(v.x, 7.0f);
}

TEST_F(ContactEvaluation, LaunchTowardsAContactSolvesTheFlightAndKeepsTheMinimumTime) {
  Candidate c = rig.On(rig.beam, 0.5f, 3.0f);  // (0, 20, 3)
  c.reachTime = 5.0f;
  Contact contact;
  zyn::TraversalSearch::EvaluateContact(contact, ctx, c);
  rig.host.gravity = -1.0f;
  zyn::TraversalLaunchSettings settings;
  settings.flags = zyn::TraversalLaunchSettings::kSolve;
  settings.minimumTime = 1.0f;
  const Vector3 start = {0.0f, 0.0f, 0.0f, 0.0f};
  zyn::TraversalSearch::LaunchTowardContact(rig.character, contact, start, {}, settings);
  // dz = 3 with no rise: s = sqrt(6), r = 0, t = sqrt(6).
  EXPECT_NEAR(contact.time, std::sqrt(6.0f), 1e-5f);
  EXPECT_NEAR(contact.reachTime, 2.0f + std::sqrt(6.0f), 1e-5f);
  EXPECT_NEAR(contact.launchPath.velocity.y, 20.0f / std::sqrt(6.0f), 1e-4f);
  EXPECT_EQ(contact.launchPath.duration, contact.time);
  // Without the solve flag only the minimum time applies.
  Contact quick;
  c.time = 0.5f;
  c.reachTime = 0.5f;
  zyn::TraversalSearch::EvaluateContact(quick, ctx, c);
  settings.flags = 0;
  zyn::TraversalSearch::LaunchTowardContact(rig.character, quick, start, {}, settings);
  EXPECT_EQ(quick.time, 1.0f);
  EXPECT_EQ(quick.reachTime, 1.0f);
}

}  // namespace contact_evaluation_test
