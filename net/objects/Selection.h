#pragma once
// An ordered set of duplicated objects, by handle. Its reference kind says what each member
// holds: a reference counted in the total (bit 0), which is also a system reference (bit 1);
// kind 3 for an object's duplication set, 1 for a station's and for temporary sets, 0 (only
// pointing at the members) for the store and cached duplication sets.
//
//   Corvane::Selection stations(Corvane::Selection::kHoldsReferences);
//   stations.Add(station);               // station's counts +1
//   for (DuplicatedObject* o : stations) ...
//   stations.Clear();                    // and -1 again

#include <cstdint>
#include <vector>

#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DuplicatedObject;

class Selection {
 public:
  /// Reference-kind bits.
  static constexpr uint8_t kReferenceTotal = 1;
  static constexpr uint8_t kReferenceSystem = 2;
  /// The kinds in use.
  static constexpr uint8_t kHoldsReferences = kReferenceTotal | kReferenceSystem;
  static constexpr uint8_t kHoldsTotalReferences = kReferenceTotal;
  static constexpr uint8_t kHoldsNoReferences = 0;

  explicit Selection(uint8_t referenceKind) : kind_(referenceKind) {}
  ~Selection() { Clear(); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  uint8_t GetReferenceKind() const { return kind_; }
  /// Changes what the members hold; the members' counts follow.
  void SetReferenceKind(uint8_t kind);

  /// False (0xA0000004) when the object is a member already.
  bool Add(DuplicatedObject& object);
  /// Adds the object the store holds for the handle; false when it holds none.
  bool AddByHandle(DOHandle handle);
  /// False (0xA0000006) when it was no member.
  bool Remove(DOHandle handle);
  bool RemoveObject(DuplicatedObject& object);
  /// Removes the object when it is the member for its handle (quietly otherwise).
  bool RemoveIfMember(DuplicatedObject& object);
  /// The member with that handle, or null.
  DuplicatedObject* Find(DOHandle handle) const;
  /// The member with the lowest handle at or above the one given, or null.
  DuplicatedObject* FindFrom(uint32_t handle) const;
  bool Contains(DOHandle handle) const { return Find(handle) != nullptr; }
  uint32_t Size() const { return size_; }
  bool IsEmpty() const { return size_ == 0; }
  /// Drops every member (and its reference).
  void Clear();
  /// Drops every member without releasing any reference (a core in error).
  void ClearWithoutRelease() {
    entries_.clear();
    size_ = 0;
  }

  /// Walks the members in handle order.
  class Iterator {
   public:
    Iterator(const Selection& selection, uint32_t at) : selection_(selection), at_(at) { Skip(); }
    DuplicatedObject* operator*() const { return selection_.entries_[at_].object; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    void Skip() {
      while (at_ < selection_.entries_.size() && selection_.entries_[at_].object == nullptr) ++at_;
    }
    const Selection& selection_;
    uint32_t at_;
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, static_cast<uint32_t>(entries_.size())); }

 private:
  // Entries in handle order. A removed member leaves a hole (null object) that is reused
  // when its handle comes back and squeezed out once holes outnumber the members, so a
  // whole store's worth of removals in any order stays cheap.
  struct Entry {
    uint32_t handle;
    DuplicatedObject* object;
  };
  std::vector<Entry>::iterator LowerBound(uint32_t handle);
  // Leaves a hole where the member was and drops its reference.
  void RemoveAt(std::vector<Entry>::iterator at);
  void SqueezeHoles();
  static void Acquire(DuplicatedObject& object, uint8_t kind);
  static void Release(DuplicatedObject& object, uint8_t kind);

  std::vector<Entry> entries_;
  uint32_t size_ = 0;
  uint8_t kind_;
  uint32_t hint_ = 0;  // where the last search ended; only ever tried, never trusted
};

}  // namespace Corvane
