// The in-air target and its flight: Apply's timing, solve and forces with recorded doubles of
// the take-off timing and flight solver, the take-off point, the solve passes, the jump blends
// by animation kind and the air-attach mirror.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/player/markup/MarkupKindTuning.h"
#include "game/player/PlayerFamily.h"
#include "game/player/handlers/markup/CandidateStamps.h"
#include "game/player/handlers/locomotion/JumpActivity.h"
#include "game/player/traversal/air/InAirAnimTarget.h"
#include "game/player/traversal/targets/AirAttachMirror.h"
#include "game/player/traversal/air/InAirFlight.h"
#include "game/player/traversal/air/InAirFlightRoutines.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/game/player/traversal/LayeredIdleHero.h"

namespace in_air_flight_test {

using test_activities::ActivityRig;
using test_activities::Near;

// A tuning float whose upper half reads as the 16-bit word at offset + 2.
std::pair<uint32_t, float> Word16At(uint32_t offset, uint16_t value) {
  // The word lands in the upper 16 bits of the float that starts two bytes earlier: value 2 gives
  // the bits 0x00020000. bit_cast keeps that pattern, whereas converting the number to float would
  // store quite different bits.
  return {offset - 2, std::bit_cast<float>(static_cast<uint32_t>(value) << 16)};
}

class RecordedRoutines final : public zyn::InAirFlightRoutines {
 public:
  // The first entry is handed back as the take-off, but an empty list leaves the caller's entry
  // untouched. The returned length is fixed and does not depend on the flight time asked for.
  float ChooseTakeoff(zyn::AnimLayer&, const zyn::AnimChoiceEntry& list, float flightTime,
                      zyn::AnimSequenceEntry* takeOff) override {
    chosenFrom = list.used;
    askedTime = flightTime;
    if (list.used > 0) *takeOff = list.entries[0];
    return takeOffFrames;
  }
  // The velocity is overwritten on every pass, the time just when it may change. A flight that
  // still has its own time after a solve was therefore solved with the time kept.
  void SolveFlight(zyn::Instance&, const zyn::Vector3& target, zyn::InAirFlight& flight, bool keepTime) override {
    targets.push_back(target);
    keptTime.push_back(keepTime);
    flight.velocity = solvedVelocity;
    if (!keepTime) flight.time = solvedTime;
  }
  void PlayTimed(zyn::AnimLayer&, const zyn::AnimChoiceEntry& list, const zyn::InAirFlight& flight) override {
    played = list.used;
    playedTime = flight.time;
  }
  uint32_t LedgeSettingsFlags(zyn::Player&, const zyn::Markup&) override { return 0; }
  zyn::Vector3 TakeoffRootTranslation(const zyn::AnimLayer&, int32_t row, float time, int32_t kind) override {
    rows.push_back(row);
    times.push_back(time);
    kinds.push_back(kind);
    return rootTranslation;
  }
  int32_t TraversalKind(const zyn::AnimLayer&, int32_t) override { return 0; }
  // The point comes back unchanged, so the markup has no influence on the place a test expects.
  zyn::Vector3 AttachPointOnMarkup(zyn::Player&, const zyn::Markup&, float, const zyn::Vector3& point,
                                   const zyn::Vector3&) override {
    return point;
  }
  bool ReaimParabola(zyn::Player&, const zyn::MarkupKindTuning&, zyn::Vector3&, const zyn::Vector3&, float,
                     const zyn::Markup*) override {
    return false;
  }
  bool IsInjured(zyn::Player&) override { return false; }
  float TargetingRange(zyn::Player&) override { return 0.0f; }

