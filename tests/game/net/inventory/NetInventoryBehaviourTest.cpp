// The replicated inventory over a real inventory component: items given twice keep one entry,
// an attached item's parent entry goes, ammunition decreases wait while a count going to zero
// is sent, grants wait for their items (bounded), partial applies on a client are retried,
// received updates reach the inventory, and host-only grants do nothing elsewhere.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/instance/InstanceNetObjects.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/ReplicatedInstanceObjects.h"
#include "game/net/inventory/NetInventory.h"
#include "game/net/inventory/NetInventoryNetwork.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/player/RoleManager.h"

namespace net_inventory_behaviour {

// These ids are fixed here and must agree with the numbers the fixture's constructor registers.
// Knowing them in advance lets a test make a handle for an object that does not exist, such as
// number 99 of kNetInstanceId.
constexpr uint32_t kNetObjectId = 39;
constexpr uint32_t kInventoryId = 43;
constexpr uint32_t kNetInstanceId = 45;
constexpr uint32_t kArrows = 0x51;
constexpr int32_t kBowKind = 1;

// A session in which this station owns every instance it is asked about.
class SessionNetwork final : public zyn::NetworkNeighbour {
 public:
  bool InSession() override { return true; }
  bool IsOwnedHere(const zyn::Instance&) override { return true; }
  // This answer stays true even where a test sets manager.host to false, so a grant refused there
  // is refused because of the role manager, not the session.
  bool IsHost() override { return true; }
  // The callback is dropped, so a test sees only what its own calls bring about.
  void QueueInstanceCallback(zyn::Instance&, zyn::ISavableComponent&) override {}
};

// Joins the component side (characters, items, definitions) with the replication side (masters,
// duplicas, the outbox). The members are declared in dependency order: each service object comes
// before the ScopedService that installs it, so it is built earlier and destroyed later than its
// installation.
class NetInventoryBehaviourTest : public inventory_test::InventoryWorld, public test::GeneratedClassWorld {
 protected:
  using test::GeneratedClassWorld::world;
  NetInventoryBehaviourTest() {
    // NetObject's declarations receive their id as it stands, while the other two receive the
    // number before their class: 42 for class 43 and 44 for class 45. A wrong start value would
    // leave Master and DOHandle::Make using ids that belong to no such class.
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kNetObjectId);
    InitFileAt(Corvane::GetNetInventory_DDLDeclarations(), kInventoryId - 1);
    InitFileAt(Corvane::GetNetInstance_DDLDeclarations(), kNetInstanceId - 1);
  }

  /// A replicated instance of the local station bound to the game instance.
  zyn::NetInstance* Bind(zyn::Instance& instance, uint32_t objectId) {
    auto* twin = Master<zyn::NetInstance>(kNetInstanceId, objectId);
    // The link is made in both directions: the twin knows the instance, and the instance carries
    // the twin's handle. Tests that need an unbound item create the twin alone and make these same
    // two assignments later.
    twin->SetGameInstance(&instance);
    instance.netHandle = twin->GetHandle().GetValue();
    return twin;
  }
  /// A master inventory of the character, initialised and past its first frame.
  zyn::NetInventory* MasterFor(zyn::InventoryComponent& character, uint32_t objectId = 7) {
    auto* inventory = Master<zyn::NetInventory>(kInventoryId, objectId);
    // The owner's handle is copied at this moment, so the character's instance must already have
    // been bound. Initialize relies on it to reach the component, into which it writes the
    // inventory's own handle.
    inventory->m_Data.m_hOwner = Corvane::DOHandle(character.owner->netHandle);
    inventory->OnSetUp();
    inventory->Initialize();
    inventory->MasterUpdate();
    // Whatever the first frame sent is thrown away, so a test counts only the updates its own
    // steps cause.
    world.outbox.sent.clear();
    return inventory;
  }
  /// The dataset indices of the UPDATE messages sent since the last call.
  std::vector<uint32_t> TakeUpdatedDataSets() {
    std::vector<uint32_t> indices;
    // The low byte of extra holds the dataset index: 4 stands for the item array and 1 for the
    // ammunition array. The other bits are masked off.
    for (const objects_test::SentMessage& update : world.outbox.Sent("UPDATE")) indices.push_back(update.extra & 0xFF);
    // This empties the whole outbox, not only its UPDATE messages, so a test that also wants other
    // kinds must read them first.
    world.outbox.sent.clear();
    return indices;
  }
  // The second number is the object id, the one that FindSlot and GetItemObjectId work with; the
  // first only identifies the instance.
  zyn::Instance& Bow(uint32_t uniqueId, uint32_t objectId) {
    return Item(uniqueId, objectId, Definition(inventory_test::PlainItem(kBowKind)));
  }

