// Her alarms and natives that need her state control and inventory (the carry rig's player):
// the arrow between her hand, the bow's nock and a paired enemy, the bow's load request and the
// bow a network session lets them use; the stow, grapple reattach, rope hand, rope remove and
// rope point alarms; the pull alarms' stamp on her first controller; and the direction natives that ask
// its heading sectors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/anim/layered/AnimAlarms.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/program/AnimProgramNatives.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/core/events/EventId.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/PersonalLight.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/PlayerAlarms.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/animation/PlayerAnimNatives.h"
#include "game/player/animation/PlayerItemAlarms.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/stick/PlayerStickInput.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/SessionNetwork.h"
#include "tests/game/player/handlers/CarryFixtures.h"

namespace test_player {
namespace player_anim_rig_test {

// Drives the player's animation alarms and checks what they do to the arrow, bow, items, ropes and
// push window. The fixture gives her a bow with a loaded arrow, and the tests either call an alarm
// handler directly or send a packed instruction through the player, then read the links, flags and
// slots that changed. Plain-function event handlers write what they hear to global lists, which
// are emptied before they are used. Component tables are global too, so tests construct them anew
// around the components they place there.
constexpr int32_t kBowType = 14;
constexpr uint32_t kArrowMoved = zyn::MakeEventId("arrowMovedToPairedEnemyBone");

// One arrow event as heard: the instance it was sent to, the kind word, and the unique id of the
// other party.
struct Heard {
  zyn::Instance* to;
  int32_t kind;
  uint32_t other;
};
std::vector<Heard> g_heard;
void HearArrowMoved(zyn::Instance* to, uint32_t id, const void* data) {
  // The handler sees whatever event its instance receives, so other ids and events without data
  // are passed over. The payload is then read as two 32-bit words, the kind first and the other's
  // unique id second.
  if (id != kArrowMoved || data == nullptr) return;
  int32_t words[2];
  std::memcpy(words, data, sizeof words);
  g_heard.push_back({to, words[0], static_cast<uint32_t>(words[1])});
}

class PlayerAnimRigTest : public testing::Test {
 protected:
  // The hierarchy table is constructed before a link component is created in it, and the bow
  // becomes an item and a weapon before it enters the inventory. The player, the bow and the arrow
  // each get a link component, since the alarms attach the arrow to the other two.
  PlayerAnimRigTest() {
    g_heard.clear();
    zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
    rig.MakeItem(bow, kBowType);
    weapon = rig.MakeWeapon(bow);
    rig.inventory.owner = rig.player->instance;
    rig.inventory.AddItem(&bow, false);
    zyn::HierarchyComponent::Create(*rig.player->instance);
    zyn::HierarchyComponent::Create(bow);
    zyn::HierarchyComponent::Create(arrow);
    weapon->loadedProjectile = arrow.handle;
  }
  // Constructs the table again so that links to this fixture's instances do not reach the next
  // test.
  ~PlayerAnimRigTest() override { zyn::HierarchyComponentTable().Construct("HierarchyComponentArray"); }
  // Looks the component up on each call and dereferences it at once; this relies on the
  // constructor having created it.
  zyn::HierarchyComponent& ArrowLinks() { return *zyn::HierarchyComponent::Of(&arrow); }
  // One of her alarm instructions on the fixture's layer.
  void Alarm(uint16_t opcode, int16_t argument = 0) {
    // The instruction is four bytes in host order: the opcode in the first two and the signed
    // argument in the last two, so Alarm(94, 5) packs 94, then 5. The bytes live only until the
    // call returns.
    uint8_t bytes[4] = {};
    std::memcpy(bytes, &opcode, 2);
    std::memcpy(bytes + 2, &argument, 2);
    rig.player->HandleAnimAlarm(layer, {0, zyn::kAlarmInstruction, 2, bytes, 4});
  }
  bool InHand() const { return (weapon->handFlags & zyn::WeaponComponent::kArrowInHand) != 0; }

