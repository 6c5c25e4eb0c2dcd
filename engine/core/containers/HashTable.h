#pragma once
// Chained hash tables with prime bucket counts, used as maps and sets.
//
//   zyn::HashMap<uint32_t, Entry*> entries;          // 17 buckets allocated and in use
//   zyn::HashMap<uint32_t, Entry*> big(2048);        // 3079 allocated, 17 in use at first
//   if (!entries.Insert(id, entry).inserted) ...     // the key was present
//   if (Entry** found = entries.FindValue(id)) ...
//   for (auto it = entries.Begin(); it != entries.End();)
//     it = (*it).value->dead ? entries.Erase(it) : ++it;
//
// Nodes {next, key, value} are singly linked within a bucket and taken from the game
// heap; a key's bucket is its 32-bit hash modulo the bucket count (the identity for
// 32-bit keys). Before each insertion the table grows: once the count would pass the
// bucket count, it rehashes to the first tabled prime not below the new count, reusing
// its bucket array when that is large enough. A fixed (non-growable) table never
// reallocates its bucket array; when the array is used up its chains grow instead.
// An emptied table keeps its bucket array but drops to a single bucket in use.
// A table that knows its most entries can reserve its nodes in one block (ReserveNodes):
// insertions then take nodes from the block and removals give them back, so a table that
// stays within it allocates nothing after that, and its nodes sit side by side.

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

#include "engine/core/containers/ContainerMemory.h"
#include "engine/core/containers/HashPrimes.h"

namespace zyn {

/// How a key type is hashed to 32 bits and compared; specialise for other key types.
template <typename Key>
struct HashKeyTraits {
  static uint32_t Hash(const Key& key) {
    if constexpr (std::is_pointer_v<Key>) {
      const auto address = reinterpret_cast<uintptr_t>(key);
      return static_cast<uint32_t>(address ^ (static_cast<uint64_t>(address) >> 32));
    } else {
      return static_cast<uint32_t>(key);
    }
  }
  static bool Equal(const Key& a, const Key& b) { return a == b; }
};

/// The value type of sets: nodes then hold only {next, key}.
struct NoValue {};

template <typename Key, typename Value, typename Traits = HashKeyTraits<Key>>
class HashTable {
 public:
  static constexpr bool kIsSet = std::is_same_v<Value, NoValue>;

  struct Node {
    Node* next;
    Key key;
    [[no_unique_address]] Value value;
  };

  /// A node and its table; the null node is the end.
  class Iterator {
   public:
    Iterator(Node* node, const HashTable* table) : mNode(node), mTable(table) {}
    Node& operator*() const { return *mNode; }
    Node* operator->() const { return mNode; }
    Node* GetNode() const { return mNode; }
    /// Moves to the next node in bucket order.
    Iterator& operator++() {
      mNode = mTable->NextNode(mNode);
      return *this;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.mNode == b.mNode; }

   private:
    Node* mNode;
    const HashTable* mTable;
  };

  /// Result of Insert: the key's node and whether it was added.
  struct InsertResult {
    Iterator iterator;
    bool inserted;
  };

  /// Empty and growable, with 17 buckets allocated and in use.
  HashTable() : HashTable(kDefaultBuckets) {}

  /// Empty, with the bucket array reserved for the first tabled prime of at least
  /// reservedBuckets (never fewer than 17) and 17 buckets in use.
  explicit HashTable(uint32_t reservedBuckets, bool growable = true) : mGrowable(growable) {
    const uint32_t reserved = HashPrimeAtLeast(reservedBuckets);
    AllocBuckets(reserved > kDefaultBuckets ? reserved : kDefaultBuckets);
    mBucketCount = kDefaultBuckets;
  }

  HashTable(const HashTable&) = delete;
  HashTable& operator=(const HashTable&) = delete;

  ~HashTable() {
    FreeNodes();
    ContainerFree(mBuckets);
    if (mNodeBlock != nullptr) ContainerFree(mNodeBlock);
  }

  /// Takes `n` nodes from the heap in one block, used before any heap node; nodes freed
  /// from it return to it. At most once per table, before its first insertion.
  void ReserveNodes(uint32_t n) {
    assert(mNodeBlock == nullptr && mCount == 0);
    if (n == 0) return;
    mNodeBlock = static_cast<Node*>(ContainerAlloc(ContainerBytes(n, sizeof(Node)), kNodeCategory));
    mNodeBlockEnd = mNodeBlock + n;
    for (uint32_t i = n; i-- > 0;) mSpareNodes = new (&mNodeBlock[i]) SpareNode{mSpareNodes};
  }

