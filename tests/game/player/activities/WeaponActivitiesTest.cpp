// The weapon controller's inventory activities: which controllers bind each entry and role;
// the holster that clears the slot in use (on a replicated inventory only from the master copy
// while its replicated object resolves, which hears the cleared slot); the equip of the
// selected slot forwarded to the replicated inventory, refused on a copy; the weapon byte; the
// stored slot key selected again; the held fire control's combat flag; the camera recoil's
// kicks, its pitch and sideways limits, one kick per new shot, the return after the burst and
// the recovery that follows her aim; and nothing at all for an owner that is not a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/statics/Service.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/weapon/CameraRecoil.h"
#include "game/player/activities/movement/DodgeJump.h"
#include "game/player/activities/HudPrompts.h"
#include "game/player/activities/weapon/WeaponActivities.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/player/services/camera/PlayerRecoilRig.h"
#include "game/player/services/presentation/PlayerWeaponHud.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"
#include "tools/packer/objects/combat/WeaponDataWriter.h"

namespace weapon_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using namespace zyn;

// A non-zero handle makes the inventory count as replicated. The fake below ignores its value:
// whether it resolves depends on the fake's lookup field alone.
constexpr uint32_t kReplicated = 0x00400001;

// A replicated inventory object that resolves (or not) and records the slots switched to.
class FakeNetInventory final : public NetInventoryNeighbour {
 public:
  uint32_t CreateNetInventory(uint32_t) override { return 0; }
  // Answers from the field, so a test can make the object vanish between two calls of a handler.
  NetObjectLookup Lookup(uint32_t) override { return lookup; }
  // With this fixed at true, a refusal seen in the tests comes from the lookup or from her own
  // handle, not from here.
  bool IsMaster(uint32_t) override { return true; }
  uint32_t ItemCount(uint32_t) override { return 0; }
  Instance* Item(uint32_t, uint32_t, uint8_t&) override { return nullptr; }
  void RemoveItem(uint32_t, const Instance&) override {}
  void Clear(uint32_t) override {}
  void Delete(uint32_t) override {}
  void SignalErrorCode(uint32_t) override {}
  void SendItemMessage(const Instance&, uint32_t, uintptr_t) override {}
  void RequestAddAmmo(uint32_t, uint32_t, int32_t, bool) override {}
  void AmmoChanged(uint32_t, uint32_t) override {}
  void SendItemGrant(uint32_t, int32_t, int32_t) override {}
  void ItemAdded(uint32_t, Instance&, bool) override {}
  // Records the key and leaves the inventory as it is. A forwarded equip therefore does not change
  // currentSlotKey, and a test can send several in a row.
  void SwitchToSlot(uint32_t, uint32_t key) override { switches.push_back(key); }
  void UpdateMember(const Instance&) override {}
  NetObjectLookup lookup = NetObjectLookup::kFound;
  std::vector<uint32_t> switches;
};

// Her camera's active controller, which takes each blend at once, her aim sample and her aim
// bone's axis.
class FakeRecoilRig final : public PlayerRecoilRig {
 public:
  // One request to move an angle, kept as the handler gave it, so that a test can check the time
  // and curve the fake itself does not use.
  struct Blend {
    float value;
    float time;
    int32_t curve;
  };
  // Gives back what the last SetPitch and SetYaw stored. Each kick thus starts from the angle the
  // kick before ended on, which the limit tests rely on.
  bool Angles(Instance&, float* outPitch, float* outYaw) override {
    *outPitch = pitch;
    *outYaw = yaw;
    return true;
  }
  // The value is taken in full at once, whatever the time says. With a blend that ran over frames,
  // two kicks in one test step would not add up.
  void SetPitch(Instance&, float value, float time, int32_t curve) override {
    pitch = value;
    pitches.push_back({value, time, curve});
  }
  void SetYaw(Instance&, float value, float time, int32_t curve) override {
    yaw = value;
    yaws.push_back({value, time, curve});
  }
  // Writes the pitch even when it reports no sample; a handler that skipped the return value would
  // be caught by the changed recovery amount.
  bool AimSample(Instance&, int32_t index, float* out) override {
    sampleIndex = index;
    *out = aimPitch;
    return aim;
  }
  float AimBoneAxisZ(Instance&) override { return axisZ; }
  float pitch = 0.0f;
  float yaw = 0.0f;
  // A positive axis is an upright bone, which turns positive kicks into negative angles; a
  // negative one leaves them positive.
  float axisZ = 1.0f;
  bool aim = true;
  float aimPitch = 0.0f;
  int32_t sampleIndex = -1;
  std::vector<Blend> pitches, yaws;
};

// The HUD values her weapon states send.
class FakeWeaponHud final : public PlayerWeaponHud {
 public:
  // Keeps the calls in order, so that a test can compare the whole exchange with one list.
  void SetPlayerHudValues(Instance&, int32_t a, int32_t b, int32_t c) override { values.push_back({a, b, c}); }
  std::vector<std::vector<int32_t>> values;
};

// A player with an inventory, the three fake services and empty weapon arrays. The fakes are
// declared before the scoped services that install them, so they exist first and are destroyed
// last; swapping the order would leave a slot pointing at a destroyed fake.
class WeaponRig {
 public:
  WeaponRig()
      : useNet_(NetInventoryNeighbourSlot(), net),
        useRecoil_(PlayerRecoilRigSlot(), camera),
        useHud_(PlayerWeaponHudSlot(), hud) {
    inventory.owner = rig.hero;
    // The inventory is a member of this rig, so the player only borrows it; the destructor takes
    // the pointer back.
    rig.player->inventory = &inventory;
    // Has to be read before the next line installs the weapon access, since afterwards the slot no
    // longer tells which access was there.
    previousAccess_ = &GetItemWeaponAccess();
    InstallWeaponItemAccess();
    WeaponComponentArray().Construct("WeaponComponentArray");
    InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  }
  ~WeaponRig() {
    // Members are destroyed in reverse order, so the inventory goes before the player's rig.
    // Without this the player would hold a pointer to a destroyed inventory while being torn down.
    rig.player->inventory = nullptr;
    // These arrays are shared by the whole test program. They are constructed again here as in the
    // constructor, so that the next test does not start with the weapons of this one.
    WeaponComponentArray().Construct("WeaponComponentArray");
    InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    ItemWeaponAccessSlot().Install(*previousAccess_);
  }
  StateControl* sc() { return rig.sc; }

  /// A weapon item of the data in her current slot (23); with an item type, a member of it
  /// (whose definition gives the carry factor).
  WeaponComponent* Arm(const packer::WeaponDataContents& contents, int32_t itemType = -1, float carryFactor = 0.0f) {
    // Builds the weapon's data as the packer lays it out, then an instance and its component on
    // top of it, and last puts the item in her hands. Calling it again replaces the item in slot
    // 23; the earlier weapon and its data stay alive until the rig ends.
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, contents);
    // The component keeps a pointer into this layout, so it is stored in the rig instead of ending
    // with this call.
    layouts_.push_back(std::make_unique<test::LowPlacedLayout>(layout));
    const WeaponData* weaponData = layouts_.back()->As<WeaponData>(0);
    // The count gives each weapon an index of its own, from 2 upwards: the first is added at 2,
    // the second at 3.
    Instance& item = rig.p.rig.world.Add(2 + armed_++);
    // With the default of -1 the item gets no inventory member component and so has no item type;
    // tests that depend on the type pass one.
    if (itemType >= 0) {
      packer::ItemDefinitionContents definition;
      definition.fields.itemKind = itemType;
      definition.fields.carryFactor = carryFactor;
      definition.fields.stowed = definition.fields.equipped = definition.fields.holstered = packer::PlainStateRecord();
      packer::ByteLayout itemLayout;
      packer::AppendItemDefinition(itemLayout, definition);
      layouts_.push_back(std::make_unique<test::LowPlacedLayout>(itemLayout));
      CreateInventoryMemberComponent(item, layouts_.back()->As<ItemDefinition>(0));
    }
    WeaponComponent* weapon =
        CreateWeaponComponent(item.handle.slotIndex, item.handle.uniqueId, weaponData);
    // Finds the slot on the second and later calls, where the new handle overwrites the old one.
    // The count stays at 1 and only the newest weapon is in hand.
    InventorySlotItems& slot = inventory.slots.FindOrInsert(kBowSlot);
    slot.items[0] = item.handle;
    slot.itemCount = 1;
    // Only the slot in use is set. The selected slot key keeps its value, so tests about selection
    // set it themselves.
    inventory.currentSlotKey = kBowSlot;
    return weapon;
  }

  static constexpr uint32_t kBowSlot = 23;
  ActivityRig rig;
  InventoryComponent inventory;
  FakeNetInventory net;
  FakeRecoilRig camera;
  FakeWeaponHud hud;

 private:
  ScopedService<NetInventoryNeighbour> useNet_;
  ScopedService<PlayerRecoilRig> useRecoil_;
  ScopedService<PlayerWeaponHud> useHud_;
  ItemWeaponAccess* previousAccess_ = nullptr;
  std::vector<std::unique_ptr<test::LowPlacedLayout>> layouts_;  ///< the data of every weapon armed
  uint32_t armed_ = 0;
};

