#pragma once
// A circular doubly linked list that is one pointer wide.
//
//   zyn::LinkedList<Listener*> listeners;      // null: no node, no sentinel
//   listeners.PushBack(listener);              // creates the sentinel on first use
//   for (auto* node = listeners.Begin(); node != listeners.End();)
//     node = node->payload->done ? listeners.Erase(node) : node->next;
//
// Nodes {next, prev, payload} form a circle through a sentinel node whose payload
// holds no value. The sentinel exists only while the list holds nodes: erasing the
// last node frees it and the list becomes null again. Every list kind takes its
// nodes (and its sentinel) from one allocator, named by the NodeSource parameter:
// a type with static Alloc(bytes) and Free(block).

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "engine/core/containers/ContainerMemory.h"

namespace zyn {

/// List nodes from the game heap.
struct GameHeapListNodes {
  static void* Alloc(size_t bytes) { return ContainerAlloc(bytes, kMemContainerList); }
  static void Free(void* block) { ContainerFree(block); }
};

template <typename T, typename NodeSource = GameHeapListNodes>
class LinkedList {
 public:
  struct Node {
    Node* next;
    Node* prev;
    union {  // left unconstructed in the sentinel
      T payload;
    };
  };

  LinkedList() = default;
  LinkedList(const LinkedList&) = delete;
  LinkedList& operator=(const LinkedList&) = delete;
  LinkedList(LinkedList&& other) noexcept : mSentinel(std::exchange(other.mSentinel, nullptr)) {}
  LinkedList& operator=(LinkedList&& other) noexcept {
    if (this != &other) {
      Destroy();
      mSentinel = std::exchange(other.mSentinel, nullptr);
    }
    return *this;
  }
  ~LinkedList() { Destroy(); }

  /// Links a new node holding value at the tail; returns it.
  Node* PushBack(T value) {
    if (mSentinel == nullptr) {
      mSentinel = static_cast<Node*>(NodeSource::Alloc(sizeof(Node)));
      mSentinel->next = mSentinel;
      mSentinel->prev = mSentinel;
    }
    Node* node = static_cast<Node*>(NodeSource::Alloc(sizeof(Node)));
    new (&node->payload) T(std::move(value));
    node->next = mSentinel;
    node->prev = mSentinel->prev;
    mSentinel->prev->next = node;
    mSentinel->prev = node;
    return node;
  }

  /// Unlinks and frees a node; returns the next node (the end at the tail). Erasing the
  /// only node frees the sentinel too and returns null, which is then the end.
  Node* Erase(Node* node) {
    Node* next = node->next;
    node->prev->next = next;
    next->prev = node->prev;
    FreeNode(node);
    if (mSentinel->next == mSentinel) {
      NodeSource::Free(mSentinel);
      mSentinel = nullptr;
      return nullptr;
    }
    return next;
  }

  /// The first node, or null without a sentinel.
  Node* Begin() const { return mSentinel != nullptr ? mSentinel->next : nullptr; }
  /// The node past the tail: the sentinel (null while there is none).
  Node* End() const { return mSentinel; }
  /// True when the list holds no node.
  bool IsEmpty() const { return mSentinel == nullptr; }

  /// Nodes counted around the circle.
  uint32_t Count() const {
    uint32_t count = 0;
    for (Node* node = Begin(); node != End(); node = node->next) ++count;
    return count;
  }

  /// Frees every node, then the sentinel; the list becomes null.
  void Destroy() {
    if (mSentinel == nullptr) return;
    for (Node* node = mSentinel->next; node != mSentinel;) {
      Node* next = node->next;
      FreeNode(node);
      node = next;
    }
    NodeSource::Free(mSentinel);
    mSentinel = nullptr;
  }

 private:
  static void FreeNode(Node* node) {
    node->payload.~T();
    NodeSource::Free(node);
  }

  Node* mSentinel = nullptr;
};

}  // namespace zyn
