// The conditions on slopes and water: their bindings per controller, the slope class of a
// segment with its truncation to hundredths, the slope angle and contact slope, the water
// levels by one depth and by both (where depths A and B disagree), the level-change stamp,
// the probe answer at 905, the current's direction and the 1/4096 truncation of the current
// and the waves.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/movement/PlayerWaterData.h"
#include "game/player/handlers/graph/SlopeConditions.h"
#include "game/player/handlers/graph/WaterConditions.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/services/world/PlayerLedgeSettings.h"
#include "game/player/services/world/PlayerSwimWorld.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/support/MarkupFixtures.h"

namespace slope_water_conditions_test {

using namespace zyn;
using test::ConditionRecord;

// Water world whose answers are plain fields, so a test sets depth, current and wave directly and
// no volume has to be built. The calls these tests do not steer give neutral answers: no flags, no
// bone matrix, no ray hit, no swim input.
class FakeWater final : public PlayerSwimWorld {
 public:
  // The player instance itself serves as the volume; what counts is whether the pointer is null.
  // Clearing inWater is therefore the one switch that takes her out of the water.
  Instance* WaterVolumeOf(Instance& player) override { return inWater ? &player : nullptr; }
  uint32_t WaterFlags(Instance&) override { return 0; }
  Vector3 CurrentAt(Instance&, const Vector3&) override { return current; }
  // Succeeds even while inWater is false, so a test that expects dryness shows that the code asked
  // for the volume and did not rely on the surface sample.
  bool SurfaceAt(Instance&, const Vector3&, WaterSurfaceSample* out) override {
    out->baseHeight = surface;
    out->waveHeight = wave;
    return true;
  }
  float ReferenceHeight(Instance&) override { return 0.0f; }
  PlayerImmersion Immersion(Instance&) override { return immersion; }
  bool BoneMatrix(Instance&, int32_t, Matrix*) override { return false; }
  bool CastRay(Instance&, const Vector3&, const Vector3&, uint32_t, Vector3*) override { return false; }
  void SetGlobalValue(uint32_t, float) override {}
  void PlaySound(Instance&, uint32_t) override {}
  bool SwimInput(Instance&, uint32_t[2], float*) override { return false; }
  void SetLayerPlaybackMode(Instance&, uint32_t, uint8_t) override {}
  bool inWater = true;
  PlayerImmersion immersion;
  Vector3 current = {};
  float wave = 0.0f;
  float surface = 0.0f;
};

/// A tuning float whose bytes hold two 16-bit words (low word first).
float Words(uint16_t low, uint16_t high) {
  // Widening high before the shift keeps a value of 0x8000 or more out of the sign bit of an int.
  // Words(20, 40) gives 40 * 65536 + 20 = 2621460 as raw bits; memcpy carries them over unchanged,
  // and the float's numeric value means nothing.
  const uint32_t bits = low | static_cast<uint32_t>(high) << 16;
  float f = 0.0f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

/// Immersion thresholds 20, 40, 60, 80 for levels 902-905; byte 762 adds the wave.
test_activities::Tuning WaterTuning(bool addWave) {
  // Each entry packs two thresholds, the lower level in the low half: 752 holds those of 902 and
  // 903, 756 those of 904 and 905. The high half of 760 starts at byte 762, so a 1 there sets the
  // wave flag.
  return {{752, Words(20, 40)}, {756, Words(60, 80)}, {760, Words(0, addWave ? 1 : 0)}};
}

// Joins a player rig to the fake water. The member order matters: use refers to water, so water
// must be declared before it, to be built first and destroyed last.
struct Rig {
  explicit Rig(const test_activities::Tuning& tuning = {}) : a(tuning), use(PlayerSwimWorldSlot(), water) {}
  // Calls the handler directly with the named entry's own cache, as a condition record would.
  // Repeated checks of one entry thus share what the handler stored there, while checks of
  // different entries do not.
  bool Check(ConditionHandler handler, int16_t entry, uint32_t operand, bool negate = false) {
    const StateControlCondition c = ConditionRecord(entry, operand, negate);
    return handler(a.sc, &a.sc->Entry(entry).cache, &c);
  }
  // Starts a new check. A handler may keep the value it measured for as long as the stamp stands,
  // so a test that changes the input of such an entry must call this before it checks again.
  void NextCheck() { ++a.sc->checkStamp; }
  test_activities::ActivityRig a;
  FakeWater water;
  ScopedService<PlayerSwimWorld> use;
};

// Walks the controller's condition list up to the record with id 0 that ends it. If an id occurs
// twice the later record wins, and an entry that is not in the list gives null, which then fails
// the comparison with the expected handler.
ConditionHandler BoundIn(uint32_t controller, int32_t entry) {
  ConditionHandler bound = nullptr;
  for (const ConditionHandlerRecord* r = PlayerHandlerLists(controller).conditions; r->id != 0; ++r)
    if (r->id == entry) bound = r->condition;
  return bound;
}

TEST(SlopeWaterConditions, EachEntryIsBoundInTheSetsThatCarryIt) {
  struct Row {
    int32_t entry;
    ConditionHandler handler;
    std::vector<uint32_t> sets;
  };
  // The sets are the controllers whose lists must carry the entry. Only presence is tested: an
  // entry bound in a further controller does not fail here.
  const Row rows[] = {
      {232, &Condition_SegmentSlopeClass, {0}},        {253, &Condition_SegmentSlopeAngle, {0}},
      {255, &Condition_SegmentSlopeAngle, {0}},        {256, &Condition_ContactSlope, {0, 1}},
      {258, &Condition_ContactSlope, {0, 1}},          {211, &Condition_CrawlableBelowSegment, {0}},
      {324, &Condition_WaterLevelByDepthB, {0, 3}},
      {325, &Condition_WaterLevelByDepthB, {0, 3}},    {326, &Condition_WaterLevelByDepthB, {0, 3}},
      {327, &Condition_WaterLevelByDepthB, {0, 1}},    {328, &Condition_WaterLevelByBothDepths, {0}},
      {329, &Condition_WaterLevelByBothDepths, {0, 3}}, {330, &Condition_WaterLevelByBothDepths, {0, 1, 3}},
      {331, &Condition_WaterLevelByBothDepths, {0}},   {333, &Condition_WaterCurrentDirection, {0}},
      {334, &Condition_WaterCurrentOrWave, {0}},       {338, &Condition_WaterCurrentOrWave, {0}},
  };
  for (const Row& r : rows) {
    for (uint32_t c : r.sets) EXPECT_EQ(BoundIn(c, r.entry), r.handler) << "entry " << r.entry << " set " << c;
  }
}

TEST(SlopeWaterConditions, SegmentSlopeIsTruncatedToHundredths) {
  const float kRadians = 0.017453292f;
  struct Case {
    float degrees;
    int32_t hundredths;
  };
  // 30.005 degrees is the case that tells truncation from rounding: 3000.5 hundredths must become
  // 3000.
  for (const Case& c : {Case{0.0f, 0}, Case{90.0f, 9000}, Case{30.005f, 3000}, Case{59.0f, 5900}, Case{61.0f, 6100}}) {
    const float r = c.degrees * kRadians;
    const Vector3 rise = {std::cos(r) * 100.0f, 0.0f, std::sin(r) * 100.0f, 0.0f};
    // The cosine of 90 degrees in float is not exactly 0, so the vertical case passes an exact
    // upright vector.
    const int32_t s = SegmentSlopeHundredths(c.degrees == 90.0f ? Vector3{0, 0, 100, 0} : rise);
    // The 30.005 case allows no tolerance. The others allow one hundredth, since float error can
    // leave a whole angle just below its value, and truncation then drops 5900 to 5899.
    EXPECT_NEAR(s, c.hundredths, c.degrees == 30.005f ? 0 : 1) << c.degrees;
  }
  EXPECT_EQ(SegmentSlopeHundredths({0, 0, 0, 0}), -1) << "a segment of no length has no slope";
  EXPECT_EQ(SegmentSlopeHundredths({0, 10, -10, 0}), SegmentSlopeHundredths({0, 10, 10, 0})) << "downhill counts as steep as uphill";
}

TEST(SlopeWaterConditions, SegmentSlopeClassPicksItsBand) {
  const float kRadians = 0.017453292f;
  struct Case {
    float degrees;
    int16_t holds;
  };
  // Test 636 is in the list but no case names it, so it must be false at every slope here, even
  // the vertical one. Its negation must then be true, because a segment was measured.
  const int16_t tests[] = {631, 632, 633, 634, 635, 636};
  for (const Case& c : {Case{0.0f, 635}, Case{90.0f, 634}, Case{30.005f, 631}, Case{59.0f, 632}, Case{61.0f, 633}}) {
    Rig rig;
    const float r = c.degrees * kRadians;
    const float h = c.degrees == 90.0f ? 0.0f : std::cos(r) * 100.0f;
    test::MarkupDataBlock block({{0, 0, 0}, {h, 0, std::sin(r) * 100.0f}});
    Markup segment = test::MarkupOver(block, 0);
    rig.a.player->markup = &segment;
    rig.a.player->attachParameter = 0.5f;
    for (int16_t t : tests) {
      EXPECT_EQ(rig.Check(&Condition_SegmentSlopeClass, 232, t), t == c.holds) << c.degrees << " test " << t;
      EXPECT_EQ(rig.Check(&Condition_SegmentSlopeClass, 232, t, true), t != c.holds) << "negated " << t;
    }
  }
  // Raw false means that the handler leaves before it applies the negation. With nothing to
  // measure, both the plain and the negated check fail, so a graph cannot take a missing segment
  // for a passed negated test.
  Rig none;
  EXPECT_FALSE(none.Check(&Condition_SegmentSlopeClass, 232, 635, true)) << "no segment: raw false";
}

// Test 636: a slope above the ledge settings' limit of the markup measured (30 degrees here).
class ThirtyDegreeLimit final : public PlayerLedgeSettings {
 public:
  LedgeReaches Reaches(const Player&, const Markup&) override { return {}; }
  float SlopeLimitDegrees(const Player&, const Markup& markup) override {
    // Keeps the address so that the test can prove the limit was asked for the very markup whose
    // slope was measured.
    asked = &markup;
    return 30.0f;
  }
  const Markup* asked = nullptr;
};

TEST(SlopeWaterConditions, SegmentSlopeAboveTheLedgeSettingsLimit) {
  const float kRadians = 0.017453292f;
  ThirtyDegreeLimit limit;
  ScopedService<PlayerLedgeSettings> use(PlayerLedgeSettingsSlot(), limit);
  // One degree on each side of the limit of 30, so the outcome must flip between the two passes.
  for (float degrees : {29.0f, 31.0f}) {
    Rig rig;
    const float r = degrees * kRadians;
    test::MarkupDataBlock block({{0, 0, 0}, {std::cos(r) * 100.0f, 0, std::sin(r) * 100.0f}});
    Markup segment = test::MarkupOver(block, 0);
    rig.a.player->markup = &segment;
    EXPECT_EQ(rig.Check(&Condition_SegmentSlopeClass, 232, 636), degrees > 30.0f) << degrees;
    EXPECT_EQ(rig.Check(&Condition_SegmentSlopeClass, 232, 636, true), degrees < 30.0f) << degrees;
    EXPECT_EQ(limit.asked, &segment);
  }
}

// Her query elements as the test sets them: where the probe was aimed, and one element's answer.
class AimedProbes final : public PlayerGroundProbes {
 public:
  // Records the request before it decides, so asked and forced are set even for an element it does
  // not have. In that case out stays untouched and the result is false.
  bool RefreshElement(Instance&, int32_t index, bool force, PlayerProbeResult* out) override {
    asked = index;
    forced = force;
    if (index != kElement) return false;
    *out = answer;
    return true;
  }
  void SetProbeOrigin(Instance&, const Vector3& at) override { origin = at; }
  void SetProbeDirection(Instance&, const Vector3& along) override { direction = along; }
  static constexpr int32_t kElement = 5;
  PlayerProbeResult answer;
  Vector3 origin = {}, direction = {};
  int32_t asked = -1;
  bool forced = false;
};

TEST(SlopeWaterConditions, TheCrawlProbeLooksDownTheSegmentFromTwentyFiveUp) {
  AimedProbes probes;
  ScopedService<PlayerGroundProbes> use(PlayerGroundProbesSlot(), probes);
  // The element index sits in the high half of tuning entry 3112; the low half is left 0.
  Rig none({{3112, Words(0, AimedProbes::kElement)}});
  EXPECT_FALSE(none.Check(&Condition_CrawlableBelowSegment, 211, 0, true)) << "no target markup: raw false";

  struct Case {
    const char* name;
    uint8_t hit;
    int32_t kind;
    uint32_t flags;
    bool crawlable;
  };
  // The first row meets all three demands: a hit, on a primitive, with the crawlable flag. Each
  // later row breaks just one of them, so a failure names the demand that was dropped.
  const Case cases[] = {{"a crawlable primitive", 1, PlayerProbeResult::kPrimitive, PlayerProbeResult::kCrawlable, true},
                        {"an instance part", 1, PlayerProbeResult::kInstancePart, PlayerProbeResult::kCrawlable, false},
                        {"a plain primitive", 1, PlayerProbeResult::kPrimitive, 0, false},
                        {"nothing hit", 0, PlayerProbeResult::kPrimitive, PlayerProbeResult::kCrawlable, false}};
  test::MarkupDataBlock pole({{0, 0, 100}, {0, 0, 0}});
  Markup segment = test::MarkupOver(pole, 0);
  for (const Case& c : cases) {
    Rig rig({{3112, Words(0, AimedProbes::kElement)}});
    rig.a.player->markup = &segment;
    rig.a.player->attachParameter = 0.5f;
    probes.answer.hit = c.hit;
    probes.answer.kind = c.kind;
    probes.answer.flags = c.flags;
    EXPECT_EQ(rig.Check(&Condition_CrawlableBelowSegment, 211, 0), c.crawlable) << c.name;
    rig.NextCheck();
    EXPECT_EQ(rig.Check(&Condition_CrawlableBelowSegment, 211, 0, true), !c.crawlable) << c.name;
    EXPECT_EQ(probes.asked, AimedProbes::kElement);
    EXPECT_TRUE(probes.forced);
    EXPECT_NEAR(probes.origin.z, 25.0f, 0.01f) << "25 up from the lower end";
    EXPECT_NEAR(probes.direction.z, -1.0f, 0.001f) << "down along the segment";
  }

  // Level ends: the second point counts as the lower; no element of that index: raw false.
  test::MarkupDataBlock level({{0, 0, 0}, {10, 0, 0}});
  Markup flat = test::MarkupOver(level, 0);
  // Asks for element 6, which the fake does not have. The probe is still aimed before the refresh
  // fails, so origin and direction can be checked below.
  Rig rig({{3112, Words(0, AimedProbes::kElement + 1)}});
  rig.a.player->markup = &flat;
  EXPECT_FALSE(rig.Check(&Condition_CrawlableBelowSegment, 211, 0, true));
  // The second point, x = 10, counts as the lower end. Going 25 back along the segment gives 10 -
  // 25 = -15, beyond the first point: the origin is not held to the segment's length.
  EXPECT_NEAR(probes.origin.x, -15.0f, 0.01f);
  EXPECT_NEAR(probes.direction.x, 1.0f, 0.001f);
}

TEST(SlopeWaterConditions, SlopeAngleAndContactSlopeCompareInDegrees) {
  Rig rig;
  // 100 along and 100 up make 45 degrees, which lies between the operands 44 and 46 used below.
  test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 100}});
  Markup segment = test::MarkupOver(block, 0);
  rig.a.player->markup = &segment;
  EXPECT_TRUE(rig.Check(&Condition_SegmentSlopeAngle, 254, 44));
  EXPECT_FALSE(rig.Check(&Condition_SegmentSlopeAngle, 254, 46));
  EXPECT_TRUE(rig.Check(&Condition_SegmentSlopeAngle, 255, 46));
  rig.a.player->markup = nullptr;
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_SegmentSlopeAngle, 255, 90, true)) << "no markup, no crawl surface: raw false";

  // The normal of a 60 degree slope: its z part is the cosine of the angle to up, 0.5.
  const float c60 = 0.5f, s60 = 0.8660254f;
  rig.a.player->contactNormal = {s60, 0.0f, c60, 0.0f};
  EXPECT_TRUE(rig.Check(&Condition_ContactSlope, 257, 59));
  EXPECT_TRUE(rig.Check(&Condition_ContactSlope, 258, 60));
  rig.a.player->contactNormal = {0.0f, 0.0f, 1.0f, 0.0f};
  // Entry 258 still holds the 60 degrees measured by the check above, as the stamp has not moved.
  // Read afresh, the level normal would give 0 and the check would pass.
  EXPECT_FALSE(rig.Check(&Condition_ContactSlope, 258, 0)) << "the value held for this check";
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_ContactSlope, 256, 0));
}