// The symbol of a name, kept for the test.
uint16_t SymbolOf(std::deque<Symbol>& kept, const char* name) {
  // A deque does not move its elements when one is added at the end, so references to earlier
  // symbols stay good. Tests reach them by the order of the calls: kept[0] is the first name.
  kept.emplace_back();
  Symbol::FromName(kept.back(), name, true);
  return kept.back().Id();
}

TEST(WeaponActivities, EachEntryIsBoundInTheControllersItsRowNames) {
  struct Row {
    int32_t entry;
    Role role;
    StateHandler handler;
    std::vector<uint32_t> controllers;
  };
  // A row names the controllers that must bind the handler; whichever of 0 and 1 it leaves out
  // must bind nothing. Entry 314 shows why the role counts: its enter is bound in both, its
  // continue only in 1.
  const std::vector<Row> rows = {
      {292, Role::kEnter, &Weapon_Equip_Enter, {0, 1}},
      {292, Role::kContinue, &Weapon_Equip_Enter, {0, 1}},
      {293, Role::kEnter, &Weapon_EquipIfNone_Enter, {0, 1}},
      {295, Role::kEnter, &Weapon_ActivateSlot_Enter, {1}},
      {297, Role::kExit, &Weapon_Holster_Exit, {0, 1}},
      {298, Role::kExit, &Weapon_HolsterSelected_Exit, {0, 1}},
      {299, Role::kEnter, &Weapon_WantBow_Enter, {0, 1}},
      {299, Role::kContinue, &Weapon_WantBow_Enter, {0, 1}},
      {299, Role::kExit, &Weapon_WantBow_Exit, {0, 1}},
      {300, Role::kEnter, &Weapon_BowIfEmpty_Enter, {0, 1}},
      {300, Role::kContinue, &Weapon_BowIfEmpty_Enter, {0, 1}},
      {300, Role::kExit, &Weapon_BowIfEmpty_Exit, {0, 1}},
      {302, Role::kEnter, &Weapon_StoreSlot_Enter, {0}},
      {303, Role::kExit, &Weapon_RestoreSlot_Exit, {0, 1}},
      {307, Role::kEnter, &Weapon_RefreshSlot_Enter, {1}},
      {307, Role::kContinue, &Weapon_RefreshSlot_Enter, {1}},
      {307, Role::kExit, &Weapon_RefreshSlot_Exit, {1}},
      {309, Role::kEnter, &Weapon_TellPortable_Enter, {0, 1}},
      {321, Role::kEnter, &Weapon_FindWithAmmo_Enter, {1}},
      {289, Role::kUpdate, &Weapon_FireHeld_Update, {1}},
      {289, Role::kExit, &Weapon_FireHeld_Exit, {1}},
      {176, Role::kEnter, &Weapon_StateFlag_Enter, {1}},
      {176, Role::kExit, &Weapon_StateFlag_Exit, {1}},
      {286, Role::kEnter, &Weapon_NotifyFirstHand_Enter, {1}},
      {286, Role::kContinue, &Weapon_NotifyFirstHand_Enter, {1}},
      {286, Role::kExit, &Weapon_ClearHud_Exit, {1}},
      {287, Role::kEnter, &Weapon_NotifySecondHand_Enter, {1}},
      {287, Role::kContinue, &Weapon_NotifySecondHand_Enter, {1}},
      {287, Role::kExit, &Weapon_ClearHud_Exit, {1}},
      {288, Role::kUpdate, &Weapon_ResetSpread_Update, {1}},
      {290, Role::kEnter, &Weapon_BowDraw_Enter, {1}},
      {290, Role::kExit, &Weapon_BowDraw_Exit, {1}},
      {291, Role::kEnter, &Weapon_BowSteady_Enter, {1}},
      {291, Role::kUpdate, &Weapon_BowSteady_Update, {1}},
      {291, Role::kExit, &Weapon_BowSteady_Exit, {1}},
      {294, Role::kEnter, &Weapon_FirstPress_Enter, {1}},
      {294, Role::kContinue, &Weapon_CountPress_Continue, {1}},
      {301, Role::kUpdate, &Weapon_HandLoadout_Update, {1}},
      {311, Role::kEnter, &Weapon_InventoryTimer_Enter, {1}},
      {311, Role::kContinue, &Weapon_InventoryTimer_Enter, {1}},
      {312, Role::kEnter, &Weapon_InventoryTimerKeep_Enter, {1}},
      {312, Role::kContinue, &Weapon_InventoryTimerKeep_Enter, {1}},
      {314, Role::kEnter, &Weapon_ShowLoadedAmmo_Enter, {0, 1}},
      {314, Role::kContinue, &Weapon_ShowLoadedAmmo_Enter, {1}},
      {315, Role::kEnter, &Weapon_HideLoadedAmmo_Enter, {0, 1}},
      {315, Role::kContinue, &Weapon_HideLoadedAmmo_Enter, {1}},
      {316, Role::kEnter, &Weapon_Rearm_Enter, {0, 1}},
      {319, Role::kEnter, &Weapon_AttachToAnimSet_Enter, {0, 1}},
      {320, Role::kEnter, &Weapon_AttachToHolster_Enter, {0, 1}},
      {308, Role::kEnter, &Weapon_AimCarried_Enter, {1}},
      {308, Role::kExit, &Weapon_AimCarried_Exit, {1}},
      {324, Role::kEnter, &NoAmmo_Enter, {1}},
      {325, Role::kEnter, &Weapon_StateAnimation_Enter, {1}},
      {325, Role::kContinue, &Weapon_StateAnimation_Enter, {1}},
  };
  for (const Row& row : rows) {
    for (uint32_t controller : {0u, 1u}) {
      const bool bound = std::find(row.controllers.begin(), row.controllers.end(), controller) != row.controllers.end();
      // A missing controller is checked as strictly as a present one, so binding a handler in one
      // controller too many fails here as well.
      EXPECT_EQ(BoundHandler(controller, row.entry, row.role), bound ? row.handler : nullptr)
          << "entry " << row.entry << " controller " << controller;
    }
  }
  // Equip and holster have no other roles.
  EXPECT_EQ(BoundHandler(1, 292, Role::kExit), nullptr);
  EXPECT_EQ(BoundHandler(1, 297, Role::kEnter), nullptr);
}

