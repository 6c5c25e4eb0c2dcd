// The weapon instance's own messages and its queries, and whether a reload can take more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponMessages.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/PhysicsPushMessage.h"
#include "tests/game/components/weapons/FireFixtures.h"
#include "tests/support/IndexedUnit.h"

namespace weapon_test {
namespace messages_test {

// Sends messages and queries to an armed weapon and checks what changes on the weapon, its
// holder's arrows and its optional components. Armed() supplies a bow held by the hero with the
// given arrow count; messages go straight to the weapon's handler, while tests of forwarding or of
// instance queries first install handlers on the instances. Components such as collision and the
// rigid body live in arrays shared by the whole program, so the tests that use them set the arrays
// up first and reset them before their local data goes away. The later fixtures add a log of use
// messages taken and an inventory array for the reload check.
class WeaponMessages : public FireWorld {};

// The message data points to a bit number, not a mask: 3 sets 0x8. Numbers outside the range must
// be dropped before shifting, since 1000 or -1 is no valid shift count for a 32-bit word.
TEST_F(WeaponMessages, GameFlagBitsOutside0To6ChangeNothing) {
  WeaponComponent& bow = Armed(Bow(), 5);
  Instance& instance = *bow.instance;
  // The flags live in a component of their own, created here and destroyed at the end of the test.
  zyn::CreateGameFlagComponent(instance);
  const uint32_t before = instance.gameFlags->gameFlags;
  for (const int32_t bit : {7, -1, 31, 1000}) {
    zyn::HandleWeaponMessage(instance, zyn::kMsgSetGameFlagBit, &bit);
    EXPECT_EQ(instance.gameFlags->gameFlags, before) << bit;
  }
  const int32_t three = 3;
  zyn::HandleWeaponMessage(instance, zyn::kMsgSetGameFlagBit, &three);
  EXPECT_EQ(instance.gameFlags->gameFlags, before | 0x8u);
  zyn::HandleWeaponMessage(instance, zyn::kMsgClearGameFlagBit, &three);
  EXPECT_EQ(instance.gameFlags->gameFlags, before & ~0x8u);
  zyn::HandleWeaponMessage(instance, zyn::kMsgSetGameFlagBit, nullptr);  // no data
  EXPECT_EQ(instance.gameFlags->gameFlags, before & ~0x8u);
  zyn::DestroyGameFlagComponent(instance);
}

TEST_F(WeaponMessages, QueriesAnswerTheirValuesAndUnknownNumbers0) {
  WeaponComponent& bow = Armed(Bow(), 5);
  EXPECT_EQ(bow.Query(200), 0u);
  EXPECT_EQ(bow.Query(53), reinterpret_cast<uintptr_t>(bow.data));
  EXPECT_EQ(bow.Query(56), static_cast<uintptr_t>(100 + kArrowKey));
  // Query 90 answers the clip's capacity: the magazine count plus the extra clip, so 1 + 2 = 3
  // below.
  EXPECT_EQ(bow.Query(90), 1u);  // magazine 1, no extra clip
  bow.extraClip = 2;
  EXPECT_EQ(bow.Query(90), 3u);
  // Query 57 without usable ammunition: the link is not active.
  const_cast<zyn::WeaponAmmoSlot*>(bow.currentSlot)->usesInventory = 0;
  EXPECT_EQ(bow.Query(57), 0u);
}

// Topping up needs arrows in the holder's inventory unless ammunition is unlimited, and fills the
// clip to the count in the weapon's data.
TEST_F(WeaponMessages, RemoveAndTopUp) {
  WeaponComponent& bow = Armed(Bow(), 0);
  bow.loadedShots = 0;
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgTopUpClip, nullptr);
  EXPECT_EQ(bow.loadedShots, 0) << "no arrows in the inventory";
  parts.inventories[hero][kArrowKey] = 9;
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgTopUpClip, nullptr);
  EXPECT_EQ(bow.loadedShots, 1) << "the data's count";
  bow.carryFlags |= zyn::kCarryInfiniteAmmo;
  // The bonus of 5 is not part of a top-up: the clip ends at 1, not 6.
  bow.extraClip = 5;
  bow.loadedShots = 0;
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgTopUpClip, nullptr);
  EXPECT_EQ(bow.loadedShots, 1);

  removable.push_back(bow.instance);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgRemoveItem, nullptr);
  // Removal is queued through a flag, so the instance can still be read here.
  EXPECT_NE(bow.instance->flags & Instance::kQueuedForRemoval, 0);
}

