// Her flight routines: the wall slide, the velocity that tracks a moving target or platform
// (also for a planned flight's take-off point), the stick direction, and the jump activity
// (entry 84) that runs the first two.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/math/Angles.h"
#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/handlers/locomotion/FlightAndModeActivities.h"
#include "game/player/handlers/locomotion/FlightRoutines.h"
#include "game/player/handlers/locomotion/JumpActivity.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/FakeFallWorld.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

namespace flight_routines_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

constexpr float kG = zyn::kDefaultGravity;
// Where the tuning keeps the default tracking limit; TrackingRig writes its limit here.
constexpr uint32_t kTrackingLimitOffset = 4280;
// No row expects this vector as a computed force, so finding it in the slot means that the slot
// was not written.
const zyn::Vector3 kMarked = {7.0f, 7.0f, 7.0f, 0.0f};

// A rig whose first layer is readable, with gravity slot 0 marked so a change shows.
struct SlideRig {
  // The blend parameter starts at -1, outside the 0 to 1 the slide rows expect, so a blend that
  // was not written fails even the rows that want 0.
  explicit SlideRig(const test_activities::Tuning& tuning = {}) : rig(tuning) {
    rig.p.rig.ownerSide.hasAnimation = true;
    rig.p.rig.ownerSide.layers[0].parameters[1] = -1.0f;
    MarkGravity();
  }
  void MarkGravity() {
    rig.player->forceTable.SetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld, kMarked.x,
                                    kMarked.y, kMarked.z, "test", 1.0f);
  }
  // Sets the two inputs the slide works from: the normal of the touched surface and her body's
  // velocity.
  void Touch(const zyn::Vector3& normal, const zyn::Vector3& velocity) {
    rig.player->locomotion.groundNormals[0] = normal;
    rig.SetBodyVelocity(velocity);
  }
  const zyn::PlayerForceSlot& Gravity() const {
    return rig.player->forceTable.Slot(zyn::PlayerForceTable::kGravitySlot);
  }
  float Blend() { return rig.p.rig.ownerSide.layers[0].parameters[1]; }
  ActivityRig rig;
};

// Entering and continuing share one handler, so a continued jump starts the slide by the same rule
// as a fresh one. The other three controllers must leave the update of entry 84 empty.
TEST(FlightRoutines, JumpActivityIsBoundToEntry84OfControllerZero) {
  EXPECT_EQ(BoundHandler(0, 84, Role::kEnter), &zyn::Jump_Begin);
  EXPECT_EQ(BoundHandler(0, 84, Role::kContinue), &zyn::Jump_Begin);
  EXPECT_EQ(BoundHandler(0, 84, Role::kUpdate), &zyn::Jump_Update);
  EXPECT_EQ(BoundHandler(0, 84, Role::kExit), &zyn::Jump_End);
  for (uint32_t set : {1u, 2u, 3u}) EXPECT_EQ(BoundHandler(set, 84, Role::kUpdate), nullptr) << set;
}

