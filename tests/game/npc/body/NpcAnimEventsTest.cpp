// The NPC's animation events and instructions: the locomotion's cues, the slot an event's
// data names (one outside 0-2 holds no item), dropping items by kind, taking the main weapon
// (equipping weapon 0 when there is none), the relayed opcodes and the handlers that come
// first and last.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcAnimEventHosts.h"
#include "game/npc/body/NpcAnimEvents.h"
#include "tests/game/npc/ArmouryItems.h"
#include "tests/game/npc/NpcWorld.h"

namespace test {
namespace {

// Each handler answers in its own way, so a returned value tells which one ran: the generic
// handler adds 1000 to the data, the character handler gives 77, the synchronising gives 5 and the
// locomotion query doubles the data.
class RecordingHosts final : public NpcAnimEventHosts {
 public:
  int32_t GenericInstruction(zyn::Instance&, const NpcAnimEvent& event, int32_t data) override {
    generic.push_back(event.instruction.opcode);
    return data + 1000;
  }
  bool CharacterInstruction(zyn::Instance&, const NpcAnimEvent& event, int32_t, int32_t* answer) override {
    // Takes just the opcode a test has chosen. With the initial 0, the instructions sent in these
    // tests all pass it by.
    if (event.instruction.opcode != characterTakes) return false;
    *answer = 77;
    return true;
  }
  void CharacterModeInstruction(zyn::Instance&, int32_t mode, int32_t flag, int32_t argument) override {
    // Packs three small numbers into one for comparing: mode 2, flag 1 and argument 4 read as 214.
    characterModes.push_back(mode * 100 + flag * 10 + argument);
  }
  void SpawnEffect(zyn::Instance&, const NpcAnimEvent&) override { ++effects; }
  int32_t SynchroniseAnimated(zyn::Instance&, zyn::Instance& item) override {
    synchronised.push_back(&item);
    return 5;
  }
  void SetAnimatedSource(zyn::Instance& item, zyn::Instance&) override { sources.push_back(&item); }
  void NotifyEventObject(void*, bool on) override { notified.push_back(on); }
  void SetLocomotionState(zyn::Instance&, int32_t state) override { states.push_back(state); }
  int32_t LocomotionAnswer(zyn::Instance&, int32_t data) override { return data * 2; }
  void CallForHelp(zyn::Instance&, zyn::Instance&) override { ++calls; }

  uint16_t characterTakes = 0;
  std::vector<uint16_t> generic;
  std::vector<int32_t> characterModes;
  int effects = 0;
  std::vector<zyn::Instance*> synchronised;
  std::vector<zyn::Instance*> sources;
  std::vector<bool> notified;
  std::vector<int32_t> states;
  int calls = 0;
};

// An instruction of the NPC's own kind; a test that wants another kind overwrites instructionKind
// afterwards.
NpcAnimEvent Instruction(uint16_t opcode, int16_t argument = 0) {
  NpcAnimEvent event;
  event.instructionKind = NpcAnimEvent::kNpcKind;
  event.instruction = {opcode, argument};
  return event;
}

// Calls the animation event callback directly with the NPC's locomotion, with no animation graph
// or listener between. The flags text given to the constructor becomes the last line of the
// world's NPC setup, which lets a derived fixture spawn the NPC with other flags.
class NpcAnimEventsTest : public ::testing::Test {
 protected:
  explicit NpcAnimEventsTest(const std::string& flags = "8")
      : world(std::string(kSentryLines) + "npc flags " + flags + "\n") {
    // The component arrays outlive a single test, so they are built afresh before the NPC is
    // spawned and again at teardown; otherwise components of one test's instances would still be
    // there in the next.
    EmptyArrays();
    npc = world.Spawn(10, {0, 0, 0, 0});
  }
  ~NpcAnimEventsTest() override { EmptyArrays(); }
  static void EmptyArrays() {
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  }
  int32_t Send(const NpcAnimEvent& event, int32_t type, int32_t data = 0) {
    return NpcAnimEventCallback(event, type, data, npc->locomotion);
  }
  // Makes an instance whose inventory component is created from a definition of the given kind,
  // which is what dropping by kind compares.
  zyn::Instance& ItemOfKind(uint32_t id, int32_t kind) {
    zyn::Instance& item = world.AddInstance(id, {});
    definitions.push_back(zyn::ItemDefinition{});
    definitions.back().itemKind = kind;
    // The component is given the address of the vector's last element, so the vector must not
    // reallocate while items are in use.
    EXPECT_NE(zyn::CreateInventoryMemberComponent(item, &definitions.back()), nullptr);
    return item;
  }

  NpcWorld world;
  RecordingHosts hosts;
  zyn::ScopedService<NpcAnimEventHosts> useHosts{NpcAnimEventHostsSlot(), hosts};
  NpcComponent* npc = nullptr;
  std::vector<zyn::ItemDefinition> definitions = std::vector<zyn::ItemDefinition>();

