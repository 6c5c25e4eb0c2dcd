// The grapple conditions of the player's controllers: bound as their table gives, false for
// test 1 (true for test 0) without a grapple, the state numbers, flags and lengths they test,
// the classes kept per evaluation tick, the edge-tracked flags and the rope side of a target.
#include <gtest/gtest.h>

#include "engine/core/events/EventId.h"
#include "game/player/grapple/GrappleConditions.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace grapple_conditions_test {

using test_grapple::BoundCondition;
using test_grapple::GrappleRig;
using Handler = zyn::ConditionHandler;

// One row of the condition table. A false controller1 means that the entry is checked in
// controller 0 alone; it does not claim that controller 1 lacks it.
struct Binding {
  int32_t entry;
  Handler handler;
  bool controller1;
};
const Binding kBindings[] = {
    {278, &zyn::Grapple_IsOut, true},           {279, &zyn::Grapple_IsAttached, true},
    {280, &zyn::Grapple_RopeFlag2, true},       {281, &zyn::Grapple_IsInState5, false},
    {282, &zyn::Grapple_IsInState6, false},     {283, &zyn::Grapple_ActivityFlag10, true},
    {284, &zyn::Grapple_ActivityFlag200, false}, {285, &zyn::Grapple_HasFirstTarget, true},
    {286, &zyn::Grapple_HasThirdTarget, false}, {288, &zyn::Grapple_IsRopeLonger, false},
    {8, &zyn::Grapple_FramesSinceStamp, false}, {291, &zyn::Grapple_IsUserNearThirdTarget, false},
    {300, &zyn::Grapple_CanReelTarget, false},  {301, &zyn::Grapple_RopeChangedSinceStamp, true},
    {302, &zyn::Grapple_NoSideAttach, false},   {303, &zyn::Grapple_StateFlag4, true},
    {304, &zyn::Grapple_AttachClassA, false},   {305, &zyn::Grapple_AttachClassB, false},
    {306, &zyn::Grapple_AttachClassC, false},   {309, &zyn::Grapple_SideClass, true},
    {308, &zyn::Grapple_LateralClass, true},    {314, &zyn::Grapple_HorizontalSpeed, false},
    {315, &zyn::Grapple_FallSpeed, false},      {321, &zyn::Grapple_TargetSideClass, false},
    {322, &zyn::Grapple_ActivityBit14Edge, false}, {323, &zyn::Grapple_ActivityBit15Edge, false},
};

TEST(GrappleConditions, EachEntryIsBoundInTheControllersItsTableNames) {
  for (const Binding& b : kBindings) {
    EXPECT_EQ(BoundCondition(0, b.entry), b.handler) << "controller 0, entry " << b.entry;
    if (b.controller1) {
      EXPECT_EQ(BoundCondition(1, b.entry), b.handler) << "controller 1, entry " << b.entry;
    }
  }
}

// Without a grapple every boolean condition reads false for test 1 and true for test 0, even
// with every flag, slot and state that would make it hold.
TEST(GrappleConditions, WithoutTheGrappleEveryBooleanConditionIsFalse) {
  GrappleRig g;
  // Everything below would make one or more of the conditions hold, so that a false answer can
  // only come from the missing grapple.
  g.state->second = 5;
  g.state->flags = 0xFFFFFFFF;
  g.rope.flags = zyn::GrappleRope::kReleased;
  g.rope.totalLength = 900.0f;
  g.attached = g.item;
  g.Scratch().flags = 0xFFFFFFFF;
  for (zyn::GrappleTargetSlot& slot : zyn::GetLedgeState(g.rig.sc)->grapple) slot.valid = 1;
  // Truth values 362 and 363 are the permissions that Grapple_RopeChangedSinceStamp and
  // Grapple_NoSideAttach need before they can hold.
  g.rig.SetBool(362, true);
  g.rig.SetBool(363, true);
  g.DropGrapple();
  // Only yes-or-no conditions belong in this list. The classes and the numeric conditions answer
  // with a value and are checked one by one after the loop.
  const Handler booleans[] = {&zyn::Grapple_IsOut,          &zyn::Grapple_IsAttached,    &zyn::Grapple_RopeFlag2,
                              &zyn::Grapple_IsInState5,     &zyn::Grapple_IsInState6,    &zyn::Grapple_ActivityFlag10,
                              &zyn::Grapple_ActivityFlag200, &zyn::Grapple_HasFirstTarget, &zyn::Grapple_HasThirdTarget,
                              &zyn::Grapple_IsRopeLonger,   &zyn::Grapple_IsUserNearThirdTarget,
                              &zyn::Grapple_CanReelTarget,  &zyn::Grapple_RopeChangedSinceStamp,
                              &zyn::Grapple_NoSideAttach,   &zyn::Grapple_StateFlag4};
  for (Handler h : booleans) {
    EXPECT_FALSE(g.Holds(h, 1));
    EXPECT_TRUE(g.Holds(h, 0));
    // Test 7 is neither 0 nor 1 and so never holds by itself; the negate bit then turns that false
    // into true.
    EXPECT_TRUE(g.Holds(h, 7, true)) << "a negated other test holds";
  }
  // An attach class of 0 matches none of its test values, so it shows only through the negate bit.
  // The side classes below have a value for "none" that can be tested directly, 820 and 800, and
  // fall back to it although all flag bits are set.
  EXPECT_TRUE(g.Holds(&zyn::Grapple_AttachClassA, 825, true)) << "class 0 without the grapple";
  EXPECT_TRUE(g.Holds(&zyn::Grapple_SideClass, 820));
  EXPECT_TRUE(g.Holds(&zyn::Grapple_TargetSideClass, 800));
  EXPECT_FALSE(g.AtLeast(&zyn::Grapple_HorizontalSpeed, 1));
  // Entry 308 reads her flags alone.
  g.Scratch().flags = 0x8;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_LateralClass, 824));
}

