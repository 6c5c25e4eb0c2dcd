// The conditions on the portable object she carries and the weapon component a state works
// with: their bindings, the plain truth test with nothing, a stale handle and test numbers
// other than 0 and 1, the kind fallback to the object's own record, the edge-tracked held path
// against real ray casts, and the linked item that property 91 asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/handlers/CarriedObjects.h"
#include "game/player/statecontrol/PlayerHandlerLists.h"
#include "tests/game/player/handlers/CarryFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tests/support/RayWorld.h"

namespace carried_objects_test {

using namespace zyn;
using test_carry::CarryRig;
using test_carry::Cond;

// Walks the list to its zero-id terminator without stopping at a match, so a later record for the
// same entry wins. An entry that is not listed gives null, which equals none of the expected
// handlers.
ConditionHandler BoundIn(uint32_t controller, int32_t entry) {
  ConditionHandler bound = nullptr;
  for (const ConditionHandlerRecord* r = PlayerHandlerLists(controller).conditions; r->id != 0; ++r)
    if (r->id == entry) bound = r->condition;
  return bound;
}

struct Entry {
  int16_t id;
  ConditionHandler handler;
};
// Entry 536 stays out of this table because it also answers tests 2 and 3 as edges, while these
// five must give false for both.
const Entry kPlainEntries[] = {{532, &Carry_HasPortable},     {533, &Carry_IsPortableKind2},
                               {538, &Carry_HasPortableFlag}, {539, &Carry_IsWeapon},
                               {540, &Carry_IsItemType3Weapon}};

TEST(CarriedObjects, EachEntryIsBoundInControllersZeroAndOneOnly) {
  std::vector<Entry> all(std::begin(kPlainEntries), std::end(kPlainEntries));
  all.push_back({536, &Carry_IsHeldPathClear});
  for (const Entry& e : all) {
    // The comparison cuts both ways: controllers 0 and 1 must bind exactly this handler, and the
    // remaining sets must not. An unlisted entry passes there, and so does one bound to a
    // different handler.
    for (uint32_t c = 0; c < kPlayerControllerSets; ++c)
      EXPECT_EQ(BoundIn(c, e.id) == e.handler, c <= 1) << "entry " << e.id << " controller " << c;
  }
}

TEST(CarriedObjects, NothingCarriedOrAStaleHandleIsAFalsePredicate) {
  CarryRig rig;
  Instance& gone = rig.Object(5320);
  rig.reads.portables[&gone] = {2, 1, 0, {}};
  rig.reads.ownKinds[&gone] = 2;
  rig.Carry(&gone);
  // Freed only after Carry, so the inventory slot still stores the old handle. The fake reads also
  // keep kind 2 and flag 1 for this object, so a handler that skipped resolving the handle would
  // answer true for 533 and 538.
  FreeInstanceSlot(gone.handle.slotIndex);  // the handle no longer resolves
  // Round 0 uses the stale handle and round 1 the zero handle. In both the predicate is false, so
  // test 0 passes and test 1 fails, and the negate bit turns each answer round.
  for (int round = 0; round < 2; ++round) {
    if (round == 1) rig.Carry(nullptr);
    for (const Entry& e : kPlainEntries) {
      EXPECT_TRUE(rig.Check(e.handler, Cond(e.id, 0))) << e.id << " round " << round;
      EXPECT_FALSE(rig.Check(e.handler, Cond(e.id, 1))) << e.id;
      EXPECT_FALSE(rig.Check(e.handler, Cond(e.id, 0, true))) << e.id;
      EXPECT_TRUE(rig.Check(e.handler, Cond(e.id, 1, true))) << e.id;
    }
  }
}

TEST(CarriedObjects, TestNumbersOtherThanZeroAndOneAreFalseBeforeTheNegateBit) {
  CarryRig rig;
  // The sword satisfies all five predicates at once: portable kind 2, flag 1, a weapon component
  // and item type 3. A false answer further down can therefore only come from the test number.
  Instance& sword = rig.Object(5321);
  rig.reads.portables[&sword] = {2, 1, 0, {}};
  rig.MakeWeapon(sword);
  rig.MakeItem(sword, 3);
  rig.Carry(&sword);
  for (const Entry& e : kPlainEntries) {
    EXPECT_TRUE(rig.Check(e.handler, Cond(e.id, 1))) << e.id << ": every predicate holds for this sword";
    // 2 and 3 are the edge tests of entry 536 and 7 is no test there either. The plain handlers
    // answer false for them first and apply the negate bit afterwards, which is why the negated
    // form is true.
    for (uint32_t test : {2u, 3u, 7u}) {
      EXPECT_FALSE(rig.Check(e.handler, Cond(e.id, test))) << e.id << " test " << test;
      EXPECT_TRUE(rig.Check(e.handler, Cond(e.id, test, true))) << e.id << " test " << test;
    }
  }
}

TEST(CarriedObjects, KindTwoComesFromThePortableDataElseFromTheObjectsOwnRecord) {
  CarryRig rig;
  Instance& crate = rig.Object(5322);
  rig.Carry(&crate);
  struct Case {
    bool portable;
    int32_t portableKind, ownKind;
    bool kind2;
  };
  const Case cases[] = {
      {true, 2, 0, true},
      {true, 5, 2, false},  // the component's data wins over the object's own word
      {false, 0, 2, true},  // no portable component: the object's own kind word
      {false, 0, 3, false},
  };
  for (const Case& c : cases) {
    // The map outlives a row, so without this the kind 5 of the second row would still decide the
    // third, where the object's own word 2 has to count.
    rig.reads.portables.clear();
    if (c.portable) rig.reads.portables[&crate] = {c.portableKind, 0, 0, {}};
    rig.reads.ownKinds[&crate] = c.ownKind;
    // The check stamp does not advance between rows although the expected answer changes, so the
    // handler has to read the kind afresh on each call rather than reuse the entry's cache.
    EXPECT_EQ(rig.Check(&Carry_IsPortableKind2, Cond(533, 1)), c.kind2) << c.portable << " " << c.ownKind;
    EXPECT_EQ(rig.Check(&Carry_IsPortableKind2, Cond(533, 0)), !c.kind2);
  }
}

TEST(CarriedObjects, FlagByteWeaponAndItemTypeThree) {
  CarryRig rig;
  Instance& crate = rig.Object(5323);
  rig.Carry(&crate);
  EXPECT_FALSE(rig.Check(&Carry_HasPortableFlag, Cond(538, 1))) << "no portable component";
  rig.reads.portables[&crate] = {0, 0, 0, {}};
  EXPECT_FALSE(rig.Check(&Carry_HasPortableFlag, Cond(538, 1)));
  // 4 leaves the lowest bit clear, and the sword above passes with 1, so the byte counts by being
  // nonzero and not through one particular bit.
  rig.reads.portables[&crate].flag = 4;
  EXPECT_TRUE(rig.Check(&Carry_HasPortableFlag, Cond(538, 1)));

  EXPECT_FALSE(rig.Check(&Carry_IsWeapon, Cond(539, 1)));
  EXPECT_FALSE(rig.Check(&Carry_IsItemType3Weapon, Cond(540, 1)));
  // Entry 540 needs both halves: the bow first has item type 3 but no weapon, then gains one, and
  // the axe has a weapon but type 4.
  Instance& bow = rig.Object(5324);
  rig.MakeItem(bow, 3);
  rig.Carry(&bow);
  EXPECT_FALSE(rig.Check(&Carry_IsItemType3Weapon, Cond(540, 1))) << "an item of type 3 without a weapon";
  rig.MakeWeapon(bow);
  EXPECT_TRUE(rig.Check(&Carry_IsWeapon, Cond(539, 1)));
  EXPECT_TRUE(rig.Check(&Carry_IsItemType3Weapon, Cond(540, 1)));
  Instance& axe = rig.Object(5325);
  rig.MakeItem(axe, 4);
  rig.MakeWeapon(axe);
  rig.Carry(&axe);
  EXPECT_TRUE(rig.Check(&Carry_IsWeapon, Cond(539, 1)));
  EXPECT_FALSE(rig.Check(&Carry_IsItemType3Weapon, Cond(540, 1)));
  EXPECT_TRUE(rig.Check(&Carry_IsItemType3Weapon, Cond(540, 0)));
}

TEST(CarriedObjects, HeldPathWithNothingCarriedIsThePlainTestOfFalse) {
  CarryRig rig;
  // With 585 true, the false predicate can only come from the empty hand.
  rig.SetBool(585, true);
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 0)));
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1)));
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 0, true)));
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1, true)));
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 3))) << "no edge without a carried object";
}

