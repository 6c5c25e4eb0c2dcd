// Objects loaded from their section files and born for a waiting caller: served at once or by
// the frame that finds them resident, with null for an object the list does not name or a load
// alone, withdrawn without a call, and released with or without the instance they bore.
#include "game/ui/spawn/ObjectSpawner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "tests/engine/instance/objects/ObjectTestSupport.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/support/ObjectFixtures.h"

namespace zyn::test {
namespace {

// Each case loads objects of its own: the loader keeps a released section for a while.
constexpr uint32_t kCoatObject = 951, kHatObject = 952, kUnknownObject = 953, kScarfObject = 954, kCloakObject = 955,
                   kGloveObject = 956;

/// What the callbacks received, in order.
struct Served {
  void OnSpawned(Instance* instance, int ticket) {
    instances.push_back(instance);
    tickets.push_back(static_cast<uint32_t>(ticket));
    // Recording comes first, so the ticket and instance are kept even though the release runs
    // inside the spawner's own call. Passing true ends the instance along with the request.
    if (releaseOnCall != nullptr) releaseOnCall->Release(static_cast<uint32_t>(ticket), true);
  }
  std::vector<Instance*> instances;
  std::vector<uint32_t> tickets;
  ObjectSpawner* releaseOnCall = nullptr;
  // Bound to this object's own address, so a Served has to stay where it was built while requests
  // hold its callback.
  Callback2P<Served, void, Instance*, int> callback{this, &Served::OnSpawned};
};

class ObjectSpawnerTest : public ObjectTest {
 protected:
  ObjectSpawnerTest() {
    // The first row gives the number of rows that follow. Object 953 is left out on purpose:
    // kUnknownObject has to be an id the list cannot resolve.
    AddObjectList("5\n951,coat\n952,hat\n954,scarf\n955,cloak\n956,glove\n");
    ReadObjectList();
    AddObject("coat", ::test::ObjectOf(kCoatObject));
    AddObject("hat", ::test::ObjectOf(kHatObject));
    AddObject("scarf", ::test::ObjectOf(kScarfObject));
    AddObject("cloak", ::test::ObjectOf(kCloakObject));
    AddObject("glove", ::test::ObjectOf(kGloveObject));
  }
  ~ObjectSpawnerTest() override {
    // Without the reset, members would go in reverse order and served_ would be destroyed before
    // the spawner, whose requests were given a pointer to its callback.
    spawner_.reset();  // the instances it bore, then its uses, before the objects' records
  }
  // Null counts as not queued, so an expectation of false would pass for a missing instance too;
  // the case that expects false checks for null beforehand.
  static bool Queued(const Instance* instance) {
    return instance != nullptr && (instance->flags & Instance::kQueuedForRemoval) != 0;
  }