TEST(WeaponActivities, HolsterClearsTheSlotInUseAndTellsTheReplicatedInventory) {
  WeaponRig w;
  // Unreplicated: the slot in use is cleared.
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 0u);
  EXPECT_TRUE(w.net.switches.empty());
  // Replicated and resolving: cleared, and the replicated inventory hears slot 0.
  w.inventory.netHandle = kReplicated;
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 0u);
  // Exactly one key: the holster before it, on the unreplicated inventory, sent none.
  EXPECT_EQ(w.net.switches, std::vector<uint32_t>{0u});
  // A replicated object that does not resolve: nothing changes.
  w.net.lookup = NetObjectLookup::kMissing;
  w.inventory.currentSlotKey = 7;
  Weapon_Holster_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  // Still the one switch from the step above, so a failed lookup stops both the clearing and the
  // message.
  EXPECT_EQ(w.net.switches.size(), 1u);
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, AnOfflineHolsterKillsHerArrowUnlessEntry484KeepsIt) {
  zyn::ConstructRigidbodyComponentArray();
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  struct Case {
    bool replicated, keep, killed;
  };
  // Her arrow dies only when the inventory is not replicated and entry 484 is not set. Each of the
  // other two cases changes one of these conditions.
  for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}}) {
    WeaponRig w;
    Instance& arrow = w.rig.p.rig.world.Add(4870);
    // Lives on this loop's stack while the rigidbody component points at it, so the component is
    // removed before the body goes out of scope.
    zyn::PhysicsBody body;
    body.Reset(nullptr);
    zyn::CreateRigidbodyComponent(arrow, nullptr)->body = &body;
    zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(arrow, nullptr);
    ASSERT_NE(projectile, nullptr);
    projectile->state = zyn::ProjectileState::kAttached;
    w.rig.player->ropeArrow = zyn::HandleOf(&arrow);
    w.rig.SetBool(484, c.keep);
    w.inventory.netHandle = c.replicated ? kReplicated : 0;
    w.inventory.currentSlotKey = 7;
    Weapon_Holster_Exit(w.sc());
    // The slot is cleared in all three cases; entry 484 decides about the arrow alone.
    EXPECT_EQ(w.inventory.currentSlotKey, 0u);
    EXPECT_EQ(projectile->state == zyn::ProjectileState::kDead, c.killed) << c.replicated << c.keep;
    // Death is checked by the projectile's state and by the instance's removal flag together: one
    // without the other would leave a dead arrow in the world or a live one queued to go.
    EXPECT_EQ((arrow.flags & Instance::kQueuedForRemoval) != 0, c.killed) << c.replicated << c.keep;
    w.inventory.netHandle = 0;
    // Both components come off before the body and the rig end, the projectile first.
    zyn::RemoveProjectileComponent(arrow);
    zyn::RemoveRigidbodyComponent(arrow);
  }
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  zyn::ConstructRigidbodyComponentArray();
}

TEST(WeaponActivities, HolsterOnACopyOfTheOwnerChangesNothing) {
  WeaponRig w;
  w.inventory.netHandle = kReplicated;
  w.inventory.currentSlotKey = 7;
  // An owner whose replicated object does not resolve here is not its master copy.
  w.rig.hero->netHandle = 0x00400777;
  Weapon_Holster_Exit(w.sc());
  // The equip goes through the same refusal: the empty list of switches below covers both
  // handlers.
  Weapon_Equip_Enter(w.sc());
  w.rig.hero->netHandle = 0;
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  EXPECT_TRUE(w.net.switches.empty());
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, AJumpTakeOffToALiveMarkupPutsTheItemInHerHandsAway) {
  struct Case {
    const char* what;
    bool liveLink;
    bool armed;
    uint32_t slotAfter;
  };
  const Case cases[] = {
      {"live link, item in hand: put away", true, true, 0u},
      {"no live link: kept", false, true, WeaponRig::kBowSlot},
      {"an empty slot in use: kept", true, false, WeaponRig::kBowSlot},
  };
  for (const Case& c : cases) {
    WeaponRig w;
    Markup markup;
    // The markup is a local made after the rig, so it is destroyed first; the link is cleared
    // again at the end of each round.
    if (c.liveLink) w.rig.player->locomotion.grabLink.markup = &markup;
    if (c.armed) w.Arm(packer::WeaponDataContents{}, 2);
    // Arm sets this key already. It is repeated for the unarmed case, which needs slot 23 in use
    // with no item in it.
    w.inventory.currentSlotKey = WeaponRig::kBowSlot;
    test_conditions::FakeConditionHooks hooks;
    zyn::ScopedService<zyn::PlayerConditionHooks> useHooks(zyn::PlayerConditionHooksSlot(), hooks);
    JumpTakeOff_Enter(w.sc());
    EXPECT_EQ(w.inventory.currentSlotKey, c.slotAfter) << c.what;
    // The stop is expected once where the item was put away and not at all in the two cases that
    // keep it.
    EXPECT_EQ(hooks.combatActionStops, c.slotAfter == 0u ? 1 : 0) << c.what;  // her combat action stops with it
    w.rig.player->locomotion.grabLink.markup = nullptr;
  }
}

TEST(WeaponActivities, TheHolsterTestsOfTheSelectedWeaponAndTheBow) {
  WeaponRig w;
  // The slot in use holds no weapon of the selected slot and no bow: both keep it.
  w.inventory.currentSlotKey = 7;
  // The two keys are equal, but equal keys alone are not enough: with no weapon in the slot the
  // first handler leaves it in use.
  w.inventory.selectedSlotKey = 7;
  Weapon_HolsterSelected_Exit(w.sc());
  Weapon_BowIfEmpty_Exit(w.sc());
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
}

TEST(WeaponActivities, EquipForwardsTheSelectedSlotToTheReplicatedInventory) {
  WeaponRig w;
  w.inventory.netHandle = kReplicated;
  // Nothing is armed here. The equip passes on the selected key without needing an item in that
  // slot.
  w.inventory.selectedSlotKey = 9;
  Weapon_Equip_Enter(w.sc());
  EXPECT_EQ(w.net.switches, std::vector<uint32_t>{9u});
  // With no weapon in hand entry 293 equips too; entry 295 without a slot in use as well.
  Weapon_EquipIfNone_Enter(w.sc());
  Weapon_ActivateSlot_Enter(w.sc());
  // One 9 from each of the three handlers. The slot in use is still 0 in between, as the fake does
  // not carry out the switch.
  EXPECT_EQ(w.net.switches, (std::vector<uint32_t>{9u, 9u, 9u}));
  // With a slot in use, entry 295 stows it instead of equipping.
  w.inventory.currentSlotKey = 4;
  Weapon_ActivateSlot_Enter(w.sc());
  EXPECT_EQ(w.net.switches.size(), 3u);
  w.inventory.netHandle = 0;
}

TEST(WeaponActivities, TheWeaponByteIsSetWhileTheBowIsWanted) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  Weapon_WantBow_Enter(&sc);
  // The byte is the state's own work data and the exit sets it back to 0, so it does not outlast
  // the state.
  EXPECT_EQ(sc.work.weapon.weaponByte, 1);
  Weapon_WantBow_Exit(&sc);
  EXPECT_EQ(sc.work.weapon.weaponByte, 0);
}

TEST(WeaponActivities, TheStoredSlotKeyIsSelectedAgain) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  // Nothing stored: nothing selected.
  w.inventory.selectedSlotKey = 5;
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 5u);
  // The previous selected slot holds nothing: its item type (-1) is stored, and no slot has it.
  Weapon_StoreSlot_Enter(&sc);
  // Even a type of -1 counts as stored: the flag says that the enter ran, not that the key can be
  // found.
  EXPECT_EQ(sc.work.weapon.hasStoredSlotKey, 1);
  EXPECT_EQ(sc.work.weapon.storedSlotKey, -1);
  // The search for key -1 finds no slot, so the selection stays at 5 instead of moving to a key
  // that does not exist.
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 5u);
  // A stored key whose slot exists becomes the selected one, the old one the previous.
  w.inventory.slots.FindOrInsert(3);
  // Only the key is replaced. The handler needs no second store before it selects again.
  sc.work.weapon.storedSlotKey = 3;
  Weapon_RestoreSlot_Exit(&sc);
  EXPECT_EQ(w.inventory.selectedSlotKey, 3u);
  // The selection moves 5 to 3 and 5 becomes the previous one, so the change can be taken back.
  EXPECT_EQ(w.inventory.previousSelectedSlotKey, 5u);
}

