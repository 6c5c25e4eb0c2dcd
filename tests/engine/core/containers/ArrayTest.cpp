/*
 * Checks the growable array: its growth policy, the lifetime of its elements, insertion and
 * erasure, and views that borrow storage they do not own. Tracked counts its live objects, and the
 * fixture compares that count with zero after each test, so a lost or doubly destroyed element
 * shows up even when the values are right.
 */
#include "engine/core/containers/Array.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/containers/Tracked.h"

namespace {

using zyn::Array;
using zyn::test::Tracked;

// The two overloads let Values turn arrays of either element type into plain integers for
// comparison.
int ValueOf(int value) { return value; }
int ValueOf(const Tracked& value) { return value.Value(); }

template <typename T>
std::vector<int> Values(const Array<T>& array) {
  std::vector<int> values;
  for (const T& element : array) values.push_back(ValueOf(element));
  return values;
}

class ArrayTest : public testing::Test {
 protected:
  // Arrays local to a test body are already destroyed when this runs, so a correct count is back
  // at zero.
  void TearDown() override { EXPECT_EQ(Tracked::sLive, 0) << "elements leaked or destroyed twice"; }
};

TEST_F(ArrayTest, PushBackDoublesFromOneAndReserveAndResizeAreExact) {
  Array<int> array;
  std::vector<uint32_t> capacities;
  for (int i = 0; i < 9; ++i) {
    array.PushBack(i);
    capacities.push_back(array.Capacity());
  }
  // A push into a full array doubles the capacity: the fifth goes from 4 to 8, the ninth from 8 to
  // 16.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));

  Array<int> reserved;
  reserved.Reserve(5);
  EXPECT_EQ(reserved.Capacity(), 5u);
  reserved.Reserve(3);  // never shrinks
  EXPECT_EQ(reserved.Capacity(), 5u);
  reserved.Resize(7, 42);
  // Resize takes exactly what is asked for, 7, where doubling 5 would have given 10.
  EXPECT_EQ(reserved.Capacity(), 7u);
  EXPECT_EQ(Values(reserved), (std::vector<int>{42, 42, 42, 42, 42, 42, 42}));
  reserved.Resize(2);
  EXPECT_EQ(reserved.Count(), 2u);
  EXPECT_EQ(reserved.Capacity(), 7u);
}

TEST_F(ArrayTest, NonTrivialElementsSurviveGrowthInsertEraseAndCopy) {
  {
    Array<Tracked> array;
    for (int i = 0; i < 10; ++i) array.PushBack(Tracked(i));
    // Pushing an element of the array itself while it reallocates.
    Array<Tracked> full;
    // With room for two, the third push must reallocate while its argument still refers to an
    // element in the old block.
    full.Reserve(2);
    full.PushBack(Tracked(7));
    full.PushBack(Tracked(8));
    full.PushBack(full[0]);
    EXPECT_EQ(Values(full), (std::vector<int>{7, 8, 7}));

    const Tracked extra[] = {100, 101, 102};
    array.Insert(array.begin() + 2, extra, extra + 3);  // grows: new block
    array.Reserve(40);
    array.Insert(array.begin() + 11, extra, extra + 2);  // in place, over the old end
    array.Insert(array.end() - 1, extra + 2, extra + 3);
    EXPECT_EQ(Values(array),
              (std::vector<int>{0, 1, 100, 101, 102, 2, 3, 4, 5, 6, 7, 100, 101, 8, 102, 9}));

    // Removes 100, 101 and 102. The returned iterator stands on the element that followed them,
    // now at index 2.
    EXPECT_EQ(array.Erase(array.begin() + 2, array.begin() + 5), array.begin() + 2);
    array.EraseAt(0);
    EXPECT_EQ(Values(array), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 100, 101, 8, 102, 9}));

    Array<Tracked> copy(array);
    // A copy allocates for its 12 elements and does not take over the source's spare capacity.
    EXPECT_EQ(copy.Capacity(), copy.Count());
    EXPECT_NE(copy.Data(), array.Data());
    copy = copy;  // self-assignment changes nothing
    // Cut down to three, the array has to build nine more elements when the copy is assigned back.
    array.Resize(3, Tracked(-5));
    array = copy;
    EXPECT_EQ(Values(array), Values(copy));
    Array<Tracked> moved(std::move(copy));
    EXPECT_EQ(copy.Count(), 0u);
    EXPECT_EQ(moved.Count(), array.Count());
  }
}

