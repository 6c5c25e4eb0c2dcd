#pragma once
// The construction and scheduling pools of the graph runtime: queue entries and pending
// connections come from a run of entries made up front and grow by blocks from the game heap
// when they run dry; port arrays come from one port pool that is reset for every graph built.
//
//   QueueEntry* entry = pools.queueEntries.Take();   // never null
//   pools.queueEntries.Give(entry);

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zyn {

class ActionGraphNode;

/// A connection while the graph is built: one entry of an output's list.
struct PendingConnection {
  uint16_t targetNode;
  uint16_t targetInput;
  PendingConnection* next;
};

/// An entry of a node queue. On the update list and the deferred queue it holds the node; on
/// the input queue the node index (only that is read back), the input and the entry code.
struct QueueEntry {
  struct InputPayload {
    uint16_t nodeIndex;
    uint8_t input;
    uint8_t code;
  };
  QueueEntry* previous;
  QueueEntry* next;
  union {
    ActionGraphNode* node;
    InputPayload input;
  };
};

/// A doubly linked queue of entries.
struct NodeQueue {
  QueueEntry* front = nullptr;
  QueueEntry* back = nullptr;
  uint32_t count = 0;

  void PushBack(QueueEntry* entry);
  void PushFront(QueueEntry* entry);
  /// Unlinks an entry of this queue.
  void Unlink(QueueEntry* entry);
  /// Unlinks and returns the front entry (the queue must not be empty).
  QueueEntry* PopFront() {
    QueueEntry* entry = front;
    front = entry->next;
    if (front != nullptr) front->previous = nullptr;
    else back = nullptr;
    --count;
    return entry;
  }
};

/// Entries of one type on a free list: `initial` made at once, then blocks of `block`.
template <class T>
class EntryPool {
 public:
  EntryPool(uint32_t initial, uint32_t block) : block_(block) { Grow(initial); }
  EntryPool(const EntryPool&) = delete;
  EntryPool& operator=(const EntryPool&) = delete;

  /// A free entry (uninitialised); grows by a block when none is left.
  T* Take() {
    if (free_ == nullptr) [[unlikely]] Grow(block_);
    Free* entry = free_;
    free_ = entry->next;
    ++inUse_;
    return reinterpret_cast<T*>(entry);
  }
  /// Returns an entry to the free list.
  void Give(T* entry) {
    Free* freed = reinterpret_cast<Free*>(entry);
    freed->next = free_;
    free_ = freed;
    --inUse_;
  }
  /// Entries taken and not given back.
  uint32_t InUse() const { return inUse_; }
  /// Entries made, the first run and every block.
  uint32_t Capacity() const { return capacity_; }

 private:
  struct Free {
    Free* next;
  };
  static_assert(sizeof(T) >= sizeof(Free));

  // Out of line and cold, so Take stays a few instructions where the graph queues its work.
  [[gnu::noinline, gnu::cold]] void Grow(uint32_t count) {
    blocks_.emplace_back(new Storage[count]);
    Storage* storage = blocks_.back().get();
    for (uint32_t i = count; i-- > 0;) {
      auto* entry = reinterpret_cast<Free*>(&storage[i]);
      entry->next = free_;
      free_ = entry;
    }
    capacity_ += count;
  }

  struct alignas(T) Storage {
    unsigned char bytes[sizeof(T)];
  };
  std::vector<std::unique_ptr<Storage[]>> blocks_;
  Free* free_ = nullptr;
  uint32_t block_;
  uint32_t inUse_ = 0;
  uint32_t capacity_ = 0;
};

/// The port pool: every node of the graph being built takes its port arrays from it.
class GraphPortPool {
 public:
  explicit GraphPortPool(size_t capacity);
  /// Bytes of a port array, rounded so that every array stays pointer-aligned.
  static size_t Rounded(size_t bytes) { return (bytes + alignof(void*) - 1) & ~(alignof(void*) - 1); }
  /// Cursor back to the start.
  void Reset() { taken_ = 0; }
  /// The next `bytes` (rounded), or null when they do not fit.
  void* Take(size_t bytes);
  /// Moves the cursor back by `bytes` (rounded): the last arrays taken go back.
  void GiveBack(size_t bytes) { taken_ -= Rounded(bytes); }
  uint8_t* Start() const { return start_.get(); }
  size_t Taken() const { return taken_; }
  size_t Capacity() const { return capacity_; }

 private:
  std::unique_ptr<uint8_t[]> start_;
  size_t capacity_;
  size_t taken_ = 0;
};

/// The pools of the runtime.
struct ActionGraphPools {
  /// Queue entries: 6,144 at first, then blocks of 2,048.
  static constexpr uint32_t kQueueEntries = 6144;
  static constexpr uint32_t kQueueEntryBlock = 2048;
  /// Pending connections: 11,000 at first, then blocks of 4,096.
  static constexpr uint32_t kPendingConnections = 11000;
  static constexpr uint32_t kPendingConnectionBlock = 4096;
  /// The port pool holds as many port records as 256 KiB held when an input record took 8
  /// bytes and an output 4: a record grows with the pointer it holds.
  static constexpr size_t kPortPoolBytes = 262144 / 4 * sizeof(void*);

  EntryPool<QueueEntry> queueEntries{kQueueEntries, kQueueEntryBlock};
  EntryPool<PendingConnection> pendingConnections{kPendingConnections, kPendingConnectionBlock};
  GraphPortPool ports{kPortPoolBytes};
};

}  // namespace zyn
