// The measurements of rule conditions: enabled and inverted conditions, tag bits, the kinds
// with edge behaviour (12, 27, 38, 40, the corners 28-30, the landing tags of 43), the
// reference vectors, and the landing classes of the classification rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/player/traversal/search/TraversalSearch.h"
#include "tests/game/player/traversal/PredictionRequestWriter.h"
#include "tests/game/player/traversal/TraversalRig.h"

namespace rule_conditions_test {

using test_traversal::RequestSpec;
using test_traversal::WrittenRequest;
using zyn::Candidate;
using zyn::RuleCondition;
using zyn::TraversalSearch::ConditionHolds;
using zyn::Vector3;

constexpr uint32_t kOn = RuleCondition::kEnabled | RuleCondition::kOwnThreshold;

class RuleConditions : public ::testing::Test {
 protected:
  RuleConditions() : written(RequestSpec{}), ctx(rig.Context(written.Request())) {}
  void Reset(uint32_t requestFlags) {
    RequestSpec spec;
    spec.flags = requestFlags;
    written = WrittenRequest(spec);
    ctx = rig.Context(written.Request());
  }
  bool Holds(uint32_t kind, Candidate& c, float threshold = 0.0f, uint32_t flags = kOn, int32_t a = 0, int32_t b = 0) {
    const RuleCondition condition = {kind, a, b, threshold, bits, 1, flags};
    return ConditionHolds(condition, c, ctx, {});
  }

