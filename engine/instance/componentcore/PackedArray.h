#pragma once
// A fixed-capacity pool whose elements are named by 64-bit handles {index, serial}: a
// handle kept after its element was freed, or freed and handed out again, finds nothing.
// Freed elements are handed out again first (last freed, first reused); an in-use list
// with 16-bit links lets callers visit the live elements without scanning the pool.
//
//   static zyn::PackedArray<Pickup, 50> pickups;
//   pickups.Construct("PickupArray");
//   Pickup* p = new (pickups.Allocate()) Pickup();   // zero-filled storage, caller constructs
//   uint64_t h = pickups.HandleOf(p);
//   if (Pickup* again = pickups.Get(h)) ...
//   pickups.Free(p);                                  // destroys it
//
// No operation allocates memory or takes a lock; the pool belongs to the main thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/core/random/Random.h"

namespace zyn {

/// Ends an in-use list; also "no link".
inline constexpr uint16_t kNoLink = 0xFFFF;
/// Bytes of a pool or table name, terminator included.
inline constexpr uint32_t kComponentNameBytes = 128;
/// The name of a pool or table that is not constructed or has been emptied at exit.
inline constexpr const char kEmptyArrayName[] = "-Empty-\n";

/// The low and high words of a 64-bit element handle.
constexpr uint32_t HandleLow(uint64_t handle) { return static_cast<uint32_t>(handle); }
constexpr uint32_t HandleHigh(uint64_t handle) { return static_cast<uint32_t>(handle >> 32); }
constexpr uint64_t MakeHandle(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(high) << 32) | low; }

/// Zeroes a slot's storage. Out of line on purpose: with the size unknown at the call, the
/// library's vector fill runs, which is several times quicker on slots of a few hundred
/// bytes than the string-store loop the compiler inlines for a known size.
void ZeroFillSlot(void* storage, size_t bytes);
/// Copies a name into a fixed field, cut to fit.
void CopyArrayName(char (&field)[kComponentNameBytes], const char* name);
/// The high word of a new pool's serial key: the stream's next value with its top four bits
/// forced to 1101 or 1111.
uint32_t DrawSerialKeyHigh(Random& stream);

template <typename Item, uint32_t Capacity>
class PackedArray {
  static_assert(Capacity > 0 && Capacity < kNoLink, "in-use links are 16-bit");

 public:
  static constexpr uint32_t kCapacity = Capacity;

  constexpr PackedArray() = default;
  /// Destroys the items still in use (exit), leaving the pool named "-Empty-\n".
  ~PackedArray() { Reset(); }
  PackedArray(const PackedArray&) = delete;
  PackedArray& operator=(const PackedArray&) = delete;

  /// Zeroes every element, empties the pool, names it and draws a new serial key from the
  /// shared generator.
  void Construct(const char* name) { Construct(name, GlobalRandom()); }
  /// Construct, drawing the serial key from the given stream (pools that must leave the
  /// shared generator's sequence alone).
  void Construct(const char* name, Random& keyStream) {
    std::memset(static_cast<void*>(elements_), 0, sizeof(elements_));
    std::memset(handles_, 0, sizeof(handles_));
    std::memset(previous_, 0, sizeof(previous_));
    std::memset(next_, 0, sizeof(next_));
    count_ = 0;
    highWater_ = 0;
    freeHead_ = 0;
    usedHead_ = kNoLink;
    CopyArrayName(name_, name);
    serialKey_ = MakeHandle(0, DrawSerialKeyHigh(keyStream));
  }

  /// Zero-filled, unconstructed storage for one item, or null when the pool is full.
  Item* Allocate() {
    Item* item = AllocateUnfilled();
    if (item != nullptr) ZeroFillSlot(item, sizeof(Item));
    return item;
  }

  /// Allocate without the zero fill: the storage holds what its last item left. For a caller
  /// that value-initialises an item type whose default constructor is defaulted, which
  /// zeroes the whole item itself.
  Item* AllocateUnfilled() {
    if (count_ >= Capacity) return nullptr;
    uint32_t index;
    if (count_ == highWater_) {
      index = highWater_++;
      freeHead_ = MakeHandle(highWater_, 0);
    } else {
      index = HandleLow(freeHead_);
      freeHead_ = MakeHandle(HandleLow(handles_[index]), 0);
    }
    // A pool used before Construct, or after the exit's Reset, holds a key that was never
    // drawn ({1, 0}): its first serial would be 0 and its low word would hide the index, so
    // element 0's handle would read as none. The index alone names the element, and serial
    // numbering starts at 1 there, as after a wrap.
    if (HandleHigh(serialKey_) == 0) serialKey_ = MakeHandle(0, 1);
    handles_[index] = MakeHandle(index, HandleHigh(serialKey_));
    serialKey_ += uint64_t{1} << 32;
    if (serialKey_ == MakeHandle(0, kSerialWrap)) serialKey_ = MakeHandle(0, 1);  // 0 is never issued
    previous_[index] = kNoLink;
    next_[index] = usedHead_;
    if (usedHead_ != kNoLink) previous_[usedHead_] = static_cast<uint16_t>(index);
    usedHead_ = static_cast<uint16_t>(index);
    ++count_;
    return ItemAt(index);
  }