  /// Replaces the bucket array by n zeroed heads (at least one); nodes already held
  /// move into the new array, which then has min(bucket count, n) buckets in use.
  void AllocBuckets(uint32_t n) {
    if (n == 0) n = 1;
    Node* chain = DetachAll();
    ContainerFree(mBuckets);
    mBuckets = NewBucketArray(n);
    mAllocated = n;
    if (mBucketCount > n) mBucketCount = n;
    Distribute(chain);
  }

  /// Sets the bucket count to the first tabled prime of at least n, reallocating the
  /// bucket array only when the table is growable and the array is too small.
  void Rehash(uint32_t n) {
    const uint32_t prime = HashPrimeAtLeast(n);
    if (prime == mBucketCount) return;
    if (mAllocated >= prime) {
      Node* chain = DetachAll();
      mBucketCount = prime;
      Distribute(chain);
      return;
    }
    if (!mGrowable) return;  // a fixed table keeps its size; its chains grow
    // Each node goes to the head of its new bucket, so the order within a bucket reverses.
    Node** heads = NewBucketArray(prime);
    for (uint32_t bucket = 0; bucket < mBucketCount; ++bucket) {
      for (Node* node = mBuckets[bucket]; node != nullptr;) {
        Node* next = node->next;
        Node*& head = heads[Traits::Hash(node->key) % prime];
        node->next = head;
        head = node;
        node = next;
      }
    }
    ContainerFree(mBuckets);
    mBuckets = heads;
    mAllocated = prime;
    mBucketCount = prime;
  }

  /// Adds a node for key at the head of its bucket without looking for the key.
  Iterator Add(const Key& key, const Value& value = Value()) {
    GrowForInsert();
    Node*& head = mBuckets[BucketOf(key)];
    head = new (TakeNodeStorage()) Node{head, key, value};
    ++mCount;
    return Iterator(head, this);
  }

  /// Adds {key, value} unless key is present; returns the key's node either way.
  InsertResult Insert(const Key& key, const Value& value)
    requires(!kIsSet)
  {
    GrowForInsert();
    if (Node* found = Find(key)) return {Iterator(found, this), false};
    return {Add(key, value), true};
  }

  /// Adds key to a set unless it is present.
  InsertResult Insert(const Key& key)
    requires kIsSet
  {
    GrowForInsert();
    if (Node* found = Find(key)) return {Iterator(found, this), false};
    return {Add(key), true};
  }

  /// The value slot of key, adding {key, Value()} when absent.
  Value& FindOrInsert(const Key& key)
    requires(!kIsSet)
  {
    if (Node* found = Find(key)) return found->value;
    return Add(key, Value()).GetNode()->value;
  }

  /// The first node with key, or null.
  Node* Find(const Key& key) const {
    for (Node* node = mBuckets[BucketOf(key)]; node != nullptr; node = node->next) {
      if (Traits::Equal(node->key, key)) return node;
    }
    return nullptr;
  }

  /// The value of the first node with key, or null.
  Value* FindValue(const Key& key) const
    requires(!kIsSet)
  {
    Node* node = Find(key);
    return node != nullptr ? &node->value : nullptr;
  }

  /// True when a node with key is present.
  bool Contains(const Key& key) const { return Find(key) != nullptr; }

  /// Unlinks and frees every node with key; returns how many there were.
  uint32_t Remove(const Key& key) {
    uint32_t removed = 0;
    for (Node** link = &mBuckets[BucketOf(key)]; *link != nullptr;) {
      Node* node = *link;
      if (Traits::Equal(node->key, key)) {
        *link = node->next;
        FreeNode(node);
        ++removed;
      } else {
        link = &node->next;
      }
    }
    mCount -= removed;
    if (mCount == 0) mBucketCount = 1;
    return removed;
  }

  /// Unlinks and frees the iterator's node; returns the iterator of the next node.
  Iterator Erase(Iterator it) {
    Node* node = it.GetNode();
    Node* next = NextNode(node);
    for (Node** link = &mBuckets[BucketOf(node->key)]; *link != nullptr; link = &(*link)->next) {
      if (*link == node) {
        *link = node->next;
        break;
      }
    }
    FreeNode(node);
    if (--mCount == 0) mBucketCount = 1;
    return Iterator(next, this);
  }

  /// Frees every node; the bucket array stays, with one bucket in use.
  void Clear() {
    if (mCount == 0) return;
    FreeNodes();
    std::memset(mBuckets, 0, sizeof(Node*) * mBucketCount);
    mCount = 0;
    mBucketCount = 1;
  }