  // The rig must stay the first member: bow and arrow are references to objects it creates, and
  // members are initialised in the order they are declared.
  test_carry::CarryRig rig;
  zyn::Instance& bow = rig.Object(5390);
  zyn::Instance& arrow = rig.p.rig.world.Add(5391, &HearArrowMoved);
  zyn::WeaponComponent* weapon = nullptr;
  zyn::AnimLayer layer;
};

TEST_F(PlayerAnimRigTest, TheArrowGoesToTheNockOrHerHandAndTheHandHoldFollows) {
  ASSERT_NE(weapon, nullptr);
  // The arrow alarms need a bow of this type in her inventory with a weapon component; checking
  // both here separates a faulty set-up from a faulty alarm.
  ASSERT_EQ(rig.inventory.FindItemInstanceOfType(kBowType), &bow);
  ASSERT_EQ(zyn::FindWeaponComponent(&bow), weapon);
  // Without an argument 124 uses this segment, 6; the later call with argument 2 overrides it.
  weapon->nockSegment = 6;
  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  EXPECT_TRUE(zyn::HandleArrowAlarm(*rig.player, 124, 0));
  EXPECT_EQ(ArrowLinks().parent, &bow);
  EXPECT_EQ(ArrowLinks().parentSegment, 6) << "the bow's nock segment without an argument";
  EXPECT_FALSE(InHand());
  zyn::HandleArrowAlarm(*rig.player, 124, 2);
  EXPECT_EQ(ArrowLinks().parentSegment, 2);

  // With her hand holding it the arrow stays loaded and moves to her hand's segment.
  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  zyn::HandleArrowAlarm(*rig.player, 122, 3);
  EXPECT_EQ(ArrowLinks().parent, rig.player->instance);
  EXPECT_EQ(ArrowLinks().parentSegment, 3);
  EXPECT_TRUE(InHand()) << "122 sets the hand hold";
  // 123 makes the same move to segment 3 but ends the hold; the arrow stays loaded, since she was
  // holding it when the alarm came.
  zyn::HandleArrowAlarm(*rig.player, 123, 3);
  EXPECT_FALSE(InHand()) << "123 clears it";
  EXPECT_EQ(weapon->loadedProjectile.uniqueId, arrow.handle.uniqueId);

  // Without the hand hold the bow gives the arrow up and asks for the next one.
  weapon->loadedShots = 2;
  zyn::HandleArrowAlarm(*rig.player, 122, 3);
  EXPECT_EQ(weapon->loadedProjectile.uniqueId, 0u);
  EXPECT_NE(weapon->carryFlags & zyn::kCarryLoadNextProjectile, 0);
  EXPECT_TRUE(InHand());
}

TEST_F(PlayerAnimRigTest, ShowingDroppingAndAnEmptyBow) {
  ASSERT_NE(weapon, nullptr);
  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  zyn::HandleArrowAlarm(*rig.player, 130, 0);  // an arrow is loaded: nothing
  EXPECT_EQ(weapon->carryFlags & zyn::kCarryShowLoadedAmmo, 0);
  EXPECT_TRUE(InHand());

  // The request is set beforehand so that the check after 131 shows it being taken back, not
  // merely never made.
  weapon->carryFlags |= zyn::kCarryLoadNextProjectile;
  zyn::HandleArrowAlarm(*rig.player, 131, 0);
  EXPECT_EQ(weapon->loadedProjectile.uniqueId, 0u);
  EXPECT_EQ(weapon->carryFlags & zyn::kCarryLoadNextProjectile, 0) << "the load request is withdrawn";
  EXPECT_EQ(ArrowLinks().parent, nullptr);
  EXPECT_FALSE(InHand());

  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  zyn::HandleArrowAlarm(*rig.player, 124, 2);  // no arrow: nothing
  EXPECT_TRUE(InHand());
  // The same opcode did nothing while an arrow was loaded. With none loaded it asks for the
  // ammunition to be shown and ends the hand hold.
  zyn::HandleArrowAlarm(*rig.player, 130, 0);
  EXPECT_NE(weapon->carryFlags & zyn::kCarryShowLoadedAmmo, 0);
  EXPECT_FALSE(InHand());
  EXPECT_FALSE(zyn::HandleArrowAlarm(*rig.player, 127, 0)) << "not an arrow opcode";
}

TEST_F(PlayerAnimRigTest, ThePairedEnemyTakesTheArrowAndBothHearOfIt) {
  ASSERT_NE(weapon, nullptr);
  zyn::Instance& enemy = rig.p.rig.world.Add(5392, &HearArrowMoved);
  zyn::HierarchyComponent::Create(enemy);
  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  // Set to 1 so that a reset to 0 is visible.
  weapon->aimValues[0] = weapon->aimValues[1] = 1.0f;
  zyn::HandleArrowAlarm(*rig.player, 125, 4);  // no paired enemy: the arrow stays
  EXPECT_EQ(ArrowLinks().parent, nullptr);
  EXPECT_TRUE(g_heard.empty());
  // The hold ends even though there is no enemy to take the arrow.
  EXPECT_FALSE(InHand());

  rig.sc->pairedEnemy = enemy.handle;
  // Set once more, so the zeros checked below can come only from the alarm that found an enemy.
  weapon->aimValues[0] = weapon->aimValues[1] = 1.0f;
  zyn::HandleArrowAlarm(*rig.player, 125, 4);
  EXPECT_EQ(ArrowLinks().parent, &enemy);
  EXPECT_EQ(ArrowLinks().parentSegmentKind, zyn::kSegmentBone);
  EXPECT_EQ(ArrowLinks().parentSegment, 4);
  EXPECT_EQ(weapon->aimValues[0], 0.0f);
  EXPECT_EQ(weapon->aimValues[1], 0.0f);
  // Two events are sent, to the arrow first and the enemy second, each carrying the other's unique
  // id. The size is asserted because the entries are indexed next.
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].to, &arrow);
  EXPECT_EQ(g_heard[0].kind, 5);
  EXPECT_EQ(g_heard[0].other, enemy.uniqueId);
  EXPECT_EQ(g_heard[1].to, &enemy);
  EXPECT_EQ(g_heard[1].other, arrow.uniqueId);