  float takeOffFrames = 12.0f;
  zyn::Vector3 solvedVelocity = {1.0f, 2.0f, 3.0f, 0.0f};
  float solvedTime = 7.0f;
  zyn::Vector3 rootTranslation = {0.0f, -10.0f, 5.0f, 0.0f};
  uint32_t chosenFrom = 0, played = 0;
  // Both start at -1, which no test passes as a time, so a recorded 0 can be told from a routine
  // that was not called.
  float askedTime = -1.0f, playedTime = -1.0f;
  std::vector<zyn::Vector3> targets;
  std::vector<bool> keptTime;
  std::vector<int32_t> rows, kinds;
  std::vector<float> times;
};

// Joins the activity rig with the recorded routines and an empty layer. The default tuning asks
// for two solve passes, the count the Apply test expects. The routines are declared before the
// scope that installs them, so they exist when the slot is filled and are still there when the
// scope ends.
struct FlightRig {
  explicit FlightRig(const test_activities::Tuning& tuning = {Word16At(zyn::kTuningApplySolvePasses, 2)})
      : rig(tuning), use(zyn::InAirFlightRoutinesSlot(), routines) {
    // The candidate's point is the place a flight is aimed at. The take-off test subtracts the
    // root motion from this same point.
    rig.player->candidateTarget.point = {100.0f, 0.0f, 50.0f, 0.0f};
  }
  // A flight with forward and upward speed under the default gravity. Just the time varies between
  // tests, because a time of 0 switches the solve off.
  zyn::InAirFlight Flight(float time) const {
    zyn::InAirFlight f;
    f.velocity = {10.0f, 0.0f, 4.0f, 0.0f};
    f.gravity = zyn::kDefaultGravity;
    f.time = time;
    return f;
  }
  ActivityRig rig;
  RecordedRoutines routines;
  zyn::ScopedService<zyn::InAirFlightRoutines> use;
  zyn::AnimLayer layer;
};

// Builds a target of kind 5 with a single choice that holds count requests, rows 20, 21 and so on.
// The row tells which request was taken, and the count tells whether the whole list reached the
// routines.
std::unique_ptr<zyn::InAirAnimTarget> TargetWithRequests(const zyn::InAirFlight& flight, zyn::StateControl* sc,
                                                         uint32_t count) {
  auto target = std::make_unique<zyn::InAirAnimTarget>(flight, 5, sc);
  zyn::AnimChoiceEntry* choice = zyn::CreateChoiceEntry();
  for (uint32_t i = 0; i < count; ++i) zyn::AppendToChoice(choice, zyn::MakeSequenceEntry(static_cast<int16_t>(20 + i)));
  target->AddChoice(choice);
  return target;
}

TEST(InAirFlight, ApplySolvesWithTimeKeptSetsTheForcesAndPlaysTheRequests) {
  FlightRig f;
  // The heading differs from her starting one, so the rotation checked below can come from nothing
  // but Apply.
  f.rig.player->candidateTarget.heading = 0.5f;
  auto target = TargetWithRequests(f.Flight(10.0f), f.rig.sc, 2);
  target->Apply(f.layer);
  EXPECT_NEAR(f.rig.hero->rotation.z, 0.5f, 1e-6f) << "turned to the candidate heading";
  EXPECT_EQ(f.routines.chosenFrom, 2u);
  EXPECT_FLOAT_EQ(f.routines.askedTime, 10.0f);
  ASSERT_EQ(f.routines.keptTime.size(), 2u) << "PlayerTuning word 4318 passes";
  EXPECT_TRUE(f.routines.keptTime[0] && f.routines.keptTime[1]);
  const zyn::TraversalTargetRecord& c = f.rig.player->candidateTarget;
  EXPECT_EQ(c.takeOffRequest.row, 20);
  // This is the length the double returns for the take-off, stored on the candidate beside the
  // chosen request and the target's kind.
  EXPECT_FLOAT_EQ(c.takeOffTime, 12.0f);
  EXPECT_EQ(c.takeOffKind, 5);
  EXPECT_FLOAT_EQ(c.flightTime, 0.0f) << "the time is kept";
  EXPECT_TRUE(Near(c.worldVelocity, f.routines.solvedVelocity));
  EXPECT_TRUE(Near(f.rig.player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFramePlayer),
                   f.routines.solvedVelocity));
  EXPECT_TRUE(Near(f.rig.player->forceTable.GetForce(zyn::PlayerForceTable::kGravitySlot, zyn::PlayerForceTable::kFrameWorld),
                   {0, 0, zyn::kDefaultGravity, 0}));
  EXPECT_EQ(f.routines.played, 2u);
  EXPECT_FLOAT_EQ(target->elapsed, 0.0f);
  EXPECT_EQ(target->ChoiceCount(), 1u) << "Apply never clears the choices";
}

