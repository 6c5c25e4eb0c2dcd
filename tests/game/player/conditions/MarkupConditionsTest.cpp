// The player's markup conditions: their bindings, the markup's flag bits from dynamic or
// static data, the cover test, the flag set, the contact results with the leader variants,
// the distances and the grab point.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupRecords.h"
#include "game/player/Player.h"
#include "game/player/conditions/MarkupConditions.h"
#include "game/player/conditions/MarkupFlagBits.h"
#include "game/player/services/world/PlayerMarkupReads.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace markup_conditions_test {

using test_conditions::BoundCondition;
using test_conditions::Cond;
using test_conditions::StatusConditionRig;
using namespace zyn;

// The test sets the public fields and the services answer from them. Both flag reads write their
// words even when they return false, so a caller has to go by the result and not by the words.
class FakeMarkupReads final : public PlayerMarkupReads {
 public:
  bool DynamicFlags(const Markup&, uint32_t* word) override {
    *word = dynamicWord;
    return hasDynamic;
  }
  bool StaticFlags(const Markup&, uint32_t* first, uint32_t* second) override {
    *first = staticFirst;
    *second = staticSecond;
    return hasStatic;
  }
  uint64_t ReservationTime(const Markup&) override { return reservedUntil; }
  bool OwnerDataFlag1(const Instance&) override { return ownerFlag; }
  uint64_t SessionTimeMs() override { return sessionMs; }

  bool hasDynamic = false;
  uint32_t dynamicWord = 0;
  bool hasStatic = false;
  uint32_t staticFirst = 0, staticSecond = 0;
  uint64_t reservedUntil = 0;
  bool ownerFlag = false;
  uint64_t sessionMs = 0;
};

/// A markup of a type, with no points.
struct TypedMarkup {
  // The markup points at the data member of the same object, so a copy of a TypedMarkup would
  // still point into the one it was copied from.
  explicit TypedMarkup(uint8_t type) {
    data.type = type;
    markup.data = &data;
  }
  MarkupData data{};
  Markup markup;
};

class MarkupRig : public StatusConditionRig {
 public:
  // The slot is given the fake for the rig's lifetime. `markups` is declared before `useMarkups_`,
  // so it is built first and destroyed last, and the slot's scope ends while the fake still
  // exists.
  MarkupRig() : useMarkups_(PlayerMarkupReadsSlot(), markups) {}
  FakeMarkupReads markups;

 private:
  ScopedService<PlayerMarkupReads> useMarkups_;
};

// A row is checked both ways: its handler has to be bound in the controllers it names and must not
// be bound in the others. That is why 233 and 234 have two rows each, the plain handler for
// controller 0 and the leader variant for controller 1.
TEST(MarkupConditions, EachEntryIsBoundInTheControllersItsRowNames) {
  const std::vector<test_conditions::Binding> rows = {
      {{224}, &Condition_TargetMarkupFlags, {0, 1}},
      {{233}, &Condition_ContactResultFlags, {0}},
      {{233}, &Condition_ContactResultFlagsOfLeader, {1}},
      {{234}, &Condition_SegmentFraction, {0}},
      {{234}, &Condition_SegmentFractionOfLeader, {1}},
      {{235}, &Condition_DistanceValueAtLeast, {0}},
      {{236}, &Condition_DistanceValueAtMost, {0}},
      {{241, 242}, &Condition_ContactDistanceGap, {0}},
      {{238}, &Condition_AttachKind, {0}},
      {{270}, &Condition_TargetSegmentLength, {0}},
      {{274}, &Condition_SecondContactValue, {0}},
      {{266}, &Condition_TargetOriented, {0}},
      {{267}, &Condition_TargetReserved, {0}},
      {{271}, &Condition_AtTargetPoint, {0}},
      {{228}, &Condition_TargetMarkupFlagSet, {0}},
      {{229}, &Condition_GrabMarkupFlagSet, {0}},
      {{144, 230}, &Condition_ProbeMarkupFlagSet, {0}},
      {{231}, &Condition_CoverMarkupFlagSet, {0, 3}},
      {{243, 244, 245, 246, 247, 248}, &Condition_GrabPointOffset, {0}},
      {{249}, &Condition_GrabLinkContactValue, {0}},
      {{71, 72, 73}, &Condition_GrabLinkContactValueInt, {0}},
      {{259, 260, 261, 262}, &Condition_SlopeAlongFacing, {0}},
      {{237}, &Condition_TargetSegmentFraction, {0}},
      {{239, 240}, &Condition_ApproachPhase, {0}},
      {{264}, &Condition_MoveDirectionSector, {0}},
      {{269}, &Condition_StepsToTarget, {0}},
      {{272, 273}, &Condition_TargetPointFeature, {0}},
      {{472}, &Condition_CoverRun, {3}},
      {{198, 199}, &Condition_CoverStickCone, {0}},
  };
  test_conditions::ExpectBindings(rows);
}

