#pragma once
// A doubly linked list with a sentinel whose nodes come from a block pool of its own
// (a hundred nodes a block, category "bfxSystem"). The sentinel's next is the head and its
// previous the tail; an empty list's sentinel points at itself both ways.
//
//   bfx::PooledList<Task*> queue;
//   queue.InsertBefore(queue.Sentinel(), task);     // append
//   for (auto* n = queue.Head(); n != queue.Sentinel(); n = n->next) use(n->value);

#include <type_traits>

#include "bfx/runtime/containers/BlockPool.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

template <typename T>
class PooledList {
  static_assert(std::is_trivially_copyable_v<T>, "node values are plain words");

 public:
  struct Node {
    T value;
    Node* next;
    Node* previous;
  };

  PooledList() : pool_(sizeof(Node), kCategorySystem) {
    sentinel_ = static_cast<Node*>(pool_.Take());
    sentinel_->next = sentinel_;
    sentinel_->previous = sentinel_;
  }
  ~PooledList() {
    while (!IsEmpty()) Unlink(Head());
  }
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;

  /// Links a new node holding `value` just before `at`; appending is inserting before the sentinel.
  Node* InsertBefore(Node* at, const T& value) {
    Node* node = static_cast<Node*>(pool_.Take());
    node->value = value;
    node->next = at;
    node->previous = at->previous;
    at->previous->next = node;
    at->previous = node;
    return node;
  }
  /// Joins the node's neighbours and gives the node back to the pool.
  void Unlink(Node* node) {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    pool_.GiveBack(node);
  }

  Node* Sentinel() const { return sentinel_; }
  Node* Head() const { return sentinel_->next; }
  Node* Tail() const { return sentinel_->previous; }
  bool IsEmpty() const { return sentinel_->next == sentinel_; }
  const BlockPool& GetPool() const { return pool_; }

 private:
  BlockPool pool_;
  Node* sentinel_;
};

}  // namespace bfx
