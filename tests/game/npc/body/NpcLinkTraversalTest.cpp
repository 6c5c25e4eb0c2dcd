// The NPC's link traversals on a scripted navigation: the jump helper's variables and state,
// a ledge without a markup, the custom helper's pre-orientation and first segment (its two
// guarded divisions), the procedural walk and its done test, the markup cursors' hand-over,
// ends and conditions, and the main step handing its traversed link to the real traversals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/instance/componentcore/ComponentArrayBase.h"
#include "engine/navigation/NavTemporaryBlockers.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/body/NpcBodyFixture.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/MarkupFixtures.h"

namespace test {
namespace {

// States the traversals ask for. A test lists the states it accepts, and StateNow gives the place
// of the one taken, counted from 1, with 0 when none was.
constexpr int32_t kJumpHelperState = 363;
constexpr int32_t kCustomHelperState = 375;
// Property read by the hand-over of the markup cursors. With the value 1 the hand-over waits for
// the exit of the state.
constexpr int16_t kHandOver = 288;

// Markups whose segments all face `outward` (a ledge's drop side).
class LedgeMarkups final : public zyn::MarkupManager {
 public:
  bool IsTypeGroupA(const zyn::Markup&) override { return false; }
  bool IsTypeGroupB(const zyn::Markup&) override { return false; }
  // The same side for whatever markup and segment is asked about, so a test controls the ledge's
  // facing through one field.
  void GetNormal(zyn::Vector3* out, const zyn::Markup&, int32_t) override { *out = outward; }
  zyn::Markup* GetHeldMarkupOwner(zyn::Instance*) override { return nullptr; }
  // A line of n points has n - 1 segments; a ledge of two points has one.
  int32_t CountSegments(zyn::MarkupData& data) override { return data.points.Get()->count - 1; }
  uint32_t TestBox(const zyn::MarkupBounds&, const zyn::IntroPlacement&, zyn::CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeFlags(uint32_t) override { return 0; }
  uint32_t GetTypeExtraFlags(uint32_t) override { return zyn::Markup::kHasSegments; }
  bool IsSegmentTraversable(const zyn::Markup&, int32_t) override { return true; }
  // Toward -Y, the side from which the climbing NPC arrives in the ledge test.
  zyn::Vector3 outward = {0, -1, 0, 0};
};

// Puts the markups in for a scope.
struct UseMarkups {
  // The manager is held by address and must outlive this object, so declare it first. Leaving the
  // scope sets no manager at all instead of bringing back an earlier one, hence two of these must
  // not be nested.
  explicit UseMarkups(zyn::MarkupManager& markups) { zyn::SetMarkupManager(&markups); }
  ~UseMarkups() { zyn::SetMarkupManager(nullptr); }
};

class NpcLinkTraversalTest : public NpcBodyTest {
 protected:
  // The speed the custom helper publishes as npc_custom_nav_helper_speed. One test sets it to zero
  // to reach the case without speed.
  NpcLinkTraversalTest() { data.Data().slopeSpeedDefault = 300.0f; }
  float Float(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetFloat(); }
  int32_t Int(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetInt(); }
  bool Bool(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetBool(); }
  zyn::Vector3 Vector(const char* name) {
    const zyn::Vector4 v = zyn::VariableRef(npc->instance->handle, name).GetVector();
    return {v.x, v.y, v.z, 0.0f};
  }
  // The forward axis (the negated second one) of the rotation variable `name`.
  zyn::Vector3 Facing(const char* name) {
    // The variable hands its rotation over as four plain numbers, which are copied one by one into
    // a quaternion before it can turn the axis.
    const zyn::Vector4 v = zyn::VariableRef(npc->instance->handle, name).GetQuaternion();
    zyn::Quaternion q;
    q.x = v.x, q.y = v.y, q.z = v.z, q.w = v.w;
    return zyn::QuaternionRotate(q, {0.0f, -1.0f, 0.0f, 0.0f});
  }
  static NpcLinkTraversal Link(const zyn::Vector3& start, const zyn::Vector3& end) {
    NpcLinkTraversal link;
    link.start = start;
    link.end = end;
    return link;
  }
  // Every link's data: `flags` and, for a helper, its record.
  void LinkData(uint32_t flags) {
    nav.anyLinkHasData = true;
    // Wipes what an earlier link left behind, such as its ledge markups or helper. Details of a
    // link therefore have to be set after this call, or they are lost.
    nav.linkData = {};
    nav.linkData.flags = flags;
  }
  // A custom helper is marked by its own field and not by a flag, so the flags stay 0. The subtype
  // 3 is what the tests later look for in the variable and in the shared values.
  void CustomHelper() {
    LinkData(0);
    nav.linkData.hasCustomHelper = true;
    nav.linkData.custom.subtype = 3;
  }
  // A condition with a literal operand of 0 and no negation, the neutral start from which a test
  // sets just what it needs.
  static zyn::StateControlCondition Plain() {
    zyn::StateControlCondition c = {};
    c.operandKind = zyn::StateControlCondition::kLiteral;
    return c;
  }
};

TEST_F(NpcLinkTraversalTest, AJumpHelperPublishesItsLandingAndAsksForTheJumpState) {
  MakeAccepting({}, {kJumpHelperState});
  LinkData(zyn::NavLinkData::kJumpHelper);
  nav.linkData.hasJumpHelper = true;
  nav.linkData.jumpHelperHosted = true;
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {300, 0, -100, 0}));
  EXPECT_EQ(StateNow(), 1) << "state 363";
  // The straight distance including the height: the root of 300 * 300 + 100 * 100 is 316.2, stored
  // as a whole number.
  EXPECT_EQ(Int("distance_to_jump_helper"), 316);
  // The angle goes from radians to whole degrees by cutting off the fraction, so the expected
  // value is cut in the same way.
  EXPECT_EQ(Int("angle_to_jump_helper"), static_cast<int32_t>(npc->GetFacingAngleTo({300, 0, -100, 0}) * 57.295776f));
  EXPECT_TRUE(Bool("npc_jump_helper_is_hosted"));
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -100.0f);
  EXPECT_FLOAT_EQ(Float("jump_horiz_dist"), 300.0f);
  // The slope of the jump, negative when it goes down: 100 down over 300 is about -18.4 degrees.
  EXPECT_NEAR(Float("jump_angle"), std::atan(-100.0f / 300.0f) * 57.2958f, 1e-4f);
  EXPECT_EQ(Float("jump_launch_dist"), 0.0f) << "no mover, no run-up";
  EXPECT_EQ(npc->locomotion.traversalTarget.x, 300.0f);
  EXPECT_EQ(npc->locomotion.motion.currentLink.end.z, -100.0f);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kLinkTraversal);
}