TEST(GrappleConditions, TheStateNumberFlagsAndLengths) {
  GrappleRig g;
  struct Case {
    uint32_t state;
    bool out, five, six;
  };
  // Out means states 1 to 7, and the rows 0 and 8 lie just outside. States 5 and 6 count as out
  // and also have a condition of their own.
  const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {5, true, true, false},
                        {6, true, false, true},   {7, true, false, false}, {8, false, false, false}};
  for (const Case& c : cases) {
    g.state->second = c.state;
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsOut, 1), c.out) << c.state;
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsInState5, 1), c.five) << c.state;
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsInState6, 1), c.six) << c.state;
  }
  // The loop leaves the state number at 8, which is not out. Attachment is read from the attached
  // instance, so it can hold all the same.
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsAttached, 1));
  g.attached = g.rig.hero;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsAttached, 1));
  EXPECT_FALSE(g.Holds(&zyn::Grapple_RopeFlag2, 1));
  g.rope.flags = zyn::GrappleRope::kReleased;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_RopeFlag2, 1));
  // The rope's flag is still set; the condition must fail because the rope gives no record to read
  // it from.
  g.ropeAnswered = false;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_RopeFlag2, 1)) << "no rope record";
  g.ropeAnswered = true;
  g.state->flags = 0x4;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_StateFlag4, 1));
  // The comparison is strict: 300 against a previous 300 is not longer, 300 against 299 is.
  g.rope.totalLength = 300.0f;
  g.rope.previousTotalLength = 300.0f;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsRopeLonger, 1));
  g.rope.previousTotalLength = 299.0f;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsRopeLonger, 1));
  g.Scratch().flags = 0x10 | 0x200;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_ActivityFlag10, 1));
  EXPECT_TRUE(g.Holds(&zyn::Grapple_ActivityFlag200, 1));
}