// A use fires one shot: the clip goes from 1 to 0 and the hero's arrows from 5 to 4. The second
// use finds the clip empty and must not take another arrow.
TEST_F(WeaponMessages, TheUseMessageFiresAndAnUnknownIdDoesNothing) {
  LoadAmmo(Ammo(zyn::kShotHitscan));
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseItem, &request);
  EXPECT_EQ(bow.loadedShots, 0);
  EXPECT_EQ(parts.inventories[hero][kArrowKey], 4);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseItem, &request);  // the clip is empty
  EXPECT_EQ(parts.inventories[hero][kArrowKey], 4);
  // No expectation follows; it is enough that an unknown id with null data returns normally.
  zyn::HandleWeaponMessage(*bow.instance, 0x12345678, nullptr);
}

TEST_F(WeaponMessages, QueryThreeAnswersTheAnimationEndedEventFlag) {
  WeaponComponent& bow = Armed(Bow(), 5);
  EXPECT_EQ(bow.Query(3), 0u);
  parts.ended = true;
  // The answer is the event's flag bit, not a plain 1, so callers can combine or test it as a
  // mask.
  EXPECT_EQ(bow.Query(3), 0x100000u);
}

// For the wake message the data decides the direction: a pointer to 1 wakes the body, null puts it
// to sleep. A push adds its force and torque separately, and a part that is nearly zero is
// skipped.
TEST_F(WeaponMessages, TheBodyWakesSleepsAndTakesOnlyThePushesThatAreNotNearZero) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgBodyWake, nullptr);  // without a body: nothing
  zyn::ConstructRigidbodyComponentArray();
  zyn::PhysicsBody body;
  body.position = {1, 2, 3, 0};
  // The accumulated force and torque are cleared so that the sums read later come from the push
  // alone.
  body.userForce = body.userTorque = {};
  // The component borrows a body that lives on this test's stack. The array is constructed again
  // at the end so no component keeps pointing to it.
  zyn::CreateRigidbodyComponent(*bow.instance, nullptr)->body = &body;
  const int32_t wake = 1;
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgBodyWake, &wake);
  EXPECT_FALSE(body.IsAsleep());
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgBodyWake, nullptr);
  EXPECT_TRUE(body.IsAsleep());

  zyn::PhysicsPushMessage push = {};
  push.force = {0, 0, 5, 0};
  // 1/32768 is about 0.00003: not exactly zero, yet small enough to be skipped, so the body's
  // torque stays exactly zero.
  push.torque = {1.0f / 32768.0f, 0, 0, 0};  // near zero: not applied
  zyn::HandleWeaponMessage(*bow.instance, zyn::kPhysicsPushMessage, &push);
  EXPECT_FALSE(body.IsAsleep()) << "a push wakes the body";
  EXPECT_FLOAT_EQ(body.userForce.z, 5.0f) << "at the body's position: no turn";
  EXPECT_TRUE(body.userTorque.IsZero());
  zyn::HandleWeaponMessage(*bow.instance, zyn::kPhysicsPushMessage, nullptr);  // no data: nothing
  EXPECT_FLOAT_EQ(body.userForce.z, 5.0f);
  zyn::ConstructRigidbodyComponentArray();
}

// Query handler that passes an instance's queries to its weapon component. The lookup result is
// used without a null check, so install it just on instances that have that component.
uintptr_t AnswersAsWeapon(Instance* instance, uint32_t queryId) {
  return zyn::FindWeaponComponent(instance)->Query(queryId);
}