TEST(MarkupConditions, MarkupBitsComeFromDynamicDataElseFromStaticData) {
  MarkupRig rig;
  TypedMarkup m(1);
  EXPECT_EQ(MarkupBits(&m.markup), 0u);  // neither
  EXPECT_EQ(MarkupBits(nullptr), 0u);
  rig.markups.hasStatic = true;
  // The first static word is read from bit 8 up, so its bit 29 becomes markup bit 21 and its bit 8
  // becomes bit 0. The low bits of the second word land from bit 24: 0x5 has bits 0 and 2, giving
  // 24 and 26.
  rig.markups.staticFirst = (1u << (21 + 8)) | (1u << 8);  // bits 21 and 0
  rig.markups.staticSecond = 0x5;                          // bits 24 and 26
  EXPECT_EQ(MarkupBits(&m.markup), (1u << 21) | 1u | (1u << 24) | (1u << 26));
  // Static data is still present here, yet the result is bit 3 alone: dynamic data replaces the
  // static bits and is not merged with them.
  rig.markups.hasDynamic = true;
  rig.markups.dynamicWord = 1u << 3;
  EXPECT_EQ(MarkupBits(&m.markup), 1u << 3);
}

TEST(MarkupConditions, CoverCapableMarkups) {
  MarkupRig rig;
  // Type 12 is cover capable with no flag bits at all. Type 1 becomes so through bit 21, while
  // type 13 stays incapable even with that bit set.
  TypedMarkup crouch(12), ledge(1), standing(13);
  EXPECT_TRUE(IsCoverCapable(&crouch.markup));
  EXPECT_FALSE(IsCoverCapable(&ledge.markup));
  EXPECT_FALSE(IsCoverCapable(nullptr));
  rig.markups.hasDynamic = true;
  rig.markups.dynamicWord = 1u << 21;
  EXPECT_TRUE(IsCoverCapable(&ledge.markup));
  EXPECT_FALSE(IsCoverCapable(&standing.markup));
}

TEST(MarkupConditions, GrabFlagSetWithoutItsInstanceHasOnlyTheAttachBits) {
  MarkupRig rig;
  TypedMarkup m(1);
  rig.markups.hasDynamic = true;
  // Bits 0 to 27 are all set, so if the markup's own word were read while the owner is gone, more
  // selectors than 701 and 702 would hold.
  rig.markups.dynamicWord = 0x0FFFFFFF;
  rig.player->locomotion.grabLink.markup = &m.markup;
  rig.player->locomotion.grabLink.owner = {2999, 12345};  // names no instance
  rig.player->attachState.wordB = 4;
  for (int16_t selector = 700; selector <= 723; ++selector) {
    const bool expected = selector == 701 || selector == 702;
    EXPECT_EQ(rig.Check(&Condition_GrabMarkupFlagSet, Cond(229, static_cast<uint32_t>(selector))), expected)
        << selector;
  }
  // An unknown selector fails before the negate flag is applied; otherwise this negated condition
  // would be true.
  EXPECT_FALSE(rig.Check(&Condition_GrabMarkupFlagSet, Cond(229, 1, true)));  // unknown selector
  // With the link's owner live, the markup's own bits join: bit 17 is markup bit 0, bit 4 active.
  rig.player->locomotion.grabLink.owner = {0, 0};
  EXPECT_TRUE(rig.Check(&Condition_GrabMarkupFlagSet, Cond(229, 717)));
  EXPECT_TRUE(rig.Check(&Condition_GrabMarkupFlagSet, Cond(229, 704)));
  EXPECT_FALSE(rig.Check(&Condition_GrabMarkupFlagSet, Cond(229, 701)));  // markup bit 5 is set
  // The markup is declared after the rig and is destroyed before it, so the link is cleared to
  // leave no dangling pointer in the player.
  rig.player->locomotion.grabLink.markup = nullptr;
}