TEST(SlopeWaterConditions, WaterLevelsByOneDepthAndByBoth) {
  struct Case {
    float a, b, wave;
    bool addWave;
    uint32_t flags;
    int32_t byB, byBoth;
  };
  // With thresholds 20, 40, 60 and 80, B = 75 reaches 904, and a wave of 6 lifts it to 81 and so
  // to 905. In the row with A = 10, A lies below every threshold, yet the level by both depths is
  // 904: A only bars the last level and does not pull the result down to its own.
  const Case cases[] = {
      {0, 0, 0, false, 0, 900, 900},       {0, 0.5f, 0, false, 0, 901, 901},
      {30, 30, 0, false, 0, 902, 902},     {90, 90, 0, false, 0, 905, 905},
      {10, 90, 0, false, 0, 905, 904},  // A below threshold 905: only the one-depth level reaches it
      {90, 75, 6, true, 0, 905, 905},   // the wave lifts B over the last threshold
      {90, 75, 6, false, 0, 904, 904},  // without the tuning's wave flag
      {90, 90, 0, false, PlayerImmersion::kForcedDry, 905, 900},
  };
  for (const Case& c : cases) {
    Rig rig(WaterTuning(c.addWave));
    rig.water.immersion = {c.a, c.b, c.flags};
    rig.water.wave = c.wave;
    EXPECT_TRUE(rig.Check(&Condition_WaterLevelByDepthB, 324, static_cast<uint32_t>(c.byB))) << c.a << " " << c.b;
    EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 328, static_cast<uint32_t>(c.byBoth))) << c.a << " " << c.b;
  }
}

