// The pools and tables components live in: handles that go stale, reuse order, capacities.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/PackedArray.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {
namespace {

// Counts constructions and destructions, so the stores' lifetimes show.
struct Counted {
  // Shared by all tests, so components left alive by one would spoil the next count; SetUp zeroes
  // it.
  static inline int live = 0;
  Counted() { ++live; }
  ~Counted() { --live; }
  uint32_t value = 7;
};

// Value-initialisation zeroes the member without an initialiser (default-initialisation
// would leave it as the slot was).
struct ValueZeroed {
  uint32_t word = 0;
  uint32_t left[3];
};
// A constructor of its own that sets nothing: only the table's fill zeroes it.
struct OwnConstructor {
  OwnConstructor() {}
  uint32_t left[4];
};

}  // namespace
// The specialisation has to stand in the template's own namespace, so the unnamed one is closed
// around it, and it must come before the table is first used with ValueZeroed.
template <>
inline constexpr bool kZeroedByValueInit<ValueZeroed> = true;
namespace {

class ComponentStoresTest : public testing::Test {
 protected:
  void SetUp() override { Counted::live = 0; }
  void TearDown() override { GlobalRandom() = savedRandom_; }

  // Copied when the fixture is built, before the test body can draw; TearDown puts it back,
  // because constructing an array without a stream of its own advances the shared generator.
  Random savedRandom_ = GlobalRandom();
};

using Pool = PackedArray<uint32_t, 10>;

// Freed elements come back last in, first out: 3 is freed, then 7, so the next two allocations
// return 7 and then 3. Filling the pool first leaves these two as the only free elements.
TEST_F(ComponentStoresTest, PoolReusesTheLastFreedElementFirst) {
  auto pool = std::make_unique<Pool>();
  pool->Construct("Pool");
  std::vector<uint32_t*> items;
  for (int i = 0; i < 10; ++i) items.push_back(pool->Allocate());
  EXPECT_EQ(pool->Allocate(), nullptr) << "full";
  pool->Free(items[3]);
  pool->Free(items[7]);
  EXPECT_EQ(pool->IndexOf(pool->Allocate()), 7u);
  EXPECT_EQ(pool->IndexOf(pool->Allocate()), 3u);
  EXPECT_EQ(pool->Count(), 10u);
}

TEST_F(ComponentStoresTest, PoolHandlesGoStaleWhenTheirElementIsFreedOrReused) {
  auto pool = std::make_unique<Pool>();
  pool->Construct("Pool");
  uint32_t* item = pool->Allocate();
  // A handle joins the element's index, in its low part, with the serial of this allocation, in
  // its high part.
  const uint64_t handle = pool->HandleOf(item);
  EXPECT_EQ(pool->Get(handle), item);
  pool->Free(item);
  EXPECT_EQ(pool->Get(handle), nullptr);
  uint32_t* again = pool->Allocate();
  EXPECT_EQ(again, item) << "the same element";
  EXPECT_EQ(pool->Get(handle), nullptr) << "with a new serial";
  // Element 0 is in use here, so it is the zero serial that makes handle 0 fail.
  EXPECT_EQ(pool->Get(0), nullptr);
  // Indices run from 0 to 9, so 10 is the first one past the end.
  EXPECT_EQ(pool->Get(MakeHandle(10, HandleHigh(handle))), nullptr) << "index out of range";
}

TEST_F(ComponentStoresTest, PoolSerialsStartWithTheirTopBitsSetAndSkipZero) {
  auto pool = std::make_unique<Pool>();
  pool->Construct("Pool");
  const uint32_t first = HandleHigh(pool->SerialKey());
  // The key formula sets bits 31, 30 and 28 and leaves bit 29 to the draw, so the top digit is
  // binary 1101 or 1111.
  EXPECT_TRUE((first >> 28) == 0xD || (first >> 28) == 0xF) << std::hex << first;
  // Moves the serials to the edge of their range: 0xFFFFFFFE is issued and the next one is 1, so
  // neither 0xFFFFFFFF nor 0 comes between.
  pool->SetSerialKeyHigh(0xFFFFFFFE);
  EXPECT_EQ(HandleHigh(pool->HandleOf(pool->Allocate())), 0xFFFFFFFEu);
  EXPECT_EQ(HandleHigh(pool->HandleOf(pool->Allocate())), 1u);
}

TEST_F(ComponentStoresTest, PoolKeepsItsHighWaterMarkAndEmptiesAtReset) {
  auto pool = std::make_unique<PackedArray<Counted, 4>>();
  pool->Construct("Pool");
  std::vector<Counted*> items;
  // Allocate returns storage and runs no constructor, hence the placement new; Free runs the
  // destructor. Four of each bring the live count back to 0.
  for (int i = 0; i < 4; ++i) items.push_back(new (pool->Allocate()) Counted());
  for (Counted* item : items) pool->Free(item);
  EXPECT_EQ(pool->HighWaterMark(), 4u);
  EXPECT_EQ(pool->Count(), 0u);
  EXPECT_EQ(Counted::live, 0);
  new (pool->Allocate()) Counted();
  pool->Reset();
  EXPECT_EQ(Counted::live, 0) << "reset destroys what is left";
  EXPECT_EQ(pool->SerialKey(), 1u);
  EXPECT_STREQ(pool->Name(), "-Empty-\n");
}

TEST_F(ComponentStoresTest, TableSlotsBelongToOneOwnerEach) {
  auto table = std::make_unique<ComponentTable<Counted>>();
  EXPECT_STREQ(table->Name(), "-Empty-\n") << "before construction";
  table->Construct("TransformComponentArray");
  Counted* mine = table->Add(5, 0xD0000001);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->value, 7u) << "constructed";
  mine->value = 9;
  // The slot decides: another owner is turned away without constructing anything, so the value
  // stays 9 and does not return to 7.
  EXPECT_EQ(table->Add(5, 0xD0000002), nullptr) << "owned";
  EXPECT_EQ(mine->value, 9u) << "unchanged";
  EXPECT_EQ(table->Add(0, 0), nullptr);
  EXPECT_EQ(table->Add(3000, 1), nullptr);
  EXPECT_EQ(table->Find(5, 0xD0000001), mine);
  EXPECT_EQ(table->Find(5, 0xD0000002), nullptr);
  EXPECT_EQ(table->Find(0, 0), nullptr) << "id 0 finds nothing, even on a free slot 0";
  EXPECT_EQ(table->Find(3000, 0xD0000001), nullptr);
  // A second component lifts the peak to 2, so the removal below can show Count falling to 1 while
  // PeakCount stays.
  table->Add(6, 4);
  EXPECT_EQ(table->Count(), 2u);
  table->Remove(mine);
  EXPECT_EQ(table->Find(5, 0xD0000001), nullptr);
  EXPECT_EQ(table->Count(), 1u);
  EXPECT_EQ(table->PeakCount(), 2u);
  // Unlike Remove, this also clears the peak.
  table->RemoveAll();
  EXPECT_EQ(Counted::live, 0);
  EXPECT_EQ(table->PeakCount(), 0u);
  EXPECT_EQ(table->FirstUsedSlot(), kNoLink);
}