// Query 88 gives the stock in reserve and 89 the shots ready in the clip. Asked through the
// instance with an argument, they answer for a hand's loadout; a number that is no hand falls back
// to the selected loadout.
TEST_F(WeaponMessages, QueriesEightyEightAndNineAnswerTheStockAndTheShotsOfTheSlotInTheirArgument) {
  WeaponComponent& bow = Armed(Bow(), 9);
  Instance& instance = *bow.instance;
  // Queries sent through Instance go to the object's handler, so without this line they would not
  // reach the weapon component.
  zyn::GetObjectComponent(&instance)->handlers.query = &AnswersAsWeapon;
  const auto with = [&](uint32_t query, int32_t slot) { return Instance::QueryWithData(&instance, query, &slot); };
  // The answers by hand below rest on this: hand 0 has loadout 0, while hand 1 has none and
  // therefore answers 0.
  ASSERT_EQ(bow.handLoadouts[0], 0);
  ASSERT_EQ(bow.handLoadouts[1], zyn::kNoLoadout);
  EXPECT_EQ(bow.Query(88), 9u) << "the hero's arrows";
  EXPECT_EQ(bow.Query(89), 1u) << "the shot in the clip";
  EXPECT_EQ(with(88, 0), 9u) << "hand 0";
  EXPECT_EQ(with(88, 3), 9u) << "no hand: the selected loadout";
  EXPECT_EQ(with(88, 1), 0u) << "hand 1 has no loadout";
  EXPECT_EQ(with(89, 3), 1u);
  bow.loadedShots = 0;
  EXPECT_EQ(Instance::Query(&instance, 89), 0u);

  bow.carryFlags |= zyn::kCarryInfiniteAmmo;
  bow.extraClip = 2;
  EXPECT_EQ(bow.Query(88), 3u) << "unlimited: the capacity with its bonus";
  // The clip was emptied above, yet with unlimited ammunition the shots ready are reported as the
  // full capacity, 1 + 2 = 3.
  EXPECT_EQ(bow.Query(89), 3u);
  // The complement is computed as an int, hence the cast back to the 16-bit flag word.
  bow.carryFlags &= static_cast<uint16_t>(~zyn::kCarryInfiniteAmmo);
  const_cast<zyn::WeaponAmmoSlot*>(bow.currentSlot)->usesInventory = 0;
  EXPECT_EQ(bow.Query(88), 0u) << "ammunition outside the inventory has no stock";
}

// Query 101: held when attached to a parent, or when put away (drawable hidden and collision
// off); hidden alone or intangible alone is not held.
TEST_F(WeaponMessages, QueryHundredAndOneAnswersHeldForAHiddenIntangibleWeapon) {
  WeaponComponent& bow = Armed(Bow(), 5);
  // The hero holds this bow, but the query looks at attachment and visibility rather than at the
  // holder, so the answer is still 0.
  EXPECT_EQ(bow.Query(101), 0u);
  zyn::InitCollideComponentArray();
  zyn::CollideComponent* collide =
      zyn::CreateCollideComponent(bow.instance->handle.slotIndex, bow.instance->handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*bow.instance);
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kHidden;
  EXPECT_EQ(bow.Query(101), 0u) << "hidden with its collision on";
  collide->flags |= zyn::CollideComponent::kCollisionOff;
  EXPECT_EQ(bow.Query(101), 1u);
  drawable->flags &= ~zyn::InstanceDrawable::kHidden;
  EXPECT_EQ(bow.Query(101), 0u) << "intangible but shown";
  // Resets the shared array so the component made here does not remain for later tests.
  zyn::InitCollideComponentArray();
}

/// Sphere records (40 bytes, group at byte 3) in static storage, which the 32-bit record words reach.
uint8_t g_sphereRecords[3][zyn::kSphereRecordSize] = {};

// Clears bit 0 of tag0 (0x2F to 0x2E) and bit 1 of tag1 (0x76 to 0x74) on primitives whose record
// has group 9. The primitive of group 3 between them shows that the walk goes on past one it
// leaves alone.
TEST_F(WeaponMessages, RestoringCollisionClearsTheTwoBitsOfGroupNinePrimitivesOnly) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgRestoreCollision, nullptr);  // no collide component: nothing
  zyn::InitCollideComponentArray();
  zyn::CollideComponent* collide =
      zyn::CreateCollideComponent(bow.instance->handle.slotIndex, bow.instance->handle.uniqueId, nullptr);
  ASSERT_NE(collide, nullptr);
  const uint8_t groups[3] = {9, 3, 9};
  zyn::CollisionPrimRef entries[3];
  for (int i = 0; i < 3; ++i) {
    // The group is read from the sphere record the primitive points to, not from the primitive
    // entry itself.
    g_sphereRecords[i][3] = groups[i];
    entries[i] = {0x2F, 0x76, zyn::kPrimSphere, 0, g_sphereRecords[i]};
  }
  zyn::CollisionSet set = {entries, 3, nullptr, 0};
  // Confirms that the component has no table of its own yet, so replacing the pointer loses
  // nothing.
  ASSERT_EQ(collide->primTables, nullptr);
  collide->primTables = &set;
  collide->setCount = 1;
  collide->owner = bow.instance;  // the bow has no object data, so no Init named it
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgRestoreCollision, nullptr);
  const uint8_t tag0[3] = {0x2E, 0x2F, 0x2E};
  const uint8_t tag1[3] = {0x74, 0x76, 0x74};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].tag0, tag0[i]) << i;
    EXPECT_EQ(entries[i].tag1, tag1[i]) << i;
  }
  collide->primTables = nullptr;  // the table is the test's
  collide->setCount = 0;
  zyn::InitCollideComponentArray();
}