TEST_F(NpcLinkTraversalTest, AVerticalJumpReports90DegreesAndNoRunUpAndTheForwardJumpGoes200Out) {
  zyn::StateControl& control = Make({}, {0, 0, 500, 0});
  // A mover is present here, so the run-up of 0 below comes from the missing horizontal distance
  // and not from a missing mover.
  npc->locomotion.mover = std::make_unique<FakeMover>();
  // Both points share x and y, and a slope taken over that run would divide by zero. The angle is
  // set to 90 instead, positive although this jump drops 200.
  npc->locomotion.SetJumpVariables({0, 0, 500, 0}, {0, 0, 300, 0});
  EXPECT_EQ(Float("jump_angle"), 90.0f);
  EXPECT_EQ(Float("jump_launch_dist"), 0.0f);
  EXPECT_EQ(nav.probes, 0) << "no horizontal run: no planner ray";

  // What the scripted planner ray will report; it has to come back as the run-up once the jump has
  // a horizontal part.
  nav.probe.distance = 120.0f;
  npc_body_handlers::SetForwardJumpVariables(&control);
  EXPECT_NEAR(Float("jump_horiz_dist"), 200.0f, 1e-3f);
  // As far down as out, 200 each, which is why the angle below is -45 degrees.
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -200.0f);
  EXPECT_NEAR(Float("jump_angle"), -45.0f, 1e-3f);
  EXPECT_EQ(Float("jump_launch_dist"), 120.0f) << "the planner ray's distance";
}

TEST_F(NpcLinkTraversalTest, ALedgeWithoutAMarkupAsksForNothingButWritesItsHostedByte) {
  // The four ledge states are accepted, so staying at 0 means that none was asked for, not that
  // one was refused.
  MakeAccepting({}, {364, 365, 367, 368});
  LinkData(zyn::NavLinkData::kLedge);
  nav.linkData.hasJumpHelper = true;
  nav.linkData.jumpHelperHosted = true;
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 150, 240, 0}));
  EXPECT_EQ(StateNow(), 0);
  EXPECT_TRUE(Bool("npc_jump_helper_is_hosted"));
  EXPECT_FALSE(npc->locomotion.markupTraversal.HasMarkup());
}

