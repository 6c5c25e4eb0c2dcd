// The shared-set conditions: their bindings, and each over the state it reads (an NPC owner
// on the melee rig, a player of two controllers for the player-only rows), with the result
// steps and the failures that answer false whatever the negate bit.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/components/RagdollComponent.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/services/objects/HeldItemInteractions.h"
#include "game/player/services/world/PlayerGroundProbes.h"
#include "game/player/statecontrol/BaseHandlerLists.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/melee/MeleeRig.h"
#include "tests/game/player/statecontrol/ConditionRecords.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace {

using zyn::ConditionHandler;

/// Object-family elements as the test scripts them; a missing index is no element.
class FakeElements final : public zyn::PlayerGroundProbes {
 public:
  // A failed lookup leaves the result untouched and returns false, so a test makes an element
  // absent simply by never putting it.
  bool RefreshElement(zyn::Instance&, int32_t index, bool, zyn::PlayerProbeResult* out) override {
    // Counted before the lookup, so a read of a missing element counts too. The caching test
    // relies on this when it asks about element 9 and expects a total of three reads.
    ++refreshes;
    const auto found = elements.find(index);
    if (found == elements.end()) return false;
    *out = found->second;
    return true;
  }
  // The probe's origin and direction are dropped: a test sets an element's geometry directly in
  // its record, so nothing here depends on where a handler aims.
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  /// An element hit (active) or not, of a kind, with its measured value.
  void Put(int32_t index, bool active, int32_t kind, float value) {
    // The map makes the record on first use and only these three fields are written. A start,
    // normal or hit instance set on the same element earlier stays as it was.
    zyn::PlayerProbeResult& e = elements[index];
    e.hit = active ? 1 : 0;
    e.kind = kind;
    e.distance = value;
  }
  // Open to the tests, which edit records in place to add geometry or a hit instance after Put. A
  // map keeps references to its records valid while other indices are added.
  std::map<int32_t, zyn::PlayerProbeResult> elements;
  int refreshes = 0;
};

// Gives one scripted answer for every use and records the key each call passed, so a test can
// check which key the condition chose as well as its result.
class FakeInteractions final : public zyn::HeldItemInteractions {
 public:
  bool CanInteract(zyn::Instance&, zyn::Instance&, const zyn::HeldItemUse&, int32_t key) override {
    keys.push_back(key);
    return allow;
  }
  bool allow = true;
  std::vector<int32_t> keys;
};

// The record stores the operand as an unsigned word, so a negative test value such as -1 travels
// as 0xFFFFFFFF. The kind matters only to the rows that tell record kinds apart, such as 556 or
// 667.
zyn::StateControlCondition Cond(int16_t entry, int32_t operand, bool negate = false, uint32_t kind = 0) {
  return test::ConditionRecord(entry, static_cast<uint32_t>(operand), negate, kind);
}

// The handler gets the cache of the very entry the record names, so repeated checks of one entry
// share their cached state. That is what the refresh counts of the element test measure.
bool Evaluate(zyn::StateControl* sc, ConditionHandler handler, const zyn::StateControlCondition& c) {
  return handler(sc, &sc->Entry(c.HandlerEntry()).cache, &c);
}

/// Values a test gives entries of a state control (kept alive for the test).
class EntryValues {
 public:
  // Each call stores a new value and points the entry at it. Values given earlier stay stored, so
  // setting an entry twice never changes the record another entry points at.
  void Set(zyn::StateControl* sc, int16_t id, uint16_t type, uint32_t payload) {
    values_.push_back(zyn::StateControlValue{id, type, payload, 0, 0});
    sc->Entry(id).value = &values_.back();
  }
  // The payload is a raw 32-bit word, so the float is carried over by its bits. A numeric
  // conversion would turn 30.0 into the integer 30, which reads back as a tiny fraction.
  void SetFloat(zyn::StateControl* sc, int16_t id, float v) {
    uint32_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    Set(sc, id, zyn::StateControlValue::kFloat, bits);
  }

 private:
  // A deque, because entries keep raw pointers into it: adding at the end of a deque leaves
  // earlier elements where they are, while a growing vector would move them.
  std::deque<zyn::StateControlValue> values_;
};

/// The last handler a list binds to an entry; null when it binds none.
ConditionHandler BoundIn(const zyn::ConditionHandlerRecord* list, int32_t entry) {
  // The list ends at the record with id 0. The scan runs on past a match, so if an entry appears
  // twice the later record wins.
  ConditionHandler bound = nullptr;
  for (const zyn::ConditionHandlerRecord* r = list; r->id != 0; ++r) {
    if (r->id == entry) bound = r->condition;
  }
  return bound;
}

// --- Bindings ---------------------------------------------------------------------------------

