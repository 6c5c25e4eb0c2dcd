// The instance array: slots, unique ids, handles, birth serials and the unique-id map.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "engine/instance/InstanceArray.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// The tests count on the world starting with an empty array: the first birth is expected in slot 0
// with birth serial 1.
class InstanceArrayTest : public testing::Test {
 protected:
  ::test::InstanceWorld world_;
};

TEST_F(InstanceArrayTest, ThreeThousandSlotsThenNullAndAFreedSlotComesBackWithANewId) {
  std::vector<Instance*> all;
  // Takes every slot, so the next birth must fail, and after one slot is freed the birth that
  // follows can only land in that slot.
  for (uint32_t i = 0; i < kInstanceSlotCount; ++i) {
    Instance* instance = AllocateInstance();
    ASSERT_NE(instance, nullptr) << i;
    all.push_back(instance);
  }
  EXPECT_EQ(AllocateInstance(), nullptr);
  Instance* victim = all[1234];
  const InstanceHandle old = victim->handle;
  FreeInstanceSlot(old.slotIndex);
  EXPECT_EQ(GetInstance(old), nullptr);
  Instance* again = AllocateInstance();
  EXPECT_EQ(again, victim) << "the very slot";
  EXPECT_EQ(again->handle.slotIndex, old.slotIndex);
  // The slot index is the same and only the unique id differs, so the id is what keeps the old
  // handle from reaching the new instance.
  EXPECT_NE(again->handle.uniqueId, old.uniqueId);
  EXPECT_EQ(GetInstance(old), nullptr) << "the old handle stays dead";
  EXPECT_EQ(GetInstance(again->handle), again);
}

// The pool leaves a reused slot as its last instance left it: birth alone must clear it.
TEST_F(InstanceArrayTest, AnInstanceBornInASlotLeftDirtyMatchesAFreshOneByteForByte) {
  // Two different fill bytes are used so that a byte nobody writes shows up as 0xAB on one side
  // and 0xCD on the other. This catches padding too, which equal fills would hide.
  constexpr unsigned char kDirt = 0xAB, kOtherDirt = 0xCD;
  Instance* first = AllocateInstance();
  const uint32_t slot = first->handle.slotIndex;
  FreeInstanceSlot(slot);
  // The slot is freed first and dirtied after, so that the birth below meets the dirt and not what
  // freeing may have left.
  std::memset(static_cast<void*>(GetInstancePool().ItemAt(slot)), kDirt, sizeof(Instance));
  Instance* born = AllocateInstance();
  ASSERT_EQ(born->handle.slotIndex, slot) << "the freed slot comes back";

  alignas(Instance) unsigned char fresh[sizeof(Instance)];
  std::memset(fresh, kOtherDirt, sizeof fresh);
  Instance* expected = new (fresh) Instance();
  // The handle and the birth serial are given out by the allocation, not by the constructor, so
  // they are copied over before the bytes are compared.
  expected->handle = born->handle;
  expected->birthSerial = born->birthSerial;
  const auto* bornBytes = reinterpret_cast<const unsigned char*>(born);
  for (size_t i = 0; i < sizeof(Instance); ++i) ASSERT_EQ(bornBytes[i], fresh[i]) << "byte " << i;
  // The object lives in a local buffer, so its destructor is called by hand and nothing is
  // deleted.
  expected->~Instance();
}

TEST_F(InstanceArrayTest, HandlesThatNameNoLiveSlotNeverResolve) {
  Instance* live = AllocateInstance();
  // The wrong handles each differ from the live one in a single respect, apart from the null
  // handle; 3000 is one past the last slot.
  const struct {
    const char* what;
    InstanceHandle handle;
    bool resolves;
  } cases[] = {
      {"the null handle", {0, 0}, false},
      {"slot 3000", {3000, live->handle.uniqueId}, false},
      {"id 0", {live->handle.slotIndex, 0}, false},
      {"another id", {live->handle.slotIndex, live->handle.uniqueId + 1}, false},
      {"a slot never used", {live->handle.slotIndex + 1, live->handle.uniqueId}, false},
      {"its own", live->handle, true},
  };
  for (const auto& c : cases) EXPECT_EQ(GetInstance(c.handle) != nullptr, c.resolves) << c.what;
  EXPECT_EQ(HandleOf(nullptr), (InstanceHandle{0, 0}));
  // Since slot 0 can hold a live instance, the null handle {0, 0} is told apart by its id of 0 and
  // not by its slot.
  EXPECT_EQ(live->handle.slotIndex, 0u) << "slot 0 is an ordinary slot";
}

TEST_F(InstanceArrayTest, IdsComeFromARandomStartAndTheIdAfter0xFFFFFFFEIsOne) {
  const uint32_t first = AllocateInstance()->handle.uniqueId;
  // The start is random, but its top four bits are held to 0xD or 0xF.
  EXPECT_TRUE((first >> 28) == 0xD || (first >> 28) == 0xF) << std::hex << first;
  // Moves the key to the end of its range: the next birth takes 0xFFFFFFFE, and the one after
  // takes 1, passing over 0xFFFFFFFF and over 0, the id of the null handle.
  GetInstancePool().SetSerialKeyHigh(0xFFFFFFFE);
  EXPECT_EQ(AllocateInstance()->handle.uniqueId, 0xFFFFFFFEu);
  EXPECT_EQ(AllocateInstance()->handle.uniqueId, 1u);
}