TEST_F(NpcLinkTraversalTest, ALedgeIsClimbedUpOrLeftDownwardAtItsMarkup) {
  LedgeMarkups markups;
  // Declared after the manager it installs, so it is destroyed first and the manager is never left
  // installed after its end.
  const UseMarkups use(markups);
  ::test::MarkupDataBlock block({{-100, 100, 240}, {100, 100, 240}});
  const zyn::Markup ledge = ::test::MarkupOver(block, 0);
  // In the order of the accepted states, so that StateNow() - 1 finds the number of the state
  // taken.
  const int32_t kStates[] = {364, 365, 367, 368};

  MakeAccepting({}, {364, 365, 367, 368}, {0, 0, 0, 0});
  LinkData(zyn::NavLinkData::kLedge);
  // The first entry serves the way up; the way down further on fills the second one.
  nav.linkData.ledgeMarkups[0] = {&ledge, 0};
  nav.probe.end = {0, 130, 240, 0};  // where the planner ray from the top stops
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 150, 240, 0}));
  ASSERT_GT(StateNow(), 0);
  EXPECT_EQ(kStates[StateNow() - 1], 367) << "240 high, 150 long: the near climb";
  const MarkupCursor& cursor = npc->locomotion.markupTraversal;
  EXPECT_EQ(cursor.GetMarkup(), &ledge);
  // The ledge runs from x = -100 to 100 and the NPC stands at x = 0, which is 100 of its 200 units
  // along.
  EXPECT_FLOAT_EQ(cursor.Parameter(), 0.5f) << "the ledge point nearest the NPC";
  EXPECT_EQ(cursor.endParameter, 1.0f);
  EXPECT_EQ(cursor.direction.y, -1.0f);
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), 240.0f) << "up to the ledge point";
  // Measured to the ledge at y = 100 and not to the link's end at y = 150.
  EXPECT_FLOAT_EQ(Float("jump_horiz_dist"), 100.0f);
  EXPECT_EQ(Vector("npc_ledge_climb_up_position").y, 130.0f) << "the top is 50 from the link's end: the ray decides";
  EXPECT_EQ(Float("npc_markup_is_braced"), 0.0f) << "nothing below the ledge to brace on";
  EXPECT_EQ(npc->locomotion.traversalTarget.z, 240.0f);
  // The markup's outward side is -Y, so an NPC climbing in from there has to end facing +Y.
  const zyn::Vector3 faced = Facing("animtarget_rot");
  EXPECT_NEAR(faced.y, 1.0f, 1e-5f) << "the animation ends facing into the ledge, against its outward side";
  EXPECT_EQ(Vector("animtarget_pos").y, 100.0f) << "at the ledge point";
  EXPECT_EQ(Vector("animtarget_pos").z, 240.0f);
  EXPECT_EQ(Float("animtarget_time"), 3.0f);

  // The second half starts on top of the ledge, 50 behind its edge, with a link that ends far out
  // on the ground below.
  MakeAccepting({}, {364, 365, 367, 368}, {0, 150, 240, 0});
  LinkData(zyn::NavLinkData::kLedge);
  nav.linkData.ledgeMarkups[1] = {&ledge, 0};
  npc->locomotion.BeginLinkTraversal(Link({0, 150, 240, 0}, {0, -400, 0, 0}));
  ASSERT_GT(StateNow(), 0);
  EXPECT_EQ(kStates[StateNow() - 1], 365) << "a long drop";
  const zyn::Vector3 down = Vector("npc_ledge_climb_down_position");
  // The NPC stands at y = 150 and the ledge's plane lies at y = 100, so its place is moved 50 onto
  // the plane while the height stays.
  EXPECT_EQ(down.y, 100.0f) << "the NPC's point on the ledge's plane";
  EXPECT_EQ(down.z, 240.0f);
  EXPECT_EQ(Vector("npc_jump_from_ledge_to_ground_end_position").y, -400.0f);
  // From the ledge at 240 down to the ground at 0.
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -240.0f);
}