TEST(SharedConditionBindingsTest, EachEntryIsBoundInTheSetsItsTableNames) {
  using zyn::HandlerSet;
  // One handler with the entries that must reach it and the handler sets that bind it in their own
  // lists.
  struct Row {
    std::vector<int32_t> entries;
    ConditionHandler handler;
    std::vector<HandlerSet> sets;  ///< empty: the shared (base) list
  };
  const std::vector<Row> rows = {
      {{149, 151}, zyn::Condition_GameFlagBit1, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{152}, zyn::Condition_Entry341Bool, {HandlerSet::kPlayer0}},
      {{170}, zyn::Condition_FallingWithinAngle, {HandlerSet::kPlayer0}},
      {{219, 363, 365, 373, 374, 408, 641, 642, 645, 658, 659, 662, 664, 665, 668, 669, 670},
       zyn::Condition_PropertyView, {}},
      {{220}, zyn::Condition_Entry469Equals, {}},
      {{221}, zyn::Condition_DamageOriginEntry469Equals, {}},
      {{415}, zyn::Condition_HasReplicatedTarget, {}},
      {{497}, zyn::Condition_ElementActive, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{498}, zyn::Condition_ElementValueAtMost, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{499}, zyn::Condition_ElementMassAtLeast, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{500}, zyn::Condition_ElementKind, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{501}, zyn::Condition_ElementValueAbove, {HandlerSet::kPlayer0}},
      {{502, 503}, zyn::Condition_ElementHeading, {}},
      {{504}, zyn::Condition_DamageImpulseAtLeast, {}},
      {{519}, zyn::Condition_HeldItemIsWeapon, {}},
      {{520}, zyn::Condition_HeldItemFlag400, {}},
      {{521}, zyn::Condition_HeldItemUseKey, {}},
      {{522}, zyn::Condition_HeldItemUseFree, {}},
      {{523}, zyn::Condition_HeldItemUseMode, {}},
      {{524}, zyn::Condition_HeldItemCanInteract, {}},
      {{525}, zyn::Condition_HeldItemUseFlag, {}},
      {{551}, zyn::Condition_OpponentSide, {}},
      {{555}, zyn::Condition_InventoryCanUseItem, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{556}, zyn::Condition_InventoryFindsItem, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{557}, zyn::Condition_InventoryItemStowed, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{563}, zyn::Condition_InventoryFlagByte, {}},
      {{566}, zyn::Condition_InventoryHandleFree, {HandlerSet::kPlayer0, HandlerSet::kPlayer1}},
      {{580}, zyn::Condition_RagdollActive, {}},
      {{614}, zyn::Condition_SetupMaskBit, {}},
      {{667}, zyn::Condition_GameModeEquals, {}},
      {{674}, zyn::Condition_ObjectTypeEquals, {}},
  };
  for (const Row& row : rows) {
    for (int32_t entry : row.entries) {
      // A shared row needs two things: the base list binds the handler, and no handler set has its
      // own binding for the entry. Any binding in a set fails the test, even one to the same
      // handler.
      if (row.sets.empty()) {
        EXPECT_EQ(BoundIn(zyn::BaseConditionHandlers(), entry), row.handler) << "shared entry " << entry;
        for (uint32_t s = 0; s < static_cast<uint32_t>(HandlerSet::kCount); ++s) {
          const auto& own = zyn::GetHandlerSetLists(static_cast<HandlerSet>(s));
          EXPECT_EQ(BoundIn(own.conditions, entry), nullptr) << "entry " << entry << " overridden in set " << s;
        }
        continue;
      }
      // An entry bound by particular sets may have some other handler in the base list, but not
      // this one.
      EXPECT_NE(BoundIn(zyn::BaseConditionHandlers(), entry), row.handler) << "entry " << entry;
      for (uint32_t s = 0; s < static_cast<uint32_t>(HandlerSet::kCount); ++s) {
        // Checked in both directions for each set: a named set must bind this handler and an
        // unnamed one must not. Entry 152, for example, must reach its handler in kPlayer0 and in
        // no other set.
        const bool named = std::find(row.sets.begin(), row.sets.end(), static_cast<HandlerSet>(s)) != row.sets.end();
        EXPECT_EQ(BoundIn(zyn::GetHandlerSetLists(static_cast<HandlerSet>(s)).conditions, entry) == row.handler, named)
            << "entry " << entry << " set " << s;
      }
    }
  }
  // The two set-handlers are searched for in the base list by id and function together, so the
  // right id with a different function does not count.
  bool chained = false, flagByte = false;
  for (const zyn::OnSetHandlerRecord* r = zyn::BaseOnSetHandlers(); r->id != 0; ++r) {
    chained = chained || (r->id == 567 && r->onSet == &zyn::OnSet_ChainedProxyMaskBit2);
    flagByte = flagByte || (r->id == 602 && r->onSet == &zyn::OnSet_InventoryFlagByte);
  }
  EXPECT_TRUE(chained);
  EXPECT_TRUE(flagByte);
}

// --- An NPC owner -------------------------------------------------------------------------------

class SharedConditionsTest : public ::testing::Test {
 protected:
  // The stamp marks one check: a condition that caches its reading may reuse it while the stamp
  // stands still. Tests that change what such a condition reads call NextCheck first.
  SharedConditionsTest() { m.control->checkStamp = 1; }
  // Covers the inventory test when a failed ASSERT leaves it early. It also runs after the tests
  // that never made an inventory.
  ~SharedConditionsTest() override { zyn::RemoveInventoryComponent(*m.attacker); }

  bool Check(ConditionHandler handler, const zyn::StateControlCondition& c) { return Evaluate(m.control, handler, c); }
  void NextCheck() { ++m.control->checkStamp; }

  test::MeleeRig m;
  FakeElements elements;
  EntryValues values;

 private:
  // Declared last so that it is destroyed first: the service slot lets go of the fake before the
  // fake itself is destroyed.
  zyn::ScopedService<zyn::PlayerGroundProbes> useElements_{zyn::PlayerGroundProbesSlot(), elements};
};

// The operand is a test number: 1 holds for a true value, 0 for a false one, and any other number
// never holds. The negate bit flips that outcome, so test 5 on a set bit gives false, and true
// when negated.
TEST_F(SharedConditionsTest, InlineBooleanTestNegatesEveryTestNumber) {
  zyn::GameFlagComponent flags;
  m.attacker->gameFlags = &flags;
  struct Case {
    uint32_t word;
    int32_t test;
    bool negate;
    bool expected;
  };
  // The condition looks at the bit of value 2 alone. The word 0xFFFFFFFD has every other bit set
  // and still reads as false.
  const Case cases[] = {
      {2, 1, false, true},  {2, 0, false, false}, {0, 0, false, true}, {0, 1, false, false},
      {2, 1, true, false},  {2, 5, false, false}, {2, 5, true, true},  {0xFFFFFFFD, 1, false, false},
  };
  for (const Case& c : cases) {
    // The word changes while the check stamp stays the same, so these rows also require the flag
    // to be read afresh on every call.
    flags.gameFlags = c.word;
    EXPECT_EQ(Check(zyn::Condition_GameFlagBit1, Cond(149, c.test, c.negate)), c.expected)
        << "word " << c.word << " test " << c.test << " negate " << c.negate;
  }
  // The component is a local of this test, so the owner must let go of it before it goes out of
  // scope.
  m.attacker->gameFlags = nullptr;
}

