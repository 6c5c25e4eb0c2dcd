/*
 * A doubly linked list between two embedded end nodes, so linking and unlinking need no null
 * checks. Appends go in before `end_`, pops come from behind `head_`, and every node's memory
 * comes from and returns to the given allocator.
 */
#include "engine/world/PairQueue.h"

#include <new>

namespace zyn {

namespace {

// Relies on `link` being the first member of Node; never valid for `end_`, which has no pair.
PairQueue::Node* PairNodeOf(InListNode* link) { return reinterpret_cast<PairQueue::Node*>(link); }

bool PairMatches(const KeyedPair& pair, uint32_t flags, uint32_t key, uintptr_t data) {
  if (pair.key != key) return false;
  // With flags 0x300, {7, 1} does not match {7, 2}; with 0x100 it does.
  return (flags & kPairUniqueData) == 0 || pair.data == data;
}

}  // namespace

PairQueue::PairQueue(Allocator& nodes) : head_{}, end_{}, nodes_(nodes) {
  head_.link.next = &end_;
  end_.prev = &head_.link;
}

// Flags without kPairUniqueKey make Remove free everything.
PairQueue::~PairQueue() { Remove(0, 0, 0); }

KeyedPair* PairQueue::Append(const KeyedPair& pair) {
  void* block = nodes_.Alloc(sizeof(Node), kMemContainerList);
  if (block == nullptr) return nullptr;
  Node* node = new (block) Node{{end_.prev, &end_}, pair};
  end_.prev->next = &node->link;
  end_.prev = &node->link;
  return &node->pair;
}

KeyedPair* PairQueue::AppendUnique(const KeyedPair& pair, uint32_t flags) {
  for (InListNode* link = head_.link.next; link != &end_; link = link->next) {
    Node* node = PairNodeOf(link);
    if (PairMatches(node->pair, flags, pair.key, pair.data)) return &node->pair;
  }
  return Append(pair);
}

const KeyedPair* PairQueue::PopFront() {
  if (IsEmpty()) return nullptr;
  InListNode* first = head_.link.next;
  // Copied before the node is freed, so the returned pointer does not refer to released memory.
  head_.pair = PairNodeOf(first)->pair;
  InList::Unlink(first);
  nodes_.Free(first);
  return &head_.pair;
}

void PairQueue::Remove(uint32_t flags, uint32_t key, uintptr_t data) {
  InListNode* link = head_.link.next;
  while (link != &end_) {
    // Read first, because the node may be freed below.
    InListNode* next = link->next;
    if ((flags & kPairUniqueKey) == 0 || PairMatches(PairNodeOf(link)->pair, flags, key, data)) {
      InList::Unlink(link);
      nodes_.Free(link);
    }
    link = next;
  }
}

KeyedPair* PushPair(PairQueue& queue, uint32_t key, uintptr_t data, uint32_t flags) {
  const KeyedPair pair{key, data};
  if ((flags & kPairUniqueKey) != 0) return queue.AppendUnique(pair, flags);
  return queue.Append(pair);
}

}  // namespace zyn