/// The use messages an instance took: {its unique id, the request's index}.
std::vector<std::pair<uint32_t, int32_t>>& UsesTaken() {
  // A function static outlives a single test, so the fixture's SetUp has to empty it.
  static std::vector<std::pair<uint32_t, int32_t>> taken;
  return taken;
}
// Message handler that notes a use and does nothing else. Other messages and a use without data
// are ignored, so the request is never read through a null pointer.
void TakeUse(Instance* instance, uint32_t messageId, const void* data) {
  if (messageId == zyn::kMsgUseItem && data != nullptr)
    UsesTaken().push_back({instance->uniqueId, static_cast<const zyn::WeaponShotParams*>(data)->index});
}
/// A weapon instance's own handling: its messages reach its weapon handler.
void WeaponHandles(Instance* instance, uint32_t messageId, const void* data) {
  // The use is noted before it is handled, because handling may forward it and come back into this
  // function.
  TakeUse(instance, messageId, data);
  zyn::HandleWeaponMessage(*instance, messageId, data);
}

// Fixture for weapons whose ammunition slot links to another instance, so that a use is passed on
// to that instance instead of firing the weapon.
class WeaponUseThroughAmmo : public FireWorld {
 protected:
  void SetUp() override {
    FireWorld::SetUp();
    UsesTaken().clear();
    LoadAmmo(Ammo(zyn::kShotHitscan));
  }
  /// The bow's link for the key names section 1 (shared), the loaded instance.
  void LinkLoaded(WeaponComponent& bow, Instance* loaded) {
    auto* link = const_cast<zyn::WeaponAmmoSlot*>(&bow.GetSelectedLoadout()->ammoSlots[0]);
    link->shared = 1;
    link->sectionIndex = 1;
    parts.sections[{bow.instance, 1}] = loaded;
    // The links made here are used with this flag set as well as the slot marked as shared.
    bow.ammoLinkFlag = 1;
  }
};

// The forwarded request is a filled copy: the loaded instance sees its own index, 60, while the
// caller's request keeps -1. The bow spends neither its loaded shot nor an arrow.
TEST_F(WeaponUseThroughAmmo, TheUseGoesToTheLoadedInstanceWithTheRequestThePlayerFilledAndTheBowDoesNotFire) {
  WeaponComponent& bow = Armed(Bow(), 5);
  Instance& loaded = world.Add(60, &TakeUse);
  LinkLoaded(bow, &loaded);
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseItem, &request);
  ASSERT_EQ(UsesTaken().size(), 1u);
  EXPECT_EQ(UsesTaken()[0], (std::pair<uint32_t, int32_t>{60, 60})) << "filled for the loaded instance";
  EXPECT_EQ(request.index, -1) << "the caller's request stays as sent";
  EXPECT_EQ(bow.loadedShots, 1);
  EXPECT_EQ(parts.inventories[hero][kArrowKey], 5);

  // The slot is still marked as shared, but its section no longer resolves to an instance. The use
  // is then dropped; it does not fall back to firing the bow.
  parts.sections.clear();  // no loaded instance for the kind: nothing
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseItem, &request);
  EXPECT_EQ(UsesTaken().size(), 1u);
  EXPECT_EQ(bow.loadedShots, 1);
}

// The bow is its own loaded instance, so a forwarded use comes straight back and is forwarded
// again. The chain's capacity bounds this recursion, which would otherwise run until the stack
// overflowed.
TEST_F(WeaponUseThroughAmmo, AWeaponLoadedWithItselfStopsForwardingInsteadOfOverflowing) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::GetObjectComponent(bow.instance)->handlers.message = &WeaponHandles;
  LinkLoaded(bow, bow.instance);
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseItem, &request);
  // The first call enters the handler directly and is not noted, so the count is that of the
  // forwards alone: exactly the chain's capacity. When the chain is full the use is dropped and
  // the shot stays in the clip.
  EXPECT_EQ(UsesTaken().size(), zyn::WeaponChain::kCapacity);
  EXPECT_EQ(bow.loadedShots, 1);
}