TEST(MarkupConditions, CoverAndProbeFlagSetsWithoutAMarkupFailWhateverTheNegateFlag) {
  MarkupRig rig;
  // The conditions are negated on purpose: a plain "does not hold" would turn into true, so false
  // shows that the missing markup ends the evaluation before negation.
  EXPECT_FALSE(rig.Check(&Condition_CoverMarkupFlagSet, Cond(231, 701, true)));
  EXPECT_FALSE(rig.Check(&Condition_ProbeMarkupFlagSet, Cond(230, 701, true)));
  EXPECT_FALSE(rig.Check(&Condition_ProbeMarkupFlagSet, Cond(144, 701, true)));
}

TEST(MarkupConditions, ContactResultSelectors) {
  MarkupRig rig;
  struct Case {
    uint32_t flags;
    uint32_t selector;
    bool holds;
  };
  // Selectors 640 to 644 test bits 0 to 4 in turn, and 645 accepts bit 3 or bit 4: 0x8 and 0x10
  // pass, 0x20 does not. Selector 0 holds for 0 and also for 0x40, so a word that is not zero can
  // still satisfy it.
  const Case cases[] = {{0, 0, true},     {0x40, 0, true},   {0x10, 1, true},    {0x1, 640, true},
                        {0x2, 641, true}, {0x4, 642, true},  {0x8, 643, true},   {0x10, 644, true},
                        {0x8, 645, true}, {0x10, 645, true}, {0x20, 645, false}, {0x1, 641, false}};
  for (const Case& c : cases) {
    // Each case changes the flags and gets a check of its own, so a result of the case before
    // can't answer for it.
    rig.NextCheck();
    rig.sc->work.markup.contactResultFlags = c.flags;
    EXPECT_EQ(rig.Check(&Condition_ContactResultFlags, Cond(233, c.selector)), c.holds) << c.flags << " " << c.selector;
    EXPECT_EQ(rig.Check(&Condition_ContactResultFlags, Cond(233, c.selector, true)), !c.holds);
  }
  // 646 lies just past the known selectors and is false even when negated.
  EXPECT_FALSE(rig.Check(&Condition_ContactResultFlags, Cond(233, 646, true)));
}

TEST(MarkupConditions, LeaderVariantsAnswerOnTheLeaderAndFailWithoutOne) {
  // Three controllers: the second names controller 0 as its leader, and the third has no leader.
  test::PlayerStateControlRig p(R"(id 12
record player
control definition default=0
control state
control definition default=0 leader=0
control state
control definition default=0
control state
)");
  StateControl& leader = p.Controller(0);
  StateControl& follower = p.Controller(1);
  StateControl& alone = p.Controller(2);
  // The words are set so that the source of the answer shows. The follower has no bits and must
  // take 0x4 from its leader; the lone controller has the right bit itself and must still fail.
  leader.work.markup.contactResultFlags = 0x4;
  follower.work.markup.contactResultFlags = 0;
  alone.work.markup.contactResultFlags = 0x4;
  const StateControlCondition bit2 = Cond(233, 642);
  const StateControlCondition notBit2 = Cond(233, 642, true);
  // The handlers are called directly, each with its own controller's state and entry cache,
  // because this rig drives several controllers and not the single `sc` of MarkupRig.
  EXPECT_TRUE(Condition_ContactResultFlagsOfLeader(&follower, &follower.Entry(233).cache, &bit2));
  EXPECT_FALSE(Condition_ContactResultFlagsOfLeader(&alone, &alone.Entry(233).cache, &bit2));
  EXPECT_FALSE(Condition_ContactResultFlagsOfLeader(&alone, &alone.Entry(233).cache, &notBit2));
  const StateControlCondition fraction = Cond(234, 0, true);
  // The fraction variant is also asked negated, so its false can't come from an ordinary
  // comparison that was flipped.
  EXPECT_FALSE(Condition_SegmentFractionOfLeader(&alone, &alone.Entry(234).cache, &fraction));
}

