// The NPC state handlers over its own services: items released once the state has run for
// its release time (with the state's release value), states that tell the NPCs within their
// radius of them (once, for the timed one), and the side test an NPC's state reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcComponentArray.h"
#include "game/npc/body/NpcHeldItemWorld.h"
#include "game/npc/statecontrol/NpcServiceHandlers.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/body/ReleasingItems.h"
#include "tests/game/npc/statecontrol/NpcWithStates.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/PlacedLayout.h"

namespace test {
namespace {

// Calls the service handlers directly on the state control of a spawned NPC, setting timeInState
// by hand in place of running updates. The state's entries given to Spawn decide what a handler
// does. Its effect is read from the item slots and the weapons' drop limits, from message counters
// on bystander NPCs, or from the answer entry the side test writes. The inventory and weapon
// arrays are shared by the whole process, so the fixture constructs them anew before and after
// each test.
class NpcServiceHandlersTest : public NpcWithStates {
 protected:
  NpcServiceHandlersTest() { EmptyItemArrays(); }
  ~NpcServiceHandlersTest() override { EmptyItemArrays(); }
  static void EmptyItemArrays() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  }
  // A weapon in each item slot of `npc`, those of `dropped` marked as dropped by NPCs.
  void Arm(std::vector<uint32_t> dropped = {}) {
    // Each slot gets an instance of its own with a weapon component on it. The slots belong to the
    // current NPC, so this must follow Spawn. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
      zyn::Instance& item = rig.world.Add(nextId++, nullptr);
      weapons[slot] =
          zyn::CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData.As<zyn::WeaponData>(0));
      ASSERT_NE(weapons[slot], nullptr);
      npc->SetItemSlot(slot, &item);
    }
    for (const uint32_t slot : dropped) {
      // Membership with the flagged definition is what singles these weapons out for
      // DropFlaggedItemsBelowThreshold; the other weapons have no member component.
      ASSERT_NE(zyn::CreateInventoryMemberComponent(*weapons[slot]->instance, &droppedByNpcs), nullptr);
    }
  }
  // Gives one entry per slot, true while the slot still has an item, so a single comparison also
  // catches the release of a wrong slot.
  std::vector<bool> Held() const {
    std::vector<bool> held;
    for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) held.push_back(npc->GetItemInstance(slot) != nullptr);
    return held;
  }
  // An NPC without a state control standing at `at`.
  NpcComponent& Bystander(const zyn::Vector3& at) {
    zyn::Instance& body = rig.world.Add(nextId++, nullptr);
    body.position = at;
    // The definition data is shared with the NPC that Spawn makes. The count is set to 0 just for
    // this creation and put back at once, otherwise later spawns would come out without a state
    // control too.
    const uint32_t controls = data.Data().stateControlCount;
    data.Data().stateControlCount = 0;
    NpcComponent* made = CreateNpcComponentWith(body.handle.slotIndex, body.handle.uniqueId, &data.Data(), nullptr);
    data.Data().stateControlCount = controls;
    EXPECT_NE(made, nullptr);
    return *made;
  }

  ReleasingItemWorld items;
  // Refers to the member above it. Members are destroyed in reverse order, so the service is
  // withdrawn before the items go away.
  zyn::ScopedService<NpcHeldItemWorld> useItems{NpcHeldItemWorldSlot(), items};
  PlacedLayout weaponData = OneLoadoutWeaponData();
  zyn::ItemDefinition droppedByNpcs = [] {
    zyn::ItemDefinition d = {};
    // The one field that differs from a zeroed definition; it marks the item as one that NPCs
    // drop.
    d.flagByte = 1;
    return d;
  }();
  // Kept apart from the NPC's slots, so that a weapon's drop limits can still be read after its
  // slot has been emptied.
  zyn::WeaponComponent* weapons[NpcComponent::kItemSlots] = {};
  // Counts up for weapons and bystanders alike, so no two instances made by these helpers share an
  // id within a test.
  uint32_t nextId = 7500;
};