  void SetUp() override {
    ASSERT_NE(npc, nullptr);
    // Room for eight definitions keeps their addresses fixed while ItemOfKind appends. A test that
    // needs more than eight items must raise this number.
    definitions.reserve(8);
  }
};

TEST_F(NpcAnimEventsTest, CuesFlagTheLocomotionAndNeedAnNpc) {
  const NpcAnimEvent none;
  Send(none, NpcAnimEvent::kCueOn);
  EXPECT_NE(npc->locomotion.stepFlags & kNpcAnimCueBit, 0);
  Send(none, NpcAnimEvent::kCueOff);
  EXPECT_EQ(npc->locomotion.stepFlags & kNpcAnimCueBit, 0);
  Send(none, NpcAnimEvent::kSecondCue);
  EXPECT_NE(npc->locomotion.stepFlags2 & kNpcAnimSecondCueBit, 0);
  // The locomotion's answer is returned to the sender: the host doubles 21 to 42.
  EXPECT_EQ(Send(none, NpcAnimEvent::kLocomotionQuery, 21), 42);
  NpcAnimEvent state;
  state.animationState = 6;
  Send(state, NpcAnimEvent::kAnimationState);
  Send(none, NpcAnimEvent::kObjectOn);
  Send(none, NpcAnimEvent::kObjectOff);
  EXPECT_EQ(hosts.states, (std::vector<int32_t>{6}));
  EXPECT_EQ(hosts.notified, (std::vector<bool>{true, false}));

  // A locomotion whose instance has no NPC component. The query returns its data, 21, unchanged
  // instead of the 42 that the host would have answered.
  NpcLocomotion stranger;
  stranger.animation.instance = &world.AddInstance(30, {});
  EXPECT_EQ(NpcAnimEventCallback(none, NpcAnimEvent::kLocomotionQuery, 21, stranger), 21) << "no NPC: nothing";
  NpcAnimEvent effect;
  effect.instructionKind = NpcAnimEvent::kEffectKind;
  NpcAnimEventCallback(effect, NpcAnimEvent::kInstruction, 0, stranger);
  EXPECT_EQ(hosts.effects, 1) << "effects need no NPC";
}

TEST_F(NpcAnimEventsTest, AnEventsSlotOutsideTheThreeSlotsHoldsNoItem) {
  zyn::Instance& shield = world.AddInstance(20, {});
  npc->SetItemSlot(1, &shield);
  int32_t results[2] = {-1, -1};
  NpcAnimEvent sync;
  sync.results = results;
  sync.resultIndex = 1;
  // One past the last slot, a negative number and a far one. Both event types are sent for each;
  // the untouched -1 in results shows that no answer was written either.
  for (const int32_t slot : {3, -2, 1002}) {
    sync.recordSlots[0] = slot;
    Send(sync, NpcAnimEvent::kSourceSync);
    Send(sync, NpcAnimEvent::kSourceFromSlot, slot);
  }
  EXPECT_TRUE(hosts.synchronised.empty());
  EXPECT_TRUE(hosts.sources.empty());
  EXPECT_EQ(results[1], -1);

  // With the first record marked as the own one, the second names the slot: 1, which holds the
  // shield. The host's answer 5 then lands in results at resultIndex, which is 1.
  sync.recordSlots[0] = NpcAnimEvent::kOwnRecordSlot;
  sync.recordSlots[1] = 1;
  Send(sync, NpcAnimEvent::kSourceSync);
  Send(sync, NpcAnimEvent::kSourceFromSlot, 1);
  EXPECT_EQ(hosts.synchronised, (std::vector<zyn::Instance*>{&shield})) << "the record that is not 17 names the slot";
  EXPECT_EQ(results[1], 5);
  EXPECT_EQ(hosts.sources, (std::vector<zyn::Instance*>{&shield}));
}

// The shield and the quiver share kind 6, so the test can tell killing the first match from
// killing every match.
TEST_F(NpcAnimEventsTest, DroppingByKindKillsTheFirstMatchAndZeroKillsAll) {
  zyn::Instance& bow = ItemOfKind(20, 14);
  zyn::Instance& shield = ItemOfKind(21, 6);
  zyn::Instance& quiver = ItemOfKind(22, 6);
  npc->SetItemSlot(0, &bow);
  npc->SetItemSlot(1, &shield);
  npc->SetItemSlot(2, &quiver);
  Send(Instruction(132, 9), NpcAnimEvent::kInstruction);
  EXPECT_EQ(npc->GetItemInstance(0), &bow) << "no item of kind 9: nothing killed";
  EXPECT_FALSE(bow.IsDying());
  // Slot 1 comes before slot 2, so the shield goes and the quiver stays, though both are of kind
  // 6.
  Send(Instruction(132, 6), NpcAnimEvent::kInstruction);
  EXPECT_EQ(npc->GetItemInstance(1), nullptr);
  EXPECT_TRUE(shield.IsDying());
  EXPECT_EQ(npc->GetItemInstance(2), &quiver) << "only the first of the kind";
  // Argument 0 matches by no kind: the bow of kind 14 and the quiver of kind 6 both go, and the
  // slot emptied before does no harm.
  Send(Instruction(132, 0), NpcAnimEvent::kInstruction);
  EXPECT_EQ(npc->GetItemInstance(0), nullptr);
  EXPECT_EQ(npc->GetItemInstance(2), nullptr);
  EXPECT_TRUE(bow.IsDying() && quiver.IsDying());
}

// Spawns the NPC with flags 0 instead of the base fixture's 8; its test needs an NPC whose weapon
// slot 0 starts empty.
class NpcUnarmedAnimEventsTest : public NpcAnimEventsTest {
 protected:
  NpcUnarmedAnimEventsTest() : NpcAnimEventsTest("0") {}
};

TEST_F(NpcUnarmedAnimEventsTest, TakingTheMainWeaponWithoutOneEquipsWeaponZeroAndAttachesIt) {
  ArmouryItems items{world.instances};
  zyn::ScopedService<NpcWeaponItems> useItems{NpcWeaponItemsSlot(), items};
  ASSERT_EQ(npc->GetItemInstance(0), nullptr);
  zyn::HierarchyComponent::Create(*npc->instance);
  npc->weaponIds[0] = 8;  // names no slot
  // The id 8 names no weapon slot, so the instruction falls back to weapon 0 and equips it before
  // taking it.
  Send(Instruction(134, 6), NpcAnimEvent::kInstruction);
  zyn::Instance* rifle = npc->GetItemInstance(0);
  ASSERT_NE(rifle, nullptr) << "weapon 0 equipped first";
  EXPECT_TRUE(items.IsMadeFrom(*rifle, items.rifle));

  // The attachment is read from the rifle's hierarchy component, so the same instruction is sent
  // again now that the component is sure to exist.
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Create(*rifle);
  ASSERT_NE(links, nullptr);
  npc->weaponIds[0] = 0;
  Send(Instruction(134, 6), NpcAnimEvent::kInstruction);
  EXPECT_EQ(links->parent, npc->instance);
  EXPECT_EQ(links->parentSegment, 6) << "an argument above 0 is the attachment point";
  EXPECT_EQ(links->parentSegmentKind, zyn::kSegmentModel);
  // Opcode 136 with argument 0 names no attachment point, so the rifle goes from the model segment
  // to its held attachment, a key segment.
  Send(Instruction(136, 0), NpcAnimEvent::kInstruction);
  EXPECT_EQ(links->parentSegmentKind, zyn::kSegmentKey) << "held already: its held attachment";
  // Three instructions asked for the weapon, yet just one item was made: a weapon already in the
  // slot is used again.
  EXPECT_EQ(items.made.size(), 1u);
}

TEST_F(NpcAnimEventsTest, TheCharacterHandlerComesFirstAndUnknownOpcodesGoOn) {
  // An opcode that is relayed answers with its own number less 12, so 145 gives 133 and the data 3
  // plays no part.
  EXPECT_EQ(Send(Instruction(145), NpcAnimEvent::kInstruction, 3), 133) << "relayed: the opcode less 12";
  // Opcode 148 is not relayed and falls through to the generic handler, which answers 3 + 1000.
  EXPECT_EQ(Send(Instruction(148), NpcAnimEvent::kInstruction, 3), 1003) << "the generic handler";
  // The same opcode 145 that gave 133 above now gives 77, so the character handler is asked before
  // the relay. It stays set to 145, which leaves the later opcodes unaffected.
  hosts.characterTakes = 145;
  EXPECT_EQ(Send(Instruction(145), NpcAnimEvent::kInstruction, 3), 77) << "the character handler took it";
  // Opcode 13 becomes a mode call with mode 2 and flag 1, and its own argument 4 is passed
  // through.
  Send(Instruction(13, 4), NpcAnimEvent::kInstruction);
  EXPECT_EQ(hosts.characterModes, (std::vector<int32_t>{214}));
  NpcAnimEvent other = Instruction(157);
  // The kind is looked at before the opcode, so an instruction of kind 9 never reaches the NPC's
  // own opcodes.
  other.instructionKind = 9;
  EXPECT_EQ(Send(other, NpcAnimEvent::kInstruction, 3), 1003) << "another kind goes to the generic handler";
  // Sent once without an attack target and once with one: the call needs both instances, so the
  // first must do nothing.
  Send(Instruction(158), NpcAnimEvent::kInstruction);
  EXPECT_EQ(hosts.calls, 0) << "no attack target";
  npc->SetAttackTarget(&world.AddInstance(31, {}));
  Send(Instruction(158), NpcAnimEvent::kInstruction);
  EXPECT_EQ(hosts.calls, 1) << "the attack target is called for";
}

}  // namespace
}  // namespace test
