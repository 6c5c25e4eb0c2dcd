#pragma once
// A doubly linked list of pointers whose nodes come from the container manager's node
// pool ("llnode"). A removed node is released, not freed: it stays readable until the
// container manager's next processing, so a walk may remove the node it stands on.
//
//   zyn::PooledLinkedList<Msg> messages;
//   messages.PushBack(msg);
//   for (auto* node = messages.First(); node != messages.End(); node = node->nodeNext)
//     Handle(messages.ValueOf(node));
//   messages.Remove(msg);

#include <cstdint>

#include "engine/core/pools/ContainerObjMgr.h"

namespace zyn {

template <class T>
class PooledLinkedList {
 public:
  using Node = SimpleLinkedListNode;

  PooledLinkedList() {
    head_.nodeNext = &tail_;
    tail_.nodePrev = &head_;
  }
  /// Releases every node.
  ~PooledLinkedList() { Clear(); }
  PooledLinkedList(const PooledLinkedList&) = delete;
  PooledLinkedList& operator=(const PooledLinkedList&) = delete;

  /// Appends a value in a new node.
  void PushBack(T* value) {
    auto* node = static_cast<Node*>(GetContainerObjMgr().Allocate(ContainerObjMgr::kLinkedListNodePool));
    node->value = value;
    node->nodePrev = tail_.nodePrev;
    node->nodeNext = &tail_;
    tail_.nodePrev->nodeNext = node;
    tail_.nodePrev = node;
    ++count_;
  }
  /// Unlinks and releases the first node holding value; false when there is none.
  bool Remove(const T* value) {
    for (Node* node = head_.nodeNext; node != &tail_; node = node->nodeNext) {
      if (node->value == value) {
        Unlink(node);
        return true;
      }
    }
    return false;
  }
  /// Unlinks and releases every node.
  void Clear() {
    while (head_.nodeNext != &tail_) Unlink(head_.nodeNext);
  }

  /// The first node (End() when empty).
  Node* First() const { return head_.nodeNext; }
  /// The sentinel after the last node.
  const Node* End() const { return &tail_; }
  /// The value a node holds.
  static T* ValueOf(const Node* node) { return static_cast<T*>(node->value); }
  /// Nodes in the list.
  uint32_t Count() const { return count_; }
  /// True when the list holds no node.
  bool IsEmpty() const { return count_ == 0; }

 private:
  // The node keeps its own links, so a walk standing on it can still step on.
  void Unlink(Node* node) {
    node->nodePrev->nodeNext = node->nodeNext;
    node->nodeNext->nodePrev = node->nodePrev;
    --count_;
    GetContainerObjMgr().Release(node);
  }

  Node head_;
  Node tail_;
  uint32_t count_ = 0;
};

}  // namespace zyn