  test_traversal::TraversalRig rig;
  WrittenRequest written;
  zyn::TraversalSearchContext ctx;
  const uint32_t* bits = new uint32_t[1]{7};
  ~RuleConditions() override { delete[] bits; }
};

TEST_F(RuleConditions, DisabledHoldsWithoutTagsAndUnknownKindsAreFalseUnlessInverted) {
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
  EXPECT_TRUE(Holds(52, c, 0.0f, RuleCondition::kOwnThreshold));  // not enabled
  EXPECT_EQ(c.tags[0], 0u);
  EXPECT_FALSE(Holds(52, c));
  EXPECT_EQ(c.tags[0], 0u);
  EXPECT_TRUE(Holds(52, c, 0.0f, kOn | RuleCondition::kInvert));
  EXPECT_EQ(c.tags[0], 1u << 7);
}

TEST_F(RuleConditions, VectorKindsPreparedOncePerSearchReadNoCandidate) {
  // Two candidates that differ in every field a vector kind could read.
  rig.host.target.markup = &rig.pole;
  rig.host.totalVelocity = {1.0f, 2.0f, 0.5f, 0.0f};
  rig.host.velocity = {0.5f, 2.0f, 1.0f, 0.0f};
  ctx = rig.Context(written.Request());
  ctx.target = rig.On(rig.pole, 0.5f, 0.0f);
  Candidate first = rig.On(rig.ledge, 0.3f, 2.0f);
  Candidate second = rig.On(rig.zipline, 0.6f, 9.0f);
  second.markupShift = {1.0f, 2.0f, 3.0f, 0.0f};
  second.markupVelocity = {0.1f, 0.2f, 0.3f, 0.0f};
  second.reachTime = 11.0f;
  second.reachOffset = {0.0f, 0.0f, 2.0f, 0.0f};
  const Vector3 q = {1.0f, -2.0f, 3.0f, 0.0f};
  for (uint32_t kind = 0; kind <= 40; ++kind) {
    const Vector3 a = zyn::TraversalSearch::GetReferenceVector(kind, first, ctx, q);
    const Vector3 b = zyn::TraversalSearch::GetReferenceVector(kind, second, ctx, q);
    const bool same = a.x == b.x && a.y == b.y && a.z == b.z;
    // Kinds 1, 6 and 26 read the markup's box, the camera and the markup's traversal data,
    // which the rig gives alike to both (or not at all).
    const bool rigAlike = kind == 1 || kind == 6 || kind == 26;
    if (rigAlike) {
      EXPECT_FALSE(zyn::TraversalSearch::ReferenceVectorIsFixed(kind)) << "vector kind " << kind;
    } else {
      EXPECT_EQ(zyn::TraversalSearch::ReferenceVectorIsFixed(kind), same) << "vector kind " << kind;
    }
  }
}

TEST_F(RuleConditions, TagBitsPastTheTwoWordsSetNothing) {
  uint16_t tags[2] = {};
  const uint32_t indices[] = {0, 17, 31, 32, 400};
  zyn::TraversalSearch::SetTagBits(tags, indices, 5);
  EXPECT_EQ(tags[0], 1u);
  EXPECT_EQ(tags[1], (1u << 1) | (1u << 15));
}

TEST_F(RuleConditions, SpeedKinds27_38And40) {
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
  // 27: the search velocity's squared length must exceed 1.0.
  ctx.velocity = {1.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Holds(27, c));
  ctx.velocity = {1.0f, 0.1f, 0.0f, 0.0f};
  EXPECT_TRUE(Holds(27, c));
  // 38: true whenever she or the markup moves faster than one unit a frame; else the reach.
  ctx.velocity = {1.5f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Holds(38, c, 0.0f, kOn, 0, 4));
  ctx.velocity = {};
  c.markupVelocity = {0.0f, 0.0f, 2.0f, 0.0f};
  EXPECT_TRUE(Holds(38, c, 0.0f, kOn, 0, 4));
  c.markupVelocity = {};
  EXPECT_FALSE(Holds(38, c, 11.0f, kOn, 0, 4));  // 11.18 away on the flat
  EXPECT_TRUE(Holds(38, c, 11.5f, kOn, 0, 4));
  // 40: a candidate reached within a frame holds whatever her velocity.
  Candidate soon = rig.On(rig.ledge, 0.5f, 0.5f);
  EXPECT_TRUE(Holds(40, soon, 0.0f, RuleCondition::kEnabled));
  EXPECT_FALSE(Holds(40, c, 0.0f, RuleCondition::kEnabled));  // standing still
  rig.host.bodyVelocity = {0.0f, 1.0f, 0.0f, 0.0f};           // towards the ledge at y = 10
  EXPECT_TRUE(Holds(40, c, 0.0f, RuleCondition::kEnabled));
  rig.host.bodyVelocity = {0.0f, -1.0f, 0.0f, 0.0f};
  EXPECT_FALSE(Holds(40, c, 0.0f, RuleCondition::kEnabled));
}

TEST_F(RuleConditions, Kind12ByDefaultHoldsOutsideLandingModeAndInLandingModeWhileNotFallingFast) {
  struct Case {
    uint32_t requestFlags;
    uint32_t conditionFlags;
    float vz;
    bool holds;
  };
  const uint32_t landing = zyn::PredictionRequest::kLandingMode;
  const Case cases[] = {
      {0, RuleCondition::kEnabled, -5.0f, true},
      {0, RuleCondition::kEnabled | RuleCondition::kInvert, -5.0f, false},
      {landing, RuleCondition::kEnabled, -0.5f, true},
      {landing, RuleCondition::kEnabled, -5.0f, false},
      {landing, RuleCondition::kEnabled | RuleCondition::kInvert, -0.5f, true},  // inverted once only
      {landing, kOn, -5.0f, true},                                               // own threshold 0: 0 > -5
  };
  for (const Case& k : cases) {
    Reset(k.requestFlags);
    ctx.trajectory.velocity = {0.0f, 0.0f, k.vz, 0.0f};
    ctx.trajectory.gravity = 0.0f;
    Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
    EXPECT_EQ(Holds(12, c, 0.0f, k.conditionFlags), k.holds) << k.requestFlags << " " << k.conditionFlags << " " << k.vz;
  }
}

TEST_F(RuleConditions, CornersAreMeasuredOnlyOnLedgesAndEdgeStops) {
  // Near the end of the first segment the next one turns left (+y after +x): d1 = (1, 0),
  // d2 = (0, -1), w = -1.
  Candidate before = rig.On(rig.ledge, 0.9f, 2.0f);
  EXPECT_TRUE(Holds(28, before));
  EXPECT_FALSE(Holds(29, before));
  EXPECT_TRUE(Holds(30, before));
  // Near the start of the second segment the adjacent one precedes it: d1 = (-1, 0),
  // d2 = (0, 1), w = -1, negated.
  Candidate after = rig.On(rig.ledge, 1.1f, 2.0f);
  EXPECT_TRUE(Holds(29, after));
  EXPECT_FALSE(Holds(30, after));
  // The first segment has nothing before it on an open ledge.
  Candidate start = rig.On(rig.ledge, 0.1f, 2.0f);
  EXPECT_FALSE(Holds(28, start));
  for (zyn::Markup* other : {&rig.beam, &rig.pole, &rig.zipline}) {
    Candidate c = rig.On(*other, 0.9f, 2.0f);
    EXPECT_FALSE(Holds(28, c));
  }
}

TEST_F(RuleConditions, EqualOrZeroReferenceVectorsSatisfyHeadingAndDirectionKinds) {
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
  // Vectors 0 and 5 are both her position (the offset is zero): the heading difference is 0.
  EXPECT_TRUE(Holds(2, c, 0.001f, kOn, 0, 5));
  EXPECT_TRUE(Holds(9, c, 0.001f, kOn, 0, 5));
  // Vector 17 (her total velocity) is zero: any direction kind holds.
  for (uint32_t kind : {6u, 7u, 24u, 25u}) EXPECT_TRUE(Holds(kind, c, 0.0f, kOn, 17, 15)) << kind;
  // 7 with two real directions: the ledge point lies towards +y, behind her while she faces -y.
  EXPECT_FALSE(Holds(7, c, 40.0f, kOn, 23, 9));
  rig.character.rotation.z = static_cast<float>(M_PI);
  EXPECT_TRUE(Holds(7, c, 40.0f, kOn, 23, 9));
}

TEST_F(RuleConditions, DistanceAndHeightKindsCompareTheirVectors) {
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);  // (5, 10, 5)
  EXPECT_TRUE(Holds(0, c, 12.3f, kOn, 0, 4));    // |(5, 10, 5)| = 12.25
  EXPECT_FALSE(Holds(0, c, 12.2f, kOn, 0, 4));
  EXPECT_TRUE(Holds(1, c, 11.2f, kOn, 0, 4));    // flat 11.18
  EXPECT_TRUE(Holds(3, c, 5.5f, kOn, 0, 4));     // |0 - 5| < 5.5
  EXPECT_FALSE(Holds(4, c, 4.0f, kOn, 0, 4));    // 5 - 0 <= 4 fails
  EXPECT_TRUE(Holds(5, c, 0.0f, kOn, 0, 4));     // 5 - 0 >= 0
  // Without its own threshold kind 0 takes the context's distance limit.
  ctx.distanceLimit = 12.3f;
  EXPECT_TRUE(Holds(0, c, 0.0f, RuleCondition::kEnabled, 0, 4));
}

