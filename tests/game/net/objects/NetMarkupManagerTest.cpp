// The markup manager: its array of states whole and after a change of master, the equality
// of its items, the host's records keyed by id and owner, and a duplica applying them to the
// game's markups, again while one is missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/markup/Markup.h"
#include "engine/world/markup/MarkupServices.h"
#include "game/net/objects/NetMarkupManager.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/net/objects/ObjectWorld.h"
#include "tests/support/MarkupFixtures.h"

namespace {

// NetObject's id, and the markup manager's after it.
constexpr uint32_t kMarkupRootId = 39;
// With the root at 39 this gives 41, the class id under which the tests create managers and look
// up the class record.
constexpr uint32_t kMarkupManagerId = kMarkupRootId + 2;

using MarkupItem = Corvane::DDLClassMetaType<Corvane::NetMarkupArrayItem>;

// An item takes 15 bytes in the stream: a 4-byte handle, a 2-byte id, a 1-byte state and an 8-byte
// timeout. The handle is non-zero, so an item made here names an instance as its owner; a test
// that needs a markup without an owner has to replace the handle afterwards.
MarkupItem MakeSlot(uint16_t id, uint64_t timeout) {
  MarkupItem item;
  item.value.m_IntroHandle = Corvane::DOHandle(0x01000002);
  item.value.m_ID = id;
  item.value.m_bState = true;
  item.value.m_ziplineSlipperyTimeout = timeout;
  return item;
}

class NetMarkupManagerTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetMarkupManagerTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kMarkupRootId);
    // The number passed is one less than the class id that results: 40 here for the manager's 41.
    InitFileAt(Corvane::GetNetMarkupManager_DDLDeclarations(), kMarkupManagerId - 1);
  }
  Corvane::DOClass& Class() { return *Corvane::DOClass::FromClassID(kMarkupManagerId); }
};

TEST_F(NetMarkupManagerTest, AnArrayOfSlotsGoesWholeAsOneFourAndFifteenBytesEach) {
  auto* manager = static_cast<zyn::NetMarkupManager*>(
      Corvane::DuplicatedObject::CreateWithID(world.local, kMarkupManagerId, 1));
  EXPECT_TRUE(manager->BelongsToSessionSpace());
  EXPECT_FALSE(manager->IsACoreDO());
  EXPECT_EQ(std::u16string(Class().GetDataSetName(1)), u"NetMarkupArray");
  // The sizes expected are 5, 20 and 50 bytes for 0, 1 and 3 items. The empty array still writes
  // its five leading bytes.
  for (uint32_t n : {0u, 1u, 3u}) {
    manager->m_dsMarkupStateArray.m_Vec.Clear();
    for (uint32_t i = 0; i < n; ++i) manager->m_dsMarkupStateArray.m_Vec.PushBack(MakeSlot(static_cast<uint16_t>(i), 9));
    Corvane::Buffer buffer;
    Corvane::ByteStream stream(&buffer);
    ASSERT_TRUE(manager->m_dsMarkupStateArray.Write(stream, true));
    EXPECT_EQ(test::StreamBytes(stream).size(), 1 + 4 + 15 * n) << n;
  }
  // The change of master drops the journal: the next update is whole.
  Corvane::ChangeMasterStationOperation change(manager, world.local, world.local,
                                               Corvane::MasterStationRef(world.local, 3), {}, 0);
  // The hook is called directly with the phase after the change, so no real migration has to run.
  // The array still holds the three items of the loop's last round when its journal is dropped.
  manager->DataSetOperationHook(change, Corvane::kHookAfter);
  EXPECT_FALSE(manager->m_dsMarkupStateArray.m_Vec.IsJournalValid());
  manager->DeleteMain();
}

// The game makes the manager on the host with no bound on the wait for its object id.
TEST_F(NetMarkupManagerTest, CreateMakesAStoredMasterOfTheClassWithAnObjectId) {
  zyn::NetMarkupManager* manager = Corvane::_DO_NetMarkupManager::Create(0xFFFFFFFFu);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->PeekHandle().GetClassId(), kMarkupManagerId);
  EXPECT_NE(manager->PeekHandle().GetObjectId(), 0u);
  EXPECT_EQ(manager->GetMasterStation().GetHandle(), world.local);
  EXPECT_EQ(world.store.Find(manager->PeekHandle()), manager);
  EXPECT_EQ(manager->m_dsMarkupStateArray.m_Vec.Size(), 0u);
  manager->DeleteMain();
}