// The classes of the activity flags: the value each test holds for, other tests never (before
// the negate bit), and the value kept for the whole evaluation tick.
TEST(GrappleConditions, ClassesAreKeptPerTickAndAnswerTheirTests) {
  GrappleRig g;
  // The attach classes need an attached instance and stay 0 without one, whatever the flags say.
  g.attached = g.rig.hero;
  struct Case {
    Handler handler;
    uint32_t flags;
    int16_t holds;
    int16_t fails;
  };
  // In the attach classes one bit opens the class and a second picks the value. For A, 0x10 opens
  // and 0x20 picks 825 over 826, so 0x20 alone gives 0; B uses 0x80 and 0x100, C uses 0x10 and
  // 0x40. In the side classes the lower bit wins: 0x1 | 0x2 gives 821, 0x2 alone 822, neither 820.
  const Case cases[] = {
      {&zyn::Grapple_AttachClassA, 0x10 | 0x20, 825, 826}, {&zyn::Grapple_AttachClassA, 0x10, 826, 825},
      {&zyn::Grapple_AttachClassA, 0x20, 0, 825},           {&zyn::Grapple_AttachClassB, 0x80 | 0x100, 823, 824},
      {&zyn::Grapple_AttachClassB, 0x80, 824, 823},         {&zyn::Grapple_AttachClassC, 0x10 | 0x40, 825, 826},
      {&zyn::Grapple_AttachClassC, 0x10 | 0x20, 826, 825},  {&zyn::Grapple_SideClass, 0x1 | 0x2, 821, 822},
      {&zyn::Grapple_SideClass, 0x2, 822, 820},             {&zyn::Grapple_SideClass, 0, 820, 821},
      {&zyn::Grapple_LateralClass, 0x4 | 0x8, 823, 824},    {&zyn::Grapple_LateralClass, 0x8, 824, 820},
  };
  for (const Case& c : cases) {
    g.Scratch().flags = c.flags;
    // A 0 marks a row whose class is 0, for which there is no test value that could hold.
    if (c.holds != 0) {
      EXPECT_TRUE(g.Holds(c.handler, c.holds)) << c.flags << " test " << c.holds;
    }
    EXPECT_FALSE(g.Holds(c.handler, c.fails)) << c.flags << " test " << c.fails;
    // Holds starts a new evaluation tick and HoldsAgain stays in it, so this negates the answer
    // for the class just worked out.
    EXPECT_TRUE(g.HoldsAgain(c.handler, c.fails, true));
  }
  // Cached: a change within the tick is not seen until the next.
  g.Scratch().flags = 0x10;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_AttachClassA, 826));
  g.Scratch().flags = 0x10 | 0x20;
  // The flags now stand for 825, but the class kept for this tick is still 826. The next Holds
  // opens a new tick and reads 825.
  EXPECT_TRUE(g.HoldsAgain(&zyn::Grapple_AttachClassA, 826));
  EXPECT_TRUE(g.Holds(&zyn::Grapple_AttachClassA, 825));
  // Entry 308 is not cached.
  g.Scratch().flags = 0x4;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_LateralClass, 823));
  g.Scratch().flags = 0;
  EXPECT_TRUE(g.HoldsAgain(&zyn::Grapple_LateralClass, 820));
  // Without an attached instance the attach classes are 0.
  g.attached = nullptr;
  // With an instance attached this flag would give 826.
  g.Scratch().flags = 0x10;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_AttachClassA, 826));
}

TEST(GrappleConditions, EdgeTrackedFlagsKeepTwoSamples) {
  GrappleRig g;
  struct Step {
    uint32_t flags;
    bool clear, set, justCleared, justSet;
  };
  // Tests 0 and 1 read the present sample, 2 and 3 compare it with the one before. Going 0,
  // 0x4000, 0x4000, 0, test 3 holds only at the second step and test 2 only at the last; the
  // repeated 0x4000 is no edge.
  const Step steps[] = {{0, true, false, false, false},
                        {0x4000, false, true, false, true},
                        {0x4000, false, true, false, false},
                        {0, true, false, true, false}};
  for (const Step& s : steps) {
    g.Scratch().flags = s.flags;
    // Only the first question of a step may open a tick, as that takes a new sample. Asking the
    // others with Holds too would compare 0x4000 with itself and lose the edge.
    EXPECT_EQ(g.Holds(&zyn::Grapple_ActivityBit14Edge, 0), s.clear) << s.flags;
    EXPECT_EQ(g.HoldsAgain(&zyn::Grapple_ActivityBit14Edge, 1), s.set);
    EXPECT_EQ(g.HoldsAgain(&zyn::Grapple_ActivityBit14Edge, 2), s.justCleared);
    EXPECT_EQ(g.HoldsAgain(&zyn::Grapple_ActivityBit14Edge, 3), s.justSet);
    EXPECT_EQ(g.HoldsAgain(&zyn::Grapple_ActivityBit14Edge, 3, true), !s.justSet);
  }
  g.Scratch().flags = 0x8000;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_ActivityBit15Edge, 1));
}

TEST(GrappleConditions, TargetSlotsAndTheUserBodyNearTheThirdPlane) {
  GrappleRig g;
  zyn::GrappleTargetSlot* slots = zyn::GetLedgeState(g.rig.sc)->grapple;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_HasFirstTarget, 1));
  slots[0].valid = 1;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_HasFirstTarget, 1));
  // The third slot gets the origin with the direction +x, so its plane is x = 0 and the distance
  // to it is the size of the user body's x.
  slots[2] = {{0, 0, 0, 0}, {1, 0, 0, 0}, 1, 0};
  EXPECT_TRUE(g.Holds(&zyn::Grapple_HasThirdTarget, 1));
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsUserNearThirdTarget, 1)) << "no user body";
  struct Case {
    zyn::Vector3 user;
    bool near;
  };
  // The limit of 100 is inclusive and counts on both sides of the plane: 100 and -100 are near,
  // 100.5 is not. The 500 in y and 900 in z run along the plane and do not matter.
  const Case cases[] = {{{100, 500, 0, 0}, true}, {{-100, 0, 900, 0}, true}, {{100.5f, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    g.AddUserBody(c.user);
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsUserNearThirdTarget, 1), c.near) << c.user.x;
  }
}

