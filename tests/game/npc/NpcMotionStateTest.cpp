// The NPC's motion state: its flight countdown from take-off to landing, the markup contact it
// swaps at landing, the hold on its mover (on the mover or through the link's jump), its jump
// test and the jump it solves under the definition's gravity.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/markup/Markup.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcLinkQuery.h"
#include "tests/game/npc/NpcMoverFixture.h"

namespace {

// The definition's numbers return in the tests: gravity -1.5 per tick squared, a turn curve of
// angle and value pairs (0 to 0, 90 to 0, 180 to 3.6), and a path walk limited to steps of 100 and
// a length of 250.
class NpcMotionStateTest : public test::NpcMoverFixture {
 protected:
  NpcMotionStateTest()
      : NpcMoverFixture(
            "npc jump-gravity -1.5\nnpc turn-curve-min 0\nnpc turn-curve-max 180\nnpc-turn-curve 0 0 90 0 180 3.6\n"
            "npc default-turn-speed 240\nnpc path-max-step 100\nnpc path-max-length 250\n") {}
  void SetUp() override {
    NpcMoverFixture::SetUp();
    // A planner in the default space, so that links can be made.
    bfx::RegisterPlanner();
    // The planner is registered before the system starts, and the multicore switch is reached
    // through the started system, so these calls keep their order.
    bfx::Start();
    bfx::g_system->multicore->SetMulticore(false);
  }
  // This is a reference into the NPC's own record, so flags and contacts written through it are
  // what the NPC itself sees.
  NpcMotionState& Motion() { return npc->locomotion.motion; }
};

// A tick takes the whole step off the time left. 2.5 - 2 leaves 0.5 and 2 - 2 leaves 0, both still
// in flight; 1.5 - 2 falls below zero, which ends the flight and puts the time back to kNoFlight.
TEST_F(NpcMotionStateTest, TheCountdownRunsFromTakeOffAndEndsBelowZero) {
  struct Case {
    float left;
    float step;
    float after;
    bool inFlight;
  };
  const Case cases[] = {{1.5f, 2.0f, NpcMotionState::kNoFlight, false}, {2.5f, 2.0f, 0.5f, true},
                        {2.0f, 2.0f, 0.0f, true}};
  for (const Case& c : cases) {
    Motion().TakeOff(c.left);
    Motion().TickCountdown(c.step);
    EXPECT_FLOAT_EQ(Motion().timeInAir, c.after) << c.left;
    EXPECT_EQ((Motion().flightFlags & NpcMotionState::kInFlight) != 0, c.inFlight) << c.left;
    // Two of the cases are still in the air here, so each flight is ended before the next
    // take-off.
    Motion().EndFlight();
  }
  // The time must stay at kNoFlight, or a grounded NPC would count further down with each tick.
  Motion().TickCountdown(5.0f);
  EXPECT_FLOAT_EQ(Motion().timeInAir, NpcMotionState::kNoFlight) << "no flight: nothing counts down";
}

// Take-off clears the current contact at once. What is found during the flight waits in
// pendingContact and becomes the current contact at landing.
TEST_F(NpcMotionStateTest, TakeOffLeavesTheMarkupAndLandingTouchesThePendingOne) {
  zyn::Markup ledge{};
  zyn::Markup roof{};
  Motion().contact.markup = &ledge;
  Motion().TakeOff(12.0f);
  EXPECT_EQ(Motion().contact.markup, nullptr);
  EXPECT_FLOAT_EQ(Motion().timeInAir, 12.0f);
  // The pending contact is set after take-off, as it would be in the air, and landing has to move
  // it over and leave the slot empty.
  Motion().pendingContact.markup = &roof;
  Motion().EndFlight();
  EXPECT_EQ(Motion().contact.markup, &roof);
  EXPECT_EQ(Motion().pendingContact.markup, nullptr);
  EXPECT_EQ(Motion().flightFlags & NpcMotionState::kInFlight, 0);
  EXPECT_FLOAT_EQ(Motion().timeInAir, NpcMotionState::kNoFlight);
}

// Two flags are kept: one for the hold that is wanted and one for a hold handled directly on the
// mover. The fake logs each hold it receives, so the log shows which way a wish went.
TEST_F(NpcMotionStateTest, TheHoldGoesToTheMoverUnlessAPlainLinkJumpIsUnderWay) {
  Motion().SetMoverHold(true);
  EXPECT_NE(Motion().flightFlags & NpcMotionState::kHoldWanted, 0) << "kept without a mover";
  Motion().SetMoverHold(false);

  test::FakeMover& mover = GiveMover();
  Motion().SetMoverHold(true);
  Motion().SetMoverHold(true);
  Motion().SetMoverHold(false);
  EXPECT_EQ(mover.holds, (std::vector<bool>{true, false})) << "a repeated wish changes nothing";
  // The flag stays set after the release, so it does not mean that the mover is held right now.
  EXPECT_NE(Motion().flightFlags & NpcMotionState::kHoldApplied, 0);

  bfx::LinkDat plain;
  // With type 0 the hold still reaches the mover, but its release goes through the jump instead:
  // the log gains no false, and jumpResumes counts one.
  plain.m_type = 0;
  bfx::CreateLink(&Motion().currentLink.link, {0, 0, 0}, {300, 0, 0}, plain);
  ASSERT_TRUE(Motion().currentLink.link.IsValid());
  // The flags left by the first part are cleared, or the next wish could pass for a repeated one
  // and never reach the mover.
  Motion().flightFlags = 0;
  mover.holds.clear();
  Motion().SetMoverHold(true);
  Motion().SetMoverHold(false);
  EXPECT_EQ(mover.holds, (std::vector<bool>{true}));
  EXPECT_EQ(mover.jumpResumes, 1) << "a release lets the link's jump go on";
  EXPECT_EQ(Motion().flightFlags & NpcMotionState::kHoldApplied, 0);

  bfx::LinkDat marked;
  // With type 1 both hold and release go to the mover. The log is not cleared in between, so its
  // first true still belongs to the plain link, and jumpResumes stays at 1.
  marked.m_type = 1;
  bfx::CreateLink(&Motion().currentLink.link, {0, 0, 0}, {300, 0, 0}, marked);
  Motion().SetMoverHold(true);
  Motion().SetMoverHold(false);
  EXPECT_EQ(mover.holds, (std::vector<bool>{true, true, false})) << "a link whose data asks for it holds the mover";
  EXPECT_EQ(mover.jumpResumes, 1);
  Motion().currentLink.Release();
  EXPECT_FALSE(Motion().currentLink.link.IsValid());
}

// The first update starts the traversal and hands over the reported link and its end. The second
// runs with the traversal as the current kind and must not start it again, but moves the mover to
// the body.
TEST_F(NpcMotionStateTest, AJumpLinkAheadStartsTheLinkTraversalUnlessOneRuns) {
  test::RecordingLinkSteps links;
  // The recording steps replace the link traversal service for the length of this scope.
  zyn::ScopedService<NpcLinkTraversalSteps> useLinks{NpcLinkTraversalStepsSlot(), links};
  test::FakeMover& mover = GiveMover();
  npc->moveAllowed = npc->moverRunning = true;
  bfx::LinkDat jump;
  jump.m_type = 1;
  bfx::CreateLink(&mover.linkReport.link, {0, 0, 0}, {300, 0, 0}, jump);
  ASSERT_TRUE(mover.linkReport.link.IsValid());
  mover.linkReport.end = {300, 0, 0, 0};
  mover.pendingLink = true;
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(links.log, (std::vector<std::string>{"link traversal"}));
  EXPECT_FLOAT_EQ(links.end.x, 300.0f);
  EXPECT_TRUE(npc->locomotion.bodyMotion.link.link.SameTarget(mover.linkReport.link));
  npc->locomotion.motion.kind = NpcLocomotion::kLinkTraversal;
  // The body is moved away from its mover, so the mover's x of 120 afterwards can only have come
  // from the body.
  npc->instance->position = {120, 0, 0, 0};
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(links.log.size(), 1u) << "a traversal under way hands the body to the mover";
  EXPECT_FLOAT_EQ(mover.position.x, 120.0f);
  // The body motion kept its own handle to the reported link, so both handles are released.
  npc->locomotion.bodyMotion.link.Release();
  mover.linkReport.link.Release();
}

TEST_F(NpcMotionStateTest, TheJumpUsesTheDefinitionsGravityAndTheModeWithoutAStateControl) {
  const NpcJumpRequest jump = {{0, 0, 0, 0}, {300, 0, 20, 0}, 600.0f, 450.0f, 20.0f, 5.0f, false,
                               NpcJumpRequest::kDecide};
  zyn::Vector3 v = {};
  float ticks = 0.0f;
  ASSERT_TRUE(Motion().SolveJump(jump, &v, &ticks));
  // After t ticks the height is v.z * t - 0.75 * t * t, where 0.75 is half of the definition's
  // gravity of 1.5. At the solved time that has to be the target's 20.
  EXPECT_NEAR(v.z * ticks - 0.75f * ticks * ticks, 20.0f, 0.05f) << "lands at the target's height";
  // Gravity is read from the definition, so without one there is no solution and the call has to
  // say so.
  npc->npcData = nullptr;
  EXPECT_FALSE(Motion().SolveJump(jump, &v, &ticks));

  // With the state control gone, the mode field alone decides whether the NPC is jumping.
  npc->stateControl.reset();
  Motion().mode = NpcMotionState::kJumpMode;
  EXPECT_TRUE(Motion().IsJumping());
  Motion().mode = 1;
  EXPECT_FALSE(Motion().IsJumping());
}

// The curve gives hundreds of degrees per second by the turn's angle; where it gives 0 the
// definition's default speed holds.
TEST_F(NpcMotionStateTest, TheTurnSpeedComesFromTheCurveOrTheDefaultWhereItGivesNothing) {
  // The angle is turned into degrees and the curve's value is multiplied by 100. 135 degrees lies
  // halfway between 90 and 180, giving 1.8 and so 180; 1 radian, about 57 degrees, gives 0 and
  // falls back to 240. 7 radians, about 401 degrees, is held at the curve's end: wrapped round to
  // 41 degrees it would give 240.
  const std::pair<float, float> rows[] = {
      {0.0f, 240.0f}, {1.0f, 240.0f}, {3.14159265f * 0.75f, 180.0f}, {3.14159265f, 360.0f}, {7.0f, 360.0f}};
  for (const auto& [radians, speed] : rows) EXPECT_NEAR(Motion().TurnSpeedForAngle(radians), speed, 0.05f) << radians;
}

// The walk stops at a marker, at a step longer than the largest or once the steps add up to
// more than the largest length; it ends on the point it stopped at, w cleared.
TEST_F(NpcMotionStateTest, ThePathWalkStopsAtAMarkerALongStepOrTheLengthLimit) {
  npc->instance->position = {0, 0, 0, 0};
  // The points carry a w of 7, so a cleared w in the result shows that it was not simply copied
  // along.
  const auto At = [](float x, float y, uint8_t marker = 0, uint32_t word = 0) {
    return NpcPathPoint{{x, y, 0.0f, 7.0f}, marker, word};
  };
  struct Row {
    std::vector<NpcPathPoint> points;
    float x, y;
    const char* why;
  };
  // The first step is measured from the NPC's position and counts towards the length: 100 + 100 +
  // 60 = 260 is over 250 and stops the walk before 300. The limits themselves are allowed, both a
  // step of 100 and a length of 250. The point that breaks a limit is still the one returned.
  const Row rows[] = {
      {{}, 0, 0, "no points: the NPC's position"},
      {{At(50, 0), At(100, 0), At(150, 0)}, 150, 0, "the last point"},
      {{At(50, 0), At(50, 0, 1), At(90, 0)}, 50, 0, "a marker byte stops there"},
      {{At(50, 0), At(60, 0, 0, 9), At(90, 0)}, 60, 0, "so does a marker word"},
      {{At(50, 0), At(160, 0), At(170, 0)}, 160, 0, "a step of 110 is too long"},
      {{At(100, 0), At(200, 0), At(260, 0), At(300, 0)}, 260, 0, "260 walked is too far"},
      {{At(0, 0), At(100, 0), At(200, 0), At(250, 0)}, 250, 0, "250 is still within the length"},
  };
  for (const Row& row : rows) {
    // The result starts at 1 throughout, so the row without points proves that the position was
    // written.
    zyn::Vector3 out = {1, 1, 1, 1};
    Motion().WalkPathPrefix(&out, row.points.data(), static_cast<uint32_t>(row.points.size()));
    EXPECT_FLOAT_EQ(out.x, row.x) << row.why;
    EXPECT_FLOAT_EQ(out.y, row.y) << row.why;
    EXPECT_FLOAT_EQ(out.w, 0.0f) << row.why;
  }
}

TEST_F(NpcMotionStateTest, TheOffsetTestHoldsWithoutAReferenceAndMeasuresItsSpread) {
  EXPECT_TRUE(Motion().IsBeyondOffset(-100.0f));
  // The two values lie 20 apart: 20.5 is beyond that, 20 exactly is not. Without a reference even
  // -100 passes.
  const NpcOffsetReference reference{30.0f, 10.0f};
  Motion().offsetReference = &reference;
  EXPECT_TRUE(Motion().IsBeyondOffset(20.5f));
  EXPECT_FALSE(Motion().IsBeyondOffset(20.0f)) << "only beyond the spread";
  // The reference is a local of this test, so the pointer is cleared before it goes out of scope.
  Motion().offsetReference = nullptr;
}

// A link names its owner by intro id in its user word; a query goes to the link traversals.
TEST_F(NpcMotionStateTest, ALinkNamesItsOwnerAndItsQueryGoesToTheLinkTraversals) {
  bfx::ResourceHandle link;
  EXPECT_EQ(GetLinkOwnerInstance(link), nullptr) << "no link";
  bfx::LinkDat plain;
  bfx::CreateLink(&link, {0, 0, 0}, {100, 0, 0}, plain);
  ASSERT_TRUE(link.IsValid());
  EXPECT_EQ(GetLinkOwnerInstance(link), nullptr) << "user word 0 names nobody";
  bfx::ResourceHandle owned;
  bfx::LinkDat door;
  constexpr uint32_t kDoorId = 0x5EED;
  door.m_userWord = kDoorId;
  bfx::CreateLink(&owned, {0, 0, 0}, {0, 100, 0}, door);
  // The link does carry an id now, but no instance is registered under it, which has to end in
  // null as well.
  EXPECT_EQ(GetLinkOwnerInstance(owned), nullptr) << "nobody is filed under the id";
  const uint32_t ownId = npc->instance->uniqueId;
  // The NPC's instance borrows the door's id. It has to carry the id before it is filed, and it is
  // taken out again before its own id is put back, so that it is removed under the id it was filed
  // with.
  npc->instance->uniqueId = kDoorId;
  ASSERT_TRUE(zyn::InsertUniqueId(*npc->instance));
  EXPECT_EQ(GetLinkOwnerInstance(owned), npc->instance);
  zyn::EraseUniqueId(*npc->instance);
  npc->instance->uniqueId = ownId;

  LinkQuery query;
  // Without the recording service the query fails, yet its kind is set all the same.
  EXPECT_FALSE(query.Init(link, {1, 2, 3, 0}, 4.0f)) << "the least traversals answer nothing";
  EXPECT_EQ(query.kind, LinkQuery::kKind);
  test::RecordingLinkSteps links;
  zyn::ScopedService<NpcLinkTraversalSteps> useLinks{NpcLinkTraversalStepsSlot(), links};
  ASSERT_TRUE(query.Init(link, {1, 2, 3, 0}, 4.0f));
  EXPECT_TRUE(query.link.SameTarget(link));
  EXPECT_FLOAT_EQ(query.answer.z, 7.0f);
  EXPECT_EQ(links.log, (std::vector<std::string>{"link query 4"}));
  // The query holds the link through a handle of its own, which is released beside the two made
  // above.
  query.link.Release();
  owned.Release();
  link.Release();
}

// The animation's root motion as a test scripts it, with what each sample was given.
class ScriptedRootMotion final : public zyn::RootMotionSource {
 public:
  // The two lists grow with each call, so a test can compare the first sample with the last; the
  // frame time and the instance keep the latest call only.
  zyn::RootMotionSample Sample(const zyn::RootMotionRecord& record, zyn::Instance& instance, bool modeBit,
                               float frameSeconds) override {
    airborne.push_back(record.airborne);
    modeBits.push_back(modeBit);
    seconds = frameSeconds;
    sampled = &instance;
    return next;
  }
  // The answer to the next call, set by the test beforehand.
  zyn::RootMotionSample next;
  std::vector<bool> airborne;
  std::vector<bool> modeBits;
  float seconds = 0.0f;
  zyn::Instance* sampled = nullptr;
};

// The vertical amount is added to the offset's z before the length is tested, and a total move of
// less than a tenth is dropped. So 1 + 2 lifts the body by 3, and 0.5 - 0.5 leaves nothing to
// move.
TEST_F(NpcMotionStateTest, RootMotionMovesTheBodyByTheOffsetAndItsVerticalAmountBeyondATenth) {
  ScriptedRootMotion animation;
  zyn::ScopedService<zyn::RootMotionSource> use{zyn::RootMotionSourceSlot(), animation};
  // The motion state passes this time on as the sample's frame length.
  npc->lastFrameTime = 0.05f;
  npc->instance->position = {100.0f, 200.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    zyn::RootMotionSample sample;
    zyn::Vector3 moved;
  } const cases[] = {
      {"offset and vertical", {{3.0f, -4.0f, 1.0f, 0.0f}, 2.0f}, {3.0f, -4.0f, 3.0f, 0.0f}},
      {"0.09 long: too short", {{0.09f, 0.0f, 0.0f, 0.0f}, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"0.11 long through the vertical amount", {{0.0f, 0.0f, 0.0f, 0.0f}, 0.11f}, {0.0f, 0.0f, 0.11f, 0.0f}},
      {"the vertical amount cancels the offset's height", {{0.0f, 0.0f, 0.5f, 0.0f}, -0.5f}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The body is not put back between the cases, so each move is measured from where the last one
    // ended.
    const zyn::Vector3 before = npc->instance->position;
    animation.next = c.sample;
    Motion().ApplyRootMotion();
    EXPECT_NEAR(npc->instance->position.x - before.x, c.moved.x, 1e-5f);
    EXPECT_NEAR(npc->instance->position.y - before.y, c.moved.y, 1e-5f);
    EXPECT_NEAR(npc->instance->position.z - before.z, c.moved.z, 1e-5f);
  }
  EXPECT_EQ(animation.sampled, npc->instance);
  EXPECT_FLOAT_EQ(animation.seconds, 0.05f) << "the frame's step";

  Motion().flightFlags = NpcMotionState::kRootMotionBit;
  GiveMover();
  // The switch is part of the mover's settings, so the NPC needs its mover first. The calls before
  // this one ran without it, which is why the first mode bit is false.
  npc->locomotion.settings->clientMotion = true;
  Motion().ApplyRootMotion();
  EXPECT_TRUE(animation.airborne.back()) << "the motion state's bit goes into the record";
  EXPECT_TRUE(animation.modeBits.back()) << "the NPC's root-motion switch is the mode bit";
  EXPECT_FALSE(animation.modeBits.front());
}

}  // namespace