TEST_F(SharedConditionsTest, FallingWithinTheAngleOfEntry692) {
  zyn::BallisticComponent flight;
  m.attacker->ballistic = &flight;
  struct Case {
    zyn::Vector3 velocity;
    float angle;  ///< 0: entry 692 holds no value (90 degrees)
    bool expected;
  };
  // The angle is taken between the velocity and straight down. Velocity (5, 0, -0.1) is about 88.9
  // degrees off and passes the default 90; (1, 0, -1) is 45 degrees off and fails a limit of 30;
  // (0.1, 0, -1) is about 5.7 degrees off and passes it.
  const Case cases[] = {
      {{0.0f, 0.0f, -0.01f, 0.0f}, 0.0f, true},  {{5.0f, 0.0f, -0.1f, 0.0f}, 0.0f, true},
      {{0.0f, 0.0f, 3.0f, 0.0f}, 0.0f, false},   {{0.0f, 0.0f, 0.00001f, 0.0f}, 0.0f, false},
      {{1.0f, 0.0f, -1.0f, 0.0f}, 30.0f, false}, {{0.1f, 0.0f, -1.0f, 0.0f}, 30.0f, true},
  };
  for (const Case& c : cases) {
    flight.velocity = c.velocity;
    // Cleared for every case, so that a row without an angle gets the default and not the limit
    // left by the row before.
    m.control->Entry(692).value = nullptr;
    if (c.angle != 0.0f) values.SetFloat(m.control, 692, c.angle);
    EXPECT_EQ(Check(zyn::Condition_FallingWithinAngle, Cond(170, 1)), c.expected) << c.velocity.z << " " << c.angle;
    EXPECT_EQ(Check(zyn::Condition_FallingWithinAngle, Cond(170, 1, true)), !c.expected);
  }
  // Detaching the local component also sets up the last check: an owner without a ballistic
  // component is not falling.
  m.attacker->ballistic = nullptr;
  EXPECT_FALSE(Check(zyn::Condition_FallingWithinAngle, Cond(170, 1)));
}

TEST_F(SharedConditionsTest, PropertyViewOfAnNpcReadsItsOwnMappedEntry) {
  // For an NPC an entry that holds no value reads as false. A player's controllers give the
  // opposite answer when none of them holds a value.
  EXPECT_FALSE(Check(zyn::Condition_PropertyView, Cond(219, 1)));
  values.Set(m.control, 471, zyn::StateControlValue::kBool, 1);
  EXPECT_TRUE(Check(zyn::Condition_PropertyView, Cond(219, 1)));
  EXPECT_FALSE(Check(zyn::Condition_PropertyView, Cond(219, 0)));
  // Entry 219 reads entry 471 and entry 670 reads entry 695. The value set above must therefore
  // leave 670 false until 695 gets its own.
  EXPECT_FALSE(Check(zyn::Condition_PropertyView, Cond(670, 1)));
  values.Set(m.control, 695, zyn::StateControlValue::kBool, 1);
  EXPECT_TRUE(Check(zyn::Condition_PropertyView, Cond(670, 1)));
}

TEST_F(SharedConditionsTest, Entry469ComparesThisControlAndTheLastDamagesOrigin) {
  // An unset entry 469 equals nothing, but that is an ordinary mismatch, so the negate bit turns
  // it into true. The damage-origin condition below treats its missing input differently.
  EXPECT_FALSE(Check(zyn::Condition_Entry469Equals, Cond(220, 5)));
  EXPECT_TRUE(Check(zyn::Condition_Entry469Equals, Cond(220, 5, true)));
  values.Set(m.control, 469, zyn::StateControlValue::kInt, 5);
  EXPECT_TRUE(Check(zyn::Condition_Entry469Equals, Cond(220, 5)));
  EXPECT_FALSE(Check(zyn::Condition_Entry469Equals, Cond(220, 6)));

  // Without a health component there is no origin: false whatever the negate bit.
  EXPECT_FALSE(Check(zyn::Condition_DamageOriginEntry469Equals, Cond(221, 5)));
  EXPECT_FALSE(Check(zyn::Condition_DamageOriginEntry469Equals, Cond(221, 5, true)));
  zyn::HealthComponent& health = m.GiveHealth(*m.attacker, 100);
  health.lastDamage.SetSourceInstance(m.attacker);  // the source stands in when no target is named
  EXPECT_TRUE(Check(zyn::Condition_DamageOriginEntry469Equals, Cond(221, 5)));
  // A named target takes the place of the source as origin. Because it has no state control the
  // check fails outright; a mere mismatch would have come out true under the negate bit.
  health.lastDamage.SetTargetInstance(m.target);  // a target without a state control
  EXPECT_FALSE(Check(zyn::Condition_DamageOriginEntry469Equals, Cond(221, 5, true)));
}

TEST_F(SharedConditionsTest, DamageImpulseNeedsTheImpulseFlag) {
  EXPECT_FALSE(Check(zyn::Condition_DamageImpulseAtLeast, Cond(504, 10, true)));
  zyn::HealthComponent& health = m.GiveHealth(*m.attacker, 100);
  // The amount alone is not enough: until the flag below is set, the condition fails even when
  // negated, although the impulse already equals the operand.
  health.lastDamage.impulse = 10.0f;
  EXPECT_FALSE(Check(zyn::Condition_DamageImpulseAtLeast, Cond(504, 10, true)));
  health.lastDamage.flags |= zyn::DamageInfo::kHitFeedback;
  // The limit is inclusive, so 10 passes against 10 and 11 fails. With the flag set that failure
  // is an ordinary false, which the negate bit can flip.
  EXPECT_TRUE(Check(zyn::Condition_DamageImpulseAtLeast, Cond(504, 10)));
  EXPECT_FALSE(Check(zyn::Condition_DamageImpulseAtLeast, Cond(504, 11)));
  EXPECT_TRUE(Check(zyn::Condition_DamageImpulseAtLeast, Cond(504, 11, true)));
}