// A secondary use looks for a slot of the secondary kind. With a linked instance the use goes
// there, with no such slot the weapon's instance receives it as an ordinary use, and with the slot
// disabled nobody does.
TEST_F(WeaponUseThroughAmmo, TheSecondaryUseGoesToTheKindThreeInstanceElseToTheWeaponAndNotWhenDisabled) {
  WeaponComponent& bow = Armed(Bow(), 5);
  zyn::GetObjectComponent(bow.instance)->handlers.message = &TakeUse;
  zyn::WeaponShotParams request = AimedAt({20, 0, 5, 0});
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseSecondary, &request);
  ASSERT_EQ(UsesTaken().size(), 1u) << "no kind-3 record: the weapon takes the use itself";
  EXPECT_EQ(UsesTaken()[0].first, bow.instance->uniqueId);

  // A kind-3 record linking a loaded instance.
  auto* link = const_cast<zyn::WeaponAmmoSlot*>(&bow.GetSelectedLoadout()->ammoSlots[0]);
  Instance& loaded = world.Add(61, &TakeUse);
  LinkLoaded(bow, &loaded);
  // Changing the key turns the bow's existing slot into the secondary one; the link made just
  // before stays in place.
  link->ammoKey = zyn::kSecondaryAmmoKind;
  UsesTaken().clear();
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseSecondary, &request);
  ASSERT_EQ(UsesTaken().size(), 1u);
  EXPECT_EQ(UsesTaken()[0], (std::pair<uint32_t, int32_t>{61, 61}));

  link->usesInventory = 0;  // disabled: nothing
  UsesTaken().clear();
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgUseSecondary, &request);
  EXPECT_TRUE(UsesTaken().empty());
}

// Query handler of a weapon that returns to its placement: bit 0x4000 in the answer to query 2.
// Other queries answer 0.
uintptr_t ReturnsToPlacement(Instance*, uint32_t queryId) { return queryId == 2 ? 0x4000 : 0; }

// Going back needs both the returning bit and the placement's unit in a stream slot. If the unit
// is absent, a returning weapon is removed and marked to be saved to the pool; a weapon without
// the bit is removed unmarked, even with the unit loaded.
TEST_F(WeaponMessages, AReturningWeaponGoesBackToItsPlacementWhileItsUnitIsLoadedElseItIsRemoved) {
  packer::UnitSource source;
  source.unitId = 10;
  // One placement per case, with ids 50 to 52 matching the weapons' ids, all at position (4, 5,
  // 6).
  source.intros = {{23, 50, -1, {4, 5, 6}}, {23, 51, -1, {4, 5, 6}}, {23, 52, -1, {4, 5, 6}}};
  ::test::IndexedUnit harbour(source);
  ASSERT_NE(harbour.runtime, nullptr);
  struct Case {
    const char* name;
    bool returns;
    bool loaded;
    bool removed;
    bool pooled;
    uint32_t id;  // 50: the placement's intro id
  };
  for (const Case& c : {Case{"placement in a loaded unit", true, true, false, false, 50},
                        Case{"unit not loaded", true, false, true, true, 51},
                        Case{"not a returning weapon", false, true, true, false, 52}}) {
    // Empties the slots before each case; otherwise the unit loaded for the first one would still
    // be present in the second.
    for (int slot = 0; slot < zyn::kStreamUnitSlots; ++slot) zyn::GetStreamUnits()[slot] = zyn::StreamUnit{};
    if (c.loaded) harbour.LoadInto(zyn::GetStreamUnits()[2], 10);
    WeaponComponent& bow = Armed(Bow(), 5, c.id);
    Instance& instance = *bow.instance;
    zyn::GetObjectComponent(&instance)->handlers.query = c.returns ? &ReturnsToPlacement : nullptr;
    zyn::StreamComponent* stream = zyn::CreateStreamComponent(instance);
    stream->placementUnitId = 10;
    stream->currentUnitId = 11;  // it was carried into the next unit
    // A position away from the placement, so that the move back to x = 4 can be seen.
    instance.position = {1, 1, 1, 0};
    removable.push_back(&instance);
    zyn::HandleWeaponMessage(instance, zyn::kMsgReturnOrRemove, nullptr);
    EXPECT_EQ((instance.flags & Instance::kQueuedForRemoval) != 0, c.removed) << c.name;
    EXPECT_EQ((zyn::GetObjectComponent(&instance)->stateFlags & zyn::ObjectComponent::kSavesToPool) != 0, c.pooled)
        << c.name;
    if (!c.removed) {
      EXPECT_EQ(instance.position.x, 4.0f) << c.name << ": back at its placement";
      EXPECT_EQ(stream->currentUnitId, 10) << c.name << ": in its placement's unit again";
      EXPECT_EQ(stream->previousUnitId, 11) << c.name;
    }
  }
  // The slots refer to the unit built in this test, so they are emptied before it is destroyed.
  for (int slot = 0; slot < zyn::kStreamUnitSlots; ++slot) zyn::GetStreamUnits()[slot] = zyn::StreamUnit{};
}