  test::RoleManager manager;
  SessionNetwork session;
  zyn::ScopedService<zyn::NetworkNeighbour> useSession{zyn::NetworkNeighbourSlot(), session};
  zyn::NetInventoryNetwork network;
  zyn::ScopedService<zyn::NetInventoryNeighbour> useNetwork{zyn::NetInventoryNeighbourSlot(), network};
  // Takes the service that occupies the slot before useInstances replaces it. Declared the other
  // way round, it would be handed what the slot holds after the replacement.
  zyn::ReplicatedInstanceObjects instances{zyn::InstanceNetObjectsSlot().Get()};
  zyn::ScopedService<zyn::InstanceNetObjects> useInstances{zyn::InstanceNetObjectsSlot(), instances};
};

TEST_F(NetInventoryBehaviourTest, AnItemGivenTwiceIsAddedAgainButKeepsOneEntry) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  zyn::NetInventory* inventory = MasterFor(hero);
  EXPECT_EQ(hero.netHandle, inventory->GetHandle().GetValue());
  zyn::Instance& bow = Bow(10, 300);
  Bind(bow, 21);

  // The two grants carry different flags, so the entry itself shows which of them was kept.
  inventory->GiveItem(&bow, true);
  inventory->GiveItem(&bow, false);
  ASSERT_EQ(inventory->GetItemCount(), 1u);
  EXPECT_EQ(inventory->GetItemInstance(0), &bow);
  EXPECT_TRUE(inventory->GetItemFlag(0)) << "the first grant's flag stays";
  EXPECT_EQ(inventory->GetItemObjectId(0), 300u);
  EXPECT_NE(hero.FindSlot(300), nullptr);
  // Past the end: no instance, no flag, no id.
  EXPECT_EQ(inventory->GetItemInstance(1), nullptr);
  EXPECT_FALSE(inventory->GetItemFlag(1));
  EXPECT_EQ(inventory->GetItemObjectId(1), 0u);
  inventory->MasterUpdate();
  // Both grants fall before one MasterUpdate, and the result is a single update of dataset 4
  // rather than one per grant.
  EXPECT_EQ(TakeUpdatedDataSets(), (std::vector<uint32_t>{4}));

  // Clearing the flag is a recorded change of that entry.
  inventory->ClearItemFlag(bow);
  EXPECT_FALSE(inventory->GetItemFlag(0));
  inventory->MasterUpdate();
  EXPECT_EQ(TakeUpdatedDataSets(), (std::vector<uint32_t>{4}));

  // A client's grant does nothing: grants are the host's.
  manager.host = false;
  zyn::Instance& second = Bow(11, 301);
  Bind(second, 22);
  // The inventory is still a master and the second bow is bound like the first; only the role has
  // changed, so the role alone explains why the count stays at 1.
  inventory->GiveItem(&second, true);
  EXPECT_EQ(inventory->GetItemCount(), 1u);
}

TEST_F(NetInventoryBehaviourTest, RemovingAnAttachedItemErasesItsParentsEntry) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  zyn::NetInventory* inventory = MasterFor(hero);
  zyn::Instance& bow = Bow(10, 300);
  Bind(bow, 21);
  inventory->AddItemLocal(&bow, true);
  zyn::Instance& string = Make(12);
  Bind(string, 23);
  // The parent pointer and the attached flag together make the string part of the bow. The string
  // has a replicated id of its own but no entry in the list.
  string.parent = &bow;
  string.flags |= zyn::Instance::kAttached;
  inventory->MasterUpdate();
  // The update that announced the bow is discarded, so the one counted further down can only come
  // from the removal.
  world.outbox.sent.clear();

  // The caller names the string, yet the entry that disappears is the bow's: the count goes from 1
  // to 0.
  inventory->RemoveItem(&string);
  EXPECT_EQ(inventory->GetItemCount(), 0u);
  inventory->MasterUpdate();
  EXPECT_EQ(TakeUpdatedDataSets(), (std::vector<uint32_t>{4}));
  // An item without a replicated id is refused.
  zyn::Instance& loose = Make(13);
  inventory->AddItemLocal(&loose, true);
  EXPECT_EQ(inventory->GetItemCount(), 0u);
}

