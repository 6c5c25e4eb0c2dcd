// The generated markup manager: its array of slot states whole and after a change of
// master, and the equality of its items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/objects/NetMarkupManager.h"
#include "game/net/wire/GeneratedCalls.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOClass.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/WireTestBytes.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

// NetObject's id, and the markup manager's after it.
constexpr uint32_t kMarkupRootId = 39;
constexpr uint32_t kMarkupManagerId = kMarkupRootId + 2;

using MarkupItem = Corvane::DDLClassMetaType<Corvane::NetMarkupArrayItem>;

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
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(Class().RefreshDataSets(*manager, &manager->m_dsMarkupStateArray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), 0u);
  EXPECT_TRUE(Class().RefreshDataSets(*manager, nullptr, now));  // the root's answer

  zyn::NetMarkupArray stray;
  EXPECT_FALSE(Class().RefreshDataSets(*manager, &stray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
  Corvane::SignalErrorCode(0);
  EXPECT_FALSE(Class().UpdateDataSets(*manager, &stray, now));
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorUnknownDataSet);
  manager->DeleteMain();
}

TEST_F(NetMarkupManagerTest, ItemsDifferingInTheUpperHalfOfTheTimeoutAreUnequal) {
  EXPECT_TRUE(MakeSlot(1, 0x0000000100000005ull) == MakeSlot(1, 0x0000000100000005ull));
  EXPECT_FALSE(MakeSlot(1, 0x0000000100000005ull) == MakeSlot(1, 0x0000000200000005ull));
}

}  // namespace