TEST(SlopeWaterConditions, WaterComparisonsAndTheLevelChangeStamp) {
  Rig rig(WaterTuning(true));
  // B plus the wave is 50 + 20 = 70, between 60 and 80, so the level is 904. Entries 327 and 331
  // compare plain depths instead, which is why they see 50 and 30.
  rig.water.immersion = {30.0f, 50.0f, 0};
  rig.water.wave = 20.0f;
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByDepthB, 325, 904));
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByDepthB, 326, 904));
  EXPECT_FALSE(rig.Check(&Condition_WaterLevelByDepthB, 326, 905));
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByDepthB, 327, 50)) << "B without the wave";
  EXPECT_FALSE(rig.Check(&Condition_WaterLevelByDepthB, 327, 51));
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 331, 30)) << "the smaller depth, without the wave";
  EXPECT_FALSE(rig.Check(&Condition_WaterLevelByBothDepths, 331, 31));

  rig.a.clock.playMs = 5000;
  rig.a.player->conditionStamp = 0;
  rig.NextCheck();
  // The answer is ignored. The level here is 904, not 905, and the stamp is written all the same:
  // it follows a change of level, not the outcome of the comparison.
  rig.Check(&Condition_WaterLevelByBothDepths, 329, 905);
  EXPECT_EQ(rig.a.player->conditionStamp, 5000u) << "the first level differs from the empty cache";
  rig.a.clock.playMs = 6000;
  rig.NextCheck();
  rig.Check(&Condition_WaterLevelByBothDepths, 329, 905);
  EXPECT_EQ(rig.a.player->conditionStamp, 5000u) << "the same level leaves the stamp";
  // The level drops from 904 to 900 while the clock still stands at 6000, so that is the time
  // stamped.
  rig.water.immersion = {0.0f, 0.0f, 0};
  rig.water.wave = 0.0f;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 329, 900));
  EXPECT_EQ(rig.a.player->conditionStamp, 6000u);
}