TEST(InAirFlight, ApplyWithoutFlightTimeSkipsTheSolveAndMarksElapsed) {
  FlightRig f;
  // A flight time of 0 means there is nothing to solve: the solver is not called and elapsed takes
  // the kNoFlight mark. The requests are played all the same, so the animation does not depend on
  // a solved flight.
  auto target = TargetWithRequests(f.Flight(0.0f), f.rig.sc, 1);
  target->Apply(f.layer);
  EXPECT_TRUE(f.routines.targets.empty());
  EXPECT_FLOAT_EQ(target->elapsed, zyn::InAirAnimTarget::kNoFlight);
  EXPECT_EQ(f.routines.played, 1u);
}

TEST(InAirFlight, TheTakeOffPointLiesBeforeTheTargetByTheTakeOffRootMotion) {
  struct Case {
    const char* what;
    bool mirrored;
    zyn::Vector3 expected;
  };
  // The motion (3, -10, 5) at heading 0 is taken off the candidate point (100, 0, 50).
  const Case cases[] = {{"plain", false, {97, 10, 45, 0}}, {"mirrored: x of the motion negated", true, {103, 10, 45, 0}}};
  for (const Case& c : cases) {
    FlightRig f;
    f.routines.rootTranslation = {3.0f, -10.0f, 5.0f, 0.0f};
    f.rig.player->candidateTarget.point = {100.0f, 0.0f, 50.0f, 0.0f};
    // The mirror state is read from the layer; the request itself is the same in both rows.
    if (c.mirrored) f.layer.flags |= zyn::kLayerMirrorRequested;
    zyn::InAirFlight flight = f.Flight(10.0f);
    zyn::AnimSequenceEntry request = zyn::MakeSequenceEntry(9);
    const zyn::Vector3 p = zyn::ComputeTakeoffPoint(f.rig.sc, request, 1.5f, f.layer, flight, 5);
    EXPECT_TRUE(Near(p, c.expected)) << c.what;
    EXPECT_EQ(f.routines.rows.back(), 9) << c.what;
    // The take-off time goes in as 1.5 frames and is looked up as 150, because animation time
    // counts a hundred units to a frame.
    EXPECT_FLOAT_EQ(f.routines.times.back(), 150.0f) << c.what;
    EXPECT_EQ(f.routines.kinds.back(), 5) << "no live markup: the kind is not swapped";
  }
}

TEST(InAirFlight, SolvingTheTimeFeedsTheCandidateAndTheForces) {
  FlightRig f;
  zyn::InAirFlight flight = f.Flight(10.0f);
  // Here the time is not kept: the solver's 7 replaces the flight's 10, and the candidate takes it
  // both as its flight time and as its remaining time. Compare the Apply test, where the time is
  // kept and the candidate's flight time stays 0.
  zyn::SolveInAirFlight(f.rig.sc, flight, 3, false, true, zyn::MakeSequenceEntry(9), 1.0f, f.layer, 5);
  EXPECT_EQ(f.routines.targets.size(), 3u);
  EXPECT_FALSE(f.routines.keptTime[0]);
  EXPECT_FLOAT_EQ(flight.time, 7.0f);
  EXPECT_FLOAT_EQ(f.rig.player->candidateTarget.flightTime, 7.0f);
  EXPECT_FLOAT_EQ(f.rig.player->candidateTarget.remainingFlightTime, 7.0f);
  EXPECT_TRUE(Near(f.rig.player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFramePlayer),
                   f.routines.solvedVelocity));

  // A second rig starts with empty recordings. With a pass count of 0 the solver does not run and
  // the flight keeps its 10.
  FlightRig none;
  zyn::InAirFlight kept = none.Flight(10.0f);
  zyn::SolveInAirFlight(none.rig.sc, kept, 0, false, false, zyn::MakeSequenceEntry(9), 1.0f, none.layer, 5);
  EXPECT_TRUE(none.routines.targets.empty()) << "no passes below 1";
  EXPECT_FLOAT_EQ(kept.time, 10.0f);
}