TEST(WeaponActivities, TheHeldFireControlRaisesTheCombatStateFlag) {
  WeaponRig w;
  PlayerCombat& combat = *w.rig.player->combat;
  // Another bit is set beforehand to show that the handlers touch bit 0x1 alone: 0x4 becomes 0x5
  // while firing and 0x4 again after the exit.
  combat.stateByte = 0x4;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x4);
  w.rig.controls.records[176].flags = PlayerControlRecord::kDown;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x5);
  // Released, the flag stays until the state ends.
  w.rig.controls.records[176].flags = 0;
  Weapon_FireHeld_Update(w.sc());
  EXPECT_EQ(combat.stateByte, 0x5);
  Weapon_FireHeld_Exit(w.sc());
  EXPECT_EQ(combat.stateByte, 0x4);
}

TEST(WeaponActivities, AnOwnerThatIsNoPlayerIsLeftAlone) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  Instance stranger;
  Instance* hero = sc.owner;
  // A bare instance that is not a player. The rig's real player is still there, so a handler that
  // reached her some other way would show in the checks below.
  sc.owner = &stranger;
  w.inventory.currentSlotKey = 7;
  for (StateHandler handler : {&Weapon_WantBow_Enter, &Weapon_WantBow_Exit, &Weapon_Holster_Exit,
                               &Weapon_StoreSlot_Enter, &Weapon_FireHeld_Exit}) {
    // Put back before each handler, so that a byte raised by one of them cannot be taken for the
    // work of the next.
    sc.work.weapon.weaponByte = 0;
    handler(&sc);
    EXPECT_EQ(sc.work.weapon.weaponByte, 0);
  }
  // The opposite start for the exit: in the loop the byte was 0 already, and an exit that cleared
  // it would have gone unseen.
  sc.work.weapon.weaponByte = 1;
  Weapon_WantBow_Exit(&sc);
  EXPECT_EQ(sc.work.weapon.weaponByte, 1);
  sc.owner = hero;
  // Read only after all handlers have run: the holster would have made this 0, and the store would
  // have set the flag below.
  EXPECT_EQ(w.inventory.currentSlotKey, 7u);
  EXPECT_EQ(sc.work.weapon.hasStoredSlotKey, 0);
}

// --- The camera recoil ------------------------------------------------------------------

constexpr float kRad = 0.017453292f;

// A weapon whose every shot kicks 2 degrees up and, with `yaw`, 2 degrees the positive way.
packer::WeaponDataContents RecoilWeapon(bool yaw) {
  packer::WeaponDataContents gun;
  gun.fields.recoilMode = kRecoilModeReturn;
  // The limit is looked at before a kick, not after: from 4 degrees the third kick still goes to
  // 6, and the fourth finds 6 past 5 and is refused.
  gun.fields.recoilMaxPitch = 5.0f;
  gun.fields.recoilPitch.range = 10.0f;
  // The curve is flat, so a kick is 2 degrees whatever the shot's number in the burst. The tests
  // can count in steps of 2.
  gun.recoilCurves[0] = {{0.0f, 2.0f}, {1.0f, 2.0f}};
  gun.fields.recoilYawEnabled = yaw ? 1 : 0;
  gun.fields.recoilMaxYaw = 5.0f;
  // Both sideways blocks get the same values, so it makes no difference to a test which of them
  // the handler reads.
  for (int block = 0; block < 2; ++block) {
    // With 100 percent positive the random draw has one outcome, which keeps the expected angles
    // fixed.
    gun.fields.recoilYaw[block] = {10.0f, {}, 0, 100.0f};
    gun.recoilCurves[1 + block] = {{0.0f, 2.0f}, {1.0f, 2.0f}};
  }
  return gun;
}

// Sets up what a kick needs besides a weapon: entry 435, the combat flag in bit 23 and a blend
// time of 3 in entry 437. Each test arms its own weapon, and the tests of the guards take one of
// these away at a time.
class RecoilTest : public ::testing::Test {
 protected:
  RecoilTest() {
    w.rig.SetBool(435, true);
    w.rig.SetFloat(437, 3.0f);
    combat().flags |= 1u << 23;
  }
  PlayerCombat& combat() { return *w.rig.player->combat; }
  RecoilRecord& recoil() { return combat().recoil; }
  WeaponRig w;
};

TEST(CameraRecoil, TheEntriesAreBoundOnTheCameraAndWeaponControllers) {
  struct Row {
    uint32_t controller;
    int32_t entry;
    Role role;
    StateHandler handler;
  };
  // The first kick and its repeats share a handler, so entering the state again kicks again
  // instead of starting the record over; only the exit resets it.
  const Row rows[] = {
      {2, 177, Role::kEnter, &CameraRecoil_Kick},   {2, 177, Role::kContinue, &CameraRecoil_Kick},
      {2, 177, Role::kUpdate, &CameraRecoil_Update}, {2, 177, Role::kExit, &CameraRecoil_Reset},
      {2, 178, Role::kUpdate, &CameraRecoil_Recover},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BoundHandler(row.controller, row.entry, row.role), row.handler) << "entry " << row.entry;
  }
}

TEST_F(RecoilTest, EachKickRaisesThePitchUntilTheLimitWhileTheSidewaysKickGoesOn) {
  w.Arm(RecoilWeapon(true));
  w.camera.pitch = 0.3f;
  // From 0.3 the kicks go 2, 4 and 6 degrees down in value. The fourth reaches the limit for the
  // pitch but still counts and still goes sideways.
  for (int i = 0; i < 4; ++i) CameraRecoil_Kick(w.sc());
  // An upright aim bone turns the kicks the negative way; the burst began at 0.3.
  EXPECT_FLOAT_EQ(recoil().startPitch, 0.3f);
  ASSERT_EQ(w.camera.pitches.size(), 3u) << "the fourth kick finds the pitch 6 degrees off, past 5";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(w.camera.pitches[i].value, 0.3f - 2.0f * kRad * static_cast<float>(i + 1), 1e-6f);
    // The entry counts in thirtieths of a second: 3 x 0.0333 gives a blend of 0.1 seconds.
    EXPECT_FLOAT_EQ(w.camera.pitches[i].time, 3.0f * 0.033333335f);
    EXPECT_EQ(w.camera.pitches[i].curve, 2);
  }
  EXPECT_EQ(w.camera.yaws.size(), 4u) << "the sideways kick goes on at the pitch limit";
  EXPECT_EQ(recoil().shotCounter, 4);
  // The amount to take back is the sum of the kicks that were carried out, 3 x 2 degrees, with the
  // sign the bone gave them.
  EXPECT_NEAR(recoil().recoveryAmount, -6.0f * kRad, 1e-6f) << "the blocked kick adds nothing";
  // A bone turned over kicks the other way.
  recoil().Reset();
  // Only the list of blends is emptied. The camera stays where the first burst left it, and after
  // the reset the next kick takes that angle as its start.
  w.camera.pitches.clear();
  w.camera.axisZ = -0.5f;
  CameraRecoil_Kick(w.sc());
  ASSERT_EQ(w.camera.pitches.size(), 1u);
  EXPECT_NEAR(w.camera.pitches[0].value, w.camera.pitch, 1e-6f);
  EXPECT_GT(w.camera.pitches[0].value, recoil().startPitch);
  // A blend time that is not a number blends in no time.
  w.rig.SetBool(437, true);
  CameraRecoil_Kick(w.sc());
  ASSERT_EQ(w.camera.pitches.size(), 2u);
  EXPECT_EQ(w.camera.pitches[1].time, 0.0f);
}