TEST_F(ArrayTest, InsertGrowsToTwiceTheCapacityOrTheNeededCount) {
  struct Case {
    uint32_t reserve;
    uint32_t count;
    uint32_t inserted;
    uint32_t expectedCapacity;
  };
  const Case cases[] = {
      {0, 0, 1, 1},   // empty: 2 * 0 gives way to 1
      {0, 0, 5, 5},   // more than doubling gives
      {4, 4, 1, 8},   // doubled
      {4, 4, 9, 13},  // count + inserted
      {8, 4, 4, 8},   // fits in place
  };
  const int source[16] = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65};
  for (const Case& c : cases) {
    Array<int> array;
    array.Reserve(c.reserve);
    for (uint32_t i = 0; i < c.count; ++i) array.PushBack(static_cast<int>(i));
    // Inserting in the middle makes the tail move. With 4 elements the new ones start at index 2.
    array.Insert(array.begin() + c.count / 2, source, source + c.inserted);
    EXPECT_EQ(array.Capacity(), c.expectedCapacity) << c.count << " + " << c.inserted;
    ASSERT_EQ(array.Count(), c.count + c.inserted);
    EXPECT_EQ(array[c.count / 2], 50);
    // The source holds 50 + i at index i, so the last inserted value is 49 + inserted.
    EXPECT_EQ(array[c.count / 2 + c.inserted - 1], static_cast<int>(49 + c.inserted));
  }
}

TEST_F(ArrayTest, InsertingARangeOfItselfCopiesItFirst) {
  Array<int> array;
  array.Reserve(16);
  for (int i = 0; i < 5; ++i) array.PushBack(i);
  // The source range 2, 3, 4 lies in the tail that moves to make room, and the capacity of 16
  // means no new block. Read after the move, it would give the wrong elements.
  array.Insert(array.begin() + 1, array.begin() + 2, array.begin() + 5);
  EXPECT_EQ(Values(array), (std::vector<int>{0, 2, 3, 4, 1, 2, 3, 4}));
}

TEST_F(ArrayTest, ViewsShareStorageAndNeverFreeIt) {
  int storage[4] = {1, 2, 3, 4};  // on the stack: freeing it would be caught
  {
    Array<int> view = Array<int>::View(storage, 4);
    EXPECT_TRUE(view.IsView());
    // Copying or assigning a view gives another view of the same storage, not a copy of the
    // elements.
    Array<int> copy(view);
    EXPECT_TRUE(copy.IsView());
    EXPECT_EQ(copy.Data(), storage);
    Array<int> assigned;
    assigned = view;
    EXPECT_EQ(assigned.Data(), storage);

    // Growing a view copies its elements into a block of its own.
    copy.PushBack(5);
    EXPECT_FALSE(copy.IsView());
    EXPECT_NE(copy.Data(), storage);
    EXPECT_EQ(Values(copy), (std::vector<int>{1, 2, 3, 4, 5}));
    Array<int> reserved = view;
    reserved.Reserve(2);  // a view with more elements than asked for keeps them all
    EXPECT_EQ(Values(reserved), (std::vector<int>{1, 2, 3, 4}));
  }
  // Neither the push into the copy nor the destruction of the views changed the borrowed storage.
  EXPECT_EQ(storage[3], 4);

  Array<int> empty;
  Array<int> emptyCopy(empty);
  EXPECT_EQ(emptyCopy.Data(), nullptr);
  Array<int> owned;
  owned.Reserve(3);
  Array<int> ownedEmptyCopy(owned);  // an owning empty array does not pass its block on
  EXPECT_EQ(ownedEmptyCopy.Data(), nullptr);
}

TEST_F(ArrayTest, FreeElementBuffersReleasesOwnedBlocksOnly) {
  struct Record {
    int id;
    Array<int> items;
  };
  int shared[2] = {9, 9};
  Record records[2];
  records[0].items.PushBack(1);
  records[1].items = Array<int>::View(shared, 2);
  // The member pointer tells the function which array to release in each record. The second record
  // holds a view, so its storage must stay.
  zyn::FreeElementBuffers(records, records + 2, &Record::items);
  EXPECT_EQ(records[0].items.Data(), nullptr);
  EXPECT_EQ(records[0].items.Capacity(), 0u);
  EXPECT_EQ(shared[0], 9);
}

using ArrayDeathTest = ArrayTest;

TEST_F(ArrayDeathTest, CapacityBeyondThirtyTwoBitsIsFatal) {
  uint8_t byte = 0;
  // The view claims the largest 32-bit count over a single byte, so the check has to stop the push
  // before any element is copied.
  EXPECT_DEATH(
      {
        auto huge = Array<uint8_t>::View(&byte, UINT32_MAX);
        huge.PushBack(1);
      },
      "capacity overflow");
  EXPECT_DEATH(
      {
        Array<uint64_t> wide;
        wide.Reserve(0x20000000u);  // 4 GiB of elements
      },
      "size overflow");
}

}  // namespace