TEST_F(InstanceArrayTest, UsedListRunsNewestFirstAndBirthSerialsMarkCachedPointersStale) {
  Instance* a = AllocateInstance();
  Instance* b = AllocateInstance();
  Instance* c = AllocateInstance();
  EXPECT_EQ(a->birthSerial, 1u);
  EXPECT_EQ(c->birthSerial, 3u);
  std::vector<Instance*> walk;
  for (Instance* i = FirstUsedInstance(); i != nullptr; i = NextUsedInstance(*i)) walk.push_back(i);
  EXPECT_EQ(walk, (std::vector<Instance*>{c, b, a}));

  // A cached pointer is checked by keeping the serial beside it and comparing later, because the
  // slot's address stays the same across births.
  const uint32_t cachedSerial = b->birthSerial;
  FreeInstanceSlot(b->handle.slotIndex);
  // The pool keeps the slot's memory, so the freed instance can still be read; its serial of 0
  // matches no live birth, as those start at 1.
  EXPECT_EQ(b->birthSerial, 0u);
  Instance* reused = AllocateInstance();
  ASSERT_EQ(reused, b);
  EXPECT_NE(reused->birthSerial, cachedSerial) << "a cached pointer with its serial is stale";
  EXPECT_EQ(GetInstanceCount(), 3u);
}

TEST_F(InstanceArrayTest, IntroIdLookupSkipsDyingInstancesUnlessTheyAcceptMessages) {
  Instance& parent = world_.Add(50);
  Instance& child = world_.Add(51);
  child.parent = &parent;
  child.flags |= Instance::kAttached;
  EXPECT_EQ(FindInstanceByIntroID(51), &child);
  EXPECT_EQ(FindInstanceByIntroID(0), nullptr);
  EXPECT_EQ(FindInstanceByIntroID(52), nullptr);

  // Only the parent is marked here. The attached child is hidden through its parent, though
  // nothing is set on the child itself.
  parent.flags |= Instance::kQueuedForRemoval;
  EXPECT_EQ(FindInstanceByIntroID(50), nullptr);
  EXPECT_EQ(FindInstanceByIntroID(51), nullptr) << "an attached child follows its queued parent";
  child.flags |= Instance::kAcceptsMessagesWhileQueued;
  EXPECT_EQ(FindInstanceByIntroID(51), nullptr) << "the parent's bit decides for an attached child";
  parent.flags |= Instance::kAcceptsMessagesWhileQueued;
  EXPECT_EQ(FindInstanceByIntroID(50), &parent);
  EXPECT_EQ(FindInstanceByIntroID(51), &child);
}

// The map holds one entry for each id, so with two live owners the order of births and removals
// decides which of them is found.
TEST_F(InstanceArrayTest, TheFirstOfTwinIdsKeepsTheEntryAndItsRemovalHandsItOver) {
  Instance& first = world_.Add(70);
  Instance& twin = world_.Add(70);  // a forced birth
  EXPECT_EQ(FindInstanceByIntroID(70), &first);
  EraseUniqueId(twin);
  EXPECT_EQ(FindInstanceByIntroID(70), &first) << "the twin's removal leaves the first one's entry";
  // Inserting the twin again does not push out the first one, which still holds the entry.
  InsertUniqueId(twin);
  // The entry is erased before the slot is freed, while the first instance still carries its id.
  EraseUniqueId(first);
  FreeInstanceSlot(first.handle.slotIndex);
  EXPECT_EQ(FindInstanceByIntroID(70), &twin) << "the entry moves to the live twin";
  EraseUniqueId(twin);
  EXPECT_EQ(FindInstanceByIntroID(70), nullptr);
}

// Answers for two ids only, 200 as saved and 300 as dead, so each row of the test below has a
// single reason to be in use.
class FakeSavedIntros final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t id) override { return id == 200; }
  bool IsIntroDead(uint32_t id) override { return id == 300; }
};

TEST_F(InstanceArrayTest, AnIntroIdIsInUseWhileLiveOrSaved) {
  FakeSavedIntros saved;
  // Declared after the fake, so the service is let go before the fake is destroyed.
  ScopedService<SavedIntroState> use(SavedIntroStateSlot(), saved);
  Instance& live = world_.Add(100);
  const struct {
    uint32_t id;
    bool inUse;
  } cases[] = {{100, true}, {200, true}, {300, true}, {400, false}};
  for (const auto& c : cases) EXPECT_EQ(IsIntroIdInUse(c.id), c.inUse) << c.id;
  // Id 100 is neither saved nor dead in the fake, so the live instance was its only holder.
  live.flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(IsIntroIdInUse(100)) << "a dying instance no longer holds it";
}