TEST_F(RecoilTest, TheSidewaysKickBouncesBackOrStopsOnTheLargestAngle) {
  struct Case {
    bool reverse;
    float offsets[4];  // degrees after each kick
  };
  // Degrees after each kick. Without reversing: -2, -4, then -6 is cut to -5 and stays there. With
  // reversing the third kick, which would reach -6, goes back to -2, and the fourth goes out again
  // to -4.
  for (const Case& c : {Case{false, {-2.0f, -4.0f, -5.0f, -5.0f}}, Case{true, {-2.0f, -4.0f, -2.0f, -4.0f}}}) {
    packer::WeaponDataContents gun = RecoilWeapon(true);
    gun.fields.recoilReverseAtLimit = c.reverse ? 1 : 0;
    // Takes the pitch limit out of the way, so that four kicks stay within it and only the
    // sideways limit acts.
    gun.fields.recoilMaxPitch = 90.0f;
    w.Arm(gun);
    // The rig is shared by both rounds; without this the second would begin with the first one's
    // offset of -5 degrees.
    recoil().Reset();
    w.camera.yaw = 1.0f;
    for (float offset : c.offsets) {
      CameraRecoil_Kick(w.sc());
      EXPECT_NEAR(recoil().horizontalOffset, offset * kRad, 1e-5f) << "reverse " << c.reverse;
      // The camera's yaw is its start of 1.0 plus the offset in the record, so the two must move
      // together.
      EXPECT_NEAR(w.camera.yaw, 1.0f + offset * kRad, 1e-5f) << "reverse " << c.reverse;
    }
    // The sign byte tells the side that was drawn. Neither the bone's turn, which makes the
    // offsets negative, nor the bounce changes it.
    EXPECT_EQ(recoil().signByte, 1) << "every draw went the positive way";
  }
}

TEST_F(RecoilTest, ASidewaysKickThatChangesSideStartsItsShotCountAgain) {
  packer::WeaponDataContents gun = RecoilWeapon(true);
  gun.fields.recoilMaxYaw = 90.0f;
  gun.fields.recoilMaxPitch = 90.0f;
  // At 0 percent each draw is negative. The record starts on the positive side, so the very first
  // kick is already a change of side.
  for (int block = 0; block < 2; ++block) gun.fields.recoilYaw[block].positivePercentage = 0.0f;
  WeaponComponent& weapon = *w.Arm(gun);
  CameraRecoil_Kick(w.sc());
  CameraRecoil_Kick(w.sc());
  EXPECT_EQ(recoil().signByte, 0);
  EXPECT_EQ(recoil().horizontalShots, 2) << "the first negative kick started the count again";
  EXPECT_NEAR(recoil().horizontalOffset, 4.0f * kRad, 1e-6f) << "an upright bone turns them the other way";
  // The weapon is already armed, so its data is changed in place; arming a new one would replace
  // the item in the middle of the burst. Both blocks are changed because either may be the one
  // read.
  for (int block = 0; block < 2; ++block) const_cast<WeaponData*>(weapon.data)->recoilYaw[block].positivePercentage = 100.0f;
  CameraRecoil_Kick(w.sc());
  EXPECT_EQ(recoil().signByte, 1);
  // The change of side starts the sideways count at 1 for the kick just made, not at 0.
  EXPECT_EQ(recoil().horizontalShots, 1);
  EXPECT_EQ(recoil().shotCounter, 3) << "the vertical count goes on";
}

TEST_F(RecoilTest, NothingKicksWithoutTheWeaponsModeTheEntryOrTheCombatFlag) {
  // No weapon: no mode.
  CameraRecoil_Kick(w.sc());
  w.Arm(RecoilWeapon(false));
  // Camera recoil not allowed.
  combat().flags &= ~(1u << 23);
  CameraRecoil_Kick(w.sc());
  combat().flags |= 1u << 23;
  // No value in entry 435.
  w.rig.ClearValue(435);
  // Runs with the weapon and the flag in place again, so the missing entry is the only reason left
  // for nothing to happen.
  CameraRecoil_Kick(w.sc());
  EXPECT_TRUE(w.camera.pitches.empty());
  // A refused kick does not count as a shot either; otherwise the next real one would start
  // further along its curve.
  EXPECT_EQ(recoil().shotCounter, 0);
  // A weapon without a recoil mode.
  w.rig.SetBool(435, true);
  packer::WeaponDataContents still = RecoilWeapon(false);
  still.fields.recoilMode = 0;
  // Takes the place of the first weapon in slot 23; entry 435 and the flag are set, so only the
  // mode can stop this kick.
  w.Arm(still);
  CameraRecoil_Kick(w.sc());
  EXPECT_TRUE(w.camera.pitches.empty());
  EXPECT_EQ(recoil().shotCounter, 0);
}

TEST_F(RecoilTest, TheUpdateKicksOncePerNewShotEvenForSeveralInOneFrame) {
  w.Arm(RecoilWeapon(false));
  CameraRecoil_Update(w.sc());
  EXPECT_EQ(recoil().shotCounter, 0) << "no shot yet";
  // NoteShot counts the shots fired, and the update catches up with that number: three noted
  // between two updates give three kicks, and an update with nothing new gives none.
  for (int i = 0; i < 3; ++i) recoil().NoteShot();
  CameraRecoil_Update(w.sc());
  EXPECT_EQ(recoil().shotCounter, 3);
  EXPECT_EQ(w.camera.pitches.size(), 3u);
  CameraRecoil_Update(w.sc());
  EXPECT_EQ(recoil().shotCounter, 3) << "no new shot";
  recoil().NoteShot();
  CameraRecoil_Update(w.sc());
  // By now the pitch is 6 degrees off and past the limit of 5, so this shot is counted though the
  // pitch does not rise further. The number of pitches is left unchecked for that reason.
  EXPECT_EQ(recoil().shotCounter, 4);
  // Another owner is no player: nothing.
  Instance stranger;
  StateControl& sc = *w.sc();
  Instance* hero = sc.owner;
  sc.owner = &stranger;
  // Leaves a shot waiting, so that the update has something to do if it does not stop at the
  // owner.
  recoil().NoteShot();
  CameraRecoil_Update(&sc);
  sc.owner = hero;
  EXPECT_EQ(recoil().shotCounter, 4);
}

TEST_F(RecoilTest, TheBurstsRiseIsTakenBackOnlyForAShortReturningBurst) {
  struct Case {
    uint8_t mode;
    int32_t shotLimit;
    float factor;
    bool returns;
  };
  // Each burst has three shots. A limit of 0 means none, while a limit of 2 is exceeded and keeps
  // the rise. A factor or time of 0 stands for 1, so the first case goes all the way back.
  for (const Case& c : {Case{kRecoilModeReturn, 0, 0.0f, true}, Case{kRecoilModeReturn, 0, 0.5f, true},
                        Case{kRecoilModeReturn, 2, 0.0f, false}, Case{1, 0, 0.0f, false}}) {
    packer::WeaponDataContents gun = RecoilWeapon(false);
    gun.fields.recoilMode = c.mode;
    gun.fields.recoveryShotLimit = c.shotLimit;
    gun.fields.recoveryFactor = c.factor;
    gun.fields.recoveryTime = c.factor != 0.0f ? 0.25f : 0.0f;
    w.Arm(gun);
    // The rounds share one record and one camera. Both begin at zero, so the expected angles below
    // are those of a single burst.
    recoil().Reset();
    w.camera.pitch = 0.0f;
    w.camera.pitches.clear();
    w.rig.SetBool(435, true);
    for (int i = 0; i < 3; ++i) CameraRecoil_Kick(w.sc());
    // With entry 435 set but false, the same handler ends the burst and takes the rise back. The
    // missing entry of the test above is another case, which does nothing.
    w.rig.SetBool(435, false);
    CameraRecoil_Kick(w.sc());
    if (c.returns) {
      ASSERT_EQ(w.camera.pitches.size(), 4u) << int(c.mode) << " " << c.shotLimit;
      const float factor = c.factor != 0.0f ? c.factor : 1.0f;
      // The rise is -6 degrees. Factor 0.5 leaves -6 x (1 - 0.5) = -3, and factor 1 leaves 0, the
      // pitch the burst began at.
      EXPECT_NEAR(w.camera.pitches[3].value, -6.0f * kRad * (1.0f - factor), 1e-6f);
      EXPECT_FLOAT_EQ(w.camera.pitches[3].time, c.factor != 0.0f ? 0.25f : 1.0f);
      EXPECT_EQ(w.camera.pitches[3].curve, 3);
    } else {
      EXPECT_EQ(w.camera.pitches.size(), 3u) << int(c.mode) << " " << c.shotLimit;
    }
    // Cleared even where the rise is kept, so the next burst starts its curve and its start pitch
    // afresh.
    EXPECT_EQ(recoil().shotCounter, 0) << "the burst is over either way";
    // Nothing to take back a second time.
    CameraRecoil_Kick(w.sc());
    // The record holds no rise any more, so another call with the entry still false adds no blend.
    EXPECT_EQ(w.camera.pitches.size(), c.returns ? 4u : 3u);
  }
}