TEST_F(NpcLinkTraversalTest, ACustomHelperTurnsFromItsEndsOrItsOwnPoints) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool ownPoints;
    zyn::Vector3 first, second;
    // Where the helper is expected to end; the start of the traversal, its target and the
    // synchronised animation are checked against it.
    zyn::Vector3 preOrient;
    // The point the NPC turns away from: the facing runs from here to preOrient.
    zyn::Vector3 turn;
  };
  const zyn::Vector3 start = {0, 0, 0, 0}, end = {0, 400, 0, 0};
  // In the third case the second point is 10 from the start and the first 390, so the second is
  // turned from and the first is the end. In the last case both are 10 away, and the first remains
  // the end.
  const Case cases[] = {
      {"neither bit 0 nor own points: the link's ends", 0, false, {}, {}, end, start},
      {"bit 0: the link's ends", zyn::NavLinkData::kOrientFromEnds, true, {0, 10, 0, 0}, {0, 390, 0, 0}, end, start},
      {"own points: away from the one nearer the start", 0, true, {0, 390, 0, 0}, {0, 10, 0, 0}, {0, 390, 0, 0},
       {0, 10, 0, 0}},
      {"a tie turns toward the second", 0, true, {10, 0, 0, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}, {-10, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    MakeAccepting({}, {kCustomHelperState}, {100, 0, 0, 0});
    CustomHelper();
    // Has to follow CustomHelper, which resets the link's data and sets its flags to 0.
    nav.linkData.flags = c.flags;
    nav.linkData.hasOwnPoints = c.ownPoints;
    nav.linkData.ownPoints[0] = c.first;
    nav.linkData.ownPoints[1] = c.second;
    npc->locomotion.BeginLinkTraversal(Link(start, end));
    EXPECT_EQ(StateNow(), 1) << c.what;
    const zyn::Vector3 pre = Vector("npc_custom_nav_helper_pre_orient_pos");
    EXPECT_EQ(pre.x, c.preOrient.x) << c.what;
    EXPECT_EQ(pre.y, c.preOrient.y) << c.what;
    EXPECT_EQ(Vector("npc_custom_nav_helper_end_position").y, c.preOrient.y) << "no ground below: " << c.what;
    EXPECT_EQ(npc->locomotion.traversalTarget.y, c.preOrient.y) << c.what;
    EXPECT_EQ(Int("npc_custom_nav_helper_subtype"), 3) << c.what;
    EXPECT_FLOAT_EQ(Float("npc_custom_nav_helper_speed"), 300.0f) << c.what;
    EXPECT_EQ(Vector("sync_anim_pos").y, c.preOrient.y) << "the helper ends synchronised at its end: " << c.what;
    EXPECT_EQ(Float("sync_anim_time"), 5.0f) << "no markup to time the travel: " << c.what;
    EXPECT_TRUE(Bool("sync_anim_wait")) << c.what;
    // The expected facing is the unit vector from the turn point to the end. In the third case (0,
    // 390) less (0, 10) gives (0, 380) and so (0, 1); in the tie (20, 0) gives (1, 0).
    zyn::Vector3 across = zyn::vec::Sub(pre, c.turn);
    across.NormalizeOrZero();
    const zyn::Vector3 faced = Facing("sync_anim_rot");
    EXPECT_NEAR(faced.x, across.x, 1e-5f) << "faces from the turn point to the end: " << c.what;
    EXPECT_NEAR(faced.y, across.y, 1e-5f) << c.what;
  }
}

TEST_F(NpcLinkTraversalTest, WithoutGravityOrSpeedTheFirstSegmentIsWalkedWholeInNoTime) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {0, 300, 100}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  // Gravity and speed are both divisors on this path, one for the reach of a jump and one for the
  // time of travel. With both at zero the results must still be finite.
  data.Data().jumpGravity = 0.0f;
  data.Data().slopeSpeedDefault = 0.0f;
  MakeAccepting({}, {kCustomHelperState}, {0, -20, 0, 0});
  CustomHelper();
  nav.linkData.custom.segmentCount = 1;
  nav.linkData.custom.segments[0] = {&markup, 0};
  // Far above the segment's length of about 316, so this limit does not shorten the walk.
  nav.linkData.custom.advanceLimit = 1000.0f;
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 300, 100, 0}));
  const zyn::Vector3 transition = Vector("npc_custom_nav_helper_transition_position");
  EXPECT_FLOAT_EQ(transition.y, 300.0f) << "no jump reach: the transition is the segment's end";
  EXPECT_FLOAT_EQ(transition.z, 100.0f);
  // The segment runs 300 along y, and its middle is the start position.
  EXPECT_NEAR(Vector("npc_custom_nav_helper_start_position").y, 150.0f, 1e-3f) << "half the run in";
  EXPECT_EQ(Float("jump_total_time_in_air"), 0.0f) << "no speed: no time, not an infinite one";
  EXPECT_TRUE(std::isfinite(Float("npc_custom_nav_helper_dist_to_transition")));
  EXPECT_EQ(npc->locomotion.markupTraversal.GetMarkup(), &markup);
  EXPECT_FLOAT_EQ(npc->locomotion.markupTraversal.endParameter, 1.0f);
  EXPECT_TRUE(npc->locomotion.helper.forward);
  EXPECT_EQ(npc->locomotion.helper.segmentIndex, 0);
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(Vector("sync_anim_pos").y, 300.0f);
  // Differs from the 5 published when a helper has no markup at all: here there is a segment to
  // time but no speed to time it with.
  EXPECT_EQ(Float("sync_anim_time"), 30.0f) << "standing still: the longest travel time";
  EXPECT_TRUE(Bool("sync_anim_wait"));
  // The segment climbs 100 over 300, so its own direction has y = 0.949. A y of 1 means that the
  // facing is kept level.
  EXPECT_NEAR(Facing("sync_anim_rot").y, 1.0f, 1e-5f) << "the segment's frame, along the segment";
}