// Entry 290 holds the full width of the cone, half of it on each side of the facing. Test 2000
// stands for inside the cone, 2001 and 2002 for the two sides.
TEST_F(SharedConditionsTest, OpponentSideSplitsTheConeAroundTheFacing) {
  // An NPC facing -y (identity frame) with a cone of 90 degrees: sides begin 45 degrees off.
  values.SetFloat(m.control, 290, 90.0f);
  // Having no opponent is a failure, not a mismatch, so even the negated test answers false.
  EXPECT_FALSE(Check(zyn::Condition_OpponentSide, Cond(551, 2000, true)));  // no opponent
  m.npcs.attackTargets[m.attacker] = m.target;
  struct Case {
    float degrees;  ///< the opponent's bearing from the facing, toward -x positive
    uint32_t side;
  };
  // With 90 degrees the sides start at 45: a bearing of 30 either way is still 2000, while 60
  // gives 2002 and -60 gives 2001. Directly behind, at 180, is answered as 2000 too.
  const Case cases[] = {{0.0f, 2000}, {30.0f, 2000}, {-30.0f, 2000}, {60.0f, 2002}, {-60.0f, 2001}, {180.0f, 2000}};
  for (const Case& c : cases) {
    const float r = c.degrees * 0.017453292f;
    // The target is put 10 units away on the given bearing. At 0 it stands at (0, -10), straight
    // ahead; at 60 it stands near (-8.66, -5).
    m.target->position = {-10.0f * std::sin(r), -10.0f * std::cos(r), 0.0f, 0.0f};
    // The target has just moved, so the check must be a new one; nothing cached for the previous
    // bearing may answer for this one.
    NextCheck();
    for (uint32_t test : {2000u, 2001u, 2002u}) {
      // Exactly one of the three tests may hold for each bearing.
      EXPECT_EQ(Check(zyn::Condition_OpponentSide, Cond(551, static_cast<int32_t>(test))), test == c.side)
          << c.degrees << " test " << test;
    }
    // An unknown test number is an ordinary mismatch once there is an opponent, so here the negate
    // bit does give true.
    EXPECT_FALSE(Check(zyn::Condition_OpponentSide, Cond(551, 7)));
    EXPECT_TRUE(Check(zyn::Condition_OpponentSide, Cond(551, 7, true)));
  }
  // An opponent out of the fight gives false whatever the negate bit.
  zyn::ObjectComponent* object = zyn::GetObjectComponent(m.target);
  // The rig's target may have no object component yet, and the state flag below needs one to live
  // in.
  if (object == nullptr) object = zyn::CreateObjectComponent(*m.target);
  ASSERT_NE(object, nullptr);
  const uint32_t kept = object->stateFlags;
  // Bit 0x20 of the state flags takes the opponent out of consideration. The old word is kept and
  // put back at the end.
  object->stateFlags |= 0x20;
  NextCheck();
  EXPECT_FALSE(Check(zyn::Condition_OpponentSide, Cond(551, 2000, true)));
  // The last bearing was 180, which answers test 2000 with true, so it is the flag alone that
  // makes this plain check false.
  EXPECT_FALSE(Check(zyn::Condition_OpponentSide, Cond(551, 2000)));
  object->stateFlags = kept;
}

TEST_F(SharedConditionsTest, SmallValueConditions) {
  struct Case {
    ConditionHandler handler;
    zyn::StateControlCondition cond;
    bool expected;
  };
  m.objectData.objectId = 42;
  m.attacker->objectData = &m.objectData;
  // Mask numbers start at 1, so 0 names no bit: it reads as false, and negated as true. Kind 70
  // selects the comparison entry 667 makes; a record of kind 2 with the same operand is a
  // mismatch. An owner without a ragdoll or a replicated target has a false value, so test 0
  // holds.
  const Case cases[] = {
      {zyn::Condition_SetupMaskBit, Cond(614, 1), true},
      {zyn::Condition_SetupMaskBit, Cond(614, 10), true},
      {zyn::Condition_SetupMaskBit, Cond(614, 11), false},
      {zyn::Condition_SetupMaskBit, Cond(614, 36), true},
      {zyn::Condition_SetupMaskBit, Cond(614, 37), false},
      {zyn::Condition_SetupMaskBit, Cond(614, 0), false},
      {zyn::Condition_SetupMaskBit, Cond(614, 65), false},
      {zyn::Condition_SetupMaskBit, Cond(614, 0, true), true},
      {zyn::Condition_GameModeEquals, Cond(667, 0, false, 70), true},
      {zyn::Condition_GameModeEquals, Cond(667, 3, false, 70), false},
      {zyn::Condition_GameModeEquals, Cond(667, 0, false, 2), false},
      {zyn::Condition_GameModeEquals, Cond(667, 0, true, 2), true},
      {zyn::Condition_ObjectTypeEquals, Cond(674, 42), true},
      {zyn::Condition_ObjectTypeEquals, Cond(674, 43), false},
      {zyn::Condition_RagdollActive, Cond(580, 1), false},
      {zyn::Condition_RagdollActive, Cond(580, 0), true},
      {zyn::Condition_HasReplicatedTarget, Cond(415, 1), false},
      {zyn::Condition_HasReplicatedTarget, Cond(415, 0), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.handler, c.cond), c.expected) << "entry " << c.cond.entryId << " operand " << c.cond.operand;
  }
}

TEST_F(SharedConditionsTest, RagdollActiveWord) {
  // The component is filed under the owner's slot index and unique id, the two parts of its
  // handle. Once added it is still inactive, as the first check shows.
  zyn::RagdollComponent* ragdoll =
      zyn::RagdollComponentArray().Add(m.attacker->handle.slotIndex, m.attacker->handle.uniqueId);
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_FALSE(Check(zyn::Condition_RagdollActive, Cond(580, 1)));
  // Any nonzero word counts as active, not just 1.
  ragdoll->activeWord = 3;
  EXPECT_TRUE(Check(zyn::Condition_RagdollActive, Cond(580, 1)));
  EXPECT_FALSE(Check(zyn::Condition_RagdollActive, Cond(580, 1, true)));
  // The array is reached through a free function and is not part of the fixture, so the component
  // is taken out again and not left behind for another test.
  zyn::RemoveRagdollComponent(*m.attacker);
}