TEST(SlopeWaterConditions, TheProbeAnswersForTheDeepestLevelWhenAsked) {
  Rig rig(WaterTuning(false));
  rig.water.immersion = {0.0f, 0.0f, 0};
  // While entry 624 is set, an operand of 905 is answered by entry338Byte and not by the depths,
  // which are 0 here.
  rig.a.SetBool(624, true);
  rig.a.sc->work.status.entry338Byte = 1;
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 328, 905)) << "dry, but the probe hit";
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 330, 905));
  EXPECT_FALSE(rig.Check(&Condition_WaterLevelByBothDepths, 330, 904)) << "only an operand of 905 asks the probe";
  rig.a.sc->work.status.entry338Byte = 0;
  EXPECT_FALSE(rig.Check(&Condition_WaterLevelByBothDepths, 328, 905));
  // With 624 cleared the depths decide again: 900 is not 905, and the negation turns that into
  // true.
  rig.a.SetBool(624, false);
  EXPECT_TRUE(rig.Check(&Condition_WaterLevelByBothDepths, 328, 905, true)) << "the comparison, negated";
}

TEST(SlopeWaterConditions, CurrentDirectionAgainstHerAxes) {
  Rig rig;
  const Vector3 forward = activity::ForwardOf(*rig.a.hero);
  // Three times her forward vector, so 911 must follow from the direction and not from a current
  // of unit length.
  rig.water.current = {forward.x * 3.0f, forward.y * 3.0f, forward.z * 3.0f, 0.0f};
  for (int16_t t = 910; t <= 917; ++t)
    EXPECT_EQ(rig.Check(&Condition_WaterCurrentDirection, 333, t), t == 911) << t;
  // The stamp is not advanced, yet 910, the answer for still water, must hold at once: this
  // condition does not keep the earlier direction for the rest of the check.
  rig.water.current = {};
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentDirection, 333, 910));
  EXPECT_FALSE(rig.Check(&Condition_WaterCurrentDirection, 333, 910, true));
  rig.water.inWater = false;
  EXPECT_FALSE(rig.Check(&Condition_WaterCurrentDirection, 333, 910, true)) << "out of water: raw false";
}

