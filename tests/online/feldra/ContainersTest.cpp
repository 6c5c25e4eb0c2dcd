#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online/feldra/core/containers/HashOf.h"
#include "online/feldra/core/containers/TDoublyLinkedList.h"
#include "online/feldra/core/containers/TList.h"
#include "online/feldra/core/containers/TMap.h"
#include "online/feldra/core/containers/TOrderedMap.h"
#include "online/feldra/core/containers/TStack.h"
#include "online/feldra/core/text/ZString.h"
#include "tests/online/feldra/CountingAllocator.h"

namespace {

using Feldra::ZString;

class FeldraContainers : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(allocator.LiveBlocks(), 0u); }
  feldra_test::CountingAllocator allocator;
};

TEST_F(FeldraContainers, ListsGrowByHalfWithAFloorOfEightAndTheirStorageComesFromTheLibrary) {
  Feldra::TList<int> list(0);
  EXPECT_EQ(list.Capacity(), 0u);
  list.Add(1);
  EXPECT_EQ(list.Capacity(), 8u);
  EXPECT_EQ(allocator.LiveBlocks(), 1u);
  for (int i = 2; i <= 9; ++i) list.Add(i);
  EXPECT_EQ(list.Capacity(), 13u);  // room for 9: 9 + 4
  EXPECT_EQ(list.Count(), 9u);

  Feldra::TList<int> copy(list);
  EXPECT_EQ(copy.Capacity(), 13u);
  EXPECT_EQ(copy.GetHashCode(), list.GetHashCode());

  list.At(11) = 12;  // the growing accessor
  EXPECT_EQ(list.Count(), 12u);
  EXPECT_EQ(list[10], 0);
  list.RemoveAt(0);
  EXPECT_EQ(list[0], 2);
  list.Remove(5);
  list.Remove(42);  // absent: nothing
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 0, 0, 12}));
  for (auto it = list.Iterate(); !it.AtEnd();) {
    if (it.Current() == 0)
      it.RemoveCurrent();  // the next element now stands here
    else
      it.Next();
  }
  EXPECT_EQ(list.Count(), 8u);
  list.Reset(3);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Capacity(), 3u);
}

TEST_F(FeldraContainers, AListsHashIsItsElementsHashesInOrder) {
  Feldra::TList<ZString> names(0);
  names.Add("a");
  names.Add("b");
  const uint32_t expected = Feldra::HashFinish(Feldra::HashAdd(Feldra::HashAdd(0, ZString("a").GetHashCode()), ZString("b").GetHashCode()));
  EXPECT_EQ(names.GetHashCode(), expected);
  Feldra::TList<ZString> swapped(0);
  swapped.Add("b");
  swapped.Add("a");
  EXPECT_NE(swapped.GetHashCode(), names.GetHashCode());
}

TEST_F(FeldraContainers, LinkedListsAddAtBothEndsAndRemoveWhileWalking) {
  Feldra::TDoublyLinkedList<int> list;
  auto only = list.Add(1);
  list.Remove(only);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.Count(), 0u);

  list.Add(2);
  list.Add(3);
  list.AddFirst(1);
  list.Add(4);
  EXPECT_EQ(list.First(), 1);
  std::vector<int> kept;
  for (auto it = list.Iterate(); it.Next();) {
    if (it.Current() % 2 == 0)
      it.RemoveCurrent();
    else
      kept.push_back(it.Current());
  }
  EXPECT_EQ(kept, (std::vector<int>{1, 3}));
  EXPECT_EQ(list.Count(), 2u);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

TEST_F(FeldraContainers, OrderedMapsKeepUniqueKeysInStringOrderWithNullFirst) {
  Feldra::TOrderedMap<ZString, int> map;
  map.Set("b", 2);
  map.Set("", 1);
  map.Set(ZString(), 0);
  map.Set("a", 3);
  map.Set("a", 4);  // replaces, count unchanged
  EXPECT_EQ(map.Count(), 4u);
  std::vector<std::string> keys;
  std::vector<int> values;
  for (auto it = map.Iterate(); !it.AtEnd(); it.Next()) {
    keys.push_back(it.Key().IsNull() ? "<null>" : it.Key().CStr());
    values.push_back(it.Value());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"<null>", "", "a", "b"}));
  EXPECT_EQ(values, (std::vector<int>{0, 1, 4, 2}));

  auto at = map.Find("a");
  ASSERT_FALSE(at.AtEnd());
  map.Remove(at);
  EXPECT_EQ(at.Key().CStr(), std::string("b"));  // it stands on the next one
  EXPECT_TRUE(map.Find("a").AtEnd());

  Feldra::TOrderedMap<ZString, int> copy = map;
  EXPECT_TRUE(copy.Equals(map));
  copy.Set("b", 5);
  EXPECT_FALSE(copy.Equals(map));
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0u);
}