TEST_F(NpcLinkTraversalTest, TheHelperWalksItsSegmentsInTurnFromTransitionToTransition) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {0, 200, 0}, {0, 400, 300}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  // Without gravity there is no jump reach, so each transition falls on the end of its segment: y
  // = 200 for the first, the last point for the second.
  data.Data().jumpGravity = 0.0f;
  zyn::StateControl& control = MakeAccepting({}, {kCustomHelperState}, {0, -20, 0, 0});
  CustomHelper();
  nav.linkData.custom.segmentCount = 2;
  nav.linkData.custom.segments[0] = {&markup, 0};
  nav.linkData.custom.segments[1] = {&markup, 1};
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 400, 300, 0}));
  // A reference, so the checks below see the helper as the later calls change it.
  const NpcNavHelperState& helper = npc->locomotion.helper;
  ASSERT_EQ(helper.segmentIndex, 0) << "the last segment runs along the link: walked forward from the first";
  const zyn::StateControlCondition done = Plain();
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done)) << "segments remain";

  npc_body_handlers::NextNavHelperSegment(&control);
  EXPECT_EQ(helper.segmentIndex, 1);
  // The index counts the helper's segments, this one the markup's. They agree here because the
  // helper lists the markup's segments in order.
  EXPECT_EQ(helper.markupSegment, 1);
  const zyn::Vector3 start = Vector("npc_custom_nav_helper_start_position");
  EXPECT_EQ(start.y, 200.0f) << "from the first segment's transition";
  EXPECT_EQ(start.z, 0.0f);
  EXPECT_EQ(Vector("npc_custom_nav_helper_transition_position").z, 300.0f) << "to the end, the point nearest the helper's end";
  EXPECT_EQ(npc->locomotion.markupTraversal.follower.segment, 1);
  EXPECT_FLOAT_EQ(npc->locomotion.markupTraversal.endParameter, 1.0f);

  // Stepping past the end drops the current segment but leaves the cursor where it was, which the
  // follower's segment confirms.
  npc_body_handlers::NextNavHelperSegment(&control);
  EXPECT_FALSE(helper.HasSegment()) << "past the last segment";
  EXPECT_EQ(npc->locomotion.markupTraversal.follower.segment, 1) << "nothing more to set up";
}

TEST_F(NpcLinkTraversalTest, TheProceduralWalkMovesOnlyWhenNotAnimationDrivenAndEndsNearItsEnd) {
  zyn::StateControl& control = Make({}, {0, 25, 0, 0});
  zyn::VariableRef(npc->instance->handle, "npc_custom_nav_helper_start_position").SetVector(0, 0, 0);
  zyn::VariableRef(npc->instance->handle, "npc_custom_nav_helper_end_position").SetVector(0, 100, 0);
  zyn::VariableRef(npc->instance->handle, "npc_custom_nav_helper_speed").SetFloat(300.0f);
  const zyn::StateControlCondition done = Plain();

  // While the animation drives the NPC the update still publishes how far along it is, 25 of 100,
  // but must not move it, or the way would be covered twice.
  npc->locomotion.helper.animationDriven = true;
  npc_body_handlers::UpdateProceduralNavHelper(&control);
  EXPECT_FLOAT_EQ(Float("npc_custom_nav_helper_segment_pos"), 0.25f);
  EXPECT_EQ(npc->instance->position.y, 25.0f) << "the animation moves it";
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done));

  npc->locomotion.helper.animationDriven = false;
  npc_body_handlers::UpdateProceduralNavHelper(&control);
  // The step is 300 * 0.033 = 9.9 and not the 10 of a thirtieth of a second; the tolerance is
  // narrow enough to tell them apart.
  EXPECT_NEAR(npc->instance->position.y, 25.0f + 300.0f * 0.033f, 1e-3f);

  // A way of length zero has no fraction to compute. It counts as fully walked, so the done test
  // lets the state go on instead of waiting for ever.
  zyn::VariableRef(npc->instance->handle, "npc_custom_nav_helper_end_position").SetVector(0, 0, 0);
  npc_body_handlers::UpdateProceduralNavHelper(&control);
  EXPECT_EQ(Float("npc_custom_nav_helper_segment_pos"), 1.0f) << "start and end coincide";
  EXPECT_TRUE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done));
}