// Query 66 answers the address of the weapon's live transform record, so the pointer taken once
// shows later changes. Offsets add up: two steps of 1.5 give 3.
TEST_F(WeaponMessages, AddingAnOffsetMovesTheTransformRecordTheWeaponAnswersToQuery66) {
  WeaponComponent& bow = Armed(Bow(), 5);
  auto* record = reinterpret_cast<zyn::WeaponTransformRecord*>(bow.Query(66));
  ASSERT_EQ(record, &bow.transform);
  // The w of 9 must not be added; the record's w stays 0.
  const zyn::Vector3 step{1.5f, -2, 0.25f, 9};
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgAddOffset, &step);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgAddOffset, &step);
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgAddOffset, nullptr);  // no vector: nothing
  EXPECT_FLOAT_EQ(record->offset.x, 3.0f);
  EXPECT_FLOAT_EQ(record->offset.y, -4.0f);
  EXPECT_FLOAT_EQ(record->offset.z, 0.5f);
  EXPECT_EQ(record->offset.w, 0.0f);
}

// Detaching clears the holder and returns the weapon to the free state, and the log shows that the
// hand was told once, not twice.
TEST_F(WeaponMessages, TheDetachMessageTakesTheWeaponOutOfItsHoldersHands) {
  WeaponComponent& bow = Armed(Bow(), 5);
  ASSERT_EQ(bow.GetHolder(), hero);
  // Arming the bow may have logged entries, which would spoil the count of detach entries below.
  parts.log.clear();
  zyn::HandleWeaponMessage(*bow.instance, zyn::kMsgDetachWeapon, nullptr);
  EXPECT_EQ(bow.GetHolder(), nullptr);
  EXPECT_EQ(bow.carryState, zyn::kWeaponStateFree);
  EXPECT_EQ(std::count(parts.log.begin(), parts.log.end(), "detach"), 1);
}

// Constructs the shared inventory array before and after each test, so inventory components do not
// pass from one test to the next.
class WeaponReload : public FireWorld {
 protected:
  void SetUp() override {
    FireWorld::SetUp();
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
  }
  void TearDown() override {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    FireWorld::TearDown();
  }
};

// Reloading is possible while the clip holds less than its capacity, which is the magazine of 1
// plus the extra clip, and ammunition is limited. One shot loaded with an extra clip of 2 leaves
// room for two more.
TEST_F(WeaponReload, CanReloadOnlyWhenTheClipCanTakeMoreFromTheInventory) {
  zyn::InventoryComponent inventory;  // holds no arrows
  struct Case {
    int32_t loaded;
    bool unlimited;
    int32_t extraClip;
    bool expected;
  };
  const Case cases[] = {
      {0, false, 0, true},   // empty clip
      {1, false, 0, false},  // full (magazine 1)
      {0, true, 0, false},   // unlimited ammunition never reloads
      {1, false, 2, true},   // room left, more than the inventory's count
  };
  for (const Case& c : cases) {
    // The id is worked out from the case, giving 80, 90, 85 and 92, so the four weapons do not
    // collide in the same world.
    WeaponComponent& bow = Armed(Bow(), 5, 80 + static_cast<uint32_t>(c.loaded * 10 + c.extraClip) + (c.unlimited ? 5 : 0));
    bow.loadedShots = c.loaded;
    bow.extraClip = c.extraClip;
    if (c.unlimited) bow.carryFlags |= zyn::kCarryInfiniteAmmo;
    EXPECT_EQ(bow.CanReload(inventory), c.expected) << c.loaded << " " << c.unlimited << " " << c.extraClip;
  }
}

}  // namespace messages_test
}  // namespace weapon_test