  // The sign of the argument picks the kind of segment: 4 above meant bone 4, while -2 means
  // marker 2, recorded as a model segment.
  zyn::HandleArrowAlarm(*rig.player, 126, -2);  // by marker, keeping where it is
  EXPECT_EQ(ArrowLinks().parent, &enemy);
  EXPECT_EQ(ArrowLinks().parentSegmentKind, zyn::kSegmentModel);
  EXPECT_EQ(ArrowLinks().parentSegment, 2);
}

TEST_F(PlayerAnimRigTest, InASessionOnlyTheEquippedBowServes) {
  ASSERT_NE(weapon, nullptr);
  test::SessionNetwork session;
  // While this object lives the player counts as being in a network session; the slot is restored
  // when the test ends.
  zyn::ScopedService<zyn::PlayerNetwork> online(zyn::PlayerNetworkSlot(), session);
  // The inventory asks the weapons whether her current item is one.
  zyn::ItemWeaponAccess& least = zyn::GetItemWeaponAccess();
  zyn::InstallWeaponItemAccess();
  zyn::ItemWeaponAccess& weapons = zyn::GetItemWeaponAccess();
  zyn::ItemWeaponAccessSlot().Install(least);
  zyn::ScopedService<zyn::ItemWeaponAccess> useWeapons(zyn::ItemWeaponAccessSlot(), weapons);
  weapon->handFlags = zyn::WeaponComponent::kArrowInHand;
  // Having the bow in the inventory is not enough in a session: the alarm returns without moving
  // the arrow and leaves the hand hold set.
  zyn::HandleArrowAlarm(*rig.player, 124, 2);  // the bow is not in her hand
  EXPECT_EQ(ArrowLinks().parent, nullptr);
  EXPECT_TRUE(InHand());
  // Slots are keyed by the item's unique id, so this makes the bow her current item, and the same
  // alarm now works.
  rig.inventory.currentSlotKey = bow.uniqueId;
  zyn::HandleArrowAlarm(*rig.player, 124, 2);
  EXPECT_EQ(ArrowLinks().parent, &bow);
  EXPECT_FALSE(InHand());
}

TEST_F(PlayerAnimRigTest, TheStowAlarmStowsTheCurrentElseThePreviousSlot) {
  ASSERT_NE(weapon, nullptr);
  zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&bow);
  ASSERT_NE(member, nullptr);
  // The previous key is not set either, so the first alarm has no slot to work on and the bow's
  // state stays as it was.
  rig.inventory.currentSlotKey = 0;
  zyn::HandleItemAlarm(*rig.player, layer, 137, 0);  // no slot at all: nothing
  EXPECT_NE(member->state, zyn::MemberState::kStowed);
  // The current key is still 0, so the alarm falls back to the previous selection and stows the
  // bow.
  rig.inventory.previousSelectedSlotKey = bow.uniqueId;
  zyn::HandleItemAlarm(*rig.player, layer, 137, 0);
  EXPECT_EQ(member->state, zyn::MemberState::kStowed);
}