TEST_F(RecoilTest, TheStateEndingStartsTheRecordAgain) {
  w.Arm(RecoilWeapon(true));
  for (int i = 0; i < 2; ++i) {
    recoil().NoteShot();
    CameraRecoil_Kick(w.sc());
  }
  // Both draws were positive and left the byte at 1, the value the reset gives. Setting 0 first
  // lets the check tell a reset from an untouched byte.
  recoil().signByte = 0;
  CameraRecoil_Reset(w.sc());
  const RecoilRecord& r = recoil();
  EXPECT_EQ(r.shotCounter, 0);
  EXPECT_EQ(r.shotsFired, 0u);
  EXPECT_EQ(r.horizontalShots, 0);
  EXPECT_EQ(r.signByte, 1);
  EXPECT_EQ(r.startPitch, 0.0f);
  EXPECT_EQ(r.recoveryAmount, 0.0f);
  EXPECT_EQ(r.horizontalOffset, 0.0f);
  EXPECT_EQ(r.settled, 0.0f);
}

TEST_F(RecoilTest, WhileRecoveringTheRiseLeftFollowsHerAim) {
  // The burst began at 0.5 and 0.2 of rise is left to take back, which stands as -0.2.
  recoil().startPitch = 0.5f;
  recoil().recoveryAmount = -0.2f;
  // Recovery not active: nothing.
  w.camera.aimPitch = 0.4f;
  CameraRecoil_Recover(w.sc());
  EXPECT_FLOAT_EQ(recoil().recoveryAmount, -0.2f);
  // Bit 11 of the combat flags turns the recovery on; the call above ran with the same aim and
  // left the record alone.
  combat().flags |= 1u << 11;
  struct Case {
    float aim;
    float left;
  };
  // Aimed back halfway, not at all, and past the start.
  for (const Case& c : {Case{0.4f, -0.1f}, Case{0.1f, -0.1f}, Case{0.6f, 0.0f}}) {
    w.camera.aimPitch = c.aim;
    CameraRecoil_Recover(w.sc());
    EXPECT_NEAR(recoil().recoveryAmount, c.left, 1e-6f) << c.aim;
    EXPECT_FLOAT_EQ(recoil().settled, recoil().recoveryAmount);
  }
  EXPECT_EQ(w.camera.sampleIndex, 0);
  // No aim sample: the record stays.
  recoil().recoveryAmount = -0.2f;
  // The fake still writes the last aim, 0.6, which would have brought the amount to 0. That it
  // stays at -0.2 shows the return value is obeyed.
  w.camera.aim = false;
  CameraRecoil_Recover(w.sc());
  EXPECT_FLOAT_EQ(recoil().recoveryAmount, -0.2f);
}

// --- The weapon in hand -------------------------------------------------------------------

TEST(WeaponInHand, TheStateFlagAndThePressCounter) {
  WeaponRig w;
  // Nothing in hand: nothing to mark.
  Weapon_StateFlag_Enter(w.sc());
  WeaponComponent& gun = *w.Arm({});
  Weapon_StateFlag_Enter(w.sc());
  EXPECT_EQ(gun.carryFlags & 0x40, 0x40);
  Weapon_StateFlag_Exit(w.sc());
  EXPECT_EQ(gun.carryFlags & 0x40, 0);
  // The press counter starts at 1 and counts repeats only while entry 549 holds.
  gun.pressCounter = 9;
  Weapon_FirstPress_Enter(w.sc());
  Weapon_CountPress_Continue(w.sc());
  // The repeat ran without entry 549 and added nothing; with the entry set, the two below go from
  // 1 to 3.
  EXPECT_EQ(gun.pressCounter, 1u);
  w.rig.SetBool(549, true);
  Weapon_CountPress_Continue(w.sc());
  Weapon_CountPress_Continue(w.sc());
  EXPECT_EQ(gun.pressCounter, 3u);
}

TEST(WeaponInHand, TheLoadedAmmunitionIsShownHiddenAndReArmedOnTheHost) {
  WeaponRig w;
  WeaponComponent& gun = *w.Arm({});
  Weapon_ShowLoadedAmmo_Enter(w.sc());
  EXPECT_NE(gun.carryFlags & kCarryShowLoadedAmmo, 0);
  EXPECT_NE(gun.shownFlags & kShownAmmoRefresh, 0);
  Weapon_HideLoadedAmmo_Enter(w.sc());
  EXPECT_EQ(gun.carryFlags & kCarryShowLoadedAmmo, 0);
  // The alternate weapon without a linked one: the state's weapon is none, the item's shows.
  w.rig.SetBool(614, true);
  Weapon_ShowLoadedAmmo_Enter(w.sc());
  EXPECT_NE(gun.carryFlags & kCarryShowLoadedAmmo, 0);
  // Taken away before the re-arm checks, which are about the weapon in hand and not the alternate.
  w.rig.ClearValue(614);
  // Re-arm: nothing without a loaded shot; with one, the next projectile is asked for (a
  // weapon without loadouts uses no inventory ammunition).
  gun.loadedShots = 0;
  Weapon_Rearm_Enter(w.sc());
  EXPECT_EQ(gun.carryFlags & kCarryLoadNextProjectile, 0);
  gun.loadedShots = 1;
  Weapon_Rearm_Enter(w.sc());
  EXPECT_NE(gun.carryFlags & kCarryLoadNextProjectile, 0);
}

// Her aiming state draws her bow (entry 307) before it re-arms it (entry 316): the draw tops the
// one-shot clip up again after each arrow loosed, so the re-arm has an arrow to load each
// time she aims again; without the draw the re-arm after the first shot loads nothing.
TEST(WeaponInHand, DrawingTheBowBeforeTheRearmLoadsAnArrowAfterEachShot) {
  WeaponRig w;
  packer::WeaponDataContents contents;
  // A clip of one shot: after each shot it is empty, so each new aim depends on the refill.
  contents.fields.magazineCapacity = 1;
  WeaponComponent& bow = *w.Arm(contents);
  bow.carryState = kWeaponStateCarried;
  auto aim = [&](bool draw) {
    // Dropped first, so that the answer tells what this aim did and not what an earlier one left.
    // The cast is needed because the complement of a small integer type is computed as an int.
    bow.carryFlags &= static_cast<uint16_t>(~kCarryLoadNextProjectile);
    // The order is the point of the test: the draw fills the clip, and the re-arm then finds the
    // shot it needs. The other way round the re-arm would see an empty clip.
    if (draw) Weapon_RefreshSlot_Enter(w.sc());
    Weapon_Rearm_Enter(w.sc());
    return (bow.carryFlags & kCarryLoadNextProjectile) != 0;
  };
  for (int shot = 0; shot < 2; ++shot) {
    bow.loadedShots = 0;  // the arrow before was loosed
    EXPECT_TRUE(aim(true)) << "shot " << shot;
    EXPECT_EQ(bow.loadedShots, 1);
  }
  bow.loadedShots = 0;
  // The clip went from 1 to 0 and no draw follows, so the re-arm finds no loaded shot and sets no
  // flag.
  EXPECT_FALSE(aim(false)) << "the re-arm alone leaves the emptied clip empty";
}