TEST_F(NpcLinkTraversalTest, TheMarkupCursorsAreHandedOverEndedAndRead) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  zyn::StateControl& control = Make({StateWhole(kHandOver, 1)});
  NpcLocomotion& loco = npc->locomotion;
  const zyn::StateControlCondition plain = Plain();
  // Asks a condition with a literal 0 and no negation, so its plain answer comes back.
  const auto holds = [&](auto condition) { return condition(&control, nullptr, &plain); };

  // The markup is 100 long, so the point at x = 20 puts the cursor at parameter 0.2.
  loco.markupTraversal.SetUp(&markup, {20, 0, 0, 0}, {0, 1, 0, 0}, 0);
  loco.markupTraversal.endParameter = 0.22f;
  EXPECT_TRUE(holds(npc_body_handlers::MarkupTraversalActive));
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpPending));
  // Landing means that less than a frame of air time remains: 0.5 passes and 3 does not.
  loco.motion.timeInAir = 0.5f;
  EXPECT_TRUE(holds(npc_body_handlers::MarkupTraversalLanding)) << "half a frame of air left";
  loco.motion.timeInAir = 3.0f;
  EXPECT_FALSE(holds(npc_body_handlers::MarkupTraversalLanding));

  npc_body_handlers::HandOverTraversal_Enter(&control);
  EXPECT_TRUE(loco.markupTraversal.HasMarkup()) << "property 288 is 1: not on entering";
  // Leaving the state moves the traversal's cursor into the ledge jump and empties the first one.
  // The end parameter of 0.22 moves along, as the end test below depends on it.
  npc_body_handlers::HandOverTraversal_Exit(&control);
  EXPECT_FALSE(loco.markupTraversal.HasMarkup());
  EXPECT_TRUE(holds(npc_body_handlers::LedgeJumpPending));
  EXPECT_TRUE(holds(npc_body_handlers::LedgeJumpAtEnd)) << "0.2 lies within 0.05 of 0.22";
  const zyn::StateControlCondition done = Plain();
  EXPECT_TRUE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done)) << "a ledge jump at its end";
  // Now 0.8 away from the end, so both the ledge jump's own test and the segment's done test have
  // to turn false.
  loco.ledgeJump.endParameter = 1.0f;
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpAtEnd));
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done));

  npc_body_handlers::EndLedgeJump(&control);
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpPending));
  // Set up again because the hand-over has emptied this cursor and the next call needs one to end.
  loco.markupTraversal.SetUp(&markup, {20, 0, 0, 0}, {0, 1, 0, 0}, 0);
  npc_body_handlers::EndMarkupTraversal(&control);
  EXPECT_FALSE(holds(npc_body_handlers::MarkupTraversalActive));

  EXPECT_FALSE(holds(npc_body_handlers::JumpLaunched));
  loco.stepFlags2 |= NpcLocomotion::kJumpLaunched;
  EXPECT_TRUE(holds(npc_body_handlers::JumpLaunched));
}

TEST_F(NpcLinkTraversalTest, TheMainStepHandsATraversedLinkToTheRealTraversals) {
  // Taken through a reference to a polymorphic type, typeid names the object actually installed
  // and not the declared interface.
  EXPECT_EQ(typeid(GetNpcLinkTraversalSteps()), typeid(NpcLinkTraversals)) << "the default";
  MakeAccepting({}, {kJumpHelperState});
  LinkData(zyn::NavLinkData::kJumpHelper);
  auto mover = std::make_unique<FakeMover>();
  // The mover reports that it is on a link and gives the link's ends; the main step has to pick
  // them up from there, since BeginLinkTraversal is not called here.
  mover->traversing = true;
  mover->linkReport.start = {0, 0, 0, 0};
  mover->linkReport.end = {0, -250, 0, 0};
  npc->locomotion.mover = std::move(mover);
  npc->moveAllowed = true;
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kJumpHelper);
  // Measured over the reported link, from the NPC at y = 0 to its end at y = -250.
  EXPECT_EQ(Int("distance_to_jump_helper"), 250);
}


// Every blocker placed, in order.
class RecordedBlockers final : public zyn::NavTemporaryBlockers {
 public:
  struct Placed {
    zyn::Vector3 position;
    float halfSize;
    uint32_t untilMs;
    // Holds the penalty of the set-up handed over, or -1 when there was none, so a missing set-up
    // differs from any penalty a test chooses to look for.
    int32_t kind;
  };
  bool Place(const zyn::Vector3& position, const zyn::Euler&, float halfSize, uint32_t untilMs,
             const zyn::NavObstacleSetup* setup) override {
    placed.push_back({position, halfSize, untilMs, setup != nullptr ? setup->penalty : -1});
    return true;
  }
  // Does nothing, so that a record stays for the checks whatever its end time is.
  void RemoveExpired(uint32_t) override {}
  void RemoveAll() override { placed.clear(); }
  uint32_t Count() const override { return static_cast<uint32_t>(placed.size()); }
  std::vector<Placed> placed;
};

// A link of each kind: a jump helper, a ledge without a markup, a custom helper.
struct LinkKind {
  const char* what;
  // The custom helper has 0 here and is told apart by the field after it.
  uint32_t flags;
  bool customHelper;
};
constexpr LinkKind kLinkKinds[] = {
    {"jump helper", zyn::NavLinkData::kJumpHelper, false},
    {"ledge", zyn::NavLinkData::kLedge, false},
    {"custom helper", 0, true},
};