TEST_F(SharedConditionsTest, OnlyTheProxiesChainedBehindTheOwnersTakeMaskBit2) {
  zyn::ConstructProxyComponentArray();
  zyn::Instance& carried = m.rig.world.Add(71);
  zyn::Instance& second = m.rig.world.Add(72);
  zyn::ProxyComponent* proxies[3] = {};
  // The chain runs from the attacker to the carried instance to the second one. Setting entry 567
  // must walk all of it but skip the first proxy, the owner's own.
  zyn::Instance* owners[3] = {m.attacker, &carried, &second};
  for (int i = 0; i < 3; ++i) {
    proxies[i] = zyn::ProxyComponentArray().Add(owners[i]->handle.slotIndex, owners[i]->handle.uniqueId);
    ASSERT_NE(proxies[i], nullptr);
    proxies[i]->flags |= zyn::ProxyComponent::kRoot;
  }
  proxies[0]->nextChained = proxies[1];
  proxies[1]->nextChained = proxies[2];
  const zyn::StateControlValue on{567, zyn::StateControlValue::kBool, 1, 0, 0};
  const zyn::StateControlValue off{567, zyn::StateControlValue::kBool, 0, 0, 0};
  const zyn::StateControlValue number{567, zyn::StateControlValue::kInt, 1, 0, 0};
  // Bit number 2 of the mask has the value 4.
  auto bit2 = [](const zyn::ProxyComponent* p) { return (p->mask & 4u) != 0; };
  zyn::OnSet_ChainedProxyMaskBit2(m.control, &on);
  EXPECT_FALSE(bit2(proxies[0]));
  EXPECT_TRUE(bit2(proxies[1]));
  EXPECT_TRUE(bit2(proxies[2]));
  zyn::OnSet_ChainedProxyMaskBit2(m.control, &off);
  EXPECT_FALSE(bit2(proxies[1]));
  EXPECT_FALSE(bit2(proxies[2]));
  // The bit is off at this point and the number's payload is 1, so a handler that ignored the
  // value's type would switch it on and be caught by the next line.
  zyn::OnSet_ChainedProxyMaskBit2(m.control, &number);  // only a truth value acts
  EXPECT_FALSE(bit2(proxies[2]));
  // The links are raw pointers, so they are cut before the proxies are removed; no proxy is left
  // pointing at one that is gone.
  proxies[0]->nextChained = nullptr;
  proxies[1]->nextChained = nullptr;
  for (zyn::Instance* owner : owners) zyn::RemoveProxyComponent(*owner);
}

// Entry 497 does two jobs: it tells whether an element is active, and it makes that element the
// current one, which entries 498 to 503 then read. The order of checks matters in every element
// test.
TEST_F(SharedConditionsTest, ElementActivityNamesTheCurrentElementAndCachesPerCheck) {
  elements.Put(2, true, zyn::PlayerProbeResult::kPrimitive, 5.0f);
  elements.Put(3, false, zyn::PlayerProbeResult::kInstancePart, 9.0f);
  EXPECT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 2)));
  EXPECT_EQ(m.control->currentElement, 2);
  EXPECT_EQ(m.control->elementEcho, -1);  // entry 708 holds no true value
  EXPECT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 2)));
  EXPECT_EQ(elements.refreshes, 1);  // the same element in the same check is cached
  EXPECT_FALSE(Check(zyn::Condition_ElementActive, Cond(497, 3)));
  EXPECT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 9, true)));  // outside the record: inactive
  // One read each for elements 2, 3 and 9. The repeated check of element 2 added none, and the
  // missing element 9 was asked for as well.
  EXPECT_EQ(elements.refreshes, 3);

  // With entry 708 true the echo follows the current element; without it the echo stays at -1.
  values.Set(m.control, 708, zyn::StateControlValue::kBool, 1);
  NextCheck();
  EXPECT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 2)));
  EXPECT_EQ(m.control->elementEcho, 2);
  // -1 keeps the flag cached for the element last read and names no current element.
  NextCheck();
  EXPECT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, -1)));
  EXPECT_EQ(m.control->currentElement, -1);
  EXPECT_EQ(m.control->elementEcho, -1);
  // With no current element, value and kind read as false and the negate bit still applies, so the
  // negated limit check comes out true.
  EXPECT_FALSE(Check(zyn::Condition_ElementValueAtMost, Cond(498, 100)));
  EXPECT_TRUE(Check(zyn::Condition_ElementValueAtMost, Cond(498, 100, true)));
  EXPECT_FALSE(Check(zyn::Condition_ElementKind, Cond(500, 1360)));
}

TEST_F(SharedConditionsTest, CurrentElementReadsValueKindAndHeading) {
  elements.Put(1, true, zyn::PlayerProbeResult::kPrimitive, 5.0f);
  elements.Put(2, true, zyn::PlayerProbeResult::kInstancePart, 8.0f);
  // A reference into the fake's map, so the normal can be changed later in the test without
  // putting the element again.
  zyn::PlayerProbeResult& one = elements.elements[1];
  one.start = {0.0f, 0.0f, 0.0f, 0.0f};
  // The probe runs from the origin along -y, and the normal points back along +y, so the heading
  // angle is 0.
  one.point = {0.0f, -10.0f, 0.0f, 0.0f};
  one.normal = {0.0f, 1.0f, 0.0f, 0.0f};  // met face on
  // This check names element 1 as current. The conditions in the table have nothing to read until
  // it has passed, hence the ASSERT.
  ASSERT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 1)));
  struct Case {
    ConditionHandler handler;
    zyn::StateControlCondition cond;
    bool expected;
  };
  // Element 1 measures 5, so a limit of 5 holds and 4 does not. Tests 1360 and 1361 tell a
  // primitive from an instance part, and the unknown 1399 is a plain mismatch. Element 2 measures
  // 8, which is above 5. At angle 0 with operand 1, entry 502 holds and 503 does not.
  const Case cases[] = {
      {zyn::Condition_ElementValueAtMost, Cond(498, 5), true},
      {zyn::Condition_ElementValueAtMost, Cond(498, 4), false},
      {zyn::Condition_ElementKind, Cond(500, 1360), true},
      {zyn::Condition_ElementKind, Cond(500, 1361), false},
      {zyn::Condition_ElementKind, Cond(500, 1362), false},  // no linked object
      {zyn::Condition_ElementKind, Cond(500, 1399, true), true},
      {zyn::Condition_ElementValueAbove, Cond(501, 2), true},
      {zyn::Condition_ElementHeading, Cond(502, 1), true},
      {zyn::Condition_ElementHeading, Cond(503, 1), false},
      {zyn::Condition_ElementMassAtLeast, Cond(499, 1), false},  // no linked body
      {zyn::Condition_ElementMassAtLeast, Cond(499, 1, true), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(c.handler, c.cond), c.expected) << "entry " << c.cond.entryId << " operand " << c.cond.operand;
  }
  // A normal at right angles to the probe.
  one.normal = {1.0f, 0.0f, 0.0f, 0.0f};
  // The angle is now 90, above the operand 89, so the two heading entries swap their answers. The
  // stamp has not moved, so the heading must come from the record as it is now.
  EXPECT_TRUE(Check(zyn::Condition_ElementHeading, Cond(503, 89)));
  EXPECT_FALSE(Check(zyn::Condition_ElementHeading, Cond(502, 89)));
  // The operand element must measure more than the current one: element 2 (8) over 1 (5).
  NextCheck();
  ASSERT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 2)));
  // The comparison has turned round: element 1 measures 5, which is not above the 8 of the current
  // element.
  EXPECT_FALSE(Check(zyn::Condition_ElementValueAbove, Cond(501, 1)));
  EXPECT_TRUE(Check(zyn::Condition_ElementKind, Cond(500, 1361)));
}