  /// The item a handle names, or null for {0, 0}, an index out of range or a stale handle.
  Item* Get(uint64_t handle) {
    if (handle == 0 || HandleLow(handle) >= Capacity) return nullptr;
    return handles_[HandleLow(handle)] == handle ? ItemAt(HandleLow(handle)) : nullptr;
  }

  /// Destroys the item and returns its element to the free list.
  void Free(Item* item) {
    std::destroy_at(item);
    FreeWithoutDestroying(item);
  }

  /// Returns an element to the free list without running the item's destructor (items
  /// that were never constructed, or that their owner has already taken apart).
  void FreeWithoutDestroying(Item* item) {
    const uint32_t index = IndexOf(item);
    const uint64_t oldFreeHead = freeHead_;
    freeHead_ = MakeHandle(HandleLow(handles_[index]), 0);
    handles_[index] = oldFreeHead;
    const uint16_t previous = previous_[index];
    const uint16_t next = next_[index];
    if (previous != kNoLink) {
      next_[previous] = next;
    } else {
      usedHead_ = next;
    }
    if (next != kNoLink) previous_[next] = previous;
    previous_[index] = kNoLink;
    next_[index] = kNoLink;
    --count_;
  }

  /// Frees every element in in-use-list order, destroying the items, and starts afresh
  /// with no element ever used.
  void Clear() {
    clearing_ = true;
    while (usedHead_ != kNoLink) Free(ItemAt(usedHead_));
    clearing_ = false;
    count_ = 0;
    highWater_ = 0;
    freeHead_ = 0;
    usedHead_ = kNoLink;
  }

  /// Clear, then the serial key {1, 0} and the name "-Empty-\n" (exit).
  void Reset() {
    Clear();
    serialKey_ = 1;
    CopyArrayName(name_, kEmptyArrayName);
  }

  /// The element handle of an item in use.
  uint64_t HandleOf(const Item* item) const { return handles_[IndexOf(item)]; }
  /// Rewrites the high word of an item's handle (sparse arrays stamp their owner's id).
  void SetHandleHigh(const Item* item, uint32_t high) {
    uint64_t& handle = handles_[IndexOf(item)];
    handle = MakeHandle(HandleLow(handle), high);
  }
  /// The element index of an item.
  uint32_t IndexOf(const Item* item) const {
    return static_cast<uint32_t>(reinterpret_cast<const Element*>(item) - elements_);
  }
  /// The item at an element index (in use or not).
  Item* ItemAt(uint32_t index) { return std::launder(reinterpret_cast<Item*>(elements_[index].storage)); }

  /// The in-use list: its head (newest first) and each element's next; kNoLink ends it.
  uint16_t UsedHead() const { return usedHead_; }
  uint16_t NextUsed(uint32_t index) const { return next_[index]; }

  uint32_t Count() const { return count_; }
  /// True while Clear destroys the items in use (their destructors then leave other
  /// items and the systems around them alone: everything goes).
  bool IsClearing() const { return clearing_; }
  uint32_t HighWaterMark() const { return highWater_; }
  uint64_t SerialKey() const { return serialKey_; }
  /// Sets the next serial to be issued (start-up draws it; tests choose it).
  void SetSerialKeyHigh(uint32_t high) { serialKey_ = MakeHandle(0, high); }
  const char* Name() const { return name_; }

 private:
  static constexpr uint32_t kSerialWrap = 0xFFFFFFFF;

  // Handles and links live apart from the items: a walk over the in-use list then chases
  // links in a few kilobytes that stay in the cache, and its item reads do not wait on them.
  struct Element {
    alignas(Item) unsigned char storage[sizeof(Item)];
  };

  Element elements_[Capacity] = {};
  uint64_t handles_[Capacity] = {};  // in use {index, serial}; free {next free index, 0}
  uint16_t previous_[Capacity] = {};
  uint16_t next_[Capacity] = {};
  uint32_t count_ = 0;
  uint32_t highWater_ = 0;
  uint64_t serialKey_ = 1;
  uint64_t freeHead_ = 0;
  char name_[kComponentNameBytes] = "-Empty-\n";
  uint16_t usedHead_ = kNoLink;
  bool clearing_ = false;
};

}  // namespace zyn
