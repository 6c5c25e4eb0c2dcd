// The NPC's link traversals on a scripted navigation: the jump helper's variables and state,
// a ledge without a markup, the custom helper's pre-orientation and first segment (its two
// guarded divisions), the procedural walk and its done test, the markup cursors' hand-over,
// ends and conditions, and the main step handing its traversed link to the real traversals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <typeinfo>

#include "engine/core/variables/VariableRef.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/locomotion/NpcLinkTraversalSteps.h"
#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupManager.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/body/NpcBodyFixture.h"
#include "tests/support/MarkupFixtures.h"

namespace test {
namespace {

constexpr int32_t kJumpHelperState = 363;
constexpr int32_t kCustomHelperState = 375;
constexpr int16_t kHandOver = 288;

// Markups whose segments all face `outward` (a ledge's drop side).
class LedgeMarkups final : public zyn::MarkupManager {
 public:
  bool IsTypeGroupA(const zyn::Markup&) override { return false; }
  bool IsTypeGroupB(const zyn::Markup&) override { return false; }
  void GetNormal(zyn::Vector3* out, const zyn::Markup&, int32_t) override { *out = outward; }
  zyn::Markup* GetHeldMarkupOwner(zyn::Instance*) override { return nullptr; }
  int32_t CountSegments(zyn::MarkupData& data) override { return data.points.Get()->count - 1; }
  uint32_t TestBox(const zyn::MarkupBounds&, const zyn::IntroPlacement&, zyn::CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeFlags(uint32_t) override { return 0; }
  uint32_t GetTypeExtraFlags(uint32_t) override { return zyn::Markup::kHasSegments; }
  bool IsSegmentTraversable(const zyn::Markup&, int32_t) override { return true; }
  zyn::Vector3 outward = {0, -1, 0, 0};
};

// Puts the markups in for a scope.
struct UseMarkups {
  explicit UseMarkups(zyn::MarkupManager& markups) { zyn::SetMarkupManager(&markups); }
  ~UseMarkups() { zyn::SetMarkupManager(nullptr); }
};

class NpcLinkTraversalTest : public NpcBodyTest {
 protected:
  NpcLinkTraversalTest() { data.Data().slopeSpeedDefault = 300.0f; }
  float Float(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetFloat(); }
  int32_t Int(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetInt(); }
  bool Bool(const char* name) { return zyn::VariableRef(npc->instance->handle, name).GetBool(); }
  zyn::Vector3 Vector(const char* name) {
    const zyn::Vector4 v = zyn::VariableRef(npc->instance->handle, name).GetVector();
    return {v.x, v.y, v.z, 0.0f};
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
    nav.linkData = {};
    nav.linkData.flags = flags;
  }
  void CustomHelper() {
    LinkData(0);
    nav.linkData.hasCustomHelper = true;
    nav.linkData.custom.subtype = 3;
  }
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
  EXPECT_EQ(Int("distance_to_jump_helper"), 316);
  EXPECT_EQ(Int("angle_to_jump_helper"), static_cast<int32_t>(npc->GetFacingAngleTo({300, 0, -100, 0}) * 57.295776f));
  EXPECT_TRUE(Bool("npc_jump_helper_is_hosted"));
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -100.0f);
  EXPECT_FLOAT_EQ(Float("jump_horiz_dist"), 300.0f);
  EXPECT_NEAR(Float("jump_angle"), std::atan(-100.0f / 300.0f) * 57.2958f, 1e-4f);
  EXPECT_EQ(Float("jump_launch_dist"), 0.0f) << "no mover, no run-up";
  EXPECT_EQ(npc->locomotion.traversalTarget.x, 300.0f);
  EXPECT_EQ(npc->locomotion.motion.currentLink.end.z, -100.0f);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kLinkTraversal);
}

TEST_F(NpcLinkTraversalTest, AVerticalJumpReports90DegreesAndNoRunUpAndTheForwardJumpGoes200Out) {
  zyn::StateControl& control = Make({}, {0, 0, 500, 0});
  npc->locomotion.mover = std::make_unique<FakeMover>();
  npc->locomotion.SetJumpVariables({0, 0, 500, 0}, {0, 0, 300, 0});
  EXPECT_EQ(Float("jump_angle"), 90.0f);
  EXPECT_EQ(Float("jump_launch_dist"), 0.0f);
  EXPECT_EQ(nav.probes, 0) << "no horizontal run: no planner ray";

  nav.probe.distance = 120.0f;
  npc_body_handlers::SetForwardJumpVariables(&control);
  EXPECT_NEAR(Float("jump_horiz_dist"), 200.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -200.0f);
  EXPECT_NEAR(Float("jump_angle"), -45.0f, 1e-3f);
  EXPECT_EQ(Float("jump_launch_dist"), 120.0f) << "the planner ray's distance";
}

TEST_F(NpcLinkTraversalTest, ALedgeWithoutAMarkupAsksForNothingButWritesItsHostedByte) {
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
  const UseMarkups use(markups);
  ::test::MarkupDataBlock block({{-100, 100, 240}, {100, 100, 240}});
  const zyn::Markup ledge = ::test::MarkupOver(block, 0);
  const int32_t kStates[] = {364, 365, 367, 368};

  MakeAccepting({}, {364, 365, 367, 368}, {0, 0, 0, 0});
  LinkData(zyn::NavLinkData::kLedge);
  nav.linkData.ledgeMarkups[0] = {&ledge, 0};
  nav.probe.end = {0, 130, 240, 0};  // where the planner ray from the top stops
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 150, 240, 0}));
  ASSERT_GT(StateNow(), 0);
  EXPECT_EQ(kStates[StateNow() - 1], 367) << "240 high, 150 long: the near climb";
  const MarkupCursor& cursor = npc->locomotion.markupTraversal;
  EXPECT_EQ(cursor.GetMarkup(), &ledge);
  EXPECT_FLOAT_EQ(cursor.Parameter(), 0.5f) << "the ledge point nearest the NPC";
  EXPECT_EQ(cursor.endParameter, 1.0f);
  EXPECT_EQ(cursor.direction.y, -1.0f);
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), 240.0f) << "up to the ledge point";
  EXPECT_FLOAT_EQ(Float("jump_horiz_dist"), 100.0f);
  EXPECT_EQ(Vector("npc_ledge_climb_up_position").y, 130.0f) << "the top is 50 from the link's end: the ray decides";
  EXPECT_EQ(Float("npc_markup_is_braced"), 0.0f) << "nothing below the ledge to brace on";
  EXPECT_EQ(npc->locomotion.traversalTarget.z, 240.0f);

  MakeAccepting({}, {364, 365, 367, 368}, {0, 150, 240, 0});
  LinkData(zyn::NavLinkData::kLedge);
  nav.linkData.ledgeMarkups[1] = {&ledge, 0};
  npc->locomotion.BeginLinkTraversal(Link({0, 150, 240, 0}, {0, -400, 0, 0}));
  ASSERT_GT(StateNow(), 0);
  EXPECT_EQ(kStates[StateNow() - 1], 365) << "a long drop";
  const zyn::Vector3 down = Vector("npc_ledge_climb_down_position");
  EXPECT_EQ(down.y, 100.0f) << "the NPC's point on the ledge's plane";
  EXPECT_EQ(down.z, 240.0f);
  EXPECT_EQ(Vector("npc_jump_from_ledge_to_ground_end_position").y, -400.0f);
  EXPECT_FLOAT_EQ(Float("jump_vert_dist"), -240.0f);
}

