#pragma once
// A queue of keyed pairs whose nodes come from a fixed-block allocator the owner gives;
// the player record keeps two of them for pending events.
//
//   zyn::PairQueue events(nodeAllocator);
//   zyn::PushPair(events, eventId, data, zyn::kPairUniqueKey);   // one node per key
//   while (const zyn::KeyedPair* pair = events.PopFront()) { ... }
//
// A node the allocator refuses is never linked: the append gives null and the queue
// keeps what it had.

#include <cstdint>

#include "engine/core/InList.h"
#include "engine/core/memory/Allocator.h"

namespace zyn {

/// With AppendUnique, PushPair and Remove: match nodes by key.
inline constexpr uint32_t kPairUniqueKey = 0x100;
/// With kPairUniqueKey: the data must match too.
inline constexpr uint32_t kPairUniqueData = 0x200;

/// One queued pair; `data` is a runtime word and may carry an address.
struct KeyedPair {
  uint32_t key;
  uintptr_t data;
};

class PairQueue {
 public:
  /// `nodes` serves blocks of at least sizeof(PairQueue::Node); it outlives the queue.
  explicit PairQueue(Allocator& nodes);
  /// Gives every node back.
  ~PairQueue();
  PairQueue(const PairQueue&) = delete;
  PairQueue& operator=(const PairQueue&) = delete;

  /// Stores the pair in a new node at the back; null (and nothing added) when the
  /// allocator refuses a node.
  KeyedPair* Append(const KeyedPair& pair);
  /// The first node's pair whose key (and, with kPairUniqueData, data) matches, without
  /// adding; else Append.
  KeyedPair* AppendUnique(const KeyedPair& pair, uint32_t flags);
  /// Null when empty; else copies the first pair into the queue's own record, frees the
  /// node and returns that copy (valid until the next pop).
  const KeyedPair* PopFront();
  /// Frees every node, or with kPairUniqueKey only those whose key is `key` (and, with
  /// kPairUniqueData, whose data is `data`).
  void Remove(uint32_t flags, uint32_t key, uintptr_t data);
  /// Remove(flags, 0, 0).
  void Clear(uint32_t flags) { Remove(flags, 0, 0); }
  /// True when no pair is queued.
  bool IsEmpty() const { return head_.link.next == &end_; }

  /// A queued pair behind its list links.
  struct Node {
    InListNode link;
    KeyedPair pair;
  };

 private:
  Node head_;        // the links' head; its pair holds the last popped pair
  InListNode end_;   // the end marker: new nodes go before it
  Allocator& nodes_;
};

/// AppendUnique when `flags` has kPairUniqueKey, else Append.
KeyedPair* PushPair(PairQueue& queue, uint32_t key, uintptr_t data, uint32_t flags);

}  // namespace zyn