TEST(InAirFlight, KindElevenBlendsVerticalSpeedAgainstTheJumpReach) {
  zyn::MarkupKindTuning jump{};
  jump.searchValue1 = 4.0f;
  struct Case {
    float vz, vertical;
  };
  // With a reach of 4 the rows fit (vz / 4 + 1) / 2 held to 0..1: level flight gives 0.5, rising
  // at 4 gives 1 and falling at 4 gives 0. A speed of 20 would give 3 and is held at 1.
  const Case cases[] = {{4.0f, 1.0f}, {-4.0f, 0.0f}, {0.0f, 0.5f}, {20.0f, 1.0f}};
  for (const Case& c : cases) {
    ActivityRig rig;
    // The candidate holds a plain pointer to the local record, which is declared outside the loop
    // and so outlives each row's rig.
    rig.player->candidateTarget.jumpRecord = &jump;
    zyn::AnimLayer layer;
    layer.flags = zyn::kLayerMirrorRequested;
    zyn::SetJumpLayerBlend(layer, *rig.player, {0, 0, c.vz, 0}, 11);
    EXPECT_FLOAT_EQ(layer.blendX, c.vertical) << c.vz;
    EXPECT_FLOAT_EQ(layer.blendY, 0.0f) << "no markup: no lateral";
    EXPECT_NE(layer.flags & zyn::kLayerMirrorRequested, 0) << "no markup: the mirror bit stays";
  }
}

TEST(InAirFlight, OtherKindsBlendLateralAloneAndAGrabFromBehindNeverMirrors) {
  ActivityRig rig;
  zyn::Markup plain;  // no flags and no type: she grabs along her back
  // Starts at -1 so that the 0 checked below must have been written by the call.
  float lateral = -1.0f;
  zyn::AnimLayer layer;
  layer.flags = zyn::kLayerMirrorRequested;
  // The layer asks for a mirror in both calls. The plain markup overrides that request and gives
  // false; without a markup the layer's own bit decides and gives true.
  EXPECT_FALSE(zyn::ChooseAirAttachMirror(layer, *rig.player, &plain, &lateral));
  EXPECT_FLOAT_EQ(lateral, 0.0f);
  EXPECT_TRUE(zyn::ChooseAirAttachMirror(layer, *rig.player, nullptr, &lateral));
  // Both inputs start at the same non-zero value, so the one that is written can be told from the
  // one left alone.
  layer.blendX = 0.7f;
  layer.blendY = 0.7f;
  zyn::SetJumpLayerBlend(layer, *rig.player, {0, 0, 1, 0}, 0);
  EXPECT_FLOAT_EQ(layer.blendX, 0.0f);
  EXPECT_FLOAT_EQ(layer.blendY, 0.7f) << "only input 0 is set";
}