TEST_F(RuleConditions, LandingTagsFollowClearanceClassAndDrops) {
  rig.host.objectData.landingLimits[0] = 10.0f;  // descending: 10 to 30
  rig.host.objectData.landingLimits[1] = 30.0f;
  rig.host.objectData.landingLimits[2] = 10.0f;
  rig.host.objectData.landingLimits[3] = 30.0f;
  rig.host.objectData.dropLimits[0] = 200.0f;
  rig.host.objectData.dropLimits[1] = 50.0f;
  ctx.defaultTag = 0x0101;
  struct Case {
    int32_t cls;
    float clearance;
    float ground;
    bool clearProbes;
    int32_t classAfter;
    uint16_t tagsAfter;
  };
  const Case cases[] = {
      {2, 20.0f, 0.0f, true, 2, 1u << 12},     // a ledge within the limits
      {2, 40.0f, 0.0f, true, 2, 1u << 11},     // above the upper limit
      {5, 20.0f, 0.0f, true, 5, 0x0101},       // another class: the default tags
      {2, 5.0f, 250.0f, true, 2, 1u << 13},    // too low to land: a deep drop
      {2, 5.0f, 100.0f, true, 7, 1u << 13},    // a drop with room to stand
      {2, 5.0f, 100.0f, false, 3, 0},          // no room
      {0, 20.0f, 10.0f, true, 3, 0},           // class 0 goes to the drop tests
  };
  for (const Case& k : cases) {
    Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
    c.cls = k.cls;
    c.clearance = k.clearance;
    c.groundDepth = k.ground;
    rig.host.boxes.clear();
    if (!k.clearProbes) rig.host.boxes.push_back({{-100, -100, -100, 0}, {100, 100, 100, 0}, {}});
    EXPECT_TRUE(Holds(43, c));
    EXPECT_EQ(c.cls, k.classAfter) << k.cls << " " << k.clearance << " " << k.ground;
    EXPECT_EQ(c.tags[0] & ~(1u << 7), k.tagsAfter) << k.cls << " " << k.clearance << " " << k.ground;
  }
  // Tag bit 2 already set: class 2 falls to 0 and the drop tag is set.
  Candidate landed = rig.On(rig.ledge, 0.5f, 2.0f);
  landed.cls = 2;
  landed.tags[0] = 1u << 2;
  EXPECT_TRUE(Holds(43, landed));
  EXPECT_EQ(landed.cls, 0);
  EXPECT_EQ(landed.tags[0] & (1u << 13), 1u << 13);
}

