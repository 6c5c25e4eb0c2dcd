// The choice of a jump's requests and their speed fits: one, two and three requests, the
// apex and fall spans, the least speed, and a level launch whose apex span is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/player/traversal/air/InAirRequests.h"

namespace in_air_requests_test {

// A gravity of -2 keeps the sums short: the apex comes after vz / 2 frames, so a launch at 10
// reaches it at frame 5.
constexpr float kG = -2.0f;

// The requests get rows 10, 11 and 12 in order, so the rows in the output show which of them were
// chosen and whether their order was kept.
zyn::AnimChoiceEntry Choice(uint32_t count) {
  zyn::AnimChoiceEntry c{};
  for (uint32_t i = 0; i < count; ++i) c.entries[c.used++] = zyn::MakeSequenceEntry(static_cast<int16_t>(10 + i));
  return c;
}

std::vector<int16_t> Rows(const zyn::AnimChoiceEntry& list) {
  std::vector<int16_t> rows;
  for (uint32_t i = 0; i < list.used; ++i) rows.push_back(list.entries[i].row);
  return rows;
}

zyn::InAirFlight Flight(float vx, float vz, float t) {
  zyn::InAirFlight f;
  f.velocity = {vx, 0.0f, vz, 0.0f};
  f.gravity = kG;
  f.time = t;
  return f;
}

TEST(InAirRequests, OneRequestCopiesTheLayersMirrorState) {
  for (bool mirrored : {false, true}) {
    zyn::AnimChoiceEntry choice = Choice(1);
    // The request starts with the opposite of the layer's state, so a choice that merely passed
    // the flag through would fail in both rounds.
    choice.entries[0].flags = mirrored ? 0 : zyn::kQueueMirrored;
    zyn::AnimChoiceEntry out{};
    const float lengths[] = {3000.0f};
    zyn::ChooseInAirRequests(choice, lengths, Flight(10, 5, 4), mirrored, &out);
    ASSERT_EQ(out.used, 1u);
    EXPECT_EQ((out.entries[0].flags & zyn::kQueueMirrored) != 0, mirrored);
    EXPECT_FLOAT_EQ(out.entries[0].speed, 1.0f);
  }
}

TEST(InAirRequests, TwoRequestsSpeedUpOnlyATakeOffTooLongForTheFlight) {
  const float lengths[] = {3000.0f, 500.0f};  // 30 and 5 frames
  struct Case {
    float t, speed;
  };
  // A take-off of 30 frames in a flight of 10 must play at 3. A flight of 40 has room for it and
  // does not slow it below 1, and a time of 0 gives nothing to fit against, so the speed stays 1.
  const Case cases[] = {{10.0f, 3.0f}, {40.0f, 1.0f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    zyn::AnimChoiceEntry out{};
    zyn::ChooseInAirRequests(Choice(2), lengths, Flight(10, 5, c.t), true, &out);
    ASSERT_EQ(out.used, 2u);
    EXPECT_FLOAT_EQ(out.entries[0].speed, c.speed) << c.t;
    EXPECT_FLOAT_EQ(out.entries[1].speed, 1.0f);
    EXPECT_NE(out.entries[1].flags & zyn::kQueueMirrored, 0);
  }
}

TEST(InAirRequests, ThreeRequestsFitTheApexAndFallSpans) {
  const float lengths[] = {1000.0f, 2000.0f, 500.0f};  // 10, 20 and 5 frames
  // vz 10 under gravity -2: apex at 5 frames, the fall point at 5 x 1.8660254.
  const float tApex = 5.0f;
  // The sine is about -0.866, which puts the fall point near frame 9.33. The second request's 20
  // frames then have about 4.33 frames between apex and fall point, a speed of about 4.62.
  const float tFall = 5.0f * (1.0f - std::sin(-3.14159265f / 3.0f));
  struct Case {
    const char* what;
    zyn::InAirFlight flight;
    std::vector<int16_t> rows;
    float speed0, speed1;
  };
  // The flight time picks the requests: 2 ends before the apex at 5, 12 lies past the fall point,
  // and 8 lies between them, leaving the second request 8 - 5 = 3 frames. The two slow rows have a
  // forward speed of 3 instead of 10 and go untimed whatever their time.
  const Case cases[] = {
      {"shorter than the apex: the take-off alone, ending at t", Flight(10, 10, 2), {10}, 10.0f / 2.0f, 1.0f},
      {"past the fall point: all three", Flight(10, 10, 12), {10, 11, 12}, 10.0f / tApex, 20.0f / (tFall - tApex)},
      {"between apex and fall: take-off and fall", Flight(10, 10, 8), {10, 11}, 10.0f / tApex, 20.0f / 3.0f},
      // Falling from the start, apex and fall point lie behind her: their spans are reversed
      // and every request plays at its own speed.
      {"falling from the start: reversed spans", Flight(10, -4, 6), {10, 11, 12}, 1.0f, 1.0f},
      {"no time, rising: timed by apex and fall", Flight(10, 10, 0), {10, 11, 12}, 10.0f / tApex,
       20.0f / (tFall - tApex)},
      {"no time, falling: fall and landing untimed", Flight(10, -4, 0), {11, 12}, 1.0f, 1.0f},
      {"slow: all three untimed", Flight(3, 10, 8), {10, 11, 12}, 1.0f, 1.0f},
      {"slow and falling: fall and landing", Flight(3, 0, 8), {11, 12}, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    zyn::AnimChoiceEntry out{};
    zyn::ChooseInAirRequests(Choice(3), lengths, c.flight, false, &out);
    EXPECT_EQ(Rows(out), c.rows) << c.what;
    const auto speedOf = [&](int16_t row) {
      for (uint32_t i = 0; i < out.used; ++i)
        if (out.entries[i].row == row) return out.entries[i].speed;
      // A row that was not chosen reads as speed 1, which is why the table gives 1 for it. Its
      // absence is caught by the comparison of rows above.
      return 1.0f;
    };
    EXPECT_NEAR(speedOf(10), c.speed0, 1e-4f) << c.what;
    EXPECT_NEAR(speedOf(11), c.speed1, 1e-4f) << c.what;
  }
}

TEST(InAirRequests, ALevelLaunchKeepsTheSpeedsOfItsEmptySpans) {
  const float lengths[] = {1000.0f, 2000.0f, 500.0f};
  zyn::AnimChoiceEntry choice = Choice(3);
  // With vz 0 the apex and the fall point both fall on frame 0, so the spans have no length and a
  // division by them would not be finite. The unusual 1.5 shows that the request's own speed is
  // kept and not reset to 1.
  choice.entries[0].speed = 1.5f;
  zyn::AnimChoiceEntry out{};
  zyn::ChooseInAirRequests(choice, lengths, Flight(10, 0, 8), false, &out);
  ASSERT_EQ(Rows(out), (std::vector<int16_t>{10, 11, 12}));
  for (uint32_t i = 0; i < out.used; ++i) EXPECT_TRUE(std::isfinite(out.entries[i].speed)) << i;
  EXPECT_FLOAT_EQ(out.entries[0].speed, 1.5f);
  EXPECT_FLOAT_EQ(out.entries[1].speed, 1.0f);
}

TEST(InAirRequests, AFitNeverGoesBelowTheLeastSpeed) {
  zyn::AnimSequenceEntry e = zyn::MakeSequenceEntry(1);
  // A very short animation stretched over a thousand frames asks for almost no speed, so the fit
  // is held at the lower bound.
  zyn::FitRequestSpeed(e, 10.0f, 0.0f, 1000.0f, false);
  EXPECT_FLOAT_EQ(e.speed, zyn::kInAirLeastSpeed);
  e.speed = 2.0f;
  zyn::FitRequestSpeed(e, 1000.0f, 5.0f, 5.0f, false);
  EXPECT_FLOAT_EQ(e.speed, 2.0f) << "an empty span keeps the speed";
  zyn::FitRequestSpeed(e, 1000.0f, 6.0f, 5.0f, false);
  EXPECT_FLOAT_EQ(e.speed, 2.0f) << "a reversed span keeps the speed";
  zyn::AnimChoiceEntry none{};
  // With no requests the lengths are not needed, so null may be passed, and the output list stays
  // empty.
  zyn::ChooseInAirRequests(Choice(0), nullptr, Flight(10, 5, 4), false, &none);
  EXPECT_EQ(none.used, 0u);
}

}  // namespace in_air_requests_test
