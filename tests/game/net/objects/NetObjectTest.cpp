// The replicated objects' shared life cycle: the event-mask test, readiness, the set-up of a
// settled master and of a copy that must wait, and a master in the middle of a change of
// master station, which is not settled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/instances/DuplicatedObjects.h"
#include "game/net/objects/NetObject.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/MasterStationRef.h"
#include "net/objects/ObjectErrors.h"
#include "tests/game/net/session/NetSessionWorld.h"
#include "tests/game/net/session/PendingObjects.h"

namespace session_test {
namespace {

/// A NetObject with the base's set-up and a mask the test sets.
class MaskedObject final : public zyn::NetObject {
 public:
  // TestEventBit reads its mask through this virtual call, so a test can change the mask without a
  // class for each value.
  uint32_t GetEventMask() override { return mask; }
  uint32_t mask = 0;
};

// A mask of 0 or a negative bit passes outright. Otherwise the bit number is taken modulo 32 and
// looked up in the mask: 0x300 has bits 8 and 9 set, so 8, 9 and 40 pass, and 0, 7 and 10 do not.
// The last case covers the top bit, 31.
TEST(NetObjectTest, TheEventBitTestFollowsTheMask) {
  struct Case {
    uint32_t mask;
    int32_t bit;
    bool passes;
  };
  const Case cases[] = {
      {0, 5, true},         // no restriction
      {0x300, -1, true},    // a negative bit always passes
      {0x300, 8, true},     // session states 8 and 9
      {0x300, 9, true},
      {0x300, 7, false},
      {0x300, 10, false},
      {0x300, 0, false},
      {0x300, 40, true},    // 40 mod 32 = 8
      {0x80000000u, 31, true},
  };
  for (const Case& c : cases) {
    MaskedObject object;
    object.mask = c.mask;
    EXPECT_EQ(object.TestEventBit(c.bit), c.passes) << std::hex << c.mask << std::dec << " bit " << c.bit;
  }
}

TEST(NetObjectTest, ASettledMasterIsInitialisedAtItsSetUpAndAMasterInTransitionIsNot) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  // CreateWithID makes a master of the local station but does not yet put it in the store. The
  // set-up waits for Publish, which is why the object is settled and still not initialised here.
  auto* settled = static_cast<zyn::NetObject*>(Corvane::DuplicatedObject::CreateWithID(
      Corvane::DOCore::GetLocalStation(), zyn::NetObject::StaticClassId(), 11));
  ASSERT_NE(settled, nullptr);
  EXPECT_TRUE(settled->IsSettledMaster());
  EXPECT_FALSE(settled->IsInitialized());
  ASSERT_TRUE(settled->Publish(0));
  EXPECT_TRUE(settled->IsInitialized()) << "set up on entering the store";
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u);
  EXPECT_FALSE(settled->RefreshDataSets()) << "only a duplica brings its datasets to the time";
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNeedsDuplica);

  auto* moving = static_cast<zyn::NetObject*>(Corvane::DuplicatedObject::CreateWithID(
      Corvane::DOCore::GetLocalStation(), zyn::NetObject::StaticClassId(), 12));
  ASSERT_NE(moving, nullptr);
  // The flag has to be set before Publish, since entering the store is the moment that decides
  // between set-up at once and the queue.
  moving->SetMigrationInProgress(true);
  EXPECT_FALSE(moving->IsSettledMaster()) << "a change of master is pending";
  EXPECT_TRUE(moving->IsReady()) << "still the duplication master";
  ASSERT_TRUE(moving->Publish(0));
  EXPECT_FALSE(moving->IsInitialized());
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 1u) << "queued to wait like a duplica";
  // Ending the change does not initialise the object by itself. The manager's next Update finds it
  // settled, sets it up and takes it off the queue.
  moving->SetMigrationInProgress(false);
  world.manager.Update();
  EXPECT_TRUE(moving->IsInitialized());
  EXPECT_EQ(world.manager.GetPendingObjectCount(), 0u);
}

TEST(NetObjectTest, ADuplicaIsNotReadyUntilInitialisedAndCannotBeDeletedHere) {
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  // The master named here is station 9, not the local one, which makes this object a copy. It is
  // not put in the store, so nothing initialises it before the explicit call below.
  auto* duplica = static_cast<zyn::NetObject*>(Corvane::DuplicatedObject::MakeDuplica(
      Corvane::DOHandle::Make(zyn::NetObject::StaticClassId(), 13),
      Corvane::MasterStationRef(Corvane::DOHandle::Make(Corvane::DuplicatedObject::kStationClassId, 9), 2)));
  ASSERT_NE(duplica, nullptr);
  EXPECT_FALSE(duplica->IsSettledMaster());
  EXPECT_FALSE(duplica->IsReady());
  EXPECT_FALSE(duplica->DeleteIfMaster());
  EXPECT_FALSE(duplica->UpdateDataSet(nullptr)) << "only the master sends";
  // Readiness has two ways in: being the duplication master, as the moving object above is before
  // its set-up, or being initialised. A duplica has just the second.
  duplica->Initialize();
  EXPECT_TRUE(duplica->IsReady());
  // DeleteIfMaster refused and left the object alive, so the test has to delete it itself.
  duplica->DeleteMain();
}

TEST(NetObjectTest, TheAuthorityOfAHandleIsItsObjectsOrThisMachinesWhenNoneResolves) {
  zyn::DuplicatedObjects& authority = zyn::GetDuplicatedObjects();
  // This check has to come before the session world is built, because it asks for the answer
  // without a network game.
  EXPECT_TRUE(authority.IsSettledMaster(0)) << "no network game";
  NetSessionWorld world;
  ASSERT_TRUE(world.Host());
  auto* master = static_cast<zyn::NetObject*>(Corvane::DuplicatedObject::CreateWithID(
      Corvane::DOCore::GetLocalStation(), zyn::NetObject::StaticClassId(), 21));
  ASSERT_NE(master, nullptr);
  ASSERT_TRUE(master->Publish(0));
  const uint32_t handle = master->PeekHandle().GetValue();
  EXPECT_TRUE(authority.IsSettledMaster(handle));
  // The handle still resolves to the same object. The answer follows the object's present state,
  // so it turns false during the change and is not fixed when the object is published.
  master->SetMigrationInProgress(true);
  EXPECT_FALSE(authority.IsSettledMaster(handle)) << "a change of master is pending";
  master->SetMigrationInProgress(false);
  auto* duplica = static_cast<zyn::NetObject*>(Corvane::DuplicatedObject::MakeDuplica(
      Corvane::DOHandle::Make(zyn::NetObject::StaticClassId(), 22),
      Corvane::MasterStationRef(Corvane::DOHandle::Make(Corvane::DuplicatedObject::kStationClassId, 9), 2)));
  // The duplica must be in the store for its handle to resolve. Left out, it would count as a
  // handle that names no object, which answers true as object 23 does below, and the check for
  // another station's object would fail.
  Corvane::AddToStoreOperation add(duplica, Corvane::DOHandle::Make(Corvane::DuplicatedObject::kStationClassId, 9), false);
  Corvane::ExecuteOperation(*duplica, add);
  EXPECT_FALSE(authority.IsSettledMaster(duplica->PeekHandle().GetValue())) << "another station's object";
  EXPECT_TRUE(authority.IsSettledMaster(Corvane::DOHandle::Make(zyn::NetObject::StaticClassId(), 23).GetValue()))
      << "a handle that names no object";
}

}  // namespace
}  // namespace session_test