TEST_F(SharedConditionsTest, LinkedObjectOfTheCurrentElementGivesItsMassAndCollisionKind) {
  zyn::Instance& crate = m.rig.world.Add(40);
  zyn::ConstructRigidbodyComponentArray();
  zyn::InitCollideComponentArray();
  // The body and the collision record are locals that the components point at, so both components
  // are removed at the end of the test, before these go out of scope.
  zyn::PhysicsBody body{};
  body.mass = 12.0f;
  zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
  zyn::CollideSettings record{};
  zyn::CollideComponent* collide = zyn::CreateCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  collide->settings = &record;
  elements.Put(2, true, zyn::PlayerProbeResult::kInstancePart, 8.0f);
  // The handle is what links the element to the crate; mass and collision settings are looked up
  // through it. It is set after Put, which does not write this field.
  elements.elements[2].hitInstance = crate.handle;
  ASSERT_TRUE(Check(zyn::Condition_ElementActive, Cond(497, 2)));

  // The mass limit is inclusive: 12 passes against a body of 12, and 13 does not.
  EXPECT_TRUE(Check(zyn::Condition_ElementMassAtLeast, Cond(499, 12)));
  EXPECT_FALSE(Check(zyn::Condition_ElementMassAtLeast, Cond(499, 13)));
  struct Case {
    uint8_t kind;
    uint8_t flag;
    int32_t test;
    bool expected;
  };
  // With the flag set, mode 0 answers test 1363, mode 1 answers 1366, mode 2 answers 1365 and mode
  // 3 answers 1364. Mode 3 also passes 1362. Clearing the flag turns 1362, 1363 and 1365 false.
  const Case cases[] = {
      {3, 1, 1362, true}, {3, 0, 1362, false}, {0, 1, 1363, true}, {0, 0, 1363, false},
      {3, 1, 1364, true}, {2, 1, 1364, false}, {2, 1, 1365, true}, {2, 0, 1365, false},
      {1, 1, 1366, true}, {3, 1, 1366, false},
  };
  for (const Case& c : cases) {
    record.obstacleMode = c.kind;
    record.alternateMode = c.flag;
    EXPECT_EQ(Check(zyn::Condition_ElementKind, Cond(500, c.test)), c.expected)
        << "kind " << int{c.kind} << " flag " << int{c.flag} << " test " << c.test;
  }
  // A body without a collision record passes test 1362 alone.
  collide->settings = nullptr;
  EXPECT_TRUE(Check(zyn::Condition_ElementKind, Cond(500, 1362)));
  EXPECT_FALSE(Check(zyn::Condition_ElementKind, Cond(500, 1363)));

  zyn::RemoveCollideComponent(crate.handle.slotIndex, crate.handle.uniqueId);
  zyn::RemoveRigidbodyComponent(crate);
}

TEST_F(SharedConditionsTest, HeldItemOfAnNpc) {
  EXPECT_FALSE(Check(zyn::Condition_HeldItemFlag400, Cond(520, 0, true)));  // nothing held
  EXPECT_FALSE(Check(zyn::Condition_HeldItemIsWeapon, Cond(519, 0, true)));
  zyn::Instance& item = m.rig.world.Add(3);
  // For an NPC the held item comes from the rig's table of NPCs. There is no held-item block as a
  // player has, and so no use record either.
  m.npcs.held[m.attacker] = &item;
  EXPECT_EQ(zyn::GetHeldItem(m.attacker), &item);
  EXPECT_EQ(zyn::GetHeldItemUseRecord(m.attacker), nullptr);
  // An item without a weapon component gives a false value, not a failure, so test 0 holds. With
  // empty hands the same test failed even when negated.
  EXPECT_TRUE(Check(zyn::Condition_HeldItemIsWeapon, Cond(519, 0)));  // no weapon component
  EXPECT_FALSE(Check(zyn::Condition_HeldItemFlag400, Cond(520, 1)));
  item.flags |= zyn::Instance::kPlayerFlag;
  EXPECT_TRUE(Check(zyn::Condition_HeldItemFlag400, Cond(520, 1)));
  // An NPC has no use record: its value is false where the row says so, else no test at all.
  EXPECT_TRUE(Check(zyn::Condition_HeldItemUseFree, Cond(522, 0)));
  EXPECT_TRUE(Check(zyn::Condition_HeldItemUseFlag, Cond(525, 0)));
  EXPECT_TRUE(Check(zyn::Condition_HeldItemCanInteract, Cond(524, 0)));
  // Key and mode are read from the use record itself, so without one these two rows fail outright,
  // while the three rows above fall back to a false value.
  EXPECT_FALSE(Check(zyn::Condition_HeldItemUseKey, Cond(521, 7, true)));
  EXPECT_FALSE(Check(zyn::Condition_HeldItemUseMode, Cond(523, 0)));

  // A held weapon: its weapon component makes entry 519 true.
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  packer::ByteLayout layout;
  packer::AppendWeaponData(layout, packer::WeaponDataContents{});
  test::LowPlacedLayout weaponData(layout);
  ASSERT_NE(zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId,
                                       weaponData.As<zyn::WeaponData>(0)),
            nullptr);
  EXPECT_TRUE(Check(zyn::Condition_HeldItemIsWeapon, Cond(519, 1)));
  EXPECT_FALSE(Check(zyn::Condition_HeldItemIsWeapon, Cond(519, 0)));
  EXPECT_FALSE(Check(zyn::Condition_HeldItemIsWeapon, Cond(519, 1, true)));
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
}