// A slot keeps what its last component left; a new one starts zeroed to the last byte.
template <typename T>
void ExpectAddedInADirtySlotIsZeroed(const char* what) {
  constexpr unsigned char kDirt = 0xAB;
  auto table = std::make_unique<ComponentTable<T>>();
  table->Construct("Table");
  T* first = table->Add(5, 100);
  ASSERT_NE(first, nullptr) << what;
  // Dirties the whole object, members without initialisers included; the cast to a void pointer
  // keeps compilers from warning about a raw write over a type with a constructor.
  std::memset(static_cast<void*>(first), kDirt, sizeof(T));
  table->Remove(first);
  T* again = table->Add(5, 101);
  ASSERT_EQ(again, first) << what << ": the same slot";
  const auto* bytes = reinterpret_cast<const unsigned char*>(again);
  for (size_t i = 0; i < sizeof(T); ++i) EXPECT_EQ(bytes[i], 0) << what << ": byte " << i;
}

TEST_F(ComponentStoresTest, AComponentAddedInASlotLeftDirtyStartsZeroed) {
  ExpectAddedInADirtySlotIsZeroed<ValueZeroed>("zeroed by its value-initialisation");
  ExpectAddedInADirtySlotIsZeroed<OwnConstructor>("zeroed by the table");
}