  ::test::FrameWorld world_;
  std::unique_ptr<WorldObjectSpawner> spawner_ = std::make_unique<WorldObjectSpawner>();
  Served served_;
};

TEST_F(ObjectSpawnerTest, AResidentObjectIsBornAtOnceAndItsInstanceGoesWithTheRelease) {
  // This load holds a use of its own, apart from the spawner's. It makes the object resident
  // before the request and explains the use counts further down.
  LoadObject(kCoatObject);
  Pump();
  ASSERT_NE(IsObjectResident(kCoatObject), nullptr);
  const uint32_t ticket = spawner_->Request(kCoatObject, 0, &served_.callback);
  ASSERT_NE(ticket, ObjectSpawner::kNoTicket);
  ASSERT_EQ(served_.instances.size(), 1u) << "served before Request returns";
  Instance* coat = served_.instances[0];
  ASSERT_NE(coat, nullptr);
  EXPECT_EQ(served_.tickets[0], ticket);
  EXPECT_EQ(spawner_->PendingCount(), 0u);
  // A served request stays on the books until it is released, so a later update has to pass over
  // it without a second call.
  spawner_->Update();
  EXPECT_EQ(served_.instances.size(), 1u) << "once";

  EXPECT_TRUE(spawner_->ReleaseInstance(coat));
  // Release only flags the instance. It still exists until the removal pass below, which is why
  // its flags can be read here.
  EXPECT_TRUE(Queued(coat));
  EXPECT_FALSE(spawner_->ReleaseInstance(coat)) << "already released";
  EXPECT_EQ(spawner_->RequestCount(), 0u);
  spawner_->Update();
  EXPECT_EQ(spawner_->LingeringCount(), 1u) << "the coat still reads its object";
  // Two uses: the one from LoadObject and the one the spawner keeps for the released coat.
  // Dropping the spawner's use now would let the object go while an instance still reads it.
  EXPECT_EQ(GetObjectUseCount(IsObjectResident(kCoatObject)->data), 2);
  // The order matters: the instance is really removed first, and the update after it finds the
  // coat gone and gives up the lingering use, taking the count from 2 to 1.
  ProcessPendingInstanceRemovals(RemovalKind::kGone, false, false);
  spawner_->Update();
  EXPECT_EQ(spawner_->LingeringCount(), 0u);
  EXPECT_EQ(GetObjectUseCount(IsObjectResident(kCoatObject)->data), 1) << "the load's own use";
  ReleaseObject(kCoatObject);
}

TEST_F(ObjectSpawnerTest, ALoadingObjectIsServedByTheFrameThatFindsItResidentAndAnUnknownOneWithNull) {
  // Nothing has been pumped, so the scarf is not resident yet. The unknown object is not answered
  // inside Request either; both wait for an update.
  const uint32_t scarf = spawner_->Request(kScarfObject, 0, &served_.callback);
  const uint32_t unknown = spawner_->Request(kUnknownObject, 0, &served_.callback);
  EXPECT_TRUE(served_.instances.empty());
  EXPECT_EQ(spawner_->PendingCount(), 2u);
  // This update runs before the pump, so only the unknown request can be settled. It was made
  // second but is served first, which gives the ticket order unknown, scarf.
  spawner_->Update();
  ASSERT_EQ(served_.tickets, std::vector<uint32_t>{unknown}) << "the list does not name it";
  EXPECT_EQ(served_.instances[0], nullptr);
  Pump();
  spawner_->Update();
  ASSERT_EQ(served_.tickets.size(), 2u);
  EXPECT_EQ(served_.tickets[1], scarf);
  EXPECT_NE(served_.instances[1], nullptr);
  // A request answered with null still counts as a request and has to be released like one that
  // bore an instance.
  EXPECT_TRUE(spawner_->Release(unknown, true));
  EXPECT_TRUE(spawner_->ReleaseObject(kScarfObject, false)) << "the instance stays";
  EXPECT_FALSE(Queued(served_.instances[1]));
  // The release above already took the only request for this object, so nothing is left to find,
  // whatever is asked for the instance.
  EXPECT_FALSE(spawner_->ReleaseObject(kScarfObject, true));
}

TEST_F(ObjectSpawnerTest, AWithdrawnRequestNeverCallsBackAndALoadAloneBearsNothing) {
  const uint32_t cloak = spawner_->Request(kCloakObject, 0, &served_.callback);
  EXPECT_TRUE(spawner_->Withdraw(cloak));
  EXPECT_FALSE(spawner_->Withdraw(cloak));
  // The load is allowed to finish and an update to run, so that a callback wrongly kept would have
  // its chance to fire.
  Pump();
  spawner_->Update();
  EXPECT_TRUE(served_.instances.empty()) << "withdrawn before its object came";

  // With kNoUnit the callback still comes once the object is resident, but it carries null because
  // no instance is born.
  const uint32_t hat = spawner_->Request(kHatObject, ObjectSpawner::kNoUnit, &served_.callback);
  Pump();
  spawner_->Update();
  ASSERT_EQ(served_.instances.size(), 1u);
  EXPECT_EQ(served_.instances[0], nullptr) << "a load alone";
  EXPECT_NE(IsObjectResident(kHatObject), nullptr) << "held for its request";
  EXPECT_FALSE(spawner_->Withdraw(hat)) << "served: released, not withdrawn";
  EXPECT_EQ(spawner_->RequestCount(), 1u);
  // Asking for the instance to end as well does no harm when none was born: the request is found
  // and released all the same.
  EXPECT_TRUE(spawner_->ReleaseObject(kHatObject, true));

  // A request without a callback or with object 0 is refused at once. The count of 0 below shows
  // that neither left an entry behind.
  EXPECT_EQ(spawner_->Request(kHatObject, 0, nullptr), ObjectSpawner::kNoTicket);
  EXPECT_EQ(spawner_->Request(0, 0, &served_.callback), ObjectSpawner::kNoTicket);
  EXPECT_EQ(spawner_->RequestCount(), 0u);
}

TEST_F(ObjectSpawnerTest, ACallbackMayReleaseItsOwnRequest) {
  served_.releaseOnCall = spawner_.get();
  // Two requests share one object, so the first is released from its callback while the second
  // still waits in the same update. Losing the place in the list there would leave fewer than two
  // instances.
  spawner_->Request(kGloveObject, 0, &served_.callback);
  spawner_->Request(kGloveObject, 0, &served_.callback);
  Pump();
  spawner_->Update();
  ASSERT_EQ(served_.instances.size(), 2u);
  EXPECT_TRUE(Queued(served_.instances[0]));
  EXPECT_TRUE(Queued(served_.instances[1]));
  EXPECT_EQ(spawner_->RequestCount(), 0u);
}

}  // namespace
}  // namespace zyn::test