TEST_F(NpcServiceHandlersTest, ItemsAreReleasedOnceTheStateHasRunForTheReleaseTime) {
  using Handler = void (*)(zyn::StateControl*);
  struct Case {
    const char* what;
    Handler handler;
    std::vector<uint32_t> dropped;
    std::vector<bool> heldAfter;
  };
  // The held lists run by slot: {false, true, true} means that slot 0 was released. The last row
  // runs the flagged handler with no weapon marked, and nothing may go.
  const Case cases[] = {
      {"the weapon", &npc_handlers::DropWeaponBelowThreshold, {}, {false, true, true}},
      {"the second item", &npc_handlers::DropSecondBelowThreshold, {}, {true, false, true}},
      {"the items NPCs drop", &npc_handlers::DropFlaggedItemsBelowThreshold, {0, 2}, {false, true, false}},
      {"no item NPCs drop", &npc_handlers::DropFlaggedItemsBelowThreshold, {}, {true, true, true}},
  };
  for (const Case& c : cases) {
    zyn::StateControl& control =
        Spawn({StateReal(npc_entries::kItemReleaseValue, 40.0f), StateReal(npc_entries::kItemReleaseTime, 12.0f)});
    Arm(c.dropped);
    control.timeInState = 11.5f;
    c.handler(&control);
    EXPECT_EQ(Held(), (std::vector<bool>{true, true, true})) << c.what << ": not yet";
    // The release time itself is enough: at 11.5 the items stay, at 12.0 they go.
    control.timeInState = 12.0f;
    c.handler(&control);
    EXPECT_EQ(Held(), c.heldAfter) << c.what;
    for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
      // Slots that kept their weapon were not released, so there are no drop limits to compare.
      if (c.heldAfter[slot]) continue;
      EXPECT_EQ(weapons[slot]->dropSpeedLimits[0], 40.0f) << c.what << ": the state's release value";
      EXPECT_EQ(weapons[slot]->dropSpeedLimits[1], -1.0f) << c.what;
    }
    c.handler(&control);  // the rows are empty now: nothing more happens
    EXPECT_EQ(Held(), c.heldAfter) << c.what;
  }
}

TEST_F(NpcServiceHandlersTest, WithoutAReleaseTimeTheItemGoesAtOnceWhereItIs) {
  zyn::StateControl& control = Spawn({});
  Arm();
  // With neither a release value nor a release time in the state, the very first tick releases the
  // weapon, and the constant for releasing in place stands where the state's value would be.
  control.timeInState = 0.0f;
  npc_handlers::DropWeaponBelowThreshold(&control);
  EXPECT_EQ(npc->GetItemInstance(0), nullptr);
  EXPECT_EQ(weapons[0]->dropSpeedLimits[0], NpcComponent::kReleasedWhereItIs);

  // Slot 0 was emptied just above and 7 is beyond the item slots. Both calls must return quietly
  // and leave the other items alone.
  npc_handlers::DropItemByProperty(&control, 0);  // an empty row
  npc_handlers::DropItemByProperty(&control, 7);  // no row at all
  EXPECT_NE(npc->GetItemInstance(1), nullptr);
}

