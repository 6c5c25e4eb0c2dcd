#include "online/feldra/core/ZObjectLockRegistry.h"

#include <gtest/gtest.h>

#include <atomic>

#include "online/feldra/core/SingletonRegistry.h"
#include "platform/threads/Thread.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

class ZObjectLockRegistryTest : public testing::Test {
 protected:
  void TearDown() override {
    Feldra::DestroySingletons();
    EXPECT_EQ(allocator_.LiveBlocks(), 0u);
  }
  feldra_test::CountingAllocator allocator_;
  int owner_ = 0;
};

TEST_F(ZObjectLockRegistryTest, RecordsCountTheirUsesAndGoWithTheLast) {
  Feldra::ZObjectLockRegistry& locks = *Feldra::ZObjectLockRegistry::Get();
  EXPECT_FALSE(locks.Lock(&owner_));  // not registered
  locks.Register(&owner_);
  locks.Register(&owner_);
  EXPECT_EQ(locks.CountUses(&owner_), 2);
  locks.Unregister(&owner_);
  EXPECT_EQ(locks.CountUses(&owner_), 1);
  locks.Unregister(&owner_);
  EXPECT_EQ(locks.CountUses(&owner_), 0);
  EXPECT_FALSE(locks.Lock(&owner_));
  locks.Unregister(&owner_);  // once more: nothing to do
}

TEST_F(ZObjectLockRegistryTest, AHeldRecordOutlivesItsLastUseUntilItIsLeft) {
  Feldra::ZObjectLockRegistry& locks = *Feldra::ZObjectLockRegistry::Get();
  locks.Register(&owner_);
  ASSERT_TRUE(locks.Lock(&owner_));
  ASSERT_TRUE(locks.Lock(&owner_));  // the same thread may nest
  locks.Unregister(&owner_);
  locks.Unlock(&owner_);
  locks.Unlock(&owner_);  // the record goes here, with no one left inside it
  EXPECT_FALSE(locks.Lock(&owner_));
}

TEST_F(ZObjectLockRegistryTest, TwoThreadsTakeTurnsOnOneOwner) {
  constexpr int kRounds = 2000;
  Feldra::ZObjectLockRegistry& locks = *Feldra::ZObjectLockRegistry::Get();
  locks.Register(&owner_);
  struct Shared {
    Feldra::ZObjectLockRegistry* locks;
    const void* owner;
    int counter = 0;  // guarded by the owner's lock only
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
  } shared{&locks, &owner_};
  auto work = [](void* context) -> uint32_t {
    auto* s = static_cast<Shared*>(context);
    for (int i = 0; i < kRounds; ++i) {
      s->locks->Lock(s->owner);
      if (s->inside.fetch_add(1) != 0) ++s->overlaps;
      ++s->counter;
      s->inside.fetch_sub(1);
      s->locks->Unlock(s->owner);
    }
    return 0;
  };
  platform::Thread other;
  other.Start("locker", work, &shared);
  work(&shared);
  other.Join();
  EXPECT_EQ(shared.counter, 2 * kRounds);
  EXPECT_EQ(shared.overlaps.load(), 0);
  locks.Unregister(&owner_);
}

}  // namespace