  /// The first node of the first non-empty bucket, or the end.
  Iterator Begin() const { return Iterator(FirstNodeFrom(0), this); }
  Iterator End() const { return Iterator(nullptr, this); }
  Iterator begin() const { return Begin(); }
  Iterator end() const { return End(); }

  /// Nodes held.
  uint32_t Count() const { return mCount; }
  /// Buckets in use: the modulus of the keys.
  uint32_t BucketCount() const { return mBucketCount; }
  /// Length of the bucket array.
  uint32_t AllocatedBuckets() const { return mAllocated; }
  /// Whether the bucket array may be reallocated larger.
  bool IsGrowable() const { return mGrowable; }

 private:
  static constexpr uint32_t kDefaultBuckets = 17;
  static constexpr MemCategory kNodeCategory =
      kIsSet ? kMemContainerHashSet : kMemContainerHashMap;

  uint32_t BucketOf(const Key& key) const { return Traits::Hash(key) % mBucketCount; }

  void GrowForInsert() {
    const uint32_t needed = mCount + 1;
    if (mBucketCount < needed && (mGrowable || needed < mAllocated)) Rehash(needed);
  }

  Node* FirstNodeFrom(uint32_t bucket) const {
    for (; bucket < mBucketCount; ++bucket) {
      if (mBuckets[bucket] != nullptr) return mBuckets[bucket];
    }
    return nullptr;
  }

  Node* NextNode(Node* node) const {
    return node->next != nullptr ? node->next : FirstNodeFrom(BucketOf(node->key) + 1);
  }

  static Node** NewBucketArray(uint32_t n) {
    const size_t bytes = ContainerBytes(n, sizeof(Node*));
    auto** heads = static_cast<Node**>(ContainerAlloc(bytes, kMemContainerHash));
    std::memset(heads, 0, bytes);
    return heads;
  }

  // Takes every node out of the buckets in use, as one chain: the buckets in index order,
  // each bucket's nodes in their order.
  Node* DetachAll() {
    Node* chain = nullptr;
    Node** tail = &chain;
    for (uint32_t bucket = 0; bucket < mBucketCount && mBuckets != nullptr; ++bucket) {
      if (mBuckets[bucket] == nullptr) continue;
      *tail = mBuckets[bucket];
      while (*tail != nullptr) tail = &(*tail)->next;
      mBuckets[bucket] = nullptr;
    }
    return chain;
  }

  // Pushes every node of a chain, in chain order, onto the head of its bucket: nodes that
  // meet in one bucket end in reverse chain order.
  void Distribute(Node* chain) {
    while (chain != nullptr) {
      Node* next = chain->next;
      Node*& head = mBuckets[BucketOf(chain->key)];
      chain->next = head;
      head = chain;
      chain = next;
    }
  }

  // A freed node of the reserved block, holding the next spare one.
  struct SpareNode {
    SpareNode* next;
  };
  static_assert(sizeof(SpareNode) <= sizeof(Node));

  void* TakeNodeStorage() {
    if (mSpareNodes == nullptr) return ContainerAlloc(sizeof(Node), kNodeCategory);
    SpareNode* spare = mSpareNodes;
    mSpareNodes = spare->next;
    return spare;
  }

  void FreeNode(Node* node) {
    node->~Node();
    const auto at = reinterpret_cast<uintptr_t>(node);
    if (at >= reinterpret_cast<uintptr_t>(mNodeBlock) && at < reinterpret_cast<uintptr_t>(mNodeBlockEnd)) {
      mSpareNodes = new (node) SpareNode{mSpareNodes};
    } else {
      ContainerFree(node);
    }
  }

  void FreeNodes() {
    for (uint32_t bucket = 0; bucket < mBucketCount && mBuckets != nullptr; ++bucket) {
      for (Node* node = mBuckets[bucket]; node != nullptr;) {
        Node* next = node->next;
        FreeNode(node);
        node = next;
      }
    }
  }

  Node** mBuckets = nullptr;
  uint32_t mAllocated = 0;
  uint32_t mCount = 0;
  uint32_t mBucketCount = 1;
  bool mGrowable = true;
  Node* mNodeBlock = nullptr;  // ReserveNodes' block, or null
  Node* mNodeBlockEnd = nullptr;
  SpareNode* mSpareNodes = nullptr;  // unused nodes of the block
};

/// A map from keys to values.
template <typename Key, typename Value, typename Traits = HashKeyTraits<Key>>
using HashMap = HashTable<Key, Value, Traits>;

/// A set of keys.
template <typename Key, typename Traits = HashKeyTraits<Key>>
using HashSet = HashTable<Key, NoValue, Traits>;

}  // namespace zyn