TEST(CarriedObjects, HeldPathIsEdgeTrackedOverPropertyFlagAndRay) {
  test::RayWorld rays;  // the floor at height 0
  rays.Settle();
  CarryRig rig;
  Instance& crate = rig.Object(5326);
  crate.position = {0.0f, -100.0f, 100.0f, 1.0f};
  rig.hero->position = {0.0f, 500.0f, 0.0f, 1.0f};
  rig.Carry(&crate);

  // Without a portable component only property 585 counts.
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1))) << "585 has no value";
  // Edges compare one check with the one before. The check above recorded false, so once the stamp
  // moves on and 585 turns true, test 3 finds a rise.
  rig.NextCheck();
  rig.SetBool(585, true);
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 3))) << "just became true";
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1)));
  // Second read of the same edge under one stamp: it is still there, so the negated form is false.
  // If the first read used the edge up, this would be true.
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 3, true)));
  rig.NextCheck();
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 3))) << "true before and now";
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1)));

  // A portable component whose held path is not to be tested: false.
  rig.reads.portables[&crate] = {0, 0, 0, {0.0f, 0.0f, 100.0f, 1.0f}};
  // The flag word is still 0, so the predicate falls to false although 585 stays true. The
  // previous check recorded true, which makes this a falling edge for test 2.
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 2))) << "just became false";
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 0)));

  // Tested and clear; then a box between the held point and the crate blocks it.
  rig.reads.portables[&crate].flagWord = CarriedPortableData::kHeldPathTested;
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 3)));
  // The sizes are half extents, so the box fills y -60 to -40 and heights 90 to 110. The crate
  // lies at y -100 and height 100, so a level ray running to it along y passes through the box.
  rays.AddBox({0.0f, -50.0f, 100.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 0.0f}, nullptr);
  rays.Settle();
  rig.NextCheck();
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 2)));
  EXPECT_FALSE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1)));
  EXPECT_TRUE(rig.Check(&Carry_IsHeldPathClear, Cond(536, 1, true)));
}

