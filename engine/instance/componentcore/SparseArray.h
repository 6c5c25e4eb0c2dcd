#pragma once
// A sparse component array, for components that few instances own: an index with one
// entry per instance slot (a dense table of pool indexes, stamped with the owner's id)
// over a pool of Capacity components. The owner's InstanceHandle {slot, id} finds its
// component; a stale handle finds nothing, even when the slot and the very pool element
// have been reused, because both the index entry and the element carry the owner's id.
//
//   static zyn::SparseArray<zyn::HealthComponent, 350> healths;
//   healths.Construct("HealthComponentArray");
//   zyn::HealthComponent* h = healths.Add(slot, id);   // null when full or already owned
//   if (zyn::HealthComponent* same = healths.Find(slot, id)) ...
//   healths.Remove(slot);                               // callers check Find first
//
// Walks follow the index's in-use list (FirstUsedSlot, NextUsedSlot), newest first.

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/PackedArray.h"

namespace zyn {

/// Longest array name that still gets the " Sparse Array" and " Packed Array" suffixes.
inline constexpr uint32_t kLongestSuffixedArrayName = 112;
/// Copies `name` with `suffix` appended when the name is short enough, else the name alone.
void CopySuffixedArrayName(char (&field)[kComponentNameBytes], const char* name, const char* suffix);

template <typename T, uint32_t Capacity>
class SparseArray final : public ComponentArrayBase {
 public:
  static constexpr uint32_t kCapacity = Capacity;

  SparseArray() = default;
  /// Unlinks the index and destroys the components (exit).
  ~SparseArray() override { Reset(); }

  /// Empties the array (destroying what it holds), then builds the index and the pool,
  /// named after the array; the pool draws its serial key from the array's key stream.
  void Construct(const char* name) override {
    RemoveAll();
    char derived[kComponentNameBytes];
    CopySuffixedArrayName(derived, name, " Sparse Array");
    index_.Construct(derived);
    CopySuffixedArrayName(derived, name, " Packed Array");
    pool_.Construct(derived, keyStream_ != nullptr ? *keyStream_ : GlobalRandom());
    count_ = 0;
    peak_ = 0;
    CopyArrayName(name_, name);
  }

  /// Later constructions draw the pool's serial key from `stream` (kept by reference) rather
  /// than the shared generator.
  void DrawKeysFrom(Random& stream) { keyStream_ = &stream; }

  /// Constructs the component of the owner {slot, id}; null when the pool is full, the id
  /// is 0, the slot is out of range or already has a component of this array.
  template <typename... Args>
  T* Add(uint32_t slot, uint32_t id, Args&&... args) {
    Item* item = pool_.Allocate();
    if (item == nullptr) return nullptr;
    pool_.SetHandleHigh(item, id);
    uint32_t* entry = index_.Add(slot, id);
    if (entry == nullptr) {
      pool_.FreeWithoutDestroying(item);  // never constructed
      return nullptr;
    }
    if (++count_ > peak_) peak_ = count_;
    *entry = pool_.IndexOf(item);
    item->ownerSlot = static_cast<uint16_t>(slot);
    return new (&item->component) T(std::forward<Args>(args)...);
  }

  /// The component of the owner {slot, id}, or null.
  T* Find(uint32_t slot, uint32_t id) {
    const uint32_t* entry = index_.Find(slot, id);
    if (entry == nullptr) return nullptr;
    Item* item = pool_.Get(MakeHandle(*entry, id));
    return item != nullptr ? &item->component : nullptr;
  }
  /// The component recorded for a slot without the owner check (callers that know the
  /// slot's owner has one).
  T* FindUnchecked(uint32_t slot) { return &pool_.ItemAt(*index_.ComponentAt(slot))->component; }

  /// The owner id the slot's component was added for (0: the slot has none).
  uint32_t OwnerOf(uint32_t slot) const { return index_.OwnerOf(slot); }

  /// Destroys the component of the slot's owner and frees its entry and element; callers
  /// first make sure it exists (Find).
  void Remove(uint32_t slot) {
    Item* item = pool_.ItemAt(*index_.ComponentAt(slot));
    index_.Remove(index_.ComponentAt(item->ownerSlot));
    pool_.Free(item);
    --count_;
  }

  /// Removes every component; the counts drop to 0.
  void RemoveAll() {
    while (index_.FirstUsedSlot() != kNoLink) Remove(index_.FirstUsedSlot());
    index_.RemoveAll();
    pool_.Clear();
    count_ = 0;
    peak_ = 0;
  }
  /// RemoveAll; the index is then named "-Empty-\n", and so is the pool when it was ever used
  /// (its serial key restarts too). The array keeps its own name, which finds it in the registry.
  void Reset() {
    const bool poolUsed = pool_.HighWaterMark() > 0;
    RemoveAll();
    index_.Reset();
    if (poolUsed) pool_.Reset();
  }

  uint32_t PeakCount() const { return peak_; }
  uint32_t HighWaterMark() const { return pool_.HighWaterMark(); }
  /// The pool element index of a component (tests of reuse).
  uint32_t ElementOf(const T* component) const {
    return pool_.IndexOf(reinterpret_cast<const Item*>(component));
  }
  const char* IndexName() const { return index_.Name(); }
  const char* PoolName() const { return pool_.Name(); }

  uint32_t Count() const override { return count_; }
  const char* Name() const override { return name_; }
  uint16_t FirstUsedSlot() const override { return index_.FirstUsedSlot(); }
  uint16_t NextUsedSlot(uint16_t slot) const override { return index_.NextUsedSlot(slot); }

 private:
  struct Item {
    T component;  // first, so a component's address is its item's
    uint16_t ownerSlot;  // back to the owner's index entry
  };

  ComponentTable<uint32_t> index_;
  PackedArray<Item, Capacity> pool_;
  uint32_t count_ = 0;
  uint32_t peak_ = 0;
  char name_[kComponentNameBytes] = "-Empty-\n";
  Random* keyStream_ = nullptr;  // null: the shared generator
};

}  // namespace zyn