TEST(GrappleConditions, TheReelAndSideAttachPermissions) {
  // The value 200 is the minimum rope length for reeling a target, and the rope starts 50 above
  // it.
  GrappleRig g({{2548, 200.0f}});
  g.rope.totalLength = 250.0f;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_CanReelTarget, 1)) << "no attached instance";
  g.attached = g.rig.hero;  // no anchor settings: reeling allowed
  EXPECT_TRUE(g.Holds(&zyn::Grapple_CanReelTarget, 1));
  // Giving up blocks the reel even though the rope is attached and long enough.
  g.Scratch().flags = zyn::GrappleActivityState::kGiveUp;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_CanReelTarget, 1));
  // The flag is taken away first so that the length alone decides: 200 equals the minimum, and
  // only a longer rope can be reeled.
  g.Scratch().flags = 0;
  g.rope.totalLength = 200.0f;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_CanReelTarget, 1)) << "not beyond the minimum";

  g.rig.clock.playMs = 5000;
  g.rope.changeMs = 5000;
  g.rig.SetBool(362, true);
  EXPECT_FALSE(g.Holds(&zyn::Grapple_RopeChangedSinceStamp, 1)) << "changed now";
  // One millisecond is enough: a change at 4999 with the clock at 5000 counts as past, a change at
  // 5000 does not. Truth value 362 has to be set as well.
  g.rope.changeMs = 4999;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_RopeChangedSinceStamp, 1));
  g.rig.SetBool(362, false);
  EXPECT_FALSE(g.Holds(&zyn::Grapple_RopeChangedSinceStamp, 1));

  g.rig.SetBool(363, true);
  EXPECT_TRUE(g.Holds(&zyn::Grapple_NoSideAttach, 1));
  // Each of the two flags blocks the condition by itself, even with truth value 363 set.
  // Grapple_SwingStart_Enter sets 0x800, so a swing start also rules it out.
  for (uint32_t flag : {0x800u, 0x1000u}) {
    g.Scratch().flags = flag;
    EXPECT_FALSE(g.Holds(&zyn::Grapple_NoSideAttach, 1)) << flag;
  }
}

TEST(GrappleConditions, SpeedsAndFramesAreCachedIntegers) {
  GrappleRig g;
  // The level speed is sqrt(30.9*30.9 + 40*40), about 50.5, and reads as 50. The fall speed is the
  // negated z, 12.7, and reads as 12. Fractions are dropped, not rounded.
  g.Scratch().velocity = {30.9f, 40.0f, -12.7f, 0.0f};
  EXPECT_FALSE(g.AtLeast(&zyn::Grapple_HorizontalSpeed, 1)) << "no user body: 0";
  g.AddUserBody({0, 0, 0, 0});
  EXPECT_TRUE(g.AtLeast(&zyn::Grapple_HorizontalSpeed, 50));
  EXPECT_FALSE(g.AtLeast(&zyn::Grapple_HorizontalSpeed, 51));
  EXPECT_TRUE(g.AtLeast(&zyn::Grapple_FallSpeed, 12));
  EXPECT_FALSE(g.AtLeast(&zyn::Grapple_FallSpeed, 13));
  g.rig.clock.playMs = 10000;
  g.Scratch().stamp = 9000;
  // The 1000 ms since the stamp make exactly 30 frames, so frames are counted at 30 a second.
  EXPECT_TRUE(g.AtLeast(&zyn::Grapple_FramesSinceStamp, 30));
  EXPECT_FALSE(g.AtLeast(&zyn::Grapple_FramesSinceStamp, 31));
}

TEST(GrappleConditions, TheTargetSideOfTheRope) {
  GrappleRig g;
  g.attached = g.rig.hero;
  // The anchor lies straight along +y from the user body, so a target's side is decided by the
  // sign of its direction's x: +1 gives 801, -1 gives 802.
  g.rope.anchorPoint = {0, 100, 0, 0};
  g.AddUserBody({0, 0, 0, 0});
  zyn::GrappleTargetSlot& first = zyn::GetLedgeState(g.rig.sc)->grapple[0];
  EXPECT_TRUE(g.Holds(&zyn::Grapple_TargetSideClass, 800)) << "an invalid slot has no direction";
  // The slot is valid now, but a direction this short points nowhere reliably and is treated as
  // having no side.
  first = {{0, 0, 0, 0}, {0.00001f, 0, 0, 0}, 1, 0};
  EXPECT_TRUE(g.Holds(&zyn::Grapple_TargetSideClass, 800)) << "a near-zero direction";
  first.direction = {-1, 0, 0, 0};
  EXPECT_TRUE(g.Holds(&zyn::Grapple_TargetSideClass, 802));
  first.direction = {1, 0, 0, 0};
  EXPECT_TRUE(g.Holds(&zyn::Grapple_TargetSideClass, 801));
}

}  // namespace grapple_conditions_test
