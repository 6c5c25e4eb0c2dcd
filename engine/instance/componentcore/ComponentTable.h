#pragma once
// A dense component table: one slot for each of the 3000 instance slots, each stamped
// with its owner's unique id, so the owner's InstanceHandle {slot, id} also finds its
// component and a stale handle finds nothing. Used for the components that (nearly) every
// instance has. An in-use list with 16-bit links visits the owned slots, newest first.
//
//   static zyn::ComponentTable<zyn::IntroComponent> intros;
//   intros.Construct("IntroComponentArray");
//   zyn::IntroComponent* intro = intros.Add(slot, id);   // zero-filled, then constructed
//   if (zyn::IntroComponent* same = intros.Find(slot, id)) ...
//   intros.Remove(intro);                                // destroyed, slot free
//
// No operation allocates memory or takes a lock; the table belongs to the main thread.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "engine/instance/componentcore/ComponentArrayBase.h"

namespace zyn {

/// Instance slots, and so slots of every dense table.
inline constexpr uint32_t kInstanceSlotCount = 3000;

/// True for a component type whose default constructor is defaulted where it is declared:
/// `T()` then zeroes every member before the member initialisers run, so a table adding one
/// with no arguments need not zero its slot first. Set beside the type; a type with a
/// constructor of its own keeps the table's fill.
template <typename T>
inline constexpr bool kZeroedByValueInit = false;

template <typename T>
class ComponentTable final : public ComponentArrayBase {
 public:
  ComponentTable() = default;
  /// Destroys the components still in use (exit), leaving the table named "-Empty-\n".
  ~ComponentTable() override { Reset(); }

  /// Zeroes every slot, empties the table and names it (at most 127 characters kept).
  void Construct(const char* name) override {
    RemoveAll();
    std::memset(static_cast<void*>(slots_), 0, sizeof(slots_));
    std::memset(previous_, 0, sizeof(previous_));
    std::memset(next_, 0, sizeof(next_));
    count_ = 0;
    peak_ = 0;
    usedHead_ = kNoLink;
    CopyArrayName(name_, name);
  }

  /// Constructs the component of the owner {slot, id}; null for an id of 0, a slot out of
  /// range or a slot that already has an owner.
  template <typename... Args>
  T* Add(uint32_t slot, uint32_t id, Args&&... args) {
    if (id == 0 || slot >= kInstanceSlotCount || slots_[slot].owner != 0) return nullptr;
    Slot& s = slots_[slot];
    previous_[slot] = kNoLink;
    next_[slot] = usedHead_;
    if (usedHead_ != kNoLink) previous_[usedHead_] = static_cast<uint16_t>(slot);
    usedHead_ = static_cast<uint16_t>(slot);
    if constexpr (sizeof...(Args) != 0 || !kZeroedByValueInit<T>) ZeroFillSlot(s.storage, sizeof(s.storage));
    s.owner = id;
    if (++count_ > peak_) peak_ = count_;
    return new (s.storage) T(std::forward<Args>(args)...);
  }

  /// The component of the owner {slot, id}, or null (id 0, slot out of range, other owner).
  T* Find(uint32_t slot, uint32_t id) {
    if (id == 0 || slot >= kInstanceSlotCount || slots_[slot].owner != id) return nullptr;
    return ComponentAt(slot);
  }

  /// The owner id recorded for a slot (0: free), whoever asks.
  uint32_t OwnerOf(uint32_t slot) const { return slot < kInstanceSlotCount ? slots_[slot].owner : 0; }

  /// Destroys a component and frees its slot.
  void Remove(T* component) {
    const uint32_t slot = SlotOf(component);
    std::destroy_at(component);
    const uint16_t previous = previous_[slot];
    const uint16_t next = next_[slot];
    if (previous != kNoLink) {
      next_[previous] = next;
    } else {
      usedHead_ = next;
    }
    if (next != kNoLink) previous_[next] = previous;
    previous_[slot] = kNoLink;
    next_[slot] = kNoLink;
    slots_[slot].owner = 0;
    --count_;
  }

  /// Removes every component, newest first; the counts drop to 0.
  void RemoveAll() {
    while (usedHead_ != kNoLink) Remove(ComponentAt(usedHead_));
    count_ = 0;
    peak_ = 0;
  }
  /// RemoveAll, then the name "-Empty-\n".
  void Reset() {
    RemoveAll();
    CopyArrayName(name_, kEmptyArrayName);
  }

  /// The component in a slot, owned or not.
  T* ComponentAt(uint32_t slot) { return std::launder(reinterpret_cast<T*>(slots_[slot].storage)); }
  /// The instance slot of a component of this table.
  uint32_t SlotOf(const T* component) const {
    const auto* slot = reinterpret_cast<const Slot*>(reinterpret_cast<const unsigned char*>(component) -
                                                     offsetof(Slot, storage));
    return static_cast<uint32_t>(slot - slots_);
  }

  uint32_t PeakCount() const { return peak_; }
  uint32_t Count() const override { return count_; }
  const char* Name() const override { return name_; }
  uint16_t FirstUsedSlot() const override { return usedHead_; }
  uint16_t NextUsedSlot(uint16_t slot) const override { return next_[slot]; }

 private:
  // The owner comes first, so a find reads it on the same cache line as the start of the
  // component; the links live apart, so a walk chases them in a few kilobytes.
  struct Slot {
    uint32_t owner;  // 0: free
    alignas(T) unsigned char storage[sizeof(T)];
  };

  Slot slots_[kInstanceSlotCount] = {};
  uint16_t previous_[kInstanceSlotCount] = {};
  uint16_t next_[kInstanceSlotCount] = {};
  uint32_t count_ = 0;
  uint32_t peak_ = 0;
  char name_[kComponentNameBytes] = "-Empty-\n";
  uint16_t usedHead_ = kNoLink;
};

}  // namespace zyn