TEST(InAirFlight, AttachKind231GivesHerTheTargetForTheCandidatesFlight) {
  FlightRig f;
  f.rig.hero->position = {1.0f, 2.0f, 3.0f, 0.0f};
  f.rig.player->candidateTarget.worldVelocity = {5.0f, 0.0f, 2.0f, 0.0f};
  // Flight time and remaining time differ on purpose: the new target must take the 20, and the
  // remaining 4 must be reset to 0.
  f.rig.player->candidateTarget.flightTime = 20.0f;
  f.rig.player->candidateTarget.remainingFlightTime = 4.0f;
  zyn::SetUpInAirAttach(f.rig.sc, false);
  // The cast checks the kind of target as well as its presence: another kind gives null here and
  // stops the test before its flight is read.
  auto* target = dynamic_cast<zyn::InAirAnimTarget*>(zyn::Player::Of(f.rig.sc->owner)->CurrentAnimTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(Near(target->flight.start, {1, 2, 3, 0}));
  EXPECT_TRUE(Near(target->flight.velocity, {5, 0, 2, 0}));
  EXPECT_FLOAT_EQ(target->flight.time, 20.0f);
  EXPECT_FLOAT_EQ(target->flight.gravity, zyn::kDefaultGravity);
  EXPECT_FLOAT_EQ(f.rig.player->candidateTarget.remainingFlightTime, 0.0f);
  // The target pointer is not used after this call, since she no longer has that target.
  zyn::Player::Of(f.rig.sc->owner)->SetAnimTarget(nullptr);
  EXPECT_EQ(zyn::Player::Of(f.rig.sc->owner)->CurrentAnimTarget(), nullptr);
}

TEST(InAirFlight, OnAMarkupAPlayerCarriesTheTimeHerJumpStateRanIsTakenOffTheFlight) {
  using test_activities::BoundHandler;
  using test_activities::Role;
  // The stamps are called directly below, so these two lines first make sure that entry 90 really
  // binds them as its enter and exit handlers.
  EXPECT_EQ(BoundHandler(0, 90, Role::kEnter), &zyn::Candidate_StampStart);
  EXPECT_EQ(BoundHandler(0, 90, Role::kExit), &zyn::Candidate_StampEnd);
  struct Case {
    const char* what;
    bool carriedByPlayer;
    float expected;
  };
  // Entry 90 ran from 10000 ms to 10500 ms: 500 ms are 15 frames.
  const Case cases[] = {{"a player carries the markup", true, 5.0f}, {"a still owner", false, 20.0f}};
  // The stamps lie 500 ms apart, which is 15 frames at 30 a second, so the carried row flies 20 -
  // 15 = 5 frames. With a still owner the same stamps are taken but the flight keeps its 20.
  for (const Case& c : cases) {
    FlightRig f;
    zyn::Markup ledge;
    zyn::TraversalTargetRecord& candidate = f.rig.player->candidateTarget;
    candidate.markup = &ledge;
    // She is herself the owner of the markup, so setting or clearing the player flag on her
    // instance is enough to switch between the two rows.
    candidate.markupOwner = zyn::HandleOf(f.rig.hero);
    candidate.flightTime = 20.0f;
    if (c.carriedByPlayer) {
      f.rig.hero->flags |= zyn::Instance::kPlayerFlag;
    } else {
      f.rig.hero->flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
    }
    zyn::Candidate_StampStart(f.rig.sc);
    // The clock has to move between the two stamps; without this the span would be 0 and both rows
    // would expect 20.
    f.rig.clock.playMs += 500;
    zyn::Candidate_StampEnd(f.rig.sc);
    zyn::SetUpInAirAttach(f.rig.sc, false);
    auto* target = dynamic_cast<zyn::InAirAnimTarget*>(f.rig.player->CurrentAnimTarget());
    ASSERT_NE(target, nullptr) << c.what;
    EXPECT_FLOAT_EQ(target->flight.time, c.expected) << c.what;
  }
}

TEST(InAirFlight, AnApplyWhoseAnimationEndsWithinTheFrameFinishesHerMoveWithIt) {
  FlightRig f;
  auto target = TargetWithRequests(f.Flight(10.0f), f.rig.sc, 1);
  target->Apply(f.layer);
  EXPECT_FLOAT_EQ(f.rig.player->forceTable.PendingFinish(), zyn::PlayerForceTable::kNoFinish)
      << "a layer without an animation asks nothing";
  {
    // Her real layer plays the four-frame idle: with half a frame of it left the move ends there.
    test_traversal::LayeredIdleHero layered(*f.rig.hero);
    ASSERT_NE(layered.layer, nullptr);
    zyn::AnimChannel& channel = layered.layer->channels[0];
    // Fifty units before the end of the channel is half a frame, less than the frame step, so
    // Apply asks the force table to end the move after 0.5.
    channel.time = channel.Length() - 50.0f;
    target->Apply(*layered.layer);
    EXPECT_FLOAT_EQ(f.rig.player->forceTable.PendingFinish(), 0.5f);
    // The 0.5 asked above is dropped first, so the next check reads what the second Apply asked
    // for.
    f.rig.player->forceTable.FinishMoveWithin(0.0f);
    // Now 1.5 frames are left. The animation does not end within this frame and no finish is
    // asked.
    channel.time = channel.Length() - 150.0f;
    target->Apply(*layered.layer);
    EXPECT_FLOAT_EQ(f.rig.player->forceTable.PendingFinish(), zyn::PlayerForceTable::kNoFinish)
        << "more than the frame step left";
  }
  // Her body moves 6 units a frame; the frame asks for a whole step, the move ends after half.
  zyn::PlayerForceTable& forces = f.rig.player->forceTable;
  forces.FinishMoveWithin(0.5f);
  // Apply has left a solved velocity and gravity in the table. They are cleared so that 6 units a
  // frame is her whole motion; the finish asked one line earlier survives the clearing, as the
  // half step below shows.
  forces.ClearAll("test");
  forces.SetBodyVelocity({6.0f, 0.0f, 0.0f, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
  const float x = f.rig.hero->position.x;
  // A whole step is asked, but the pending finish cuts it to 0.5: 6 x 0.5 = 3 units. The request
  // is used up by this, so the second call adds the full 6 and reaches 9.
  forces.Integrate(1.0f);
  EXPECT_NEAR(f.rig.hero->position.x - x, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(forces.PendingFinish(), zyn::PlayerForceTable::kNoFinish) << "asked once";
  forces.Integrate(1.0f);
  EXPECT_NEAR(f.rig.hero->position.x - x, 9.0f, 1e-4f) << "the next frame moves its whole step";
  forces.FinishMoveWithin(0.0f);
  EXPECT_FLOAT_EQ(forces.PendingFinish(), zyn::PlayerForceTable::kNoFinish) << "no span asks nothing";
}

TEST(InAirFlight, TheJumpCountsItsFramesAndItsModeWordFollowsWhetherSheRises) {
  struct Case {
    float vz;
    int32_t begun, updated;
  };
  // Zero counts as not rising. Then Begin sets the take-off word and Update adds the bits 0x12 to
  // it, whereas a rising jump holds 1 through both calls.
  const Case cases[] = {{2.0f, 1, 1}, {0.0f, zyn::Player::kMotionTakeOff, zyn::Player::kMotionTakeOff | 0x12},
                        {-3.0f, zyn::Player::kMotionTakeOff, zyn::Player::kMotionTakeOff | 0x12}};
  for (const Case& c : cases) {
    FlightRig f;
    f.rig.SetBodyVelocity({0.0f, 0.0f, c.vz, 0.0f});
    // A leftover time from an earlier state: Begin must bring it to 0, after which one Update adds
    // exactly one clock step.
    f.rig.sc->work.activity.physics.flightTimer = 9.0f;
    zyn::Jump_Begin(f.rig.sc);
    EXPECT_EQ(f.rig.player->moveKind, c.begun) << c.vz;
    EXPECT_FLOAT_EQ(f.rig.sc->work.activity.physics.flightTimer, 0.0f);
    zyn::Jump_Update(f.rig.sc);
    EXPECT_EQ(f.rig.player->moveKind, c.updated) << c.vz;
    EXPECT_FLOAT_EQ(f.rig.sc->work.activity.physics.flightTimer, f.rig.clock.step);
  }
  FlightRig rising;
  // 0x13 is 0x12 together with 0x1, so one rising Update has to remove the falling bits and leave
  // the lowest one standing.
  rising.rig.player->moveKind = 0x13;
  rising.rig.SetBodyVelocity({0.0f, 0.0f, 1.0f, 0.0f});
  zyn::Jump_Update(rising.rig.sc);
  EXPECT_EQ(rising.rig.player->moveKind, 0x1) << "rising clears bits 0x12";
}

TEST(InAirFlight, InFlightTheCandidateIsRefreshedForTheWideFlagsThenAgainForTheNarrowOnes) {
  struct Case {
    uint32_t flags;
    size_t refreshes;
  };
  // The first flag belongs to both sets and gives two refreshes in one Update, the second belongs
  // to the wide set alone and gives one, and the third is in neither.
  const Case cases[] = {{0x20000000u, 2}, {0x01000000u, 1}, {0x00000001u, 0}};
  for (const Case& c : cases) {
    FlightRig f;
    test_handlers::RecordingTargeting targeting;
    zyn::Markup ledge;
    ledge.flags = c.flags;
    f.rig.player->candidateTarget.markup = &ledge;
    zyn::Jump_Update(f.rig.sc);
    EXPECT_EQ(targeting.log.size(), c.refreshes) << std::hex << c.flags;
  }
}

TEST(InAirFlight, TheJumpTurnsHerTowardALiveCandidateOnlyForTurnsBelowNineTenthsPi) {
  struct Case {
    float heading, expected;
  };
  // The limit is about 2.83 radians. A turn of -2 passes because its size counts and not its sign,
  // while 3.0 is over the limit and leaves her at her starting heading of 0.
  const Case cases[] = {{0.5f, 0.5f}, {-2.0f, -2.0f}, {3.0f, 0.0f}};
  for (const Case& c : cases) {
    FlightRig f;
    zyn::Markup ledge;  // a world markup: alive while set
    f.rig.player->candidateTarget.markup = &ledge;
    f.rig.player->candidateTarget.heading = c.heading;
    zyn::Jump_Update(f.rig.sc);
    EXPECT_NEAR(f.rig.hero->rotation.z, c.expected, 1e-6f) << c.heading;
  }
  FlightRig none;
  none.rig.player->candidateTarget.heading = 1.0f;
  zyn::Jump_Update(none.rig.sc);
  EXPECT_FLOAT_EQ(none.rig.hero->rotation.z, 0.0f) << "no candidate markup: no turn";
}

}  // namespace in_air_flight_test