TEST_F(SharedConditionsTest, InventoryHandleTableAndFlagByte) {
  // Without an inventory: the flag byte gives false whatever the negate bit.
  EXPECT_FALSE(Check(zyn::Condition_InventoryFlagByte, Cond(563, 0)));
  packer::ByteLayout layout;
  packer::AppendInventoryData(layout, packer::InventoryDataContents{});
  test::LowPlacedLayout placedData(layout);
  zyn::InventoryComponent* inventory =
      zyn::CreateInventoryComponent(*m.attacker, placedData.As<zyn::InventoryData>(0));
  ASSERT_NE(inventory, nullptr);
  zyn::Instance& other = m.rig.world.Add(4);
  // Slot 0 stays empty, slot 1 holds the owner and slot 2 another instance. A slot counts as free
  // when it is empty or refers to its owner.
  inventory->slotReferences[1] = m.attacker->handle;
  inventory->slotReferences[2] = other.handle;
  struct Case {
    int32_t index;
    uint32_t kind;
    bool negate;
    bool expected;
  };
  // Index 0x10000 would become 0, a free slot, if it were cut to 16 bits; the expected false
  // requires the whole operand to be compared. An index outside the table and a record of another
  // kind are ordinary mismatches, so negating them gives true.
  const Case cases[] = {
      {0, 52, false, true},  // empty
      {1, 52, false, true},  // the owner herself
      {2, 52, false, false}, {2, 52, true, true},
      {4, 52, false, false},  // outside the table: not found
      {4, 52, true, true},   {-1, 52, false, false}, {0x10000, 52, false, false},
      {0, 50, false, false},  // another kind of record
      {0, 50, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Check(zyn::Condition_InventoryHandleFree, Cond(566, c.index, c.negate, c.kind)), c.expected)
        << "index " << c.index << " kind " << c.kind << " negate " << c.negate;
  }

  EXPECT_TRUE(Check(zyn::Condition_InventoryFlagByte, Cond(563, 0)));
  // The payload 0x101 has a bit above the low byte. The inventory's flag must still come out as
  // exactly 1.
  const zyn::StateControlValue on{602, zyn::StateControlValue::kBool, 0x101, 0, 0};
  zyn::OnSet_InventoryFlagByte(m.control, &on);
  EXPECT_EQ(inventory->stateFlagByte, 1);
  EXPECT_TRUE(Check(zyn::Condition_InventoryFlagByte, Cond(563, 1)));
  // A keep value carries payload 0 here, yet it must leave the flag at 1 and not clear it.
  const zyn::StateControlValue keep{602, zyn::StateControlValue::kKeep, 0, 0, 0};
  zyn::OnSet_InventoryFlagByte(m.control, &keep);
  EXPECT_EQ(inventory->stateFlagByte, 1);

  // Nothing is found by an unknown type or another kind of record.
  EXPECT_FALSE(Check(zyn::Condition_InventoryFindsItem, Cond(556, 99, false, 50)));
  // A search that finds nothing is an ordinary false, so negating it gives true. The two
  // conditions below need an item to judge, and without one they fail whatever the negate bit.
  EXPECT_TRUE(Check(zyn::Condition_InventoryFindsItem, Cond(556, 99, true, 61)));
  EXPECT_FALSE(Check(zyn::Condition_InventoryCanUseItem, Cond(555, 99, true, 50)));
  EXPECT_FALSE(Check(zyn::Condition_InventoryItemStowed, Cond(557, 99, true, 50)));

  // An item of type 4 under slot key 300: found by type and by key, usable while its slot is
  // held, stowed once the slot is activated.
  zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  packer::ItemDefinitionContents contents;
  // Two numbers lead to the same sword: type 4, set here and searched with records of kind 50, and
  // key 300, set on its object data below and searched with records of kind 61.
  contents.fields.itemKind = 4;
  contents.fields.stowed = packer::PlainStateRecord();
  contents.fields.equipped = packer::PlainStateRecord();
  contents.fields.holstered = packer::PlainStateRecord();
  packer::ByteLayout itemLayout;
  packer::AppendItemDefinition(itemLayout, contents);
  test::LowPlacedLayout definition(itemLayout);
  zyn::ObjectData swordObject;
  swordObject.objectId = 300;
  swordObject.objectType = 300;
  zyn::Instance& sword = m.rig.world.Add(5);
  sword.objectData = &swordObject;
  ASSERT_NE(zyn::CreateInventoryMemberComponent(sword, definition.As<zyn::ItemDefinition>(0)), nullptr);
  // The item itself comes back when it has been taken. The checks below depend on it being in the
  // inventory, so the test stops here otherwise.
  ASSERT_EQ(inventory->AddItem(&sword, true), &sword);
  EXPECT_TRUE(Check(zyn::Condition_InventoryFindsItem, Cond(556, 4, false, 50)));
  EXPECT_TRUE(Check(zyn::Condition_InventoryCanUseItem, Cond(555, 4, false, 50)));
  EXPECT_TRUE(Check(zyn::Condition_InventoryCanUseItem, Cond(555, 300, false, 61)));
  EXPECT_FALSE(Check(zyn::Condition_InventoryCanUseItem, Cond(555, 4, true, 50)));
  EXPECT_FALSE(Check(zyn::Condition_InventoryItemStowed, Cond(557, 4, false, 50))) << "taken items are equipped";
  EXPECT_TRUE(Check(zyn::Condition_InventoryItemStowed, Cond(557, 4, true, 50)));
  // Activating the slot by its key is what changes the item from equipped to stowed, so both
  // checks below reverse the answers given before it.
  inventory->ActivateSlot(300);
  EXPECT_TRUE(Check(zyn::Condition_InventoryItemStowed, Cond(557, 300, false, 61)));
  EXPECT_FALSE(Check(zyn::Condition_InventoryItemStowed, Cond(557, 4, true, 50)));
  // Done here while the inventory data, the item definition and the object data still exist. The
  // fixture's own removal runs only after these locals are gone.
  zyn::RemoveInventoryComponent(*m.attacker);
  zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
}

// --- A player owner -----------------------------------------------------------------------------

/// A player of two controllers, the second following the first.
constexpr const char* kTwoControllers = R"(id 12
record player
control definition default=0
control state
control definition default=0 leader=0
control state
)";