TEST_F(NpcLinkTraversalTest, ACustomHelperTurnsFromItsEndsOrItsOwnPoints) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool ownPoints;
    zyn::Vector3 first, second;
    zyn::Vector3 preOrient;
  };
  const zyn::Vector3 start = {0, 0, 0, 0}, end = {0, 400, 0, 0};
  const Case cases[] = {
      {"neither bit 0 nor own points: the link's ends", 0, false, {}, {}, end},
      {"bit 0: the link's ends", zyn::NavLinkData::kOrientFromEnds, true, {0, 10, 0, 0}, {0, 390, 0, 0}, end},
      {"own points: away from the one nearer the start", 0, true, {0, 390, 0, 0}, {0, 10, 0, 0}, {0, 390, 0, 0}},
      {"a tie turns toward the second", 0, true, {10, 0, 0, 0}, {-10, 0, 0, 0}, {10, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    MakeAccepting({}, {kCustomHelperState}, {100, 0, 0, 0});
    CustomHelper();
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
  }
}

TEST_F(NpcLinkTraversalTest, WithoutGravityOrSpeedTheFirstSegmentIsWalkedWholeInNoTime) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {0, 300, 100}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  data.Data().jumpGravity = 0.0f;
  data.Data().slopeSpeedDefault = 0.0f;
  MakeAccepting({}, {kCustomHelperState}, {0, -20, 0, 0});
  CustomHelper();
  nav.linkData.custom.segmentCount = 1;
  nav.linkData.custom.segments[0] = {&markup, 0};
  nav.linkData.custom.advanceLimit = 1000.0f;
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 300, 100, 0}));
  const zyn::Vector3 transition = Vector("npc_custom_nav_helper_transition_position");
  EXPECT_FLOAT_EQ(transition.y, 300.0f) << "no jump reach: the transition is the segment's end";
  EXPECT_FLOAT_EQ(transition.z, 100.0f);
  EXPECT_NEAR(Vector("npc_custom_nav_helper_start_position").y, 150.0f, 1e-3f) << "half the run in";
  EXPECT_EQ(Float("jump_total_time_in_air"), 0.0f) << "no speed: no time, not an infinite one";
  EXPECT_TRUE(std::isfinite(Float("npc_custom_nav_helper_dist_to_transition")));
  EXPECT_EQ(npc->locomotion.markupTraversal.GetMarkup(), &markup);
  EXPECT_FLOAT_EQ(npc->locomotion.markupTraversal.endParameter, 1.0f);
  EXPECT_TRUE(npc->locomotion.helper.forward);
  EXPECT_EQ(npc->locomotion.helper.segmentIndex, 0);
  EXPECT_EQ(StateNow(), 1);
}