struct Reattached {
  zyn::Instance* to;
  zyn::Instance* owner;
};
std::vector<Reattached> g_reattached;
// Keeps only reattach events that carry data, and notes the target named in the record beside the
// instance that received it.
void HearReattach(zyn::Instance* to, uint32_t id, const void* data) {
  if (id != zyn::MakeEventId("evObjectReattach") || data == nullptr) return;
  g_reattached.push_back({to, static_cast<const zyn::ReattachRecord*>(data)->target});
}

TEST_F(PlayerAnimRigTest, TheGrappleReattachAlarmHangsItOnHerAndShowsIt) {
  g_reattached.clear();
  zyn::HandleItemAlarm(*rig.player, layer, 53, 0);  // no grapple: nothing
  EXPECT_TRUE(g_reattached.empty());
  zyn::DrawableTable().Construct("DrawableArray");
  zyn::Instance& grapple = rig.p.rig.world.Add(5393, &HearReattach);
  // The alarm finds the grapple as the type 5 item in her inventory; before it is made and added,
  // 53 does nothing.
  rig.MakeItem(grapple, 5);
  rig.inventory.AddItem(&grapple, false);
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(grapple);
  ASSERT_NE(drawable, nullptr);
  // Hidden first, so that the cleared flag below shows the alarm's work.
  drawable->flags |= zyn::InstanceDrawable::kHidden;
  zyn::HandleItemAlarm(*rig.player, layer, 53, 0);
  ASSERT_EQ(g_reattached.size(), 1u);
  EXPECT_EQ(g_reattached[0].to, &grapple);
  EXPECT_EQ(g_reattached[0].owner, rig.player->instance);
  EXPECT_EQ(drawable->flags & zyn::InstanceDrawable::kHidden, 0) << "shown";
  EXPECT_EQ(drawable->showRequests & 0x04, 0x04) << "and marked";
  // Hide sets the hidden flag but the 0x04 mark from the first alarm remains, and the second alarm
  // respects it: the drawable stays hidden.
  drawable->Hide();
  zyn::HandleItemAlarm(*rig.player, layer, 53, 0);
  EXPECT_NE(drawable->flags & zyn::InstanceDrawable::kHidden, 0) << "a marked drawable is not shown again";
  zyn::DrawableTable().Construct("DrawableArray");
}

// What the items of the swap alarms hear of evObjectReattach: the item, the holder and the bone.
struct ReattachedAt {
  zyn::Instance* to;
  zyn::Instance* holder;
  uint16_t bone;
};
std::vector<ReattachedAt> g_reattachedAt;
// Reads the same event as HearReattach but through the holder record, because the swap tests also
// need the bone the item was hung on.
void HearReattachAt(zyn::Instance* to, uint32_t id, const void* data) {
  if (id != zyn::MakeEventId("evObjectReattach") || data == nullptr) return;
  const auto* record = static_cast<const zyn::HolderAttachData*>(data);
  g_reattachedAt.push_back({to, record->holder, record->bone});
}

// Her bow in her hand, a torch (type 5) and a stowed-type item (type 3) beside it, each with
// its two attach segments on her.
class ItemSwapAlarmTest : public PlayerAnimRigTest {
 protected:
  static constexpr int32_t kTorchType = 5, kStowedType = 3;
  // The four segments differ, so the bone in an event tells both which item was hung and whether
  // its first or second segment was used.
  static constexpr uint16_t kBowFirst = 11, kBowSecond = 12, kStowedFirst = 31, kStowedSecond = 32;
  ItemSwapAlarmTest() {
    g_reattachedAt.clear();
    // The base fixture has already added a bow, so this is a second item of that type; the slot
    // keys set below make it the one in her hand.
    rig.MakeItem(held, kBowType, kBowFirst, kBowSecond);
    rig.MakeItem(torch, kTorchType);
    rig.MakeItem(stowed, kStowedType, kStowedFirst, kStowedSecond);
    for (zyn::Instance* item : {&held, &torch, &stowed}) rig.inventory.AddItem(item, false);
    rig.inventory.currentSlotKey = held.uniqueId;
    rig.inventory.previousSelectedSlotKey = torch.uniqueId;
  }
  zyn::Instance& held = rig.p.rig.world.Add(5394, &HearReattachAt);
  zyn::Instance& torch = rig.p.rig.world.Add(5395, &HearReattachAt);
  zyn::Instance& stowed = rig.p.rig.world.Add(5396, &HearReattachAt);
};