TEST_F(ComponentStoresTest, SparseFindRefusesAFormerOwnerEvenInTheSameElement) {
  auto damage = std::make_unique<SparseArray<Counted, 200>>();
  damage->Construct("DamageComponentArray");
  Counted* old = damage->Add(12, 0xD0000010);
  const uint32_t element = damage->ElementOf(old);
  damage->Remove(12);
  Counted* now = damage->Add(12, 0xD0000011);  // the slot's new instance, same element
  EXPECT_EQ(damage->ElementOf(now), element);
  EXPECT_EQ(damage->Find(12, 0xD0000010), nullptr);
  EXPECT_EQ(damage->Find(12, 0xD0000011), now);
  EXPECT_EQ(damage->Find(12, 0), nullptr);
  EXPECT_EQ(damage->Add(12, 0xD0000011), nullptr) << "one component of a type per slot";
  EXPECT_EQ(damage->Count(), 1u) << "the refused add gave its element back";
}

TEST_F(ComponentStoresTest, SparseCapacityIsThePoolsAndFreedElementsAreReusedFirst) {
  auto damage = std::make_unique<SparseArray<Counted, 200>>();
  damage->Construct("DamageComponentArray");
  // Owners are slot + 1, so none of them is 0, an owner that Find refuses.
  for (uint32_t slot = 0; slot < 200; ++slot) ASSERT_NE(damage->Add(slot, slot + 1), nullptr);
  EXPECT_EQ(damage->Add(200, 201), nullptr) << "the 201st";
  const uint32_t freed = damage->ElementOf(damage->Find(50, 51));
  damage->Remove(50);
  // Slot 250 receives the element that slot 50 gave up: slot numbers and pool elements are
  // independent. The count goes 200, 199, 200, so the peak stays 200.
  Counted* next = damage->Add(250, 251);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(damage->ElementOf(next), freed);
  EXPECT_EQ(damage->PeakCount(), 200u);
  damage->RemoveAll();
  EXPECT_EQ(Counted::live, 0);
}

// Arrays held in function statics may be used before start-up constructs them; every element,
// the first included, must still be named by its own index and a serial that is not "none".
TEST_F(ComponentStoresTest, ArraysUsedBeforeConstructionFindEveryElement) {
  // Construct is left out on purpose; Add must work on the array as its constructor left it.
  auto sparse = std::make_unique<SparseArray<Counted, 4>>();
  std::vector<Counted*> added;
  for (uint32_t slot = 0; slot < 4; ++slot) added.push_back(sparse->Add(slot, 0xD0000020 + slot));
  for (uint32_t slot = 0; slot < 4; ++slot) {
    ASSERT_NE(added[slot], nullptr);
    EXPECT_EQ(sparse->ElementOf(added[slot]), slot);
    EXPECT_EQ(sparse->Find(slot, 0xD0000020 + slot), added[slot]) << "element " << slot;
  }
  sparse->Remove(0);
  EXPECT_EQ(sparse->Find(0, 0xD0000020), nullptr);

  auto pool = std::make_unique<Pool>();
  for (uint32_t index = 0; index < 3; ++index) {
    uint32_t* item = pool->Allocate();
    const uint64_t handle = pool->HandleOf(item);
    EXPECT_EQ(HandleLow(handle), index);
    EXPECT_NE(HandleHigh(handle), 0u) << "serial 0 is never issued";
    EXPECT_EQ(pool->Get(handle), item) << "element " << index;
  }
}

TEST_F(ComponentStoresTest, APoolEmptiedAtExitStillNamesItsElementsByIndex) {
  auto pool = std::make_unique<Pool>();
  pool->Construct("Pool");
  pool->Reset();
  // Nothing constructs the pool again after Reset, yet it has to start at index 0 and issue
  // serials that Get accepts.
  uint32_t* first = pool->Allocate();
  uint32_t* second = pool->Allocate();
  EXPECT_EQ(pool->Get(pool->HandleOf(first)), first);
  EXPECT_EQ(pool->Get(pool->HandleOf(second)), second);
  EXPECT_EQ(HandleLow(pool->HandleOf(second)), 1u);
}