// Calls the predicate directly, past the edge tracking, so the property and the carried object can
// change without advancing the check stamp. The crate has no portable data, which leaves the flag
// word and the ray out of it.
TEST(CarriedObjects, HeldPathPredicateNeedsPropertyAndCarriedObject) {
  CarryRig rig;
  Instance& crate = rig.Object(5327);
  const StateControlCondition cond = Cond(536, 1);
  rig.Carry(&crate);
  rig.SetBool(585, false);
  EXPECT_FALSE(Carry_HeldPathClearPredicate(rig.sc, &cond));
  rig.SetBool(585, true);
  EXPECT_TRUE(Carry_HeldPathClearPredicate(rig.sc, &cond));
  rig.Carry(nullptr);
  EXPECT_FALSE(Carry_HeldPathClearPredicate(rig.sc, &cond));
}

/// Controller 0's current state for a scope: a placed state listing entry 91 with `value`.
class StateWith91 {
 public:
  // Places the state record and its two values in one block, the values directly behind the
  // record, and makes it current after saving the state it replaces.
  StateWith91(StateControl* sc, int32_t value) : sc_(sc), saved_(sc->currentState) {
    packer::ByteLayout layout;
    layout.Append(sizeof(StateControlState) + 2 * sizeof(StateControlValue));
    placed_ = std::make_unique<test::LowPlacedLayout>(layout);
    auto* values = placed_->As<StateControlValue>(sizeof(StateControlState));
    // Entry 90 holds 3 ahead of entry 91, so a lookup that took the first value instead of
    // matching the entry would choose the linked weapon even when 91 is 2.
    values[0] = {90, StateControlValue::kInt, 3, 0, 0};
    values[1] = {91, StateControlValue::kInt, static_cast<uint32_t>(value), 0, 0};
    StateControlState* state = placed_->As<StateControlState>(0);
    state->identifier = 1;
    state->animArgument = -1;
    state->parent = -1;
    state->valueCount = 2;
    state->values = values;
    sc->currentState = state;
  }
  // Runs before placed_ is released, so the state control is back on its old state before the
  // storage of this one goes away.
  ~StateWith91() { sc_->currentState = saved_; }

 private:
  StateControl* sc_;
  StateControlState* saved_;
  std::unique_ptr<test::LowPlacedLayout> placed_;
};