// Opcode 132 lets go of the item in her hand, which stays hers as the previous selection; a
// stowed-type item in her hand is kept.
TEST_F(ItemSwapAlarmTest, TheReleaseAlarmLetsGoOfTheCurrentSlotButNotOfTheStowedType) {
  zyn::HandleItemAlarm(*rig.player, layer, 132, 0);
  EXPECT_EQ(rig.inventory.currentSlotKey, 0u);
  // The released item moves from the current key to the previous one, and its slot is kept.
  EXPECT_EQ(rig.inventory.previousSelectedSlotKey, held.uniqueId);
  EXPECT_NE(rig.inventory.GetSlotInstance(held.uniqueId), nullptr) << "still in her inventory";
  rig.inventory.currentSlotKey = stowed.uniqueId;
  zyn::HandleItemAlarm(*rig.player, layer, 132, 0);
  EXPECT_EQ(rig.inventory.currentSlotKey, stowed.uniqueId);
}

// Opcodes 135 and 136 let go of the held item, equip the type the argument names (the previous
// slot's below 1) and hang the released item on her second (135) or first (136) segment; asked
// for the stowed type they select its slot and hang its item instead, as 146 and 147 do.
TEST_F(ItemSwapAlarmTest, TheSwapAlarmsHangTheReleasedItemOnTheSegmentTheyName) {
  // One alarm and the single reattach event it must cause: who is hung and on which bone.
  struct Case {
    uint16_t opcode;
    int16_t argument;
    const char* hungItem;  // "held" or "stowed"
    uint16_t bone;
  };
  const Case cases[] = {
      {135, kTorchType, "held", kBowSecond},
      {136, kTorchType, "held", kBowFirst},
      {135, 0, "held", kBowSecond},  // the previous slot's type: the torch
      {135, kStowedType, "stowed", kStowedSecond},
      {136, kStowedType, "stowed", kStowedFirst},
      {146, 0, "stowed", kStowedSecond},
      {147, 0, "stowed", kStowedFirst},
  };
  for (const Case& c : cases) {
    // Each alarm changes the selection, so the held bow and the previous torch are set again
    // before each case; the cases then do not depend on their order.
    g_reattachedAt.clear();
    rig.inventory.currentSlotKey = held.uniqueId;
    rig.inventory.previousSelectedSlotKey = torch.uniqueId;
    Alarm(c.opcode, c.argument);
    const std::string what = std::to_string(c.opcode) + " " + std::to_string(c.argument);
    zyn::Instance* hung = std::string(c.hungItem) == "held" ? &held : &stowed;
    // One event per alarm: the equipped item must not send a reattach as well. The assertion also
    // guards the index below.
    ASSERT_EQ(g_reattachedAt.size(), 1u) << what;
    EXPECT_EQ(g_reattachedAt[0].to, hung) << what;
    EXPECT_EQ(g_reattachedAt[0].holder, rig.player->instance) << what;
    EXPECT_EQ(g_reattachedAt[0].bone, c.bone) << what;
    if (hung == &held) {
      // This also covers the case with argument 0, where no type is named and the torch comes from
      // the previous slot.
      EXPECT_EQ(rig.inventory.currentSlotKey, torch.uniqueId) << what << ": the torch is equipped";
    } else if (c.opcode == 146 || c.opcode == 147) {
      EXPECT_EQ(rig.inventory.currentSlotKey, held.uniqueId) << what << ": 146 and 147 release nothing";
    }
  }
}

// With nothing in her hand the swap equips the type and hangs nothing.
TEST_F(ItemSwapAlarmTest, ASwapWithNothingHeldHangsNothing) {
  // Key 0 stands for an empty hand. There is no released item to hang, yet the torch must still
  // become the current one.
  rig.inventory.currentSlotKey = 0;
  Alarm(136, kTorchType);
  EXPECT_TRUE(g_reattachedAt.empty());
  EXPECT_EQ(rig.inventory.currentSlotKey, torch.uniqueId);
}