class SharedPlayerConditionsTest : public ::testing::Test {
 protected:
  // Conditions are always evaluated on the first controller, but both are registered with the
  // owner's side, so a condition that asks every controller can find the second.
  SharedPlayerConditionsTest() {
    sc = &r.Controller(0);
    sc->checkStamp = 1;
    r.rig.ownerSide.controllers[0] = &r.Controller(0);
    r.rig.ownerSide.controllers[1] = &r.Controller(1);
  }

  bool Check(ConditionHandler handler, const zyn::StateControlCondition& c) { return Evaluate(sc, handler, c); }
  // The live block inside the player's activity data, returned by reference, so that what a test
  // writes is what the conditions read.
  zyn::HeldItemBlock& Held() { return r.player->stateControl->activityData->heldItem; }

  test::PlayerStateControlRig r{kTwoControllers};
  zyn::StateControl* sc = nullptr;
  EntryValues values;
};

TEST_F(SharedPlayerConditionsTest, PropertyViewNeedsEveryControllersAgreement) {
  // With no value anywhere no controller disagrees, so the view is true. An NPC reads an unset
  // entry as false.
  EXPECT_TRUE(Check(zyn::Condition_PropertyView, Cond(363, 1)));  // no controller holds a value
  values.Set(&r.Controller(0), 470, zyn::StateControlValue::kBool, 1);
  EXPECT_TRUE(Check(zyn::Condition_PropertyView, Cond(363, 1)));
  // One false value outweighs the first controller's true one: the combined view turns false, so
  // test 1 fails and test 0 holds. Entry 363 reads entry 470 of each controller.
  values.Set(&r.Controller(1), 470, zyn::StateControlValue::kBool, 0);
  EXPECT_FALSE(Check(zyn::Condition_PropertyView, Cond(363, 1)));
  EXPECT_TRUE(Check(zyn::Condition_PropertyView, Cond(363, 0)));
}

TEST_F(SharedPlayerConditionsTest, HeldItemExistsOnlyInHandAndLive) {
  zyn::Instance& item = r.rig.world.Add(5);
  Held().item = item.handle;
  EXPECT_EQ(zyn::GetHeldItem(r.hero), nullptr);  // not in hand
  Held().inHand = 1;
  EXPECT_EQ(zyn::GetHeldItem(r.hero), &item);
  // The slot is right but the unique id is one too high, as if the slot had since gone to another
  // instance. The handle must then lead to no item.
  Held().item = {item.handle.slotIndex, item.handle.uniqueId + 1};  // stale
  EXPECT_EQ(zyn::GetHeldItem(r.hero), nullptr);
}

TEST_F(SharedPlayerConditionsTest, UseRecordOfTheHeldItem) {
  zyn::Instance& item = r.rig.world.Add(5);
  // The operand is both the key and the boolean test's number: only keys 0 and 1 test.
  const uint32_t keys[] = {3, 1, 11};
  zyn::HeldItemUse use;
  use.keys = keys;
  use.keyCount = 3;
  Held().use = &use;
  EXPECT_EQ(zyn::GetHeldItemUseRecord(r.hero), &use);  // present without a held item
  EXPECT_FALSE(Check(zyn::Condition_HeldItemUseKey, Cond(521, 1, true)));  // ... but no item: false
  Held().item = item.handle;
  Held().inHand = 1;

  struct Case {
    int32_t state;
    uint32_t flags;
    int32_t mode;
    ConditionHandler handler;
    zyn::StateControlCondition cond;
    bool expected;
  };
  // Key 0 is not in the list, so its value is false, and test 0 asks for just that: the row holds.
  // A use is free in states 0 and 125 but not in 3. Modes 1 and 2 pass and 3 does not. The use
  // flag is the bit of value 2, so a word of 1 does not set it.
  const Case cases[] = {
      {0, 0, 0, zyn::Condition_HeldItemUseKey, Cond(521, 1, false), true},
      {0, 0, 0, zyn::Condition_HeldItemUseKey, Cond(521, 0, false), true},  // key 0 is not listed
      {0, 0, 0, zyn::Condition_HeldItemUseKey, Cond(521, 1, true), false},
      {0, 0, 0, zyn::Condition_HeldItemUseKey, Cond(521, 7, false), false},  // test 7 never holds
      {0, 0, 0, zyn::Condition_HeldItemUseFree, Cond(522, 1), true},
      {125, 0, 0, zyn::Condition_HeldItemUseFree, Cond(522, 1), true},
      {3, 0, 0, zyn::Condition_HeldItemUseFree, Cond(522, 1), false},
      {0, 0, 1, zyn::Condition_HeldItemUseMode, Cond(523, 1), true},
      {0, 0, 2, zyn::Condition_HeldItemUseMode, Cond(523, 1), true},
      {0, 0, 3, zyn::Condition_HeldItemUseMode, Cond(523, 1), false},
      {0, 2, 0, zyn::Condition_HeldItemUseFlag, Cond(525, 1), true},
      {0, 1, 0, zyn::Condition_HeldItemUseFlag, Cond(525, 1), false},
  };
  for (const Case& c : cases) {
    // The conditions see these changes because the player's block points at this same record. The
    // stamp stays put, so no answer may be carried over from the row before.
    use.state = c.state;
    use.flags = c.flags;
    use.mode = c.mode;
    EXPECT_EQ(Check(c.handler, c.cond), c.expected) << "entry " << c.cond.entryId << " state " << c.state;
  }

  // The least interaction manager allows no use; one that allows hears the key of entry 105.
  EXPECT_FALSE(Check(zyn::Condition_HeldItemCanInteract, Cond(524, 1)));
  FakeInteractions interactions;
  // Replaces the default manager until the end of the test; the fake allows every use.
  zyn::ScopedService<zyn::HeldItemInteractions> use524(zyn::HeldItemInteractionsSlot(), interactions);
  EXPECT_TRUE(Check(zyn::Condition_HeldItemCanInteract, Cond(524, 1)));
  values.Set(sc, 105, zyn::StateControlValue::kInt, 9);
  EXPECT_TRUE(Check(zyn::Condition_HeldItemCanInteract, Cond(524, 1)));
  // Each passing check asked the manager once. The first key is 7, used while entry 105 holds no
  // value, and the second is the 9 that was set there.
  EXPECT_EQ(interactions.keys, (std::vector<int32_t>{7, 9}));
}

}  // namespace