TEST(FlightRoutines, WallSlideBlendsBySteepnessAndSetsItsOwnGravity) {
  // 0.87266463 radians is 50 degrees, the tilt of the normal from straight up in the slope row.
  const float s50 = std::sin(0.87266463f), c50 = std::cos(0.87266463f);
  struct Case {
    const char* name;
    zyn::Vector3 normal, velocity;
    float blend;
    bool forcesKept;      // ground: the gravity slot keeps what it held
    zyn::Vector3 change;  // the gravity slot: the change of velocity over the frame
  };
  // For the vertical wall, 0.75 * 6 = 4.5 is added to x, leaving -1.5 of the -6, and the same 4.5
  // is taken from z on top of gravity. For the slope, gravity's part along the normal is kG * c50;
  // taking that times the normal from (0, 0, kG) gives the two expected terms.
  const Case cases[] = {
      // Into a vertical wall: gravity plus three quarters of the 6 into the wall turned downward.
      {"vertical wall", {1, 0, 0, 0}, {-6, 0, 0, 0}, 1.0f, false, {4.5f, 0, kG - 4.5f, 0}},
      // Moving away from the wall: only the gravity along it.
      {"away from wall", {1, 0, 0, 0}, {3, 0, 0, 0}, 1.0f, false, {0, 0, kG, 0}},
      // A 50-degree slope at rest: no blend; gravity less its part along the normal.
      {"50-degree slope", {s50, 0, c50, 0}, {}, 0.0f, false,
       {std::fabs(kG) * c50 * s50, 0, kG + std::fabs(kG) * c50 * c50, 0}},
      // Ground (z of the normal 0.95 or more): no force changes.
      {"ground", {0, 0.2f, 0.98f, 0}, {-6, 0, 0, 0}, 0.0f, true, {}},
      // No normal: blend 0, the fallback directions leave plain gravity.
      {"zero normal", {}, {1, 2, 3, 0}, 0.0f, false, {0, 0, kG, 0}},
  };
  for (const Case& c : cases) {
    SlideRig r;
    r.Touch(c.normal, c.velocity);
    zyn::WallSlideProcess(r.rig.sc, false);
    EXPECT_NEAR(r.Blend(), c.blend, 2e-3f) << c.name;
    // On ground the routine still writes blend 0, but both the marked gravity and motion source 3,
    // which starts at zero, must stay as they were.
    if (c.forcesKept) {
      EXPECT_TRUE(Near(r.Gravity().vector, kMarked)) << c.name;
      EXPECT_TRUE(Near(r.rig.player->GetSourceVector(3), {})) << c.name;
      continue;
    }
    EXPECT_EQ(r.Gravity().frame, zyn::PlayerForceTable::kFrameWorld) << c.name;
    EXPECT_FLOAT_EQ(r.Gravity().scale, 1.0f) << c.name;
    EXPECT_TRUE(Near(r.Gravity().vector, c.change, 5e-3f)) << c.name;
    // The velocity after the frame goes to motion source 3.
    const zyn::Vector3 after = {c.velocity.x + c.change.x, c.velocity.y + c.change.y, c.velocity.z + c.change.z, 0};
    EXPECT_TRUE(Near(r.rig.player->GetSourceVector(3), after, 5e-3f)) << c.name;
  }
}

TEST(FlightRoutines, WallSlideWithNoChangeOfVelocityClearsGravity) {
  // Against a ceiling while falling away from it: gravity and its normal part cancel.
  SlideRig r;
  // Velocity times normal is +3, so she is leaving the surface and no push is turned downward.
  // Gravity lies wholly along the normal, so what is left of it is zero.
  r.Touch({0, 0, -1, 0}, {2, 0, -3, 0});
  zyn::WallSlideProcess(r.rig.sc, false);
  EXPECT_TRUE(Near(r.Gravity().vector, {}));
  // A zero change switches the slot off instead of leaving a zero force in the world frame.
  EXPECT_EQ(r.Gravity().frame, zyn::PlayerForceTable::kFrameOff);
}

TEST(FlightRoutines, WallSlideRecordsTheLaunchOnlyWhenAsked) {
  for (bool record : {false, true}) {
    SlideRig r;
    // Turning her makes her own frame differ from the world's, so storing the world velocity as
    // candidateVelocity would be noticed.
    r.rig.hero->rotation.z = 0.5f;
    zyn::TraversalTargetRecord& c = r.rig.player->candidateTarget;
    // A heading that the slide would not produce here, so the run without recording can show that
    // it was kept.
    c.heading = -3.0f;
    r.Touch({1, 0, 0, 0}, {-6, 1, 0, 0});
    zyn::WallSlideProcess(r.rig.sc, record);
    if (!record) {
      EXPECT_EQ(c.heading, -3.0f);
      EXPECT_TRUE(Near(c.worldVelocity, {}));
      continue;
    }
    // The launch heading points into the wall, opposite its normal. It follows neither her
    // velocity, which has a y of 1, nor her rotation of 0.5.
    EXPECT_NEAR(c.heading, zyn::HeadingOf({-1, 0, 0, 0}), 2e-3f);
    // The recorded launch is the velocity she came in with, before the slide takes 4.5 off its x.
    EXPECT_TRUE(Near(c.worldVelocity, {-6, 1, 0, 0}));
    EXPECT_TRUE(Near(c.candidateVelocity, r.rig.player->forceTable.ToPlayerFrame({-6, 1, 0, 0})));
  }
}