TEST_F(FeldraContainers, ADeepMapIteratesInOrder) {
  Feldra::TOrderedMap<int, int> map;
  constexpr int kCount = 3000;  // paths far deeper than nine levels
  for (int i = 0; i < kCount; ++i) map.Set((i * 7919) % kCount, i);
  EXPECT_EQ(map.Count(), static_cast<uint32_t>(kCount));
  int expected = 0;
  for (auto it = map.Iterate(); !it.AtEnd(); it.Next()) EXPECT_EQ(it.Key(), expected++);
  EXPECT_EQ(expected, kCount);
}

// Keys equal under their comparer but with other bytes: the newer key is kept.
struct IgnoreCase {
  bool Equals(const ZString& a, const ZString& b) const { return a.EqualsIgnoreCase(b.CStr()); }
  bool Less(const ZString& a, const ZString& b) const { return a.ToLower().Less(b.ToLower()); }
};

TEST_F(FeldraContainers, AnEqualKeyUnderItsComparerReplacesKeyAndValue) {
  Feldra::TOrderedMap<ZString, int, IgnoreCase> headers;
  headers.Set("Content-Length", 1);
  headers.Set("content-length", 2);
  EXPECT_EQ(headers.Count(), 1u);
  auto it = headers.Iterate();
  EXPECT_STREQ(it.Key().CStr(), "content-length");
  EXPECT_EQ(it.Value(), 2);
}

TEST_F(FeldraContainers, HashMapsIterateByTheLowBitsOfTheKeysHashesThenInKeyOrder) {
  Feldra::TMap<ZString, int> map(16);
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("key" + std::to_string(i));
  for (size_t i = 0; i < names.size(); ++i) map.Set(names[i].c_str(), static_cast<int>(i));
  map.Set("key7", 700);
  EXPECT_EQ(map.Count(), 60u);
  ASSERT_NE(map.Find("key7"), nullptr);
  EXPECT_EQ(*map.Find("key7"), 700);

  std::vector<std::pair<uint32_t, std::string>> seen;
  map.ForEach([&](const ZString& key, int) { seen.emplace_back(key.GetHashCode() & 15u, key.CStr()); });
  ASSERT_EQ(seen.size(), 60u);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_LE(seen[i - 1].first, seen[i].first);
    if (seen[i - 1].first == seen[i].first) {
      EXPECT_LT(seen[i - 1].second, seen[i].second);
    }
  }

  EXPECT_TRUE(map.Remove("key7"));
  EXPECT_FALSE(map.Remove("key7"));
  EXPECT_EQ(map.Count(), 59u);
  map.Clear();
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(map.BucketCount(), 16u);
  EXPECT_EQ(map.Find("key1"), nullptr);
}

TEST_F(FeldraContainers, IntegerKeysPickTheBucketOfTheirFourBytesHash) {
  Feldra::TMap<uint32_t, int> map(16);
  const uint32_t keys[] = {0, 1, 2, 1000, 77777};
  for (uint32_t key : keys) map.Set(key, 1);
  std::vector<uint32_t> buckets;
  map.ForEach([&](uint32_t key, int) { buckets.push_back(Feldra::HashFinish(Feldra::HashBytes(0, &key, 4)) & 15u); });
  EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
}

TEST_F(FeldraContainers, StacksUseTheirNineSlotsBeforeAnyAllocation) {
  Feldra::TStack<int> stack;
  for (int i = 0; i < 9; ++i) stack.Push(i);
  EXPECT_EQ(allocator.LiveBlocks(), 0u);
  for (int i = 9; i < 30; ++i) stack.Push(i);
  EXPECT_EQ(allocator.LiveBlocks(), 1u);
  EXPECT_EQ(stack.Count(), 30u);
  EXPECT_EQ(stack.Peek(0), 29);
  EXPECT_EQ(stack.Peek(25), 4);
  Feldra::TStack<int> copy = stack;
  for (int i = 29; i >= 0; --i) EXPECT_EQ(stack.Pop(), i);
  EXPECT_EQ(stack.Count(), 0u);
  EXPECT_EQ(copy.Count(), 30u);
  EXPECT_EQ(copy.Pop(), 29);
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0u);
}

}  // namespace