TEST_F(RuleConditions, ClassificationRulesGiveTheFirstApplyingClass) {
  Reset(zyn::PredictionRequest::kClassify);
  static const zyn::ClassificationRule rules[] = {
      {4, 0.0f, 5.0f, 0, 9},      // clearance 0 to 5: no
      {2, 0.0f, 100.0f, 0, 9},    // class 2 needs the markup's class-2 flag: skipped
      {6, -50.0f, 50.0f, 2, 9},   // ground within the bounds below the candidate
      {8, 0.0f, 100.0f, 0, 9},
  };
  rig.host.traversalData.classification = 1;
  rig.host.traversalData.rules = rules;
  rig.host.traversalData.ruleCount = 4;
  rig.host.crosses = true;
  rig.host.crossHeight = 25.0f;  // 20 above the ledge
  rig.host.velocity = {0.0f, 5.0f, 0.0f, 0.0f};
  rig.host.boxes.push_back({{-100.0f, -100.0f, -10.0f, 0.0f}, {100.0f, 100.0f, 0.0f, 0.0f}, {}});  // ground at z 0
  ctx = rig.Context(written.Request());
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);
  EXPECT_TRUE(Holds(16, c));  // class 5-11
  EXPECT_EQ(c.cls, 6);
  EXPECT_FLOAT_EQ(c.clearance, 20.0f);
  EXPECT_FLOAT_EQ(c.groundDepth, 5.0f);
  // Without the request's classify flag every candidate is class 0 with no clearance.
  Reset(0);
  Candidate plain = rig.On(rig.ledge, 0.5f, 2.0f);
  EXPECT_TRUE(Holds(14, plain));
  EXPECT_EQ(plain.cls, 0);
}

TEST_F(RuleConditions, MarkupFlagKindsReadDynamicDataElseTheStaticWords) {
  Candidate ledge = rig.On(rig.ledge, 0.5f, 2.0f);
  Candidate beam = rig.On(rig.beam, 0.5f, 2.0f);
  // Static words: bit 29 of word 52 marks a ledge for kind 45, bit 2 of word 56 is kind 48's.
  rig.ledgeData.Data().frameBits = 1u << 29;
  const uint32_t word56 = 1u << 2;
  std::memcpy(rig.ledgeData.Data().unread2, &word56, sizeof word56);
  EXPECT_TRUE(Holds(45, ledge));
  EXPECT_FALSE(Holds(45, beam));
  EXPECT_TRUE(Holds(48, ledge));
  EXPECT_FALSE(Holds(41, ledge));  // no dynamic data
  ledge.cls = 2;
  EXPECT_FALSE(Holds(49, ledge));
  ledge.cls = 4;
  EXPECT_TRUE(Holds(49, ledge));
  // With dynamic data the static words are not read.
  rig.host.dynamic.assign(84, 0);
  EXPECT_FALSE(Holds(45, ledge));
  EXPECT_FALSE(Holds(48, ledge));
  rig.host.dynamic[79] = 1u << 5;
  rig.host.dynamic[82] = 1u << 5;
  rig.host.dynamic[83] = 1u << 2;
  EXPECT_TRUE(Holds(41, ledge));
  EXPECT_TRUE(Holds(45, ledge));
  EXPECT_TRUE(Holds(48, ledge));
}

TEST_F(RuleConditions, ReachHeightAndCoverKinds) {
  Candidate c = rig.On(rig.ledge, 0.5f, 2.0f);  // 5 above her, 11.18 away on the flat
  // 26: the point's height above her against the third reach height.
  rig.host.reachHeights[2] = 4.0f;
  EXPECT_FALSE(Holds(26, c, 0.0f, kOn, 0, 4));
  rig.host.reachHeights[2] = 5.0f;
  EXPECT_TRUE(Holds(26, c, 0.0f, kOn, 0, 4));
  // 31 needs the request's height limits; 32 falls back to the object data's limit.
  EXPECT_FALSE(Holds(31, c, 0.0f, kOn, 4, 0));
  rig.host.objectData.heightLimit = 4.0f;
  EXPECT_FALSE(Holds(32, c, 0.0f, kOn, 4, 0));  // 0 - 5 >= -4 fails
  rig.host.objectData.heightLimit = 6.0f;
  EXPECT_TRUE(Holds(32, c, 0.0f, kOn, 4, 0));
  // 44: the flat reach grows with her speed towards the point, and with crouch cover.
  rig.host.floats[{0, 165}] = 10.0f;
  rig.host.floats[{0, 166}] = 4.0f;
  rig.host.floats[{0, 192}] = 2.0f;
  EXPECT_FALSE(Holds(44, c, 0.0f, kOn, 0, 4));
  rig.host.totalVelocity = {0.0f, 10.0f, 0.0f, 0.0f};  // well past the speed: the whole gain
  EXPECT_TRUE(Holds(44, c, 0.0f, kOn, 0, 4));
  rig.host.totalVelocity = {};
  rig.host.coverCrouch = true;
  rig.host.objectData.coverCrouchReach = 2.0f;
  EXPECT_TRUE(Holds(44, c, 0.0f, kOn, 0, 4));
  // 50: in cover or forced to crouch; 42: the markup of controller 0's activity.
  EXPECT_FALSE(Holds(50, c));
  rig.host.inCover = true;
  EXPECT_TRUE(Holds(50, c));
  EXPECT_FALSE(Holds(42, c));
  rig.host.activityMarkup = &rig.ledge;
  EXPECT_TRUE(Holds(42, c));
}

}  // namespace rule_conditions_test