TEST(FlightRoutines, JumpActivitySlidesWhileTheWallContactIsFresh) {
  struct Case {
    bool update;
    uint32_t msAgo;  // of the slide contact; ~0u: none
    bool slides;
  };
  // Both handlers slide at 70 ms and no longer at 100. They part at 0 ms: entering slides on a
  // contact of this very moment, while the update leaves it alone.
  const Case cases[] = {
      {false, 0, true},     {false, 70, true},     {false, 100, false}, {false, ~0u, false},
      {true, 0, false},     {true, 40, true},      {true, 70, true},    {true, 100, false},
  };
  for (const Case& c : cases) {
    SlideRig r;
    r.Touch({1, 0, 0, 0}, {-6, 0, 0, 0});
    // A contact time of 0 stands for no contact, so the ~0u marker is replaced before it could
    // enter the subtraction.
    r.rig.sc->slideContactTime = c.msAgo == ~0u ? 0 : r.rig.clock.playMs - c.msAgo;
    (c.update ? zyn::Jump_Update : zyn::Jump_Begin)(r.rig.sc);
    const bool slid = !Near(r.Gravity().vector, kMarked);
    EXPECT_EQ(slid, c.slides) << c.update << " " << c.msAgo;
    // Only entering records the launch.
    EXPECT_EQ(!Near(r.rig.player->candidateTarget.worldVelocity, {}), slid && !c.update) << c.msAgo;
  }
}

// A dynamic markup from (0, 0, 0) to (100, 0, 0) moving along x, her candidate at 0.5 on it.
struct TrackingRig {
  // The filled dynamic list makes the host report the markup as moving; rows that need a static
  // one clear it. Jump kind 7 is what the tests compare with the search's listedKind, and the
  // attach offset of 10 in z is taken off the point she aims at.
  explicit TrackingRig(float defaultLimit) : slide({{kTrackingLimitOffset, defaultLimit}}) {
    host.dynamic.assign(96, 0);
    markup.velocity = {1, 0, 0, 0};
    zyn::TraversalTargetRecord& c = Player().candidateTarget;
    c.markup = &markup;
    c.parameter = 0.5f;
    c.jumpKind = 7;
    c.attachOffset = {0, 0, 10, 0};
    slide.rig.hero->position = {0, 0, 100, 0};
    slide.rig.SetBodyVelocity({2, 0, 0, 0});
  }
  zyn::Player& Player() { return *slide.rig.player; }
  void Run(float t) { zyn::VelFromDynMarkupIfNeeded(slide.rig.sc, slide.rig.BodyVelocity(), t); }

  SlideRig slide;
  test_flight::FakeFallWorld world;
  test_traversal::ScriptedTraversalHost host;
  // Declared after host, so its scope ends while the host it put in the slot still exists.
  zyn::ScopedService<zyn::TraversalHost> useHost{zyn::TraversalHostSlot(), host};
  // Must come before markup, which is built over it.
  test::MarkupDataBlock block{{{0, 0, 0}, {100, 0, 0}}};
  zyn::Markup markup = test::MarkupOver(block, 0);
};