TEST_F(NpcLinkTraversalTest, EveryTraversalEndsTheSprintAndPutsTheMoveSpeedFactorBack) {
  // High enough that the product of the speed factors is not capped: 1.6 * 2 = 3.2 before the
  // traversal and 1 * 2 = 2 after it.
  data.Data().maximumSpeedScale = 10.0f;
  for (const LinkKind& kind : kLinkKinds) {
    // The second value is the one already in place after a traversal, the case in which the mover
    // has nothing to be told.
    for (const float factor : {1.6f, 1.0f}) {
      MakeAccepting({}, {kJumpHelperState, kCustomHelperState});
      LinkData(kind.flags);
      nav.linkData.hasCustomHelper = kind.customHelper;
      auto owned = std::make_unique<FakeMover>();
      // Ownership passes to the locomotion on the next line, so this reference is what is left to
      // read the counters. It is good until the NPC's next set-up.
      FakeMover& mover = *owned;
      npc->locomotion.mover = std::move(owned);
      npc->locomotion.speedFactors[0] = factor;
      npc->locomotion.speedFactors[1] = 2.0f;
      npc->locomotion.sprinting = true;
      npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 300, 0, 0}));
      EXPECT_FALSE(npc->locomotion.sprinting) << kind.what;
      EXPECT_EQ(npc->locomotion.speedFactors[0], 1.0f) << kind.what;
      EXPECT_EQ(npc->locomotion.speedFactors[1], 2.0f) << "the other factors stay: " << kind.what;
      if (factor != 1.0f) {
        EXPECT_EQ(mover.scalePushes, 1) << "told once of the change: " << kind.what;
        // The mover receives the product of the factors, 1 * 2, and not just the one that changed.
        EXPECT_EQ(mover.speedScale, 2.0f) << kind.what;
      } else {
        EXPECT_EQ(mover.scalePushes, 0) << "no change, the mover is not told: " << kind.what;
      }
    }
  }
}

TEST_F(NpcLinkTraversalTest, LedgesAndJumpsBlockBothEndsForTheDefinitionsTimeWhenItAsks) {
  RecordedBlockers blockers;
  const zyn::ScopedService<zyn::NavTemporaryBlockers> use(zyn::NavTemporaryBlockersSlot(), blockers);
  data.Data().traversalBlockerSize = 120;
  data.Data().traversalBlockerSeconds = 2.5f;
  data.Data().traversalBlocker.penalty = 7;
  // Away from the link's start at the origin, so that a blocker placed at the NPC can be told from
  // one placed at the start.
  const zyn::Vector3 at = {10, -20, 0, 0};
  const zyn::Vector3 end = {0, 300, -100, 0};

  data.Data().hitFlags = 0;
  for (const LinkKind& kind : kLinkKinds) {
    MakeAccepting({}, {kJumpHelperState, kCustomHelperState}, at);
    LinkData(kind.flags);
    nav.linkData.hasCustomHelper = kind.customHelper;
    npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, end));
  }
  EXPECT_TRUE(blockers.placed.empty()) << "the definition does not ask for blockers";

  data.Data().hitFlags = NpcData::kBlocksTraversalEnds;
  for (const LinkKind& kind : kLinkKinds) {
    // Each kind is judged on its own blockers, so those of the kind before are dropped first.
    blockers.placed.clear();
    MakeAccepting({}, {kJumpHelperState, kCustomHelperState}, at);
    LinkData(kind.flags);
    nav.linkData.hasCustomHelper = kind.customHelper;
    npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, end));
    if (kind.customHelper) {
      EXPECT_TRUE(blockers.placed.empty()) << "a custom helper blocks nothing";
      continue;
    }
    // Stops the test here when the count is wrong, because the lines below index both records.
    ASSERT_EQ(blockers.placed.size(), 2u) << kind.what;
    EXPECT_EQ(blockers.placed[0].position.x, at.x) << "one where the NPC stands: " << kind.what;
    EXPECT_EQ(blockers.placed[0].position.y, at.y) << kind.what;
    EXPECT_EQ(blockers.placed[1].position.y, end.y) << "one at the far end: " << kind.what;
    EXPECT_EQ(blockers.placed[1].position.z, end.z) << kind.what;
    for (const RecordedBlockers::Placed& placed : blockers.placed) {
      EXPECT_EQ(placed.halfSize, 120.0f) << kind.what;
      // The definition gives 2.5 seconds; the end time is the NPC clock's present value plus 2500
      // milliseconds.
      EXPECT_EQ(placed.untilMs, NpcNow() + 2500) << kind.what;
      EXPECT_EQ(placed.kind, 7) << "the definition's planner set-up: " << kind.what;
    }
  }
  data.Data().hitFlags = 0;
}

TEST_F(NpcLinkTraversalTest, TheHelpersSubtypeGoesToTheReplicatedObjectOnlyFromItsMaster) {
  for (const bool masters : {false, true}) {
    // Set before the NPC is made and the traversal begins, so both passes differ in nothing but
    // who is the master.
    network.masters = masters;
    network.sharedSubtypes.clear();
    network.sharedTurnAngles.clear();
    MakeAccepting({}, {kCustomHelperState}, {100, 0, 0, 0});
    CustomHelper();
    network.fullUpdates = 0;  // what the NPC's own set-up marked is not the traversal's
    npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 400, 0, 0}));
    if (!masters) {
      EXPECT_TRUE(network.sharedSubtypes.empty());
      continue;
    }
    ASSERT_EQ(network.sharedSubtypes.size(), 1u);
    EXPECT_EQ(network.sharedSubtypes[0], 3);
    EXPECT_EQ(network.sharedTurnAngles.size(), 1u) << "the turn toward the helper's start";
    EXPECT_EQ(network.fullUpdates, 0) << "the two fields go on their own, not a full update";
  }
  network.masters = false;
}