TEST_F(NpcServiceHandlersTest, AStateTellsTheOtherNpcsWithinItsRadius) {
  zyn::StateControl& control = Spawn({StateTruth(npc_entries::kBroadcastOnEnterEnabled, true),
                                      StateTruth(npc_entries::kBroadcastOnEnterSecondEnabled, false),
                                      StateReal(npc_entries::kBroadcastRadius, 100.0f)},
                                     {500, 0, 0, 0});
  npc->instance->position = {0, 0, 0, 0};
  // The three stand 60, 100 and 101 away, each along a different axis. The last is purely above
  // the NPC, so height counts toward the distance as well.
  NpcComponent& near = Bystander({60, 0, 0, 0});
  NpcComponent& edge = Bystander({0, 100, 0, 0});
  NpcComponent& far = Bystander({0, 0, 101, 0});
  // A counter listens for one event on one instance, and has to exist before the handler sends
  // anything.
  MessageCounter toSelf("evNpcNearbyState639", *npc->instance);
  MessageCounter toNear("evNpcNearbyState639", *near.instance);
  MessageCounter toEdge("evNpcNearbyState639", *edge.instance);
  MessageCounter toFar("evNpcNearbyState639", *far.instance);
  MessageCounter secondToNear("evNpcNearbyState640", *near.instance);

  npc_handlers::OnStateEnter639(&control);
  EXPECT_EQ(toNear.count, 1);
  EXPECT_EQ(toEdge.count, 1) << "the radius itself is within";
  EXPECT_EQ(toFar.count, 0);
  EXPECT_EQ(toSelf.count, 0) << "the NPC does not tell itself";
  // Each entering handler has its own switch: the radius and the neighbours are the same as for
  // 639, and still nothing is sent.
  npc_handlers::OnStateEnter640(&control);
  EXPECT_EQ(secondToNear.count, 0) << "640's broadcast is switched off";

  // Entry 188 has no event name, as the null result below shows, so the count for the near NPC
  // stays at the 1 from before.
  npc_handlers::BroadcastStateEvent(&control, 188);
  EXPECT_EQ(toNear.count, 1) << "an entry with no event sends nothing";
  EXPECT_EQ(npc_handlers::StateBroadcastEvent(640), std::string("evNpcNearbyState640"));
  EXPECT_EQ(npc_handlers::StateBroadcastEvent(188), nullptr);
}

TEST_F(NpcServiceHandlersTest, NpcsAlreadyAtTheSubjectAreLeftOutWhenTheStateSaysSo) {
  for (const bool skip : {false, true}) {
    zyn::StateControl& control =
        Spawn({StateTruth(npc_entries::kBroadcastOnEnterEnabled, true), StateReal(npc_entries::kBroadcastRadius, 100.0f),
               StateTruth(npc_entries::kBroadcastSkipsEngaged, skip)});
    npc->instance->position = {0, 0, 0, 0};
    zyn::Instance* subject = npc->GetAttackTarget();
    ASSERT_NE(subject, nullptr);
    NpcComponent& engaged = Bystander({10, 0, 0, 0});
    // Being at the subject means having the same target as the telling NPC, not standing close to
    // it. Both bystanders are well within the radius, so the target is the difference that
    // matters.
    engaged.target = subject->handle;
    NpcComponent& idle = Bystander({20, 0, 0, 0});
    MessageCounter toEngaged("evNpcNearbyState639", *engaged.instance);
    MessageCounter toIdle("evNpcNearbyState639", *idle.instance);
    npc_handlers::OnStateEnter639(&control);
    EXPECT_EQ(toEngaged.count, skip ? 0 : 1) << skip;
    EXPECT_EQ(toIdle.count, 1) << skip;
  }
}

TEST_F(NpcServiceHandlersTest, TheTimedBroadcastGoesOnceAfterItsTimeAndAgainInTheNextState) {
  zyn::StateControl& control = Spawn({StateTruth(npc_entries::kBroadcastAfterTimeEnabled, true),
                                      StateReal(npc_entries::kBroadcastRadius, 100.0f),
                                      StateReal(npc_entries::kBroadcastTime, 10.0f)});
  npc->instance->position = {0, 0, 0, 0};
  NpcComponent& near = Bystander({5, 0, 0, 0});
  MessageCounter heard("evNpcNearbyState641", *near.instance);
  // Reaching the time is not enough here: 10.0 is still silent, unlike the item release, which
  // acts on its exact time.
  for (const float t : {0.0f, 9.5f, 10.0f}) {
    control.timeInState = t;
    npc_handlers::OnStateUpdate641(&control);
  }
  EXPECT_EQ(heard.count, 0) << "only once the state has run past the time";
  // The first of these, 10.5, sends the message; 11.5 and 30 are past the time as well but find it
  // already sent.
  for (const float t : {10.5f, 11.5f, 30.0f}) {
    control.timeInState = t;
    npc_handlers::OnStateUpdate641(&control);
  }
  EXPECT_EQ(heard.count, 1) << "once per state";
  // Entering clears the mark that the message was sent. The time in state is still 30 because the
  // test does not reset it, so the next update sends at once.
  npc_handlers::OnStateEnter641(&control);
  npc_handlers::OnStateUpdate641(&control);
  EXPECT_EQ(heard.count, 2) << "entering the state again lets it go again";
}