TEST(WeaponInHand, TheSpreadStartsAgainOnlyAfterTheFireIntervalAndWhileNeitherControlHolds) {
  WeaponRig w;
  packer::WeaponDataContents contents;
  contents.fields.recentShotSeconds = 0.5f;
  WeaponComponent& gun = *w.Arm(contents);
  // Gives the weapon a burst and a spread to lose. It runs before each case, because a case that
  // resets would otherwise leave nothing for the next to show.
  auto drifting = [&gun] {
    gun.burstStart = 7;
    gun.spreadOffsets[0] = gun.spreadOffsets[1] = 0.1f;
  };
  w.rig.clock.playMs = 10000;
  struct Case {
    uint32_t lastShot;
    int32_t heldControl;
    bool reset;
  };
  // The clock stands at 10000 ms and the interval is 500. A shot at 9600 is 400 ms old and too
  // recent; one at 9400 is 600 ms old and lets the spread reset, unless control 175 or 188 is
  // held.
  for (const Case& c : {Case{9600, 0, false}, Case{9400, 0, true}, Case{9400, 175, false}, Case{9400, 188, false}}) {
    drifting();
    gun.lastFireTime = c.lastShot;
    // Drops the control held in the case before, which would otherwise go on blocking the reset.
    w.rig.controls.records.clear();
    if (c.heldControl != 0) w.rig.controls.records[c.heldControl].flags = PlayerControlRecord::kDown;
    Weapon_ResetSpread_Update(w.sc());
    EXPECT_EQ(gun.burstStart == 0, c.reset) << c.lastShot << " " << c.heldControl;
    EXPECT_EQ(gun.spreadOffsets[0] == 0.0f, c.reset);
  }
}

TEST(WeaponInHand, ATwoHandedWeaponTakesTheLoadoutOfTheHandWhoseControlIsDown) {
  WeaponRig w;
  packer::WeaponDataContents contents;
  for (int32_t hand : {0, 1}) {
    packer::WeaponLoadoutContents loadout;
    loadout.fields.usable = 1;
    loadout.fields.hand = hand;
    contents.loadouts.push_back(loadout);
  }
  struct Case {
    int32_t itemType;
    int32_t control;
    int16_t selected;
  };
  // Control 190 takes the loadout of hand 1 and 171 that of hand 0. With neither down the choice
  // stays, and an item of type 3 ignores the control.
  for (const Case& c : {Case{2, 190, 1}, Case{2, 171, 0}, Case{2, 0, -5}, Case{3, 190, -5}}) {
    WeaponComponent& gun = *w.Arm(contents, c.itemType);
    // Maps each hand to its loadout; the handler gives back the number found here.
    gun.handLoadouts[0] = 0;
    gun.handLoadouts[1] = 1;
    // A value that neither hand has, so that an untouched choice cannot be taken for loadout 0 or
    // 1.
    gun.selectedLoadout = -5;
    w.rig.controls.records.clear();
    if (c.control != 0) w.rig.controls.records[c.control].flags = PlayerControlRecord::kDown;
    Weapon_HandLoadout_Update(w.sc());
    EXPECT_EQ(gun.selectedLoadout, c.selected) << c.itemType << " " << c.control;
  }
}

TEST(WeaponInHand, TheBowsDrawAndSteadyTimeAreReadFromItsVariablesAndCountDown) {
  WeaponRig w;
  std::deque<Symbol> kept;
  packer::WeaponDataContents contents;
  contents.fields.drawTimeVariable = SymbolOf(kept, "weapon_test_draw_frames");
  contents.fields.destabiliseVariable = SymbolOf(kept, "weapon_test_steady");
  WeaponComponent& bow = *w.Arm(contents);
  Instance& hero = *w.rig.hero;
  // The draw variable counts in thirtieths of a second: 45 of them become 1.5 seconds. The steady
  // variable is taken over in seconds as it is.
  VariableRef(hero, kept[0]).SetFloat(45.0f);
  VariableRef(hero, kept[1]).SetFloat(3.0f);
  Player& player = *w.rig.player;
  // Left over from an earlier draw; the enter has to start it from 0.
  player.bowCounter = 4;
  Weapon_BowDraw_Enter(w.sc());
  EXPECT_FLOAT_EQ(player.bowDrawTime, 1.5f);
  EXPECT_FLOAT_EQ(player.bowDestabiliseTime, 3.0f);
  EXPECT_EQ(player.bowCounter, 0u);
  const char* published = "player_combat_status_bow_destabilize_time_remaining";
  // The steady time is also written to this variable on her, so it has to change in each place
  // where the field does: on the draw, while it runs down and on the release.
  EXPECT_FLOAT_EQ(VariableRef::MakeInstanceVariable(hero, published).GetFloat(), 3.0f);
  // Drawn: the steady time counts down by the frame step and stops at 0.
  Weapon_BowSteady_Enter(w.sc());
  EXPECT_NE(bow.carryFlags & 0x1, 0);
  // A step of 2 seconds takes 3 to 1. The second step would give -1 and is held at 0, so the time
  // does not become negative.
  w.rig.clock.step = 2.0f;
  Weapon_BowSteady_Update(w.sc());
  EXPECT_FLOAT_EQ(player.bowDestabiliseTime, 1.0f);
  Weapon_BowSteady_Update(w.sc());
  EXPECT_FLOAT_EQ(player.bowDestabiliseTime, 0.0f);
  EXPECT_FLOAT_EQ(VariableRef::MakeInstanceVariable(hero, published).GetFloat(), 0.0f);
  // Set by hand so that the exit has a count to clear along with its flag.
  bow.drawCounter = 6;
  Weapon_BowSteady_Exit(w.sc());
  EXPECT_EQ(bow.carryFlags & 0x1, 0);
  EXPECT_EQ(bow.drawCounter, 0u);
  // Released: the steady time the variable holds, and a thirtieth of it left after.
  VariableRef(hero, kept[1]).SetFloat(6.0f);
  Weapon_BowDraw_Exit(w.sc());
  EXPECT_FLOAT_EQ(player.bowDrawTime, 0.0f);
  EXPECT_FLOAT_EQ(player.bowDestabiliseTime, 6.0f);
  // 6 seconds over 30 gives 0.2.
  EXPECT_FLOAT_EQ(player.bowReleaseTime, 0.2f);
  EXPECT_FLOAT_EQ(VariableRef::MakeInstanceVariable(hero, published).GetFloat(), 6.0f);
}

TEST(WeaponInHand, TheInventoryStateTimerTakesTheVariableOfEntry598) {
  WeaponRig w;
  std::deque<Symbol> kept;
  const uint16_t source = SymbolOf(kept, "weapon_test_inventory_time");
  Instance& hero = *w.rig.hero;
  Player& player = *w.rig.player;
  VariableRef(hero, kept[0]).SetFloat(40.0f);
  // Not a variable: the timer stops.
  player.inventoryStateTimer = 5.0f;
  // A plain number in the entry is not taken as the time. The timer goes to 0, not 12, and the 5
  // it had is dropped.
  w.rig.SetFloat(598, 12.0f);
  Weapon_InventoryTimer_Enter(w.sc());
  EXPECT_EQ(player.inventoryStateTimer, 0.0f);
  w.rig.SetValue(598, StateControlValue::kVariable, source);
  Weapon_InventoryTimerKeep_Enter(w.sc());
  EXPECT_FLOAT_EQ(player.inventoryStateTimer, 40.0f);
  // The source is remembered with the time. Entry 312 compares it with its own variable to tell
  // its running timer from another's.
  EXPECT_EQ(player.inventoryStateSource.Id(), source);
  EXPECT_FLOAT_EQ(VariableRef::MakeInstanceVariable(hero, "inventorystatetimer").GetFloat(), 40.0f);
  // A running timer of the same variable is kept by entry 312, restarted by entry 311.
  player.inventoryStateTimer = 10.0f;
  Weapon_InventoryTimerKeep_Enter(w.sc());
  EXPECT_FLOAT_EQ(player.inventoryStateTimer, 10.0f);
  Weapon_InventoryTimer_Enter(w.sc());
  EXPECT_FLOAT_EQ(player.inventoryStateTimer, 40.0f);
}