// Opcode 134 with a negative argument puts the current slot's item in her hand.
TEST_F(ItemSwapAlarmTest, TakeOutWithANegativeArgumentUsesTheCurrentItem) {
  zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&held);
  ASSERT_NE(member, nullptr);
  rig.inventory.previousSelectedSlotKey = 0;  // no previous item: the current slot is taken out
  // Taking the item out and putting it in her hand are separate: with 0 the member does not become
  // equipped, with -1 it does.
  Alarm(134, 0);
  EXPECT_NE(member->state, zyn::MemberState::kEquipped) << "no argument: taken out only";
  Alarm(134, -1);
  EXPECT_EQ(member->state, zyn::MemberState::kEquipped);
}

// The query handlers are plain functions without a context argument, so the test hands them the
// item and the rope through these globals and clears them afterwards.
zyn::Instance* g_grappleItem = nullptr;
zyn::GrappleRope* g_grappleRope = nullptr;
// Queries answer with a word, so the item pointer is returned as an integer; 0 means there is
// none, as for any other query id.
uintptr_t HeroAnswers(zyn::Instance*, uint32_t id) {
  return id == 385 ? reinterpret_cast<uintptr_t>(g_grappleItem) : 0;  // her grapple item
}
uintptr_t GrappleAnswers(zyn::Instance*, uint32_t id) {
  return id == zyn::kGrappleQueryRope ? reinterpret_cast<uintptr_t>(g_grappleRope) : 0;
}

TEST_F(PlayerAnimRigTest, HandAlarmsHoldTheGrappleRopeInEitherHandSwappedWhenMirrored) {
  zyn::GrappleRope rope;
  g_grappleRope = &rope;
  g_grappleItem = &rig.p.rig.world.Add(5394, nullptr, &GrappleAnswers);
  zyn::ObjectComponent* hero = zyn::GetObjectComponent(rig.player->instance);
  ASSERT_NE(hero, nullptr);
  // Her normal query handler is kept so it can be put back: the replacement answers a single id
  // and gives 0 for the rest.
  const auto query = hero->handlers.query;
  zyn::HandleItemAlarm(*rig.player, layer, 55, 0);  // she holds no grapple yet
  hero->handlers.query = &HeroAnswers;
  struct Step {
    uint16_t opcode;
    bool mirrored;
    uint8_t handSwap;
    uint8_t first, second;  // the flags after the step
  };
  // The flags carry over from one step to the next, so the order matters. Plain 55 and 56 set the
  // first and second hand, 57 and 58 clear them. Mirrored, 55 sets the second; mirrored with
  // handSwap 1, the two swaps cancel and 55 sets the first, giving 1, 1. Mirrored 57 then clears
  // the second and 58 the first.
  const Step steps[] = {
      {55, false, 0, 1, 0}, {56, false, 0, 1, 1}, {57, false, 0, 0, 1}, {58, false, 0, 0, 0},
      {55, true, 0, 0, 1},  {55, true, 1, 1, 1},  {57, true, 0, 1, 0},  {58, true, 0, 0, 0},
  };
  for (const Step& step : steps) {
    // 0x30 in the layer's flags marks it as mirrored for these alarms.
    layer.flags = step.mirrored ? 0x30 : 0;
    rig.player->handSwap = step.handSwap;
    zyn::HandleItemAlarm(*rig.player, layer, step.opcode, 0);
    EXPECT_EQ(rope.handFlags[0], step.first) << step.opcode << " " << step.mirrored;
    EXPECT_EQ(rope.handFlags[1], step.second) << step.opcode << " " << step.mirrored;
  }
  layer.flags = 0;
  hero->handlers.query = query;
  // The rope is a local of this test, so no global may keep pointing to it.
  g_grappleItem = nullptr;
  g_grappleRope = nullptr;
}

// Hears one named event sent to an instance, at once.
class HeardByName final : public zyn::EventListener {
 public:
  HeardByName(const char* name, const zyn::Instance& to) {
    flags = kRegistered;
    zyn::GetEventManager()->RegisterListener(zyn::MakeEventId(name), to.uniqueId, this, true);
  }
  void HandleEvent(zyn::EventId, zyn::Msg*) override { ++count; }
  int count = 0;
};