TEST_F(NpcLinkTraversalTest, TheHelperWalksItsSegmentsInTurnFromTransitionToTransition) {
  ::test::MarkupDataBlock block({{0, 0, 0}, {0, 200, 0}, {0, 400, 300}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  data.Data().jumpGravity = 0.0f;
  zyn::StateControl& control = MakeAccepting({}, {kCustomHelperState}, {0, -20, 0, 0});
  CustomHelper();
  nav.linkData.custom.segmentCount = 2;
  nav.linkData.custom.segments[0] = {&markup, 0};
  nav.linkData.custom.segments[1] = {&markup, 1};
  npc->locomotion.BeginLinkTraversal(Link({0, 0, 0, 0}, {0, 400, 300, 0}));
  const NpcNavHelperState& helper = npc->locomotion.helper;
  ASSERT_EQ(helper.segmentIndex, 0) << "the last segment runs along the link: walked forward from the first";
  const zyn::StateControlCondition done = Plain();
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done)) << "segments remain";

  npc_body_handlers::NextNavHelperSegment(&control);
  EXPECT_EQ(helper.segmentIndex, 1);
  EXPECT_EQ(helper.markupSegment, 1);
  const zyn::Vector3 start = Vector("npc_custom_nav_helper_start_position");
  EXPECT_EQ(start.y, 200.0f) << "from the first segment's transition";
  EXPECT_EQ(start.z, 0.0f);
  EXPECT_EQ(Vector("npc_custom_nav_helper_transition_position").z, 300.0f) << "to the end, the point nearest the helper's end";
  EXPECT_EQ(npc->locomotion.markupTraversal.follower.segment, 1);
  EXPECT_FLOAT_EQ(npc->locomotion.markupTraversal.endParameter, 1.0f);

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

  npc->locomotion.helper.animationDriven = true;
  npc_body_handlers::UpdateProceduralNavHelper(&control);
  EXPECT_FLOAT_EQ(Float("npc_custom_nav_helper_segment_pos"), 0.25f);
  EXPECT_EQ(npc->instance->position.y, 25.0f) << "the animation moves it";
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done));

  npc->locomotion.helper.animationDriven = false;
  npc_body_handlers::UpdateProceduralNavHelper(&control);
  EXPECT_NEAR(npc->instance->position.y, 25.0f + 300.0f * 0.033f, 1e-3f);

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
  const auto holds = [&](auto condition) { return condition(&control, nullptr, &plain); };

  loco.markupTraversal.SetUp(&markup, {20, 0, 0, 0}, {0, 1, 0, 0}, 0);
  loco.markupTraversal.endParameter = 0.22f;
  EXPECT_TRUE(holds(npc_body_handlers::MarkupTraversalActive));
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpPending));
  loco.motion.timeInAir = 0.5f;
  EXPECT_TRUE(holds(npc_body_handlers::MarkupTraversalLanding)) << "half a frame of air left";
  loco.motion.timeInAir = 3.0f;
  EXPECT_FALSE(holds(npc_body_handlers::MarkupTraversalLanding));

  npc_body_handlers::HandOverTraversal_Enter(&control);
  EXPECT_TRUE(loco.markupTraversal.HasMarkup()) << "property 288 is 1: not on entering";
  npc_body_handlers::HandOverTraversal_Exit(&control);
  EXPECT_FALSE(loco.markupTraversal.HasMarkup());
  EXPECT_TRUE(holds(npc_body_handlers::LedgeJumpPending));
  EXPECT_TRUE(holds(npc_body_handlers::LedgeJumpAtEnd)) << "0.2 lies within 0.05 of 0.22";
  const zyn::StateControlCondition done = Plain();
  EXPECT_TRUE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done)) << "a ledge jump at its end";
  loco.ledgeJump.endParameter = 1.0f;
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpAtEnd));
  EXPECT_FALSE(npc_body_handlers::NavHelperSegmentDone(&control, nullptr, &done));

  npc_body_handlers::EndLedgeJump(&control);
  EXPECT_FALSE(holds(npc_body_handlers::LedgeJumpPending));
  loco.markupTraversal.SetUp(&markup, {20, 0, 0, 0}, {0, 1, 0, 0}, 0);
  npc_body_handlers::EndMarkupTraversal(&control);
  EXPECT_FALSE(holds(npc_body_handlers::MarkupTraversalActive));

  EXPECT_FALSE(holds(npc_body_handlers::JumpLaunched));
  loco.stepFlags2 |= NpcLocomotion::kJumpLaunched;
  EXPECT_TRUE(holds(npc_body_handlers::JumpLaunched));
}

TEST_F(NpcLinkTraversalTest, TheMainStepHandsATraversedLinkToTheRealTraversals) {
  EXPECT_EQ(typeid(GetNpcLinkTraversalSteps()), typeid(NpcLinkTraversals)) << "the default";
  MakeAccepting({}, {kJumpHelperState});
  LinkData(zyn::NavLinkData::kJumpHelper);
  auto mover = std::make_unique<FakeMover>();
  mover->traversing = true;
  mover->linkReport.start = {0, 0, 0, 0};
  mover->linkReport.end = {0, -250, 0, 0};
  npc->locomotion.mover = std::move(mover);
  npc->moveAllowed = true;
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(StateNow(), 1);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kJumpHelper);
  EXPECT_EQ(Int("distance_to_jump_helper"), 250);
}

}  // namespace
}  // namespace test