TEST(ActiveWeaponComponent, OwnWeaponUnlessPropertyNinetyOneIsThreeAndTheLinkedItemResolves) {
  CarryRig rig;
  EXPECT_EQ(GetActiveWeaponComponent(nullptr, rig.sc), nullptr);
  Instance& bow = rig.Object(5328);
  EXPECT_EQ(GetActiveWeaponComponent(&bow, rig.sc), nullptr) << "no weapon component";
  WeaponComponent* own = rig.MakeWeapon(bow);
  Instance& quiver = rig.Object(5329);
  WeaponComponent* linked = rig.MakeWeapon(quiver);
  rig.reads.linked[own] = &quiver;
  EXPECT_EQ(GetActiveWeaponComponent(&bow, rig.sc), own) << "the current state does not list 91";
  {
    StateWith91 state(rig.sc, 2);
    EXPECT_EQ(GetActiveWeaponComponent(&bow, rig.sc), own);
  }
  // Declared after the rig and so destroyed before it, while the state control it writes back to
  // still exists. It stays current for the fallback checks below, where 91 is still 3 but no
  // linked item resolves.
  StateWith91 state(rig.sc, 3);
  EXPECT_EQ(GetActiveWeaponComponent(&bow, rig.sc), linked);
  rig.reads.linked.clear();  // the flag clear, or the item gone
  EXPECT_EQ(GetActiveWeaponComponent(&bow, rig.sc), own);
  EXPECT_EQ(GetActiveWeaponComponent(&bow, nullptr), own);
}

// The frame's check of what she carries: which truths of her states drop the portable in her
// hand and the object in her other hand.
std::vector<const Instance*> g_dropped;  // instances that heard "evObjectDrop"
// A free function has no test object to write to, hence the global list. Repeats are kept, so the
// test can tell one drop from two.
void HearDrop(Instance* instance, uint32_t id, const void*) {
  if (id == MakeEventId("evObjectDrop")) g_dropped.push_back(instance);
}

TEST(CarriedObjectsCheck, WhatHerStatesNoLongerLetHerHoldHearsTheDrop) {
  // A third value beside 0 and 1, because a property without a value must not act like a false
  // one: absent truths drop nothing.
  constexpr int kAbsent = -1;
  struct Case {
    const char* what;
    int mayCarry, keepsPortable, keepsSecond, keepsKind2;  // 581, 582, 583, 584
    int32_t kind;
    bool portableDropped, secondDropped;
  };
  // The second row sets 582 and 583 true to show that 581 alone drops both objects. 584 matters
  // just for kind 2: false drops a kind 2 object but leaves kind 1 in her hand.
  const Case cases[] = {
      {"no truths: both held", kAbsent, kAbsent, kAbsent, kAbsent, 0, false, false},
      {"581 false drops both", 0, 1, 1, kAbsent, 0, true, true},
      {"582 false drops the portable", 1, 0, 1, kAbsent, 0, true, false},
      {"583 false drops the second", 1, 1, 0, kAbsent, 0, false, true},
      {"kind 2 with 584 false", kAbsent, kAbsent, kAbsent, 0, 2, true, false},
      {"kind 2 with 584 true", kAbsent, kAbsent, kAbsent, 1, 2, false, false},
      {"kind 2 without 584", kAbsent, kAbsent, kAbsent, kAbsent, 2, false, false},
      {"584 false on another kind", kAbsent, kAbsent, kAbsent, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    // A new rig for each row, since the truths set for one row would otherwise still be there
    // where the next expects them absent.
    CarryRig rig;
    Instance& crate = rig.p.rig.world.Add(5340, &HearDrop);
    Instance& torch = rig.p.rig.world.Add(5341, &HearDrop);
    rig.Carry(&crate);
    // Carry fills only slot 0, so the object in her other hand is written to slot 1 directly.
    rig.inventory.slotReferences[1] = torch.handle;
    rig.reads.ownKinds[&crate] = c.kind;
    const std::pair<int16_t, int> truths[] = {
        {581, c.mayCarry}, {582, c.keepsPortable}, {583, c.keepsSecond}, {584, c.keepsKind2}};
    for (const auto& [entry, truth] : truths)
      if (truth != kAbsent) rig.SetBool(entry, truth != 0);
    // Cleared right before the check, so neither an earlier row nor this row's set-up adds to the
    // counts.
    g_dropped.clear();
    rig.player->CheckCarriedObjects();
    EXPECT_EQ(std::count(g_dropped.begin(), g_dropped.end(), &crate), c.portableDropped ? 1 : 0) << c.what;
    EXPECT_EQ(std::count(g_dropped.begin(), g_dropped.end(), &torch), c.secondDropped ? 1 : 0) << c.what;
  }
}

}  // namespace carried_objects_test