TEST_F(PlayerAnimRigTest, TheRopeRemoveAlarmTimesHerRopeArrowOutUnlessSheKeepsIt) {
  zyn::Instance& rope = rig.p.rig.world.Add(5395);
  HeardByName timeout("projectileForcedTimeout", rope);
  rig.player->ropeArrow = zyn::HandleOf(&rope);
  // The flag belongs to the player's instance under this name. While it is true the alarm sends no
  // timeout and keeps the arrow's handle.
  zyn::activity::SetOwnerBool(*rig.player->instance, "ignore_roperemove", true);
  Alarm(93);
  EXPECT_EQ(timeout.count, 0) << "kept";
  EXPECT_TRUE(rig.player->ropeArrow.IsSet());
  zyn::activity::SetOwnerBool(*rig.player->instance, "ignore_roperemove", false);
  Alarm(93);
  EXPECT_EQ(timeout.count, 1);
  // The handle is emptied along with the timeout, which is why the next alarm finds nothing and
  // the count stays at 1.
  EXPECT_FALSE(rig.player->ropeArrow.IsSet());
  Alarm(93);  // no rope arrow left: nothing
  EXPECT_EQ(timeout.count, 1);
}

TEST_F(PlayerAnimRigTest, RopePointAlarmsSwitchHerRopeInterpolationAndHerRopeArrowsRope) {
  Alarm(94, 3);  // without a rope arrow only her own record
  Alarm(97, 3);
  Alarm(98, 1);
  // Each rope point is one bit of the mask, so point 3 is 1 << 3 = 8. The alarms must work on her
  // own record even before an arrow exists.
  EXPECT_EQ(rig.player->ropePointsOn, 1u << 3);
  EXPECT_EQ(rig.player->currentRopePoint, 3);

  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::Instance& rope = rig.p.rig.world.Add(5396);
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  // The rope arrow gets a rigid body before its projectile component, and both tables were
  // constructed just before to take them.
  zyn::CreateRigidbodyComponent(rope, nullptr)->body = &body;
  zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(rope, nullptr);
  ASSERT_NE(projectile, nullptr);
  rig.player->ropeArrow = zyn::HandleOf(&rope);
  // Starting with bit 3 on, 94 adds bits 5 and 31 and 95 removes bit 3. 31 is the highest point of
  // the 32-bit mask; 32 and -1 lie outside it and must change nothing. The mask ends as
  // 0x80000020, on her and on the arrow alike.
  Alarm(94, 5);
  Alarm(94, 31);
  Alarm(95, 3);
  Alarm(94, 32);  // no such point
  Alarm(94, -1);
  EXPECT_EQ(rig.player->ropePointsOn, 1u << 5 | 1u << 31);
  EXPECT_EQ(projectile->ropePointsOn, 1u << 5 | 1u << 31);
  Alarm(97, 5);
  // 40 is no valid point either, so the current one stays at 5.
  Alarm(97, 40);
  EXPECT_EQ(rig.player->currentRopePoint, 5);
  EXPECT_EQ(projectile->currentRopePoint, 5);
  // A nonzero argument is stored as 1, not as the argument itself.
  Alarm(98, 2);
  EXPECT_EQ(projectile->ropeVisible, 1);
  Alarm(98, 0);
  EXPECT_EQ(projectile->ropeVisible, 0);
  // The body is a local and the components refer to this test's objects, so the handle is emptied
  // and both tables are constructed again.
  rig.player->ropeArrow = {0, 0};
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::ConstructRigidbodyComponentArray();
}

TEST_F(PlayerAnimRigTest, AnotherStationsPlayerLetsHerRopeArrowGoAndShowsItsRope) {
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::Instance& rope = rig.p.rig.world.Add(5397);
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  zyn::CreateRigidbodyComponent(rope, nullptr)->body = &body;
  // The definition is zeroed, but it has to be there: the check below requires the projectile to
  // have data.
  zyn::ProjectileDataDefinition definition = {};
  zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(rope, &definition);
  ASSERT_NE(projectile, nullptr);
  ASSERT_NE(projectile->data, nullptr);
  rig.player->ropeArrow = zyn::HandleOf(&rope);
  Alarm(96, 1);  // her own: the pin is not kept yet, the rope is shown
  EXPECT_NE(projectile->state, zyn::ProjectileState::kReleased);
  EXPECT_EQ(projectile->ropeVisible, 1);
  // From here the player counts as controlled from elsewhere, and that alone makes 96 release the
  // arrow; the argument still sets the rope's visibility, 1 before and 0 now.
  rig.player->controlKind = zyn::Player::kControlRemote;
  Alarm(96, 0);
  EXPECT_EQ(projectile->state, zyn::ProjectileState::kReleased);
  EXPECT_EQ(projectile->ropeVisible, 0);
  rig.player->controlKind = zyn::Player::kControlLocal;
  rig.player->ropeArrow = {0, 0};
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::ConstructRigidbodyComponentArray();
}

