// The pooled dynamic objects: allocation from blocks of slots, the live lists and their
// broadcasts, releases deferred to the next update (one per object however often asked),
// rebuilds, the vegetation manager that always lives, and the trim of idle blocks.
#include <gtest/gtest.h>

#include <vector>

#include "game/components/DynObj.h"
#include "game/components/DynObjPool.h"
#include "game/components/SkinOverlay.h"

namespace zyn {
namespace {

// The pools, live lists and pending requests are static state behind DynObj. Init puts them back
// to their starting state before and after each test, so handles and live counts begin at known
// values.
struct DynObjTest : testing::Test {
  DynObjTest() { DynObj::Init(); }
  ~DynObjTest() override { DynObj::Init(); }
};

TEST_F(DynObjTest, AllocatedObjectsAreLiveUntilTheUpdateAfterTheirRelease) {
  DynObjBase* first = DynObj::Allocate(DynObj::kSkinOverlay);
  DynObjBase* second = DynObj::Allocate(DynObj::kSkinOverlay);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(dynamic_cast<SkinOverlay*>(first), nullptr);
  EXPECT_TRUE(first->InUse());
  EXPECT_EQ(first->Type(), DynObj::kSkinOverlay);
  // A handle is the block number shifted left by kBlockShift, with the slot in the low bits. In
  // block 0 the handle is therefore the slot itself: 0, then 1.
  EXPECT_EQ(first->PoolHandle(), 0u) << "block 0, slot 0 first";
  EXPECT_EQ(second->PoolHandle(), 1u);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 2u);

  DynObj::Release(first);
  DynObj::Release(first);  // a second request in the same frame is ignored
  EXPECT_TRUE(first->InUse()) << "deferred to the next update";
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 2u);
  // A zero time step is enough, because releases are carried out at an update whatever its length.
  DynObj::Update(0.0f);
  EXPECT_FALSE(first->InUse());
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 1u);
  DynObj::Release(first);  // no longer in use: reported, nothing changes
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 1u);
  EXPECT_EQ(DynObj::Allocate(DynObj::kSkinOverlay), first) << "its slot is taken again first";
  // An unknown type gives null, which a caller has to expect just as it does from a full pool.
  EXPECT_EQ(DynObj::Allocate(7), nullptr) << "no such type";
}

TEST_F(DynObjTest, ARequestedReleaseStillHearsBroadcastsUntilTheUpdate) {
  auto* overlay = static_cast<SkinOverlay*>(DynObj::Allocate(DynObj::kSkinOverlay));
  ASSERT_NE(overlay, nullptr);
  // The dirty flag serves as the probe here: a step clears it and Reset sets it, so it tells
  // whether a broadcast reached the overlay.
  ASSERT_TRUE(overlay->Dirty()) << "a fresh overlay starts reset";
  DynObj::Release(overlay);
  const Vector3 none{};
  DynObj::Broadcast(DynObj::kBroadcastUpdate, 1.0f / 30.0f, nullptr, none, nullptr);
  EXPECT_FALSE(overlay->Dirty()) << "still live: the update broadcast stepped it";
  // Sets the probe again, so that a step caused by one of the codes below would show.
  overlay->Reset();
  for (int32_t code : {DynObj::kBroadcastCamera, DynObj::kBroadcastUnitMoved, DynObj::kBroadcastUnitLoaded,
                       DynObj::kBroadcastUnitUnloaded, 4, 9})
    DynObj::Broadcast(code, 1.0f, nullptr, none, nullptr);
  EXPECT_TRUE(overlay->Dirty()) << "the other codes do not step it";
  DynObj::Update(1.0f / 30.0f);  // the release comes first, so it is not stepped again
  EXPECT_TRUE(overlay->Dirty());
  EXPECT_FALSE(overlay->InUse());
}

TEST_F(DynObjTest, TheVegetationManagerLivesFromInitAndAPoolOfOneIsExhausted) {
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSpeedTreeManager), 1u);
  EXPECT_EQ(DynObj::Allocate(DynObj::kSpeedTreeManager), nullptr) << "its single slot is taken";
  // A hundred seconds is far longer than the time after which an idle block is trimmed, so neither
  // time nor the trim takes the manager away.
  DynObj::Update(100.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSpeedTreeManager), 1u) << "it never goes by itself";
  // The rebuild waits for the next update, and the manager is made again within that same update.
  // Code that looks after the update finds one manager, but a pointer kept from before must not be
  // relied on.
  DynObj::RequestRebuild(DynObj::kSpeedTreeManager);
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSpeedTreeManager), 1u) << "a rebuilt pool makes it again";
}

