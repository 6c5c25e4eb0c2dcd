#pragma once
// The library's doubly linked list: a ring from its head, nodes that stay where they are
// while others come and go, and an iterator that may remove the node it stands on.
//
//   Feldra::TDoublyLinkedList<Job*> jobs;
//   jobs.Add(job);
//   for (auto it = jobs.Iterate(); it.Next();) if (done(it.Current())) it.RemoveCurrent();

#include <cstdint>
#include <list>

#include "online/feldra/core/TAllocator.h"
#include "online/feldra/core/ZObject.h"

namespace Feldra {

template <typename T>
class TDoublyLinkedList : public ZObject {
  using Nodes = std::list<T, TAllocator<T>>;

 public:
  using Node = typename Nodes::iterator;

  uint32_t Count() const { return static_cast<uint32_t>(nodes_.size()); }
  bool IsEmpty() const { return nodes_.empty(); }
  /// The head's value; the list must not be empty.
  T& First() { return nodes_.front(); }

  /// Links a new node after the last one.
  Node Add(const T& value) { return nodes_.insert(nodes_.end(), value); }
  /// Links a new node that becomes the head.
  Node AddFirst(const T& value) { return nodes_.insert(nodes_.begin(), value); }
  /// Unlinks and destroys the node (its value is the caller's: a pointer is not deleted).
  void Remove(Node node) { nodes_.erase(node); }
  void Clear() { nodes_.clear(); }

  /// Starts before the head: each Next steps to the following node and answers false
  /// once it has come round to the head again.
  class ZIterator {
   public:
    explicit ZIterator(TDoublyLinkedList& list) : list_(list), current_(list.nodes_.end()), next_(list.nodes_.begin()) {}
    bool Next() {
      current_ = next_;
      if (current_ == list_.nodes_.end()) return false;
      next_ = std::next(current_);
      return true;
    }
    T& Current() const { return *current_; }
    /// Removes the current node; the walk goes on from the node after it.
    void RemoveCurrent() {
      list_.Remove(current_);
      current_ = list_.nodes_.end();
    }

   private:
    TDoublyLinkedList& list_;
    Node current_;
    Node next_;
  };
  ZIterator Iterate() { return ZIterator(*this); }

 private:
  Nodes nodes_;
};

}  // namespace Feldra