TEST_F(NpcServiceHandlersTest, TheTimedBroadcastNeedsItsSwitchAndATimeAboveZero) {
  struct Case {
    const char* what;
    bool enabled;
    float time;
  };
  // A time of zero or below counts as no time at all, not as one that has already passed.
  for (const Case c : {Case{"switched off", false, 5.0f}, Case{"no time", true, 0.0f}, Case{"negative", true, -3.0f}}) {
    zyn::StateControl& control = Spawn({StateTruth(npc_entries::kBroadcastAfterTimeEnabled, c.enabled),
                                        StateReal(npc_entries::kBroadcastRadius, 100.0f),
                                        StateReal(npc_entries::kBroadcastTime, c.time)});
    npc->instance->position = {0, 0, 0, 0};
    NpcComponent& near = Bystander({5, 0, 0, 0});
    MessageCounter heard("evNpcNearbyState641", *near.instance);
    // Far past each of the three times, so what keeps the message back is the switch or the
    // missing time, not the clock.
    control.timeInState = 50.0f;
    npc_handlers::OnStateUpdate641(&control);
    EXPECT_EQ(heard.count, 0) << c.what;
  }
  zyn::StateControl& silent = Spawn({StateTruth(npc_entries::kBroadcastOnEnterEnabled, true)});
  npc->instance->position = {0, 0, 0, 0};
  // Just 1 away, so any usable radius would reach this NPC; a state without the radius entry
  // reaches no one even with its switch on.
  NpcComponent& beside = Bystander({1, 0, 0, 0});
  MessageCounter heard("evNpcNearbyState639", *beside.instance);
  npc_handlers::OnStateEnter639(&silent);
  EXPECT_EQ(heard.count, 0) << "without a radius no one hears";
}

TEST_F(NpcServiceHandlersTest, TheSideTestAnswersInItsEntry) {
  zyn::StateControl& control = Spawn({});
  const auto answer = [&control]() {
    // Starts at a value that is neither answer, so an entry that was not written cannot pass for 0
    // or 1.
    uint8_t side = 0xFF;
    EXPECT_TRUE(control.GetPropertyBool(npc_entries::kSideTestAnswer, &side));
    return side;
  };
  npc->storedPointA = {0, 0, 0, 0};
  npc->storedPointC = {100, 0, 0, 0};
  // At 40 the distances are 40 to A and 60 to C, which gives 1; at 60 they are reversed and the
  // answer is 0.
  npc->instance->position = {40, 0, 0, 0};
  npc_handlers::SideTest(&control);
  EXPECT_EQ(answer(), 1) << "nearer point A";
  npc->instance->position = {60, 0, 0, 0};
  npc_handlers::SideTest(&control);
  EXPECT_EQ(answer(), 0) << "nearer point C";

  // On a markup segment, the way it has moved along the segment decides.
  ::test::MarkupDataBlock block({{0, 0, 0}, {100, 0, 0}});
  const zyn::Markup markup = ::test::MarkupOver(block, 0);
  // The traversal begins at (50, 0), halfway along a segment from 0 to 100. A parameter of 0.7 is
  // thus a move forward and 0.3 a move back.
  npc->locomotion.markupTraversal.SetUp(&markup, {50, 0, 0, 0}, {0, 1, 0, 0}, 0);
  // By distance alone this position would answer 1, so the 0 below can come only from the movement
  // along the segment.
  npc->instance->position = {10, 0, 0, 0};  // nearer A, which the segment overrules
  npc->locomotion.markupTraversal.SetParameter(0.7f);
  npc_handlers::SideTest(&control);
  EXPECT_EQ(answer(), 0) << "moved along the segment";
  npc->locomotion.markupTraversal.SetParameter(0.3f);
  npc_handlers::SideTest(&control);
  EXPECT_EQ(answer(), 1) << "moved against it";
}

}  // namespace
}  // namespace test