TEST(FlightRoutines, MovingTargetLaunchMeetsTheMarkupWithinTheTrackingLimit) {
  // After 10 frames the point is at (60, 0, 0), less the attach offset; her flight from
  // (0, 0, 100) at (2, 0, 0) under gravity would reach (20, 0, 100 + 50 g).
  const zyn::Vector3 full = {6.0f, 0.0f, (-10.0f - (100.0f + 50.0f * kG)) / 10.0f, 0.0f};
  const float fullLength = full.Length();
  struct Case {
    const char* name;
    bool listed;
    float kindLimit, defaultLimit, speed;  // speed: the launch's length (full: not limited)
    bool faceFlag;
  };
  // The kind's limit counts when the kind is listed and the limit is above zero; otherwise the
  // default does. With 6 in x alone the full launch is longer than 5 and gets cut to it, while 50
  // leaves it whole. The face flag follows the listing, even where the kind's limit is passed
  // over.
  const Case cases[] = {
      {"unlisted kind takes the default limit", false, 50.0f, 5.0f, 5.0f, false},
      {"listed kind's own limit", true, 50.0f, 5.0f, fullLength, true},
      {"non-positive kind limit takes the default", true, 0.0f, 5.0f, 5.0f, true},
      {"under the default limit", false, 0.0f, 50.0f, fullLength, false},
  };
  for (const Case& c : cases) {
    TrackingRig r(c.defaultLimit);
    test_flight::OneKindJumpSearch search;
    // The candidate has jump kind 7, so 8 makes the search miss it.
    search.listedKind = c.listed ? 7 : 8;
    search.tuning.flags = 1u << 4;
    r.world.trackingLimit = c.kindLimit;
    r.Run(10.0f);
    // Limiting shortens the launch but keeps its direction, so the expected vector is the full one
    // scaled to the row's speed.
    zyn::Vector3 expected = full;
    expected.NormalizeOrZero();
    expected = {expected.x * c.speed, expected.y * c.speed, expected.z * c.speed, 0.0f};
    const zyn::TraversalTargetRecord& rec = r.Player().candidateTarget;
    EXPECT_TRUE(Near(rec.worldVelocity, expected, 5e-3f)) << c.name;
    EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), expected, 5e-3f)) << c.name;
    EXPECT_TRUE(Near(r.slide.Gravity().vector, {0, 0, kG, 0})) << c.name;
    // The record keeps the point as it lies now, halfway along the 100 units, not the place at 60
    // that the launch aims for.
    EXPECT_TRUE(Near(rec.point, {50, 0, 0, 0})) << c.name;
    EXPECT_TRUE(Near(rec.markupVelocity, {1, 0, 0, 0})) << c.name;
    EXPECT_TRUE(Near(rec.candidateVelocity, r.Player().forceTable.ToPlayerFrame(rec.worldVelocity), 5e-3f)) << c.name;
    EXPECT_TRUE(Near(r.Player().GetSourceVector(1), rec.candidateVelocity)) << c.name;
    // Exactly one facing request may be made, and the record's heading must be the one the fake
    // world holds.
    ASSERT_EQ(r.world.faceFlags.size(), 1u) << c.name;
    EXPECT_EQ(r.world.faceFlags[0], c.faceFlag) << c.name;
    EXPECT_FLOAT_EQ(rec.heading, r.world.heading) << c.name;
  }
}

// ComputeTakeoffPoint must apply the same tracking to a planned flight, changing the velocity
// inside the flight record it is handed.
TEST(FlightRoutines, APlannedFlightOntoAMovingTargetIsTurnedTowardWhereItWillBe) {
  // As above, under the default limit: the launch that meets the point after 10 frames.
  const zyn::Vector3 tracked = {6.0f, 0.0f, (-10.0f - (100.0f + 50.0f * kG)) / 10.0f, 0.0f};
  for (const bool dynamic : {true, false}) {
    TrackingRig r(50.0f);
    test_flight::OneKindJumpSearch search;
    search.listedKind = 8;
    // An empty list makes the markup static, and then the planned velocity of 2 has to come back
    // unchanged.
    if (!dynamic) r.host.dynamic.clear();
    zyn::InAirFlight flight;
    flight.start = r.slide.rig.hero->position;
    // Start, velocity, gravity and time repeat the direct case, so the same launch is expected
    // here.
    flight.velocity = {2.0f, 0.0f, 0.0f, 0.0f};
    flight.gravity = kG;
    flight.time = 10.0f;
    zyn::AnimLayer layer;
    zyn::ComputeTakeoffPoint(r.slide.rig.sc, zyn::MakeSequenceEntry(-1), 0.0f, layer, flight, 0);
    EXPECT_TRUE(Near(flight.velocity, dynamic ? tracked : zyn::Vector3{2, 0, 0, 0}, 5e-3f)) << dynamic;
  }
}

TEST(FlightRoutines, MovingTargetLeavesTheFlightAloneWhenItNeedNotTrack) {
  struct Case {
    const char* name;
    float limit, flightTime;
    bool dynamic;
  };
  // Her speed is 2, so a limit of 2 leaves no room to track. With no time left there is no span to
  // spread a correction over, and a static markup has no later place to aim at.
  const Case cases[] = {
      {"already at the limit", 2.0f, 10.0f, true},
      {"no flight time left", 50.0f, 0.0f, true},
      {"a static markup", 50.0f, 10.0f, false},
  };
  for (const Case& c : cases) {
    TrackingRig r(c.limit);
    if (!c.dynamic) r.host.dynamic.clear();
    r.Run(c.flightTime);
    EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), {2, 0, 0, 0})) << c.name;
    EXPECT_TRUE(Near(r.Player().candidateTarget.worldVelocity, {})) << c.name;
    EXPECT_TRUE(r.world.platforms.empty()) << c.name;  // a live markup never falls back to the platform
  }
}