TEST_F(NpcLinkTraversalTest, Condition482MeasuresTheNpcAgainstThePointItFollows) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  zyn::StateControl& control = Make({}, {20, 30, 0, 0});
  NpcLocomotion& loco = npc->locomotion;
  // The operand is the reach in whole units, and the flag turns the answer round.
  const auto near = [&](uint32_t reach, bool negated) {
    zyn::StateControlCondition c = Plain();
    c.operand = reach;
    c.flags = negated ? zyn::StateControlCondition::kNegate : 0;
    return npc_body_handlers::NearTraversalPoint(&control, nullptr, &c);
  };
  // Without a followed point the plain answer is false however large the reach, and negation turns
  // that into true.
  EXPECT_FALSE(near(1000, false)) << "nothing followed";
  EXPECT_TRUE(near(1000, true));

  loco.markupTraversal.SetUp(&markup, {20, 0, 0, 0}, {0, 1, 0, 0}, 0);
  // The NPC is at (20, 30) and the followed point at (20, 0). A distance equal to the reach still
  // counts as near.
  EXPECT_TRUE(near(30, false)) << "30 from the traversal's point";
  EXPECT_FALSE(near(29, false));
  EXPECT_TRUE(near(29, true));

  // Both cursors are set now. From (20, 30) to (80, 0) is 60 across and 30 along, or 67.08, so 30
  // fails although the traversal's point is still that near.
  loco.ledgeJump.SetUp(&markup, {80, 0, 0, 0}, {0, 1, 0, 0}, 0);
  EXPECT_FALSE(near(30, false)) << "the ledge jump's point comes first, 67 away";
  EXPECT_TRUE(near(68, false));
}

TEST_F(NpcLinkTraversalTest, AfterPhysicsTheGrippingSegmentIsPutBackOnTheLedge) {
  constexpr int16_t kHand = 12;
  FakeTransformParts parts;
  const zyn::ScopedService<zyn::InstanceTransformParts> use(zyn::InstanceTransformPartsSlot(), parts);
  ::test::MarkupDataBlock block({{0, 100, 240}, {200, 100, 240}});
  const zyn::Markup ledge = ::test::MarkupOver(block, 0);
  // Names the segment the hook after physics holds to the ledge; the direct call below passes the
  // same one itself.
  data.Data().ledgeFollowSegment = kHand;
  Make({}, {40, 80, 100, 0});
  NpcLocomotion& loco = npc->locomotion;
  // The cursor sits at x = 50 while the NPC stands at x = 40. The two differ on purpose: the
  // published place comes from the NPC, the correction from the cursor.
  loco.ledgeJump.SetUp(&ledge, {50, 100, 240, 0}, {0, -1, 0, 0}, 0);

  loco.FollowLedgeMarkup(kHand);
  EXPECT_EQ(npc->instance->position.z, 100.0f) << "no gripping segment: the body stays";
  // 40 of the ledge's 200 units; the cursor would have given 0.25.
  EXPECT_FLOAT_EQ(Float("npc_markup_segment_pos"), 0.2f) << "the NPC's place along the ledge";

  zyn::Matrix hand;
  hand.SetIdentity();
  // The hand is at (45, 95, 230) and the ledge point at (50, 100, 240), which leaves (5, 5, 10)
  // for the body to move so that the hand meets the ledge.
  hand.SetTranslation({45, 95, 230, 1});
  parts.keySegments[kHand] = hand;
  zyn::RunComponentPass(&NpcComponentArray(), zyn::ComponentPass::kSecond, 0.0f, nullptr);  // the frame's hook
  EXPECT_FLOAT_EQ(npc->instance->position.x, 40.0f + 5.0f) << "moved by the ledge point less the hand";
  EXPECT_FLOAT_EQ(npc->instance->position.y, 80.0f + 5.0f);
  EXPECT_FLOAT_EQ(npc->instance->position.z, 100.0f + 10.0f);

  loco.ledgeJump.Clear();
  // Put back to the first place, since the correction above has moved the body and a second one
  // would otherwise be hard to see.
  npc->instance->position = {40, 80, 100, 0};
  npc->UpdateAfterPhysics();
  EXPECT_EQ(npc->instance->position.z, 100.0f) << "no ledge followed: nothing to hold";
}

}  // namespace
}  // namespace test