TEST(SlopeWaterConditions, CurrentAndWavesAreHeldIn4096ths) {
  Rig rig;
  // The excess is half of one 4096th. Entry 337 depends on the truncation: compared as it stands,
  // the wave would be just above 1 and fail an at most 1 test.
  rig.water.wave = 1.0f + 0.5f / 4096.0f;  // truncated to exactly 1
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 336, 1));
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 337, 1)) << "337 compares at most too";
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 338, 1));
  // The current lies along y alone and has length 2, which is what 334 and 335 compare; 336 to 338
  // read the wave.
  rig.water.current = {0.0f, 2.0f, 0.0f, 0.0f};
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 334, 2));
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 335, 2));
  EXPECT_FALSE(rig.Check(&Condition_WaterCurrentOrWave, 335, 3));
  rig.water.inWater = false;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_WaterCurrentOrWave, 336, 0)) << "no water: 0";
  EXPECT_FALSE(rig.Check(&Condition_WaterCurrentOrWave, 338, 1));
}

// The frame's refresh gives her the surface of the volume she stands in and her depth below
// it, which the water activities read; out of every volume she is dry and knows no surface.
TEST(PlayerWaterData, SheTakesHerVolumesSurfaceAndDepthAndIsDryOutOfIt) {
  Rig rig;
  rig.a.hero->position = {0, 0, 20, 0};
  rig.water.surface = 50.0f;
  RefreshPlayerWaterData();
  // A reference, not a copy, so the expectations after the second refresh read the new values.
  const PlayerLocomotion& locomotion = rig.a.player->locomotion;
  EXPECT_TRUE(locomotion.inWater);
  EXPECT_FLOAT_EQ(locomotion.waterSurface, 50.0f);
  // The surface at 50 less her height of 20.
  EXPECT_FLOAT_EQ(locomotion.waterDepth, 30.0f);
  rig.water.inWater = false;
  RefreshPlayerWaterData();
  EXPECT_FALSE(locomotion.inWater);
  // The fake would still report a surface at 50, so this value can only come from the missing
  // volume. The depth must be reset too, or the 30 of the earlier refresh would remain.
  EXPECT_EQ(locomotion.waterSurface, PlayerLocomotion::kNoWaterSurface);
  EXPECT_EQ(locomotion.waterDepth, 0.0f);
}

}  // namespace slope_water_conditions_test