TEST_F(ComponentStoresTest, ConstructingALiveSparseArrayAgainEmptiesIt) {
  auto named = std::make_unique<SparseArray<Counted, 10>>();
  named->Construct("NamedValueComponentArray");
  named->Add(3, 0xD0000030);
  named->Add(4, 0xD0000031);
  named->Construct("NamedValueComponentArray");  // a level load empties it
  EXPECT_EQ(Counted::live, 0) << "the components were destroyed, not dropped";
  EXPECT_EQ(named->Count(), 0u);
  EXPECT_EQ(named->Find(3, 0xD0000030), nullptr);
  EXPECT_NE(named->Add(3, 0xD0000030), nullptr) << "the slot is free again";
}

// Copies that start equal and draw equally often compare equal, which lets the test below count
// draws.
bool SameRandomState(const Random& a, const Random& b) { return a.low == b.low && a.high == b.high; }

TEST_F(ComponentStoresTest, KeysComeFromTheStreamGivenAndLeaveTheSharedOneAlone) {
  Random stream{0x1235, 0};
  // Advanced by hand alongside the stream, so a mismatch shows a draw too many or too few.
  Random expected = stream;
  const Random shared = GlobalRandom();

  auto pool = std::make_unique<Pool>();
  pool->Construct("Pool", stream);
  const uint32_t drawn = expected.Next();
  // The XOR flips the top four bits and the OR forces three of them on: a draw of 0x12345678
  // becomes 0xE2345678 and then 0xF2345678, while 0x22345678 ends as 0xD2345678.
  EXPECT_EQ(HandleHigh(pool->SerialKey()), (drawn ^ 0xF0000000u) | 0xD0000000u);
  EXPECT_TRUE(SameRandomState(stream, expected));
  EXPECT_TRUE(SameRandomState(GlobalRandom(), shared));

  auto keyed = std::make_unique<SparseArray<uint32_t, 10>>();
  // Has to come before Construct, which draws the key.
  keyed->DrawKeysFrom(stream);
  keyed->Construct("RagdollComponentArray");
  keyed->Construct("RagdollComponentArray");  // each construction draws once
  expected.Next();
  expected.Next();
  EXPECT_TRUE(SameRandomState(stream, expected));
  EXPECT_TRUE(SameRandomState(GlobalRandom(), shared));

  auto plain = std::make_unique<SparseArray<uint32_t, 10>>();
  plain->Construct("HealthComponentArray");
  Random sharedNext = shared;
  sharedNext.Next();
  EXPECT_TRUE(SameRandomState(GlobalRandom(), sharedNext)) << "without a stream: the shared generator";
}

TEST_F(ComponentStoresTest, SparseNamesGetSuffixesOnlyWhenShortEnough) {
  auto a = std::make_unique<SparseArray<uint32_t, 10>>();
  a->Construct("FlagComponentArray");
  EXPECT_STREQ(a->Name(), "FlagComponentArray");
  EXPECT_STREQ(a->IndexName(), "FlagComponentArray Sparse Array");
  EXPECT_STREQ(a->PoolName(), "FlagComponentArray Packed Array");
  // Both suffixes are 13 characters long. A name of 112 grows to 125; one of 113 stays bare,
  // although 126 would fit the 127 characters kept; one of 200 is cut to 127.
  for (size_t length : {112u, 113u, 200u}) {
    const std::string name(length, 'n');
    // On the second pass 113 characters replace a stored name of 125, so leftovers of the longer
    // one would show.
    a->Construct(name.c_str());
    const bool suffixed = length <= 112;
    EXPECT_EQ(std::string(a->IndexName()), suffixed ? name + " Sparse Array" : name.substr(0, 127)) << length;
    EXPECT_EQ(std::string(a->PoolName()), suffixed ? name + " Packed Array" : name.substr(0, 127)) << length;
  }
}

}  // namespace
}  // namespace zyn