TEST(MarkupConditions, DistancesAndTheirGap) {
  MarkupRig rig;
  rig.sc->work.markup.distanceValue = 5.0f;
  EXPECT_FALSE(rig.Check(&Condition_DistanceValueAtLeast, Cond(235, 4, true, 2)));  // not valid: false
  rig.sc->work.markup.distanceValid = 1;
  // With the value valid, 5 is at least 4 and not at most 4.
  EXPECT_TRUE(rig.Check(&Condition_DistanceValueAtLeast, Cond(235, 4, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_DistanceValueAtMost, Cond(236, 4, false, 2)));
  rig.sc->work.markup.contactDistances[0] = 10.0f;   // f
  rig.sc->work.markup.contactDistances[1] = 19.99f;  // e: 9.99 apart
  // A gap of 9.99 is too small, and the condition is false with and without the negate flag,
  // whatever the operand.
  EXPECT_FALSE(rig.Check(&Condition_ContactDistanceGap, Cond(241, 50, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_ContactDistanceGap, Cond(241, 50, true, 2)));
  // The gap is now 15 and the first distance, 10, is compared: entry 241 holds below 11 but not
  // below 10, so the limit itself is excluded. Entry 242 asks the opposite, and 10 is not above
  // 50.
  rig.sc->work.markup.contactDistances[1] = 25.0f;
  EXPECT_TRUE(rig.Check(&Condition_ContactDistanceGap, Cond(241, 11, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_ContactDistanceGap, Cond(241, 10, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_ContactDistanceGap, Cond(242, 50, false, 2)));
  // The first distance is now the larger one, 40 against 25. The gap of 15 counts in this order
  // too, and 40 is above 30.
  rig.sc->work.markup.contactDistances[0] = 40.0f;
  EXPECT_TRUE(rig.Check(&Condition_ContactDistanceGap, Cond(242, 30, false, 2)));
}

TEST(MarkupConditions, AttachKindSelectors) {
  MarkupRig rig;
  // Kind 5 satisfies selectors 1 and 651, but not 650 or 647.
  rig.player->attachState.kind = 5;
  EXPECT_TRUE(rig.Check(&Condition_AttachKind, Cond(238, 1)));
  EXPECT_TRUE(rig.Check(&Condition_AttachKind, Cond(238, 651)));
  EXPECT_FALSE(rig.Check(&Condition_AttachKind, Cond(238, 650)));
  EXPECT_FALSE(rig.Check(&Condition_AttachKind, Cond(238, 647)));
  EXPECT_TRUE(rig.Check(&Condition_AttachKind, Cond(238, 900, true)));  // other selectors: the negate flag alone
  EXPECT_FALSE(rig.Check(&Condition_AttachKind, Cond(238, 900)));
}

TEST(MarkupConditions, TargetPointOrientationAndReservation) {
  MarkupRig rig;
  TypedMarkup m(7);
  // Without a target markup both conditions are false.
  EXPECT_FALSE(rig.Check(&Condition_AtTargetPoint, Cond(271, 0)));
  EXPECT_FALSE(rig.Check(&Condition_TargetReserved, Cond(267, 0)));
  rig.player->markup = &m.markup;
  rig.player->attachParameter = 2.96f;
  // The false answer for entry 271 was kept by the check above, so a new check is needed before
  // the target can be seen.
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Condition_AtTargetPoint, Cond(271, 0)));
  rig.player->attachParameter = 2.5f;
  EXPECT_TRUE(rig.Check(&Condition_AtTargetPoint, Cond(271, 0)));  // cached for the check
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Condition_AtTargetPoint, Cond(271, 0)));
  // Entry 266 is asked twice in one check with different answers: it reads the markup's `attached`
  // each time and keeps no result, unlike entry 271.
  EXPECT_FALSE(rig.Check(&Condition_TargetOriented, Cond(266, 0)));
  m.markup.attached = 1;
  EXPECT_TRUE(rig.Check(&Condition_TargetOriented, Cond(266, 0)));
  rig.clock.playMs = 1000;
  // The reservation has to end after the current time: 1001 against a clock of 1000 holds, while
  // 1000 against 1000 has run out.
  rig.markups.reservedUntil = 1001;
  EXPECT_TRUE(rig.Check(&Condition_TargetReserved, Cond(267, 0)));
  rig.markups.reservedUntil = 1000;
  EXPECT_FALSE(rig.Check(&Condition_TargetReserved, Cond(267, 0)));
  rig.p.rig.neighbours.offline = false;  // online: the session time
  // The reservation still ends at 1000 and the play clock still reads 1000, so this holds only if
  // the session time of 5 is the one compared.
  rig.markups.sessionMs = 5;
  EXPECT_TRUE(rig.Check(&Condition_TargetReserved, Cond(267, 0)));
  // The target is cleared because the markup is destroyed before the rig.
  rig.player->markup = nullptr;
}