TEST(WeaponInHand, TheHudHearsALocalPlayersWeaponAndIsClearedWhenTheStateEnds) {
  WeaponRig w;
  std::deque<Symbol> kept;
  packer::WeaponDataContents contents;
  contents.fields.hudValueVariable = SymbolOf(kept, "weapon_test_hud_value");
  // No item in hand: nothing.
  Weapon_NotifyFirstHand_Enter(w.sc());
  // The exit also checks for an item and sends no zeros when her hands are empty.
  Weapon_ClearHud_Exit(w.sc());
  EXPECT_TRUE(w.hud.values.empty());
  WeaponComponent& gun = *w.Arm(contents, 3);
  VariableRef(*w.rig.hero, kept[0]).SetFloat(12.0f);
  Weapon_NotifyFirstHand_Enter(w.sc());
  gun.carryFlags |= kCarryLoadNextProjectile;
  Weapon_NotifySecondHand_Enter(w.sc());
  Weapon_ClearHud_Exit(w.sc());
  // Both enters send the variable's 12 first. The second number is 1 for the first call and 0 for
  // the second, made with the load flag set. The exit sends three zeros.
  EXPECT_EQ(w.hud.values, (std::vector<std::vector<int32_t>>{{12, 1, 0}, {12, 0, 0}, {0, 0, 0}}));
  // A remote copy tells the HUD nothing.
  w.rig.player->controlKind = Player::kControlRemote;
  Weapon_NotifyFirstHand_Enter(w.sc());
  Weapon_ClearHud_Exit(w.sc());
  // Put back before the check, so the rig ends with the local player it began with.
  w.rig.player->controlKind = Player::kControlLocal;
  EXPECT_EQ(w.hud.values.size(), 3u);
}

TEST(WeaponInHand, TheWeaponHangsAtItsAnimationSetSegment) {
  WeaponRig w;
  WeaponComponent& gun = *w.Arm({});
  Weapon_AttachToAnimSet_Enter(w.sc());  // no hierarchy component: nothing
  // Both ends need a hierarchy component, her weapon as the child and she as the parent. The call
  // above had neither and did nothing.
  HierarchyComponent* links = HierarchyComponent::Create(*gun.instance);
  HierarchyComponent* heroLinks = HierarchyComponent::Create(*w.rig.hero);
  ASSERT_NE(links, nullptr);
  ASSERT_NE(heroLinks, nullptr);
  Weapon_AttachToAnimSet_Enter(w.sc());
  EXPECT_EQ(links->parent, w.rig.hero);
  // The link between the two is undone before either component is removed, so neither removal
  // meets an entry that points at the other.
  links->Detach();
  // The table is keyed by slot: the next rig's instances take these slots again.
  HierarchyComponentTable().Remove(links);
  HierarchyComponentTable().Remove(heroLinks);
}

TEST(WeaponInHand, TheStateAnimationRunsOnLayerOneWhileEntry592Holds) {
  WeaponRig w;
  StateControl& sc = *w.sc();
  // A state of the test's own on the stack, used by the state control through a pointer. That
  // pointer is put back at the end, before the local goes.
  StateControlState state = {};
  state.animKind = 1;
  state.animArgument = 14;
  StateControlState* previous = sc.currentState;
  sc.currentState = &state;
  test::RecordingLayer& layer = w.rig.p.rig.ownerSide.layers[1];
  // Commands are counted from here, since the layer may hold some from before.
  const size_t before = layer.commands.size();
  Weapon_StateAnimation_Enter(&sc);
  EXPECT_EQ(layer.commands.size(), before);
  w.rig.SetBool(592, true);
  Weapon_StateAnimation_Enter(&sc);
  ASSERT_EQ(layer.commands.size(), before + 1);
  // The layer records the state's animation kind and argument, 1 and 14, as one text.
  EXPECT_EQ(layer.commands.back(), "1:14");
  // A state without animation runs nothing.
  state.animArgument = -1;
  Weapon_StateAnimation_Enter(&sc);
  EXPECT_EQ(layer.commands.size(), before + 1);
  sc.currentState = previous;
}

// Records "uiplus_no_ammo" with its text.
class NoAmmoJournal final : public EventListener {
 public:
  NoAmmoJournal() {
    global = 1;
    // Registers an id of its own, not the one it records; HandleEvent then lets through nothing
    // but "uiplus_no_ammo".
    Register(MakeEventId("weapon_activities_test"), 0, nullptr, 0, 0, kRegistered | kImmediate);
  }
  void HandleEvent(EventId id, Msg* msg) override {
    if (id != MakeEventId("uiplus_no_ammo")) return;
    // Stays empty when there is no payload or it is not a string, and is still added below. The
    // size of the list is therefore the number of notices, with or without a text.
    std::string text;
    if (const auto* value = static_cast<const AGValue*>(msg->GetPayload())) {
      if (value->kind == AGValue::kString && value->string != nullptr) text = value->string->Text();
    }
    texts.push_back(text);
  }
  std::vector<std::string> texts;
};

TEST(WeaponInHand, MissingAmmunitionIsNoticedOnlyWhenTheInventoryHoldsNone) {
  WeaponRig w;
  NoAmmoJournal journal;
  NoAmmo_Enter(w.sc());
  EXPECT_TRUE(journal.texts.empty()) << "nothing in hand";
  WeaponComponent& gun = *w.Arm({});
  // A key that nothing in this inventory has, since the rig adds no ammunition. The notice is sent
  // because the search finds none.
  gun.ammoKey = 77;
  NoAmmo_Enter(w.sc());
  ASSERT_EQ(journal.texts.size(), 1u);
  EXPECT_EQ(journal.texts[0], "") << "a weapon without a loadout has no icon name";
}

TEST(WeaponInHand, AimingHoldsACarriedPortableElseTheCarryFactorComesFromTheItem) {
  WeaponRig w;
  Player& player = *w.rig.player;
  struct Case {
    int32_t itemType;
    float factor;
    float expected;
  };
  // Her bow in hand gives its factor (none given: 1.0); another item gives 1.0.
  for (const Case& c : {Case{3, 0.5f, 0.5f}, Case{3, 0.0f, 1.0f}, Case{1, 0.5f, 1.0f}}) {
    // A value that no case expects, so that a handler which wrote nothing would fail the check.
    player.carryFactor = 7.0f;
    w.Arm({}, c.itemType, c.factor);
    Weapon_AimCarried_Enter(w.sc());
    EXPECT_FLOAT_EQ(player.carryFactor, c.expected) << c.itemType << " " << c.factor;
  }
  // A carried object without a portable component: its own definition's factor.
  WeaponComponent& carriedWeapon = *w.Arm({}, 1, 0.25f);
  Instance& carried = *carriedWeapon.instance;
  w.inventory.slotReferences[0] = carried.handle;
  Weapon_AimCarried_Enter(w.sc());
  EXPECT_FLOAT_EQ(player.carryFactor, 0.25f);
  // A carried portable is held aimed instead, and let go when the state ends.
  PortableComponentArray().Construct("PortableComponentArray");
  // Added to the very object just tested. The portable component alone changes the path from
  // setting a factor to holding the object aimed.
  PortableComponent* portable = CreatePortableComponent(carried, nullptr);
  ASSERT_NE(portable, nullptr);
  portable->holdTimer = 3.0f;
  player.carryFactor = 7.0f;
  Weapon_AimCarried_Enter(w.sc());
  EXPECT_NE(portable->stateFlags & PortableComponent::kHoldAim, 0u);
  // The 3 seconds set above are dropped when the aimed hold begins, so no old time runs on into
  // it.
  EXPECT_EQ(portable->holdTimer, 0.0f);
  // Still the marker: with a portable the handler leaves the factor alone, so the two outcomes
  // exclude each other.
  EXPECT_FLOAT_EQ(player.carryFactor, 7.0f);
  Weapon_AimCarried_Exit(w.sc());
  EXPECT_EQ(portable->stateFlags & PortableComponent::kHoldAim, 0u);
  PortableComponentArray().Construct("PortableComponentArray");
  // The reference names an instance of this rig's world and is cleared before the rig is taken
  // down.
  w.inventory.slotReferences[0] = {0, 0};
}

}  // namespace weapon_activities_test