TEST_F(PlayerAnimRigTest, PullAlarmsOpenHerPushWindowNowOrCloseItLongAgo) {
  rig.p.rig.clock.playMs = 50000;
  ASSERT_NE(rig.player->stateControl, nullptr);
  // The alarms stamp the controller at index 0, so the test first makes sure that it is the one it
  // reads.
  ASSERT_EQ(rig.player->stateControl->Controller(0), rig.sc);
  Alarm(85);
  EXPECT_EQ(rig.sc->work.pushPull.windowStart, 50000u);
  Alarm(86);
  // The start is put 10000 ms before the current time, 50000 - 10000 = 40000, so the window looks
  // long past without a separate closed flag.
  EXPECT_EQ(rig.sc->work.pushPull.windowStart, 40000u);
}

// Her main controller sorts headings with its default limits: 0 to the front, (0, pi] to the
// left, the rest to the back.
TEST_F(PlayerAnimRigTest, DirectionNativesSortHeadingsByHerMainController) {
  constexpr uint16_t kIdle = 4103;
  constexpr uint32_t kBones = 3;
  test::LoadedClip idle(test::RampClip(kIdle, kBones, 4, 1.0f));
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  test::PlacedSet set(source);
  test::ChainSkeleton chain(kBones);
  // The carry rig's player comes without layers, so a small animation is placed on her to give the
  // VM a layer that leads back to her.
  zyn::AnimComponent* animation =
      zyn::CreateLayeredInstance(*rig.player->instance, *set.Set(), chain.segments.data(), kBones, 3);
  ASSERT_NE(animation, nullptr);
  ASSERT_NE(rig.player->stickInput, nullptr);
  zyn::InstallPlayerAnimNatives();
  // Pushes one direction code and expects one word back: the native must replace the code with its
  // answer. Only the low byte counts.
  auto run = [&](uint32_t entry, uint32_t code) {
    zyn::AnimProgramVM vm(animation->GetLayer(0));
    vm.PushInt(static_cast<int32_t>(code));
    zyn::AnimNatives(zyn::kPlayerNatives).functions[entry](vm);
    EXPECT_EQ(vm.Depth(), 1u);
    return (vm.Pop() & 0xFF) != 0;
  };
  // Codes: 2 left (condition 412), 3 back (411), 4 right (413), anything else front (410).
  struct Case {
    float heading;
    uint32_t code;
    bool answer;
  };
  // 1.0 lies in (0, pi], so it is left and neither back nor right. 4.0 is beyond pi, about 3.14,
  // so it is back. 0 is front, and both 7 and 1 ask for the front because they are none of the
  // codes 2, 3 and 4.
  const Case cases[] = {{1.0f, 2, true}, {1.0f, 3, false}, {4.0f, 3, true}, {4.0f, 2, false},
                        {0.0f, 7, true}, {0.0f, 1, true},  {1.0f, 4, false}};
  for (const Case& c : cases) {
    // The two natives read different headings. The other field gets one from another sector, so a
    // yes cannot come from reading the wrong field: with 4.0 and code 3 it holds 0, which would
    // answer no.
    const float other = c.heading == 0.0f ? 1.0f : 0.0f;  // the other native's heading differs
    rig.player->stickInput->current->relativeToReference = c.heading;
    rig.player->capturedStickHeading = other;
    EXPECT_EQ(run(69, c.code), c.answer) << c.heading << " " << c.code;
    // The fields now trade values: entry 69 read the stick's relative heading, while 71 reads the
    // captured one.
    rig.player->capturedStickHeading = c.heading;
    rig.player->stickInput->current->relativeToReference = other;
    EXPECT_EQ(run(71, c.code), c.answer) << c.heading << " " << c.code;
  }
  // The instance was built on the local set and chain, so it is cleared while they still exist.
  zyn::ClearLayeredInstances();
}

}  // namespace player_anim_rig_test
}  // namespace test_player