TEST_F(NetInventoryBehaviourTest, AmmunitionDecreasesAboveZeroWaitWhileIncreasesAndZeroAreSent) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  zyn::NetInventory* inventory = MasterFor(hero);
  struct Step {
    uint16_t count;
    bool sent;
  };
  // Each count is compared with the one stored before it, not with the last one sent: 4 goes out
  // because it is above 3, although 5 was the last value sent. 3 and 2 are decreases above zero
  // and wait. Zero is sent both times, even when it repeats a zero.
  for (const Step step : {Step{5, true}, Step{3, false}, Step{4, true}, Step{2, false}, Step{0, true}, Step{0, true}}) {
    inventory->SetAmmo(kArrows, step.count);
    EXPECT_EQ(hero.GetAmmoCount(kArrows), step.count);
    // One entry per ammunition type is kept throughout, even after the count has reached zero.
    ASSERT_EQ(inventory->m_AmmoArray.m_Vec.Size(), 1u);
    EXPECT_EQ(static_cast<uint16_t>(inventory->m_AmmoArray.m_Vec[0].value.m_iAmount), step.count) << "always stored";
    inventory->MasterUpdate();
    // The outbox is emptied at every step, so an empty list means that this very step sent
    // nothing.
    EXPECT_EQ(TakeUpdatedDataSets(), step.sent ? std::vector<uint32_t>{1} : std::vector<uint32_t>{}) << step.count;
  }
}

TEST_F(NetInventoryBehaviourTest, AGrantWaitsUntilItsItemIsBoundAndTheQueueIsBounded) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  zyn::NetInventory* inventory = MasterFor(hero);
  zyn::Instance& bow = Bow(10, 300);
  // The twin exists and has a valid handle, but no game instance is set on it yet. That is the
  // state in which a grant has to wait.
  zyn::NetInstance* twin = Master<zyn::NetInstance>(kNetInstanceId, 21);
  const uint32_t handle = twin->GetHandle().GetValue();
  // The arguments are the handle's four bytes, lowest first, and then the flag byte.
  EXPECT_EQ(Dispatch(*inventory, u"RMC_GiveItem", {static_cast<uint8_t>(handle), static_cast<uint8_t>(handle >> 8),
                                                   static_cast<uint8_t>(handle >> 16),
                                                   static_cast<uint8_t>(handle >> 24), 0x01}),
            Corvane::kOutcomeCallSuccess);
  // An update pass that cannot resolve the grant puts it neither aside nor in twice: the queue
  // stays at one entry frame after frame.
  for (int frame = 0; frame < 3; ++frame) {
    inventory->MasterUpdate();
    EXPECT_EQ(inventory->GetPendingGrants().size(), 1u) << "not bound yet, frame " << frame;
  }
  // A handle of no object records the empty-reference warning and waits too.
  inventory->RMC_GiveItem(Corvane::DOHandle::Make(kNetInstanceId, 99).GetValue(), false);
  // The code is reset so that the warning read below must come from this update pass and not from
  // an earlier call.
  Corvane::SignalErrorCode(0);
  inventory->MasterUpdate();
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kWarningEmptyReference);
  EXPECT_EQ(inventory->GetPendingGrants().size(), 2u);

  twin->SetGameInstance(&bow);
  bow.netHandle = handle;
  inventory->MasterUpdate();
  // Only the grant of the bound bow is settled. The one for object 99 stays, which shows that one
  // unresolved entry does not hold up the others.
  ASSERT_EQ(inventory->GetPendingGrants().size(), 1u);
  EXPECT_EQ(inventory->GetItemInstance(0), &bow);
  EXPECT_NE(hero.FindSlot(300), nullptr);

  // Grants that never resolve do not pile up: the oldest goes.
  for (uint32_t i = 0; i < zyn::NetInventory::kMaxPendingGrants + 3; ++i)
    inventory->RMC_GiveItem(Corvane::DOHandle::Make(kNetInstanceId, 100 + i).GetValue(), true);
  // One grant was left and kMaxPendingGrants + 3 were added, four more than fit. The last added,
  // number 100 + kMaxPendingGrants + 2, must therefore still be at the back.
  ASSERT_EQ(inventory->GetPendingGrants().size(), zyn::NetInventory::kMaxPendingGrants);
  EXPECT_EQ(inventory->GetPendingGrants().back().item,
            Corvane::DOHandle::Make(kNetInstanceId, 100 + zyn::NetInventory::kMaxPendingGrants + 2).GetValue());
}