TEST_F(InstanceArrayTest, IntroRecordLookupFindsTheNewestOwnerUnlessItIsDying) {
  // The lookup compares the record's address, so its contents can stay at their defaults.
  IntroPlacement record;
  Instance& placed = world_.Add(80);
  CreateIntroComponent(placed)->introRecord = &record;
  EXPECT_EQ(FindInstanceByIntroRecord(&record), &placed);
  // The instance still points to the record; being queued for removal is enough to hide it.
  placed.flags |= Instance::kQueuedForRemoval;
  EXPECT_EQ(FindInstanceByIntroRecord(&record), nullptr);
  EXPECT_EQ(FindInstanceByIntroRecord(nullptr), nullptr) << "instances without an intro component are skipped";
}

TEST_F(InstanceArrayTest, ComponentGettersAnswerOnlyTheSlotsCurrentInstance) {
  Instance& first = world_.Add(90);
  StreamComponent* stream = CreateStreamComponent(first);
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(CreateStreamComponent(first), nullptr) << "one per instance";
  EXPECT_EQ(GetStreamComponent(&first), stream);
  EXPECT_EQ(FindStreamComponent(first.handle.slotIndex, first.handle.uniqueId), stream);
  const InstanceHandle old = first.handle;
  // The first instance's components are removed before its slot is freed, so the next instance in
  // that slot starts without them.
  StreamComponentTable().Remove(stream);
  ObjectComponentTable().Remove(GetObjectComponent(&first));
  FreeInstanceSlot(old.slotIndex);
  Instance& next = world_.Add(91);
  ASSERT_EQ(next.handle.slotIndex, old.slotIndex);
  CreateStreamComponent(next);
  // The slot has a stream component again, but it belongs to another unique id, so the old pair of
  // slot and id finds nothing.
  EXPECT_EQ(FindStreamComponent(old.slotIndex, old.uniqueId), nullptr);
  EXPECT_NE(GetStreamComponent(&next), nullptr);
}

TEST_F(InstanceArrayTest, ExtensionsAreKeptByKindAndTheArrayResetsAtExit) {
  Instance& crate = world_.Add(1);
  // The extensions are only stored and compared as addresses, so plain integers will do.
  int trigger = 0, flammable = 0, other = 0;
  crate.SetExtension(Instance::kTriggerExtension, &trigger);
  crate.SetExtension(Instance::kFlammableExtension, &flammable);
  EXPECT_EQ(crate.FindExtension(Instance::kTriggerExtension), &trigger);
  crate.SetExtension(Instance::kTriggerExtension, &other);
  EXPECT_EQ(crate.FindExtension(Instance::kTriggerExtension), &other) << "one per kind";
  crate.RemoveExtension(Instance::kFlammableExtension);
  EXPECT_EQ(crate.FindExtension(Instance::kFlammableExtension), nullptr);
  EXPECT_EQ(crate.FindExtension(Instance::kSoftAccessoryExtension), nullptr);
  // After the reset the pool carries its empty name, line break included, and its serial key is
  // back at 1 instead of a random start.
  ResetInstanceArray();
  EXPECT_EQ(GetInstanceCount(), 0u);
  EXPECT_STREQ(GetInstancePool().Name(), "-Empty-\n");
  EXPECT_EQ(GetInstancePool().SerialKey(), 1u);
}

TEST_F(InstanceArrayTest, ObjectMatchingByIdOrScriptType) {
  ObjectData crate;
  crate.objectId = 12;
  const uint32_t types[] = {400, 401};
  const InstanceTypeRecord typeRecord = {2, types};
  Instance& instance = world_.Add(1);
  instance.objectData = &crate;
  EXPECT_TRUE(instance.MatchesObjectID(12, 0, false));
  EXPECT_FALSE(instance.MatchesObjectID(13, 401, true)) << "no type record yet";
  instance.typeRecord = &typeRecord;
  // Object id 13 is not the instance's 12, so the match comes from script type 401, and it counts
  // only while the last argument allows types.
  EXPECT_TRUE(instance.MatchesObjectID(13, 401, true));
  EXPECT_FALSE(instance.MatchesObjectID(13, 401, false));
  // Each entry holds an object id, a script type and the switch for matching by type. The first
  // row fails on both counts for this instance, and the second suits only a null instance.
  const ObjectMatchEntry list[] = {{13, 999, 1}, {0, 0, 0}};
  EXPECT_TRUE(Instance::MatchesObjectList(nullptr, list, 2)) << "a null instance matches object id 0";
  EXPECT_FALSE(Instance::MatchesObjectList(&instance, list, 2));
  // With a length of 1 the row for object id 0 is never reached, so the null instance finds no
  // match.
  EXPECT_FALSE(Instance::MatchesObjectList(nullptr, list, 1));
  const ObjectMatchEntry byTypeWithAnyByte[] = {{13, 401, 0x80}};
  EXPECT_TRUE(Instance::MatchesObjectList(&instance, byTypeWithAnyByte, 1)) << "the data byte is a switch, not a bool";
}

}  // namespace
}  // namespace zyn