// The velocity last added is kept in supportVelocity and taken off before the new one goes on, so
// repeated runs do not add the platform's motion up.
TEST(FlightRoutines, MovingPlatformCarriesHerAndTakesBackItsLastCarryOnce) {
  TrackingRig r(50.0f);
  // The platform is considered when the candidate has no markup, so the markup has to go first.
  r.Player().candidateTarget.markup = nullptr;
  zyn::Instance& platform = r.slide.rig.p.rig.world.Add(77);
  r.Player().candidateTarget.support = {platform.handle, 3};
  r.world.platformMoves = true;

  r.world.platformVelocity = {1, 0, 0, 0};
  r.Run(10.0f);  // carried: (2, 0, 0) + (1, 0, 0)
  // A reference, so the checks after the later runs read the record as it then stands.
  const zyn::TraversalTargetRecord& rec = r.Player().candidateTarget;
  EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), {3, 0, 0, 0}));
  EXPECT_TRUE(Near(rec.supportVelocity, {1, 0, 0, 0}));
  EXPECT_TRUE(Near(rec.worldVelocity, {3, 0, 0, 0}));
  EXPECT_TRUE(Near(rec.candidateVelocity, {3, 0, 0, 0}));  // the facing is the identity
  ASSERT_EQ(r.world.attaches.size(), 1u);
  EXPECT_EQ(r.world.platforms[0], &platform);
  EXPECT_EQ(r.world.attaches[0], 3);

  // With the platform at rest the stored 1 comes off, 3 - 1 = 2, and the stored carry becomes
  // zero.
  r.world.platformVelocity = {};
  r.Run(10.0f);  // stopped: the last carry comes off once
  EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), {2, 0, 0, 0}));
  EXPECT_TRUE(Near(rec.supportVelocity, {}));
  // A velocity unlike the earlier ones: if the old carry were taken off again, 5 would become 4.
  r.slide.rig.SetBodyVelocity({5, 0, 0, 0});
  r.Run(10.0f);  // still: nothing more
  EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), {5, 0, 0, 0}));
}

TEST(FlightRoutines, PlatformThatIsGoneOrNotMovingLeavesTheVelocity) {
  for (bool stale : {true, false}) {
    TrackingRig r(50.0f);
    r.Player().candidateTarget.markup = nullptr;
    zyn::Instance& platform = r.slide.rig.p.rig.world.Add(78);
    // The stale handle keeps the slot but has another unique id, so it does not resolve although
    // the slot is occupied.
    r.Player().candidateTarget.support.handle = {platform.handle.slotIndex, stale ? 999u : platform.handle.uniqueId};
    r.world.platformMoves = false;
    r.Run(10.0f);
    EXPECT_TRUE(Near(r.slide.rig.BodyVelocity(), {2, 0, 0, 0})) << stale;
    // A platform that is gone is not asked for its motion at all; one that exists is asked once
    // and answers that it does not move.
    EXPECT_EQ(r.world.platforms.size(), stale ? 0u : 1u);
  }
}

TEST(FlightRoutines, MoveInputDirectionIsTheStickHeadingsSineCosineAndWrap) {
  constexpr float kPi = 3.14159265f;
  // The headings cover both signs and more than a full turn: -pi/2 must come back as 3pi/2, 7 as
  // about 0.717 and -7 as about 5.566.
  const float headings[] = {0.0f, kPi / 2, -kPi / 2, 7.0f, -7.0f};
  for (float h : headings) {
    ActivityRig rig;
    rig.player->stickHeading = h;
    // 9 is no possible sine or cosine and lies above 2 pi, so an output left unwritten fails its
    // check.
    float sine = 9, cosine = 9, heading = 9;
    zyn::GetMoveInputDirection(rig.sc, &sine, &cosine, &heading);
    EXPECT_NEAR(sine, std::sin(h), 1e-5f) << h;
    EXPECT_NEAR(cosine, std::cos(h), 1e-5f) << h;
    EXPECT_GE(heading, 0.0f) << h;
    EXPECT_LT(heading, 2 * kPi) << h;
    // The remainder takes off whole turns, so this holds when both headings point the same way,
    // whatever the wrap did.
    EXPECT_NEAR(std::remainder(heading - h, 2 * kPi), 0.0f, 1e-5f) << h;
  }
}

}  // namespace flight_routines_test