TEST_F(NetInventoryBehaviourTest, AClientRetriesAReceivedListItCannotFullyApply) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  auto* inventory = StoredDuplica<zyn::NetInventory>(kInventoryId, 8);
  inventory->m_Data.m_hOwner = Corvane::DOHandle(hero.owner->netHandle);
  inventory->OnSetUp();
  inventory->Initialize();
  hero.netHandle = inventory->GetHandle().GetValue();
  zyn::Instance& bow = Bow(10, 300);
  zyn::NetInstance* twin = Master<zyn::NetInstance>(kNetInstanceId, 21);
  Corvane::DDLClassMetaType<Corvane::NetInventoryItem> entry;
  entry.value.m_hInstance = twin->GetHandle();
  entry.value.m_bReady = true;
  // The entry is put straight into the array, as if a received update had just been read into it.
  // The component learns nothing of it until the dataset's hook runs.
  inventory->m_Items.m_Vec.PushBack(entry);

  // The received update reaches the inventory through its dataset's hook.
  Corvane::UpdateDataSetOperation update(inventory, objects_test::StationHandle(2), false, 4, nullptr);
  inventory->m_Items.AfterOperation(update);
  // The list names a twin without a game instance, so this pass can add nothing and has to keep
  // the work for a later frame.
  inventory->DuplicaUpdate();
  EXPECT_EQ(hero.FindSlot(300), nullptr) << "the item is not bound yet";
  inventory->DuplicaUpdate();
  EXPECT_EQ(hero.FindSlot(300), nullptr);

  twin->SetGameInstance(&bow);
  bow.netHandle = twin->GetHandle().GetValue();
  // No second update is announced before this call. The bow can only arrive because the earlier,
  // incomplete attempt was remembered.
  inventory->DuplicaUpdate();
  EXPECT_NE(hero.FindSlot(300), nullptr) << "applied on a later frame";
  inventory->DeleteMain();
}

TEST_F(NetInventoryBehaviourTest, ReceivedAmmunitionIsAppliedAtOnceAndTheComponentForgetsAGoneInventory) {
  zyn::InventoryComponent& hero = Character(1);
  Bind(*hero.owner, 20);
  auto* inventory = StoredDuplica<zyn::NetInventory>(kInventoryId, 8);
  inventory->m_Data.m_hOwner = Corvane::DOHandle(hero.owner->netHandle);
  inventory->OnSetUp();
  inventory->Initialize();
  EXPECT_EQ(hero.netHandle, inventory->GetHandle().GetValue());
  Corvane::DDLClassMetaType<Corvane::NetInventoryAmmo> ammo;
  ammo.value.m_iType = kArrows;
  ammo.value.m_iAmount = 12;
  inventory->m_AmmoArray.m_Vec.PushBack(ammo);
  {  // the operations hold the object while they live
    Corvane::UpdateDataSetOperation update(inventory, objects_test::StationHandle(2), false, 1, nullptr);
    // The count is in the component as soon as the hook returns, with no DuplicaUpdate in between,
    // unlike the item list, which may need several frames.
    inventory->m_AmmoArray.AfterOperation(update);
    EXPECT_EQ(hero.GetAmmoCount(kArrows), 12u);
    // Another operation than an update applies nothing.
    ammo.value.m_iAmount = 30;
    // The stored amount is now 30, while the component still holds 12. If the hook applied the
    // array for any operation, the check below would read 30.
    inventory->m_AmmoArray.m_Vec.Set(0, ammo);
    Corvane::AddToStoreOperation add(inventory, objects_test::StationHandle(2), false);
    inventory->m_AmmoArray.AfterOperation(add);
    EXPECT_EQ(hero.GetAmmoCount(kArrows), 12u);
  }

  inventory->DeleteMain();

  // A deleted inventory's component forgets its handle.
  auto* gone = Duplica<zyn::NetInventory>(kInventoryId, 9);
  gone->m_Data.m_hOwner = Corvane::DOHandle(hero.owner->netHandle);
  // Initialize alone is enough to attach the component here: its handle now names object 9 instead
  // of object 8.
  gone->Initialize();
  EXPECT_EQ(hero.netHandle, gone->GetHandle().GetValue());
  Corvane::DOClass::FromClassID(kInventoryId)->DeleteObject(gone);
  // Zero is the value for no inventory. Without this reset the component would go on naming an
  // object that has been deleted.
  EXPECT_EQ(hero.netHandle, 0u);
}

}  // namespace net_inventory_behaviour