TEST_F(DynObjTest, ReleaseAllAndRebuildEmptyTheLiveList) {
  for (int i = 0; i < 3; ++i) ASSERT_NE(DynObj::Allocate(DynObj::kSkinOverlay), nullptr);
  // Like single releases, this request takes effect at the next update. The three objects stay
  // live until then.
  DynObj::RequestReleaseAll(DynObj::kSkinOverlay);
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 0u);
  for (int i = 0; i < 3; ++i) ASSERT_NE(DynObj::Allocate(DynObj::kSkinOverlay), nullptr);
  DynObj::RequestRebuild(DynObj::kSkinOverlay);
  DynObj::Update(0.0f);
  EXPECT_EQ(DynObj::LiveCount(DynObj::kSkinOverlay), 0u);
  // A rebuild leaves the pool with one block ready and not with none.
  EXPECT_EQ(DynObj::Pool(DynObj::kSkinOverlay)->BlockCount(), 1u);
}

TEST_F(DynObjTest, IdleBlocksGoAfterTwentySecondsFreeAtTheNextFiveSecondTrim) {
  std::vector<DynObjBase*> objects;
  // A block holds 100 overlays, so 150 objects fill block 0 and half of block 1. Object 100 is the
  // first in block 1.
  for (int i = 0; i < 150; ++i) objects.push_back(DynObj::Allocate(DynObj::kSkinOverlay));
  const DynObjPool& pool = *DynObj::Pool(DynObj::kSkinOverlay);
  ASSERT_EQ(pool.BlockCount(), 2u);
  EXPECT_EQ(objects[100]->PoolHandle(), 1u << DynObjPool::kBlockShift) << "block 1, slot 0";
  // Releases just the 50 objects in block 1. Block 0 keeps its 100 live objects throughout.
  for (size_t i = 100; i < objects.size(); ++i) DynObj::Release(objects[i]);
  DynObj::Update(1.0f);  // block 1 entirely free from here
  // After these 19 updates block 1 has been free for 19 seconds, still under the 20 it needs.
  for (int s = 0; s < 19; ++s) DynObj::Update(1.0f);
  EXPECT_EQ(pool.BlockCount(), 2u) << "not yet 20 s free";
  // Six more seconds bring the free time to 25. Trims come five seconds apart, so one is certain
  // to fall after the 20 second mark wherever the trim clock stands.
  for (int s = 0; s < 6; ++s) DynObj::Update(1.0f);
  EXPECT_EQ(pool.BlockCount(), 1u) << "trimmed at the first trim after 20 s";
  for (int s = 0; s < 30; ++s) DynObj::Update(1.0f);
  EXPECT_EQ(pool.BlockCount(), 1u) << "the first block stays";
  EXPECT_EQ(objects[0]->PoolHandle(), 0u);
}

TEST(DynObjPoolTest, AFullPoolGivesNoSlotAndEarlierBlocksAreScannedLast) {
  // A pool on its own with two blocks of two slots, four in all. The three functions make a
  // block's array, delete it and find a slot in it; make and delete must agree on the element
  // type, as the block is passed between them as a plain void pointer.
  DynObjPool pool(
      0, [](uint32_t count, uint32_t) -> void* { return new SpeedTreeManager[count]; },
      [](void* memory, uint32_t) { delete[] static_cast<SpeedTreeManager*>(memory); },
      [](void* memory, uint32_t slot) -> DynObjBase* { return &static_cast<SpeedTreeManager*>(memory)[slot]; }, 2,
      sizeof(SpeedTreeManager), 2);
  DynObjBase* out = nullptr;
  const uint32_t a = pool.Alloc(&out, 0);
  const uint32_t b = pool.Alloc(&out, 0);
  const uint32_t c = pool.Alloc(&out, 0);
  const uint32_t d = pool.Alloc(&out, 0);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(c, 1u << DynObjPool::kBlockShift);
  EXPECT_EQ(d, 1u << DynObjPool::kBlockShift | 1u);
  // The fifth request fails. The failure is marked in the slot bits, so the handle has to be
  // masked before the comparison, and the out pointer is cleared so that the previous object is
  // not left in it.
  EXPECT_EQ(pool.Alloc(&out, 0) & DynObjPool::kSlotMask, DynObjPool::kNoSlot);
  EXPECT_EQ(out, nullptr);
  pool.Free(b, 0);
  // Block 1 is looked at first and is full, so the search goes back to block 0 and finds the slot
  // just freed.
  EXPECT_EQ(pool.Alloc(&out, 0), b) << "the earlier block's free slot, once the last is full";
  EXPECT_NE(out, nullptr);
  pool.Free(0xFFFFFu, 0);  // names no block: ignored
}

}  // namespace
}  // namespace zyn