// The array is no extrapolated dataset: refreshing it answers false without an error. A
// dataset no class of the chain holds is refused by both operations, with the error.
TEST_F(NetMarkupManagerTest, RefreshingTheArrayAnswersFalseAndADatasetOfNoClassIsRefused) {
  auto* manager = static_cast<zyn::NetMarkupManager*>(
      Corvane::DuplicatedObject::CreateWithID(world.local, kMarkupManagerId, 1));
  const Corvane::Time now{5};
  // The last error outlives the call that set it, so it is cleared first. The zero read below then
  // belongs to this refresh and tells a plain false from a refusal.
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(Class().RefreshDataSets(*manager, &manager->m_dsMarkupStateArray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), 0u);
  EXPECT_TRUE(Class().RefreshDataSets(*manager, nullptr, now));  // the root's answer

  // This dataset is a free-standing NetMarkupArray and not a member of the manager. Being of the
  // right kind is not enough: the operations accept a dataset that belongs to the object they are
  // given.
  zyn::NetMarkupArray stray;
  EXPECT_FALSE(Class().RefreshDataSets(*manager, &stray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
  // Cleared again, because the refusal above left the same code that the next check expects.
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(Class().UpdateDataSets(*manager, &stray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
  manager->DeleteMain();
}

// Both timeouts have the low half 5 and differ in the high half, 1 against 2. A comparison cut to
// 32 bits would call these items equal and miss a change in the second of a state's two values,
// which is stored there.
TEST_F(NetMarkupManagerTest, ItemsDifferingInTheUpperHalfOfTheTimeoutAreUnequal) {
  EXPECT_TRUE(MakeSlot(1, 0x0000000100000005ull) == MakeSlot(1, 0x0000000100000005ull));
  EXPECT_FALSE(MakeSlot(1, 0x0000000100000005ull) == MakeSlot(1, 0x0000000200000005ull));
}

// Builds what the game reports about a markup. The owner 0 stands for a markup of no instance. The
// fixed values 5 and 6 become the low and high half of the item's timeout, 0x0000000600000005.
zyn::NetMarkupManager::MarkupState StateOf(int16_t id, uint32_t owner, bool enabled) {
  zyn::NetMarkupManager::MarkupState state;
  state.markupId = id;
  state.instanceHandle = owner;
  state.enabled = enabled;
  state.value1 = 5;
  state.value2 = 6;
  return state;
}

// The id and the owner together form the key: (4, none), (4, 0x01000009) and (7, none) are three
// elements, while a second record for (4, none) overwrites the first.
TEST_F(NetMarkupManagerTest, TheHostKeepsOneElementPerMarkupAndOwnerAndSendsOnlyAChange) {
  auto* manager = Master<zyn::NetMarkupManager>(kMarkupManagerId, 2);
  auto& elements = manager->m_dsMarkupStateArray.m_Vec;
  manager->RecordMarkup(StateOf(4, 0, true));
  manager->RecordMarkup(StateOf(4, 0, false));  // before an update: one element, assigned
  ASSERT_EQ(elements.Size(), 1u);
  EXPECT_FALSE(elements[0].value.m_bState);
  EXPECT_EQ(elements[0].value.m_ziplineSlipperyTimeout, 0x0000000600000005ull) << "the two values";
  manager->RecordMarkup(StateOf(4, 0x01000009, true));  // the same id of an instance
  manager->RecordMarkup(StateOf(7, 0, true));
  EXPECT_EQ(elements.Size(), 3u);
  // Removal goes by the id alone and takes one element per call, so the instance's element with id
  // 4 moves to the front and stays.
  manager->RemoveMarkup(4);
  ASSERT_EQ(elements.Size(), 2u) << "the first element of the id goes";
  EXPECT_EQ(elements[0].value.m_IntroHandle.GetValue(), 0x01000009u);

  // Clearing the outbox before each PostUpdate makes an UPDATE found afterwards the work of that
  // one call.
  world.outbox.sent.clear();
  manager->PostUpdate();
  EXPECT_FALSE(world.outbox.Sent("UPDATE").empty());
  world.outbox.sent.clear();
  manager->PostUpdate();
  EXPECT_TRUE(world.outbox.Sent("UPDATE").empty()) << "nothing changed since";
  // Emptying the array counts as a change too: the stations have to learn that the elements are
  // gone, so the next PostUpdate sends although nothing is left to list.
  manager->ClearMarkups();
  EXPECT_EQ(elements.Size(), 0u);
  manager->PostUpdate();
  EXPECT_FALSE(world.outbox.Sent("UPDATE").empty());
}

// Adds a real markup manager to the fixture, so that applying the array has markups to change. The
// destructor body runs before the members are destroyed, which takes the global pointer back while
// markups_ still exists.
class NetMarkupApplyTest : public NetMarkupManagerTest {
 protected:
  NetMarkupApplyTest() { zyn::SetMarkupManager(&markups_); }
  ~NetMarkupApplyTest() override { zyn::SetMarkupManager(nullptr); }
  // Sets the id in the shared data block, adds that one markup and returns the first of the
  // world's list. With a single markup added, as in the test below, that is the new one.
  zyn::Markup* AddMarkup(int16_t id) {
    block_.Data().markupId = id;
    markups_.AddMarkups(&block_.Data(), 1, ~0u, nullptr);
    return markups_.WorldList().First();
  }

  // The order of these members matters. Each service is built before the scope that installs it,
  // and markups_ comes after both scopes, so it is destroyed first, while the services are still
  // in place.
  test::ListedMarkupVolumes volumes_;
  zyn::ScopedService<zyn::MarkupVolumeIndex> useVolumes_{zyn::MarkupVolumeIndexSlot(), volumes_};
  zyn::FakeMarkupServices services_;
  zyn::ScopedService<zyn::MarkupServices> useServices_{zyn::MarkupServicesSlot(), services_};
  zyn::MarkupTestManager markups_;
  test::MarkupDataBlock block_{{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}};
};

TEST_F(NetMarkupApplyTest, ADuplicaAppliesWhatItFindsAndTriesAgainForTheRest) {
  auto* duplica = StoredDuplica<zyn::NetMarkupManager>(kMarkupManagerId, 3);
  EXPECT_TRUE(duplica->ApplyMarkups()) << "an empty array applies";
  zyn::Markup* markup = AddMarkup(12);
  ASSERT_NE(markup, nullptr);
  auto& elements = duplica->m_dsMarkupStateArray.m_Vec;
  // The markup added above belongs to no instance, so the item's owner is reset to the empty
  // handle; with MakeSlot's owner it would not match. Its state is false, which has to show as the
  // disabled flag.
  MarkupItem off = MakeSlot(12, 0);
  off.value.m_IntroHandle = Corvane::DOHandle();
  off.value.m_bState = false;
  elements.PushBack(off);
  elements.PushBack(MakeSlot(13, 0));  // a markup of an instance this station does not hold
  // One missing markup does not hold back the others: the item for 12 takes effect at once, and
  // the pending flag keeps the object trying at each PreUpdate until the whole array can be
  // applied.
  duplica->ApplyReceived();
  EXPECT_NE(markup->flags & zyn::Markup::kDisabled, 0u) << "the markup found is applied";
  EXPECT_TRUE(duplica->IsApplyPending());
  duplica->PreUpdate();
  EXPECT_TRUE(duplica->IsApplyPending()) << "still missing";
  // With the item for 13 gone, the array holds just the one that can be found, so the next try
  // completes and ends the waiting.
  elements.Erase(1);
  duplica->PreUpdate();
  EXPECT_FALSE(duplica->IsApplyPending());
  // The item for 12 is still in the array, so the false answer comes from the absent manager and
  // not from a missing markup. The fixture's destructor sets the pointer to null once more, which
  // changes nothing.
  zyn::SetMarkupManager(nullptr);
  EXPECT_FALSE(duplica->ApplyMarkups()) << "no markup manager";
}

}  // namespace