TEST(MarkupConditions, GrabPointOffsetAndContactValues) {
  MarkupRig rig;
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  // Chosen for round numbers: 30 and 40 make a horizontal distance of 50 (entry 244), the height
  // differs by 20 whatever its sign (245), and the full distance is the root of 2900, about 53.85
  // (243). Each entry passes at the largest whole operand it reaches and fails one above.
  rig.player->locomotion.grabLink.point = {30.0f, 40.0f, -20.0f, 0.0f};
  struct Case {
    int16_t entry;
    int32_t operand;
    bool holds;
  };
  for (const Case& c : {Case{244, 50, true}, Case{244, 51, false}, Case{245, 20, true}, Case{245, 21, false},
                        Case{243, 53, true}, Case{243, 54, false}}) {
    EXPECT_EQ(rig.Check(&Condition_GrabPointOffset, Cond(c.entry, static_cast<uint32_t>(c.operand), false, 2)), c.holds)
        << c.entry << " " << c.operand;
  }
  // A fractional value tells the two handlers apart from a plain integer read: 2.7 passes entry
  // 249 at 2, and the integer entries 71, 72 and 73 each make their own comparison, so 72 holds at
  // 1 where 73 does not.
  rig.player->locomotion.grabLink.contactValue = 2.7f;
  EXPECT_TRUE(rig.Check(&Condition_GrabLinkContactValue, Cond(249, 2, false, 2)));
  EXPECT_TRUE(rig.Check(&Condition_GrabLinkContactValueInt, Cond(71, 2, false, 2)));
  EXPECT_TRUE(rig.Check(&Condition_GrabLinkContactValueInt, Cond(72, 1, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_GrabLinkContactValueInt, Cond(73, 1, false, 2)));
}

TEST(MarkupConditions, SlopeWithoutAMarkupFailsAndAWorldMarkupHasNone) {
  MarkupRig rig;
  // Negated, so the false comes from the missing markup and not from the comparison.
  EXPECT_FALSE(rig.Check(&Condition_SlopeAlongFacing, Cond(259, 0, true, 2)));
  TypedMarkup m(1);
  rig.player->markup = &m.markup;
  // The expected slope is 0: entries 259 and 260 both accept it at operand 0, and 261 rejects
  // operand 1.
  EXPECT_TRUE(rig.Check(&Condition_SlopeAlongFacing, Cond(259, 0, false, 2)));
  EXPECT_TRUE(rig.Check(&Condition_SlopeAlongFacing, Cond(260, 0, false, 2)));
  EXPECT_FALSE(rig.Check(&Condition_SlopeAlongFacing, Cond(261, 1, false, 2)));
  rig.player->markup = nullptr;
}

}  // namespace markup_conditions_test
