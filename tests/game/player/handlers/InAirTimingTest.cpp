// The in-air timing helpers: the take-off request cut
// at the wanted frame with its start frame and rate, the requests started at rates fitted to
// the flight, and the ballistic launch velocity.
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerFamily.h"
#include "game/player/handlers/locomotion/InAirTiming.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace in_air_timing_test {

using test_activities::ActivityRig;
using test_activities::Near;
using ia = zyn::InAirAnimTarget;

class FixedBlend final : public zyn::InAirBlendFrames {
 public:
  float Of(int32_t) const override { return frames; }
  float frames = 2.0f;
};

TEST(InAirTiming, RequestsPlayAtRatesFittedToTheFlight) {
  const zyn::InAirRequestEntry three[] = {{1, 1000.0f, 1.0f, 0, 0}, {2, 1000.0f, 2.0f, 0, 0}, {3, 1000.0f, 1.0f, 0, 5}};
  const zyn::InAirRequestEntry two[] = {{1, 1000.0f, 1.0f, 0, 0}, {2, 1000.0f, 2.0f, 0, 0}};
  const zyn::InAirRequestEntry one[] = {{4, 1000.0f, 1.5f, 0, 0}};
  struct Case {
    const char* what;
    const zyn::InAirRequestEntry* list;
    uint32_t count;
    float t, duration, stored;
    int32_t stop;
    std::vector<float> rates;  // of the requests started, in order
  };
  const Case cases[] = {
      {"three or more: each by duration / t", three, 3, 10.0f, 20.0f, 0.0f, -1, {2.0f, 4.0f, 2.0f}},
      {"stopping after the stop request's animation", three, 3, 10.0f, 20.0f, 0.0f, 2, {2.0f, 4.0f}},
      {"two: the second keeps its rate", two, 2, 10.0f, 5.0f, 0.0f, -1, {0.5f, 2.0f}},
      {"one: by her stored flight duration", one, 1, 10.0f, 5.0f, 30.0f, -1, {4.5f}},
      {"no target duration: rates as they are", three, 3, 10.0f, 0.0f, 30.0f, -1, {1.0f, 2.0f, 1.0f}},
      {"a flight of no time: rates as they are", two, 2, 0.0f, 5.0f, 30.0f, -1, {1.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    test::RecordingLayer layer;
    ia::PlayRequestsTimed(layer, c.list, c.count, c.t, c.duration, c.stored, c.stop);
    ASSERT_EQ(layer.started.size(), c.rates.size()) << c.what;
    for (size_t i = 0; i < c.rates.size(); ++i) {
      EXPECT_EQ(layer.started[i].animation, c.list[i].animation) << c.what;
      EXPECT_FLOAT_EQ(layer.started[i].speed, c.rates[i]) << c.what << " " << i;
      EXPECT_FLOAT_EQ(layer.started[i].startFrame, c.list[i].startFrame) << c.what;
    }
  }
}

TEST(InAirTiming, TakeoffRequestIsCutAtTheWantedFrame) {
  FixedBlend blends;
  // Two entries of 10 frames each (length 1000 at rate 1).
  const zyn::InAirRequestEntry list[] = {{1, 1000.0f, 1.0f, 0, 0}, {2, 1000.0f, 1.0f, 0, 0}};
  zyn::InAirRequestEntry out;
  EXPECT_FLOAT_EQ(ia::ChooseTakeoffRequest(15.0f, &out, list, 2, false, blends), 5.0f);
  EXPECT_EQ(out.animation, 2);
  EXPECT_FLOAT_EQ(ia::ChooseTakeoffRequest(40.0f, &out, list, 2, false, blends), 10.0f);  // none reaches: the last whole
  EXPECT_EQ(out.animation, 2);
  EXPECT_FLOAT_EQ(ia::ChooseTakeoffRequest(0.0f, &out, list, 2, false, blends), 10.0f);
  EXPECT_FLOAT_EQ(ia::ChooseTakeoffRequest(5.0f, &out, nullptr, 0, false, blends), 0.0f);
  // A single own request: the rest after the blend picks the start frame.
  struct Case {
    float wanted;
    float startFrame;
    float rate;
  };
  const Case cases[] = {
      {9.0f, 3.0f, 1.0f},    // rest 7 within the entry: start at 10 - 7
      {4.0f, 5.0f, 1.75f},   // rest 2: sped up by (2 + 5) / 4, start at 10 - 5
  };
  const zyn::InAirRequestEntry one[] = {{3, 1000.0f, 1.0f, 0, 0}};
  for (const Case& c : cases) {
    ia::ChooseTakeoffRequest(c.wanted, &out, one, 1, true, blends);
    EXPECT_FLOAT_EQ(out.startFrame, c.startFrame) << c.wanted;
    EXPECT_FLOAT_EQ(out.rate, c.rate) << c.wanted;
    EXPECT_FLOAT_EQ(out.blendFrames, 2.0f);
  }
  // The cut measures from the entries before it: 3 frames, then 10 (length 3000 at rate 3);
  // cut at 11 the second plays 8 of its frames, 8 / 10 of its 30.
  blends.frames = 0.0f;
  const zyn::InAirRequestEntry two[] = {{5, 300.0f, 1.0f, 0, 0}, {4, 3000.0f, 3.0f, 0, 0}};
  EXPECT_FLOAT_EQ(ia::ChooseTakeoffRequest(11.0f, &out, two, 2, true, blends), 24.0f);
  EXPECT_EQ(out.animation, 4);
  EXPECT_FLOAT_EQ(out.startFrame, 2.0f);
}

TEST(InAirTiming, FlightCoversTheDistanceInItsTime) {
  ActivityRig rig;
  zyn::FlightRecord f;
  f.origin = {0, 0, 0, 0};
  f.time = 10.0f;
  zyn::Flight::SolveVelocity(*rig.hero, {100, 50, 20, 0}, f, true);
  // Integrated over its time under gravity it lands on the target.
  const float g = zyn::kDefaultGravity;
  const zyn::Vector3 landing = {f.velocity.x * 10, f.velocity.y * 10, f.velocity.z * 10 + 0.5f * g * 100, 0};
  EXPECT_TRUE(Near(landing, {100, 50, 20, 0}, 1e-3f));
  EXPECT_FLOAT_EQ(f.time, 10.0f);
  zyn::FlightRecord still;
  zyn::Flight::SolveVelocity(*rig.hero, {100, 0, 0, 0}, still, false);  // no time: left alone
  EXPECT_TRUE(Near(still.velocity, {}));
}

}  // namespace in_air_timing_test
